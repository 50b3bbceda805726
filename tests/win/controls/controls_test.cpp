// The input controls on a test dialog: typing, keys, mouse, menus, the
// calendar pop-up, the companion buttons and their dialogs.
#include "art.h"
#include "control_dialog.h"
#include "gui_helpers.h"
#include "gui_support.h"
#include "local_time.h"
#include "resource.h"
#include "win/dpi.h"

#include "exec/launch_recorder.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>

#include <functional>

namespace {

using controltest::ControlDialog;
using tempra::Date;
using tempra::launch_testing::LaunchRecorder;

// Keys as the user holds them while a message arrives.
class HeldKeys {
  public:
    HeldKeys(bool ctrl, bool shift) {
        ::GetKeyboardState(saved_);
        BYTE state[256];
        memcpy(state, saved_, sizeof state);
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(state);
    }
    ~HeldKeys() { ::SetKeyboardState(saved_); }

  private:
    BYTE saved_[256];
};

std::string Text(HWND hwnd) {
    return viewtest::WindowText(hwnd);
}

RECT RectIn(HWND hwnd, HWND parent) {
    RECT r;
    ::GetWindowRect(hwnd, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

class Controls : public ::testing::Test {
  protected:
    Controls()
        : clock_(tempra::LocalDateTime{2026, 12, 12, 19, 0, 0}),
          time_(tempra::TimeEnvironment{&clock_, tempra::PlatformLocalTimeRules()}),
          dialog_(tempra::EditorContext{[this] { return batchEditor_; }, &effects_}) {
        tempra::SetControlBeep([this] { ++beeps_; });
        dialog_.CreateModeless(host_.Handle());
    }
    ~Controls() override {
        tempra::SetControlBeep(nullptr);
        if (dialog_.IsBound())
            dialog_.Destroy();
    }

    HWND Dlg() const { return dialog_.Handle(); }
    HWND Item(int id) const { return ::GetDlgItem(Dlg(), id); }

    // Characters typed into a control, one WM_CHAR each.
    void Type(HWND edit, const std::string& chars) {
        for (char c : chars)
            ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void Key(HWND edit, UINT vk, bool ctrl = false, bool shift = false) {
        HeldKeys held(ctrl, shift);
        ::SendMessageA(edit, WM_KEYDOWN, vk, 1);
        ::SendMessageA(edit, WM_KEYUP, vk, 0xC0000001);
    }
    void SetText(HWND edit, const std::string& text) {
        ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Pump() { viewtest::Pump(); }

    tempra::FixedClock clock_;
    tempra::ScopedTimeEnvironment time_;
    LaunchRecorder effects_;
    std::string batchEditor_ = "notepad.exe";
    int beeps_ = 0;
    viewtest::HostWindow host_{400, 300};
    ControlDialog dialog_;
};

// ---- companions ----

TEST_F(Controls, CompanionsSitOverTheRightEndOfTheirEdits) {
    struct Case {
        HWND edit;
        int templateWidth;            // dialog units
        std::vector<HWND> companions; // right to left
        int companionWidth;
    };
    auto buttonOf = [](tempra::TEditBtn* b) { return b->Handle(); };
    // Buttons as wide as their pictures (16 pixels at 100 %, the 24 or 32
    // ones at larger DPIs); the spinner's 15-pixel arrows, scaled.
    const int dpi = dpi::ForWindow(Dlg());
    const int button = tempra::ArtSide(dpi);
    const int spinner = dpi::Scale(tempra::TSpinner::kArrowWidth, dpi);
    const Case cases[] = {
        {dialog_.directory.Handle(), 180, {buttonOf(dialog_.directory.Button())}, button},
        {dialog_.commandLine.Handle(),
         180,
         {buttonOf(dialog_.commandLine.Button()), buttonOf(dialog_.commandLine.EditorButton())},
         button},
        {dialog_.editor.Handle(), 120, {buttonOf(dialog_.editor.Button())}, button},
        {dialog_.calendar.Handle(), 55, {dialog_.calendar.Button()->Handle()}, button},
        {dialog_.interval.Handle(), 31, {dialog_.interval.Spinner()->Handle()}, spinner},
    };
    for (const Case& c : cases) {
        RECT full{0, 0, c.templateWidth, 12};
        ::MapDialogRect(Dlg(), &full);
        const RECT edit = RectIn(c.edit, Dlg());
        int right = edit.right;
        HWND previous = c.edit;
        for (auto it = c.companions.rbegin(); it != c.companions.rend(); ++it) {
            const RECT b = RectIn(*it, Dlg());
            EXPECT_EQ(b.left, right) << "next to the edit or the button before";
            EXPECT_EQ(b.top, edit.top);
            EXPECT_EQ(b.bottom, edit.bottom) << "as tall as the edit";
            EXPECT_EQ(b.right - b.left, c.companionWidth);
            EXPECT_EQ(::GetWindow(previous, GW_HWNDNEXT), *it) << "in tab order after the edit";
            EXPECT_TRUE(viewtest::WindowText(*it).empty());
            right = b.right;
            previous = *it;
        }
        EXPECT_EQ(right - edit.left, full.right - full.left) << "together as wide as the edit was";
    }
    HWND browse = dialog_.directory.Button()->Handle();
    EXPECT_EQ(ClassOf(browse), "Button");
    EXPECT_EQ(::GetWindowLongA(browse, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(::GetDlgCtrlID(browse), IDC_COMPANIONBUTTON);
    HWND spin = dialog_.interval.Spinner()->Handle();
    EXPECT_EQ(ClassOf(spin), "ss.TSpinner");
    EXPECT_EQ(::GetDlgCtrlID(spin), IDC_SPINNER);
}

// The arrows line up with their edit: right beside it, the upper one from
// its top, the lower one to its bottom; each triangle in proportion to its
// button (at least half its width, at any DPI), pointing its way, greyed
// when the arrow is disabled.
TEST_F(Controls, SpinArrowsLineUpWithTheirEditAndScaleTheirTriangles) {
    tempra::TSpinner& spinner = *dialog_.interval.Spinner();
    HWND arrows = spinner.Handle();
    const RECT edit = RectIn(dialog_.interval.Handle(), Dlg());
    const RECT place = RectIn(arrows, Dlg());
    for (int arrow = 0; arrow < 2; ++arrow) {
        RECT r = spinner.ArrowRect(arrow);
        ::OffsetRect(&r, place.left, place.top);
        EXPECT_EQ(r.left, edit.right) << arrow;
        EXPECT_EQ(r.right, place.right) << arrow;
        if (arrow == 0)
            EXPECT_EQ(r.top, edit.top);
        else
            EXPECT_EQ(r.bottom, edit.bottom);
    }
    EXPECT_EQ(spinner.ArrowRect(0).bottom, spinner.ArrowRect(1).top);

    // The ink of the button text's colour in each arrow: its extent, and
    // whether its widest row is at the bottom (up) or the top (down).
    struct Ink {
        int width = 0, height = 0;
        bool pointsUp = false;
    };
    auto inkOf = [&](int arrow) {
        RECT client{};
        ::GetClientRect(arrows, &client);
        winlayer::WindowDC screen(arrows);
        HDC dc = ::CreateCompatibleDC(screen.Get());
        HBITMAP picture = ::CreateCompatibleBitmap(screen.Get(), client.right, client.bottom);
        HGDIOBJ old = ::SelectObject(dc, picture);
        ::SendMessageA(arrows, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        const RECT r = spinner.ArrowRect(arrow);
        const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
        int left = r.right, right = r.left, top = r.bottom, bottom = r.top;
        int firstRow = 0, lastRow = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y) {
            int row = 0;
            for (int x = r.left + 2; x < r.right - 2; ++x)
                if (::GetPixel(dc, x, y) == text) {
                    ++row;
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            if (row && !firstRow)
                firstRow = row;
            if (row)
                lastRow = row;
        }
        ::SelectObject(dc, old);
        ::DeleteObject(picture);
        ::DeleteDC(dc);
        Ink ink;
        if (right > left) {
            ink.width = right - left;
            ink.height = bottom - top;
            ink.pointsUp = lastRow > firstRow;
        }
        return ink;
    };
    spinner.SetArrows(true, true);
    for (int arrow = 0; arrow < 2; ++arrow) {
        const RECT r = spinner.ArrowRect(arrow);
        const Ink ink = inkOf(arrow);
        EXPECT_GE(2 * ink.width, r.right - r.left - 1) << arrow;
        EXPECT_GE(ink.height, ink.width / 2) << arrow;
        EXPECT_EQ(ink.pointsUp, arrow == 0) << arrow;
    }
    spinner.SetArrows(false, true);
    EXPECT_EQ(inkOf(0).width, 0) << "a disabled arrow is greyed";
    EXPECT_GT(inkOf(1).width, 0);
}

// The face is drawn at (1, 1) inside a one-pixel well; pressed, it moves.
TEST_F(Controls, CompanionButtonsDrawTheirFaces) {
    HWND button = dialog_.editor.Button()->Handle();
    RECT r;
    ::GetClientRect(button, &r);
    auto draw = [&](UINT state) {
        winlayer::WindowDC screen(nullptr);
        winlayer::MemoryDC mem(screen);
        winlayer::Bitmap bitmap(::CreateCompatibleBitmap(screen, r.right, r.bottom));
        winlayer::SelectObj use(mem, bitmap.Get());
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = IDC_COMPANIONBUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = button;
        dis.hDC = mem;
        dis.rcItem = r;
        ::SendMessageA(Dlg(), WM_DRAWITEM, IDC_COMPANIONBUTTON, reinterpret_cast<LPARAM>(&dis));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(::GetPixel(mem, x, y));
        return pixels;
    };
    const auto up = draw(0);
    const auto down = draw(ODS_SELECTED);
    auto at = [&](const std::vector<COLORREF>& p, int x, int y) { return p[y * r.right + x]; };
    EXPECT_EQ(at(up, 0, 0), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(at(up, 0, r.bottom / 2), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(at(up, r.right - 1, r.bottom / 2), RGB(255, 255, 255));
    EXPECT_EQ(at(up, r.right / 2, r.bottom - 1), RGB(255, 255, 255));
    // The ellipsis: black dots, further down and right when pressed. At
    // 100 % the first dot's middle is the corner (3, 10) of the 16-pixel
    // picture, pressed (4, 11); the probe is the pixel above and left of that
    // corner in the picture drawn for the DPI.
    const int side = tempra::ArtSide(dpi::ForWindow(Dlg()));
    const int top = r.bottom > side + 2 ? (r.bottom - side) / 2 : 1;
    auto probe = [&](const std::vector<COLORREF>& p, int x16, int y16) {
        auto scaled = [side](int v) { return (v * side + 15) / 16 - 1; };
        return at(p, 1 + scaled(x16), top + scaled(y16));
    };
    EXPECT_EQ(probe(up, 3, 10), RGB(0, 0, 0));
    EXPECT_NE(probe(down, 3, 10), RGB(0, 0, 0));
    EXPECT_EQ(probe(down, 4, 11), RGB(0, 0, 0));
}

TEST_F(Controls, PathEditsShowAndEnableWithTheirButtons) {
    HWND edit = dialog_.commandLine.Handle();
    HWND browse = dialog_.commandLine.Button()->Handle();
    HWND pencil = dialog_.commandLine.EditorButton()->Handle();
    dialog_.commandLine.EnableWindow(false);
    EXPECT_FALSE(::IsWindowEnabled(edit));
    EXPECT_FALSE(::IsWindowEnabled(browse));
    EXPECT_FALSE(::IsWindowEnabled(pencil));
    EXPECT_TRUE(dialog_.commandLine.ShowWindow(SW_HIDE));
    EXPECT_FALSE(guitest::Shown(edit) || guitest::Shown(browse) || guitest::Shown(pencil));
    dialog_.commandLine.EnableWindow(true);
    dialog_.commandLine.ShowWindow(SW_SHOW);
    EXPECT_TRUE(::IsWindowEnabled(pencil) && guitest::Shown(pencil) && guitest::Shown(browse));
    dialog_.interval.EnableWindow(false);
    EXPECT_FALSE(dialog_.interval.Spinner()->UpEnabled());
    EXPECT_FALSE(::IsWindowEnabled(dialog_.interval.Spinner()->Handle()));
}

// ---- date and time edits ----

TEST_F(Controls, DateAndTimeEditsTakeOnlyWhatFitsTheirPictures) {
    HWND date = dialog_.date.Handle();
    SetText(date, "");
    Type(date, "123119961");
    EXPECT_EQ(Text(date), "12/31/1996") << "a fifth digit of the year does not fit";
    EXPECT_EQ(beeps_, 1);
    SetText(date, "");
    Type(date, "1/1/1900");
    EXPECT_EQ(Text(date), "1/1/190") << "before 1901";
    EXPECT_EQ(beeps_, 2);
    SetText(date, "");
    Type(date, "3/1/2045");
    EXPECT_EQ(dialog_.date.GetDate(), Date(1, 3, 2045));
    SetText(date, "");
    Type(date, "13/45/95");
    EXPECT_EQ(Text(date), "13/45/9") << "refused at the last keystroke";
    Type(date, "+-");
    EXPECT_EQ(Text(date), "13/45/9");
    EXPECT_EQ(beeps_, 3) << "+ and - are keys here, not characters";
    Type(date, "\b\b\b\b\b\b2/6/00");
    EXPECT_EQ(Text(date), "12/6/00") << "the slashes filled in may be typed too";
    EXPECT_EQ(beeps_, 3);
    SetText(date, "");
    Type(date, "2/29/00");
    EXPECT_EQ(dialog_.date.GetDate(), Date(29, 2, 2000)) << "00 is in this century";

    HWND time = dialog_.time.Handle();
    SetText(time, "");
    Type(time, "93:0");
    Type(time, "1");
    EXPECT_EQ(Text(time), "93:0");
    SetText(time, "");
    Type(time, "9:30:15P");
    EXPECT_EQ(Text(time), "9:30:15 pm");
    const tempra::Time t = dialog_.time.GetTime();
    EXPECT_EQ(t.Hour(), 21u);
    EXPECT_EQ(t.Minute(), 30u);
    EXPECT_EQ(t.Second(), 15u);
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(time, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    LOGFONTA stock{};
    ::GetObjectA(::GetStockObject(ANSI_VAR_FONT), sizeof stock, &stock);
    EXPECT_STREQ(font.lfFaceName, stock.lfFaceName);
}

TEST_F(Controls, DateAndTimeKeysMoveTheValue) {
    HWND date = dialog_.date.Handle();
    struct {
        Date from;
        UINT key;
        const char* shown;
    } cases[] = {
        {Date(31, 3, 1996), VK_PRIOR, "2/29/96"},
        {Date(31, 1, 1995), VK_NEXT, "2/28/95"},
        {Date(31, 12, 1995), VK_ADD, "1/1/96"},
        {Date(1, 1, 1996), VK_SUBTRACT, "12/31/95"},
        {Date(15, 1, 2003), VK_PRIOR, "12/15/02"},
        {Date(4, 7, 1996), VK_HOME, "12/12/26"},
        // Past 2037, and the year in full where two digits would read back as
        // another century (Windows reads them as 1950 to 2049).
        {Date(31, 12, 2037), VK_ADD, "1/1/38"},
        {Date(1, 12, 2037), VK_NEXT, "1/1/38"},
        {Date(31, 12, 2049), VK_ADD, "1/1/2050"},
        {Date(1, 1, 1950), VK_SUBTRACT, "12/31/1949"},
    };
    for (const auto& c : cases) {
        dialog_.date.SetDate(c.from);
        Key(date, c.key);
        EXPECT_EQ(Text(date), c.shown) << c.from.AsString();
    }
    // The text is read again first.
    SetText(date, "3/31/96");
    Key(date, VK_PRIOR);
    EXPECT_EQ(Text(date), "2/29/96");

    HWND time = dialog_.time.Handle();
    SetText(time, "11:59:00 pm");
    Key(time, VK_NEXT);
    EXPECT_EQ(Text(time), "0:00:00 am") << "midnight";
    Key(time, VK_SUBTRACT);
    EXPECT_EQ(Text(time), "11:59:59 pm");
    Key(time, VK_PRIOR);
    EXPECT_EQ(Text(time), "11:58:59 pm");
    Key(time, VK_ADD);
    EXPECT_EQ(Text(time), "11:59:00 pm");
    Key(time, VK_HOME);
    EXPECT_EQ(Text(time), "7:00:00 pm");
}

TEST_F(Controls, OkIsRefusedWhileADateOrTimeIsInvalid) {
    SetText(dialog_.date.Handle(), "2/30/96");
    {
        guitest::BoxAnswerer boxes({IDOK});
        ::SendMessageA(Dlg(), WM_COMMAND, IDOK, 0);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].caption, "Tempra");
        EXPECT_EQ(boxes.Seen()[0].text, "Invalid date");
    }
    EXPECT_TRUE(dialog_.IsBound()) << "the dialog stays open";
    EXPECT_EQ(::GetFocus(), dialog_.date.Handle());

    SetText(dialog_.date.Handle(), "2/29/96");
    SetText(dialog_.time.Handle(), "9:05:00");
    {
        guitest::BoxAnswerer boxes({IDOK});
        ::SendMessageA(Dlg(), WM_COMMAND, IDOK, 0);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, "Invalid time");
    }
    EXPECT_TRUE(dialog_.IsBound());

    // A disabled date edit is not held to its picture.
    SetText(dialog_.time.Handle(), "9:05:00 am");
    SetText(dialog_.calendar.Handle(), "junk");
    dialog_.calendar.EnableWindow(false);
    ::SendMessageA(Dlg(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog_.result, IDOK);
}

TEST_F(Controls, MultiLineEditEscapeCancelsTheDialog) {
    HWND keys = dialog_.keys.Handle();
    Type(keys, "abc");
    ::SendMessageA(keys, WM_KEYDOWN, VK_ESCAPE, 1);
    ::SendMessageA(keys, WM_CHAR, VK_ESCAPE, 1);
    EXPECT_EQ(Text(keys), "abc");
    Pump();
    EXPECT_EQ(dialog_.result, IDCANCEL);
    EXPECT_FALSE(dialog_.IsBound());
}

// ---- spin edits ----

TEST_F(Controls, SpinKeysStepAndStopAtTheEnds) {
    HWND interval = dialog_.interval.Handle();
    tempra::TSpinner& arrows = *dialog_.interval.Spinner();
    dialog_.interval.SetValue(9999);
    EXPECT_FALSE(arrows.UpEnabled());
    EXPECT_TRUE(arrows.DownEnabled());
    Key(interval, VK_UP);
    EXPECT_EQ(Text(interval), "9999");
    Key(interval, VK_DOWN, true, true);
    EXPECT_EQ(Text(interval), "1") << "Ctrl+Shift+Down goes to the minimum";
    EXPECT_FALSE(arrows.DownEnabled());
    Key(interval, VK_UP, true);
    EXPECT_EQ(Text(interval), "6") << "Ctrl: five steps";
    Key(interval, VK_DOWN);
    EXPECT_EQ(Text(interval), "5");
    Key(interval, VK_UP, true, true);
    EXPECT_EQ(Text(interval), "9999");
    // Typing re-assesses the arrows.
    SetText(interval, "");
    Type(interval, "12");
    EXPECT_TRUE(arrows.UpEnabled() && arrows.DownEnabled());
    EXPECT_EQ(dialog_.interval.Attr().value, 12);
    const size_t changes = dialog_.changes.size();
    Key(interval, VK_UP);
    ASSERT_GT(dialog_.changes.size(), changes);
    EXPECT_EQ(dialog_.changes.back(), IDC_T_INTERVAL) << "a step tells the parent";
}

TEST_F(Controls, ArrowClicksStepOnReleaseAndRepeatWhileHeld) {
    HWND edit = dialog_.resolution.Handle();
    HWND arrows = dialog_.resolution.Spinner()->Handle();
    RECT r;
    ::GetClientRect(arrows, &r);
    const LPARAM up = MAKELPARAM(r.right / 2, r.bottom / 4);
    const LPARAM down = MAKELPARAM(r.right / 2, r.bottom * 3 / 4);
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, up);
    EXPECT_EQ(Text(edit), "10") << "nothing on the press";
    EXPECT_EQ(dialog_.resolution.Spinner()->Pressed(), 0);
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, up);
    EXPECT_EQ(Text(edit), "11");

    // Released elsewhere: no step.
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, up);
    ::SendMessageA(arrows, WM_MOUSEMOVE, MK_LBUTTON, down);
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, down);
    EXPECT_EQ(Text(edit), "11");

    // Held: the delay timer hands over to the repeat timer, which steps
    // while the cursor is over the arrow.
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, down);
    ::SendMessageA(arrows, WM_TIMER, tempra::TSpinner::kDelayTimer, 0);
    EXPECT_EQ(Text(edit), "11");
    ::SendMessageA(arrows, WM_TIMER, tempra::TSpinner::kRepeatTimer, 0);
    ::SendMessageA(arrows, WM_TIMER, tempra::TSpinner::kRepeatTimer, 0);
    EXPECT_EQ(Text(edit), "9");
    ::SendMessageA(arrows, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 20, 0));
    ::SendMessageA(arrows, WM_TIMER, tempra::TSpinner::kRepeatTimer, 0);
    EXPECT_EQ(Text(edit), "9") << "not while the cursor is off the arrow";
    ::SendMessageA(arrows, WM_MOUSEMOVE, MK_LBUTTON, down);
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, down);
    EXPECT_EQ(Text(edit), "8");

    // With Ctrl a click is five steps; the real timers repeat on their own.
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, up);
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, up);
    EXPECT_EQ(Text(edit), "13");
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, up);
    const DWORD start = ::GetTickCount();
    while (Text(edit) == "13" && ::GetTickCount() - start < 30000) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    EXPECT_NE(Text(edit), "13") << "auto-repeat";
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, MAKELPARAM(r.right + 20, 0));

    // A disabled arrow ignores the mouse.
    dialog_.resolution.SetValue(59);
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, up);
    EXPECT_EQ(dialog_.resolution.Spinner()->Pressed(), -1);
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, up);
    EXPECT_EQ(Text(edit), "59");
}

TEST_F(Controls, LeavingPullsTheValueIntoTheRange) {
    HWND edit = dialog_.resolution.Handle();
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {{"0", "1"}, {"75", "59"}, {"ab", "1"}, {"", "1"}, {"30", "30"}};
    for (const auto& c : cases) {
        SetText(edit, c.typed);
        ::SendMessageA(edit, WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(Text(edit), c.after) << c.typed;
    }
    EXPECT_EQ(dialog_.resolution.GetCurrentValue(), 30);
}

// Answers the popup menu that opens next: reads its items, then picks one by
// keyboard (or none).
class MenuAnswerer {
  public:
    explicit MenuAnswerer(std::function<int(HMENU)> pick) : pick_(std::move(pick)) {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 30, &MenuAnswerer::Tick);
    }
    ~MenuAnswerer() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    bool Answered() const { return answered_; }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuAnswerer* self = current_;
        if (!self || self->answered_)
            return;
        HWND menuWindow = ::FindWindowA("#32768", nullptr);
        if (!menuWindow || !::IsWindowVisible(menuWindow))
            return;
        self->answered_ = true;
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        const int index = self->pick_(menu);
        for (int i = 0; i <= index; ++i)
            ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageA(menuWindow, WM_KEYDOWN, index >= 0 ? VK_RETURN : VK_ESCAPE, 0);
    }
    static inline MenuAnswerer* current_ = nullptr;
    std::function<int(HMENU)> pick_;
    UINT_PTR timer_ = 0;
    bool answered_ = false;
};

std::string MenuLabel(HMENU menu, int index) {
    char text[32] = "";
    ::GetMenuStringA(menu, index, text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST_F(Controls, RightClickOffersTheValuesInColumns) {
    HWND edit = dialog_.resolution.Handle();
    int count = 0, checked = -1, breaks = 0;
    UINT firstId = 0;
    {
        MenuAnswerer answer([&](HMENU menu) {
            count = ::GetMenuItemCount(menu);
            firstId = ::GetMenuItemID(menu, 0);
            for (int i = 0; i < count; ++i) {
                const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION);
                if (state & MF_CHECKED)
                    checked = i;
                if (state & MF_MENUBARBREAK)
                    ++breaks;
            }
            return 41; // "42"
        });
        // A right click on the arrows counts as one on the edit.
        ::SendMessageA(dialog_.resolution.Spinner()->Handle(), WM_RBUTTONDOWN, MK_RBUTTON,
                       MAKELPARAM(3, 3));
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(count, 59);
    EXPECT_EQ(firstId, 10000u);
    EXPECT_EQ(checked, 9) << "the current value, 10";
    const int rows = ::GetSystemMetrics(SM_CYSCREEN) / ::GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(breaks, (59 - 1) / rows) << "a new column every " << rows << " entries";
    EXPECT_EQ(Text(edit), "42");

    // Dismissed: nothing changes.
    {
        MenuAnswerer answer([](HMENU) { return -1; });
        ::SendMessageA(edit, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    }
    EXPECT_EQ(Text(edit), "42");
}

// The interval's 9999 values do not fit on a screen: round steps instead.
TEST_F(Controls, RightClickOnALargeRangeFitsTheScreen) {
    dialog_.interval.SetValue(2000);
    std::vector<std::string> labels;
    std::string checkedLabel;
    {
        MenuAnswerer answer([&](HMENU menu) {
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                labels.push_back(MenuLabel(menu, i));
                if (::GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED)
                    checkedLabel = labels.back();
            }
            return 2;
        });
        ::SendMessageA(dialog_.interval.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    }
    ASSERT_GT(labels.size(), 20u);
    EXPECT_LT(labels.size(), 2000u);
    EXPECT_EQ(labels.front(), "1");
    EXPECT_EQ(labels.back(), "9999");
    EXPECT_EQ(checkedLabel, "2000");
    EXPECT_EQ(Text(dialog_.interval.Handle()), labels[2]);
}

// ---- the calendar ----

TEST_F(Controls, CalendarPopsUpBelowTheEditAndPicksADay) {
    HWND edit = dialog_.calendar.Handle();
    tempra::TCalendarBtn& button = *dialog_.calendar.Button();
    auto click = [&] {
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button.Handle()));
    };
    dialog_.calendar.SetDate(Date(31, 1, 2027));
    click();
    tempra::TPopupCalWin* popup = button.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Shown(), Date(31, 1, 2027));
    RECT editRect, popupRect, client;
    ::GetWindowRect(edit, &editRect);
    ::GetWindowRect(popup->Handle(), &popupRect);
    ::GetClientRect(popup->Handle(), &client);
    EXPECT_EQ(popupRect.left, editRect.left);
    EXPECT_EQ(popupRect.top, editRect.bottom + 1);
    const tempra::CalendarGeometry& g = popup->Geometry();
    EXPECT_EQ(client.right, 7 * g.CellWidth() + 8);
    EXPECT_EQ(client.bottom, 8 * g.CellHeight() + 8);
    click();
    EXPECT_EQ(button.Popup(), popup) << "one popup at a time";

    // The next-month arrow from January 31 goes to March.
    const RECT next = popup->NextArrow();
    const LPARAM onNext = MAKELPARAM((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    ::SendMessageA(popup->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onNext);
    ::SendMessageA(popup->Handle(), WM_LBUTTONUP, 0, onNext);
    EXPECT_EQ(popup->Shown().Month(), 3u);
    EXPECT_EQ(Text(edit), "1/31/27") << "paging writes nothing";

    // Pressing on a day writes it at once; releasing there closes the popup.
    int column, row;
    tempra::MonthGrid(Date(1, 3, 2027)).CellOfDay(15, column, row);
    const tempra::CalendarRect cell = g.Cell(column, row);
    const LPARAM onDay = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    ::SendMessageA(popup->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onDay);
    EXPECT_EQ(Text(edit), "3/15/27");
    ::SendMessageA(popup->Handle(), WM_LBUTTONUP, 0, onDay);
    Pump();
    EXPECT_EQ(button.Popup(), nullptr);
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(dialog_.calendar.GetDate(), Date(15, 3, 2027));

    // On text that is no date: today's month, today framed; Escape closes.
    SetText(edit, "soon");
    click();
    ASSERT_NE(button.Popup(), nullptr);
    EXPECT_EQ(button.Popup()->Shown(), Date(12, 12, 2026));
    ::SendMessageA(button.Popup()->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_EQ(button.Popup(), nullptr);
    EXPECT_EQ(Text(edit), "soon");
}

// ---- companion buttons' actions ----

TEST_F(Controls, EditButtonStartsTheBatchFileEditor) {
    HWND edit = dialog_.commandLine.Handle();
    HWND pencil = dialog_.commandLine.EditorButton()->Handle();
    auto click = [&] {
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(pencil));
    };
    SetText(edit, "C:\\Jobs\\Nightly.BAT /all");
    click();
    EXPECT_EQ(effects_.journal,
              (std::vector<std::string>{"start notepad.exe c:\\jobs\\nightly.bat /all in '' show 1",
                                        "close 100"}));
    effects_.journal.clear();
    SetText(edit, "c:\\apps\\word.exe");
    click();
    EXPECT_EQ(effects_.journal, (std::vector<std::string>{"error Can't edit this file type"}));

    effects_.journal.clear();
    batchEditor_ = "edit.com";
    effects_.startSucceeds = false;
    effects_.onStart = [] { ::SetLastError(ERROR_FILE_NOT_FOUND); };
    SetText(edit, "go.bat");
    click();
    EXPECT_EQ(effects_.Lines("error"),
              (std::vector<std::string>{"error File not found\n\nedit.com go.bat"}));
}

TEST_F(Controls, DirectoryBrowserCancelledOrChosen) {
    guitest::ScratchDir scratch;
    std::string start = scratch.Path() + "\\sub";
    ::CreateDirectoryA(start.c_str(), nullptr);
    HWND edit = dialog_.directory.Handle();
    HWND browse = dialog_.directory.Button()->Handle();
    auto click = [&] {
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(browse));
    };
    SetText(edit, start);
    std::string shownPath;
    {
        viewtest::DialogAnswerer cancel("Working Directory", [&](HWND d) {
            shownPath = viewtest::ItemText(d, stc1);
            EXPECT_FALSE(guitest::Shown(::GetDlgItem(d, edt1))) << "no file name";
            EXPECT_FALSE(guitest::Shown(::GetDlgItem(d, lst1))) << "no file list";
            EXPECT_TRUE(guitest::Shown(::GetDlgItem(d, lst2)));
            EXPECT_TRUE(guitest::Shown(::GetDlgItem(d, cmb2)));
            viewtest::PressButton(d, IDCANCEL);
        });
        click();
        EXPECT_TRUE(cancel.Answered());
        EXPECT_EQ(::CommDlgExtendedError(), 0u) << "a plain cancel: no warning";
    }
    EXPECT_EQ(Text(edit), start);
    char cwd[MAX_PATH];
    ::GetCurrentDirectoryA(sizeof cwd, cwd);
    EXPECT_EQ(std::string(cwd), scratch.Path()) << "the current directory is kept";
    EXPECT_NE(shownPath.find("sub"), std::string::npos) << "it starts in the edit's directory";

    {
        viewtest::DialogAnswerer ok("Working Directory",
                                    [](HWND d) { viewtest::PressButton(d, IDOK); });
        click();
        EXPECT_TRUE(ok.Answered());
    }
    EXPECT_EQ(lstrcmpiA(Text(edit).c_str(), (start + "\\").c_str()), 0) << Text(edit);
    ::GetCurrentDirectoryA(sizeof cwd, cwd);
    EXPECT_EQ(std::string(cwd), scratch.Path());
    ::RemoveDirectoryA(start.c_str());
}

// The rows of the browse dialogs' lists (owner-drawn: the common dialog
// gives them their height) are as tall as their text at any DPI; Wine's
// dialog makes them 16 pixels, for its 16-pixel folder pictures.
TEST_F(Controls, BrowseDialogRowsFitTheirText) {
    auto lineOf = [](HWND control) {
        HDC dc = ::GetDC(control);
        HGDIOBJ old = ::SelectObject(
            dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm{};
        ::GetTextMetricsA(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(control, dc);
        return static_cast<int>(tm.tmHeight);
    };
    auto checkRows = [&](HWND d, const char* title) {
        for (int id : {lst1, lst2}) {
            HWND list = ::GetDlgItem(d, id);
            if (!guitest::Shown(list))
                continue;
            const int row = static_cast<int>(::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
            EXPECT_GE(row, lineOf(list)) << title << " list " << id;
        }
        HWND drives = ::GetDlgItem(d, cmb2);
        EXPECT_GE(static_cast<int>(::SendMessageA(drives, CB_GETITEMHEIGHT, 0, 0)),
                  lineOf(drives))
            << title << " drives";
        EXPECT_GE(static_cast<int>(
                      ::SendMessageA(drives, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)),
                  lineOf(drives))
            << title << " drive shown";
    };
    struct {
        HWND button;
        const char* title;
    } cases[] = {{dialog_.directory.Button()->Handle(), "Working Directory"},
                 {dialog_.commandLine.Button()->Handle(), "Command Line"}};
    for (const auto& c : cases) {
        viewtest::DialogAnswerer cancel(c.title, [&](HWND d) {
            checkRows(d, c.title);
            viewtest::PressButton(d, IDCANCEL);
        });
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(c.button));
        EXPECT_TRUE(cancel.Answered()) << c.title;
    }
}

TEST_F(Controls, ProgramBrowsersUseTheirTitles) {
    struct {
        tempra::TEditBtn* button;
        const char* title;
    } cases[] = {{dialog_.commandLine.Button(), "Command Line"},
                 {dialog_.editor.Button(), "Select Editor"}};
    for (const auto& c : cases) {
        viewtest::DialogAnswerer cancel(c.title,
                                        [](HWND d) { viewtest::PressButton(d, IDCANCEL); });
        ::SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(c.button->Handle()));
        EXPECT_TRUE(cancel.Answered()) << c.title;
    }
}

} // namespace
