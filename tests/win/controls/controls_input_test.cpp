// The input controls on a test dialog taking what the user types, presses
// and clicks: date and time pictures, spin keys and arrows, the values menu.
#include "controls_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace controltest;

// ---- date and time edits ----

TEST_F(Controls, DateAndTimeEditsTakeOnlyWhatFitsTheirPictures) {
    // The slashes fill in as digits are typed, and beeps_ gains one per refused key.
    HWND date = dialog_.date.Handle();
    SetText(date, "");
    Type(date, "123119961");
    EXPECT_EQ(Text(date), "12/31/1996") << "a fifth digit of the year does not fit";
    EXPECT_EQ(beeps_, 1);
    SetText(date, "");
    // Here only the final 0 is refused, leaving the year at three digits.
    Type(date, "1/1/1900");
    EXPECT_EQ(Text(date), "1/1/190") << "before 1901";
    EXPECT_EQ(beeps_, 2);
    SetText(date, "");
    Type(date, "3/1/2045");
    // Date's arguments run day, month, year, while the picture takes the month first.
    EXPECT_EQ(dialog_.date.GetDate(), Date(1, 3, 2045));
    SetText(date, "");
    Type(date, "13/45/95");
    EXPECT_EQ(Text(date), "13/45/9") << "refused at the last keystroke";
    // Typed as characters, + and - are dropped without a beep; the three counted are the two
    // earlier refusals and the refused 5.
    Type(date, "+-");
    EXPECT_EQ(Text(date), "13/45/9");
    EXPECT_EQ(beeps_, 3) << "+ and - are keys here, not characters";
    // Six backspaces cut the seven characters back to "1", so typing 2/6/00 after it reads
    // 12/6/00.
    Type(date, "\b\b\b\b\b\b2/6/00");
    EXPECT_EQ(Text(date), "12/6/00") << "the slashes filled in may be typed too";
    EXPECT_EQ(beeps_, 3);
    SetText(date, "");
    Type(date, "2/29/00");
    EXPECT_EQ(dialog_.date.GetDate(), Date(29, 2, 2000)) << "00 is in this century";

    HWND time = dialog_.time.Handle();
    SetText(time, "");
    Type(time, "93:0");
    // The extra 1 is refused, leaving the text as it was.
    Type(time, "1");
    EXPECT_EQ(Text(time), "93:0");
    SetText(time, "");
    // The P completes the suffix, and 9 pm reads back as hour 21.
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
    // The time edit's font is compared by face name with the stock ANSI variable-pitch font.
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
    // Each case starts from SetDate: Page Up and Page Down move a month, landing on the last day
    // of a shorter month; plus and minus move a day; Home goes to the fixture's fixed date.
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
    // For the time, Page Down adds a minute and minus takes a second, Page Up takes a minute and
    // plus adds a second; Home gives the fixture's fixed time, 7 pm.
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
    // A day past the month's end fails the date check: OK shows one box, the dialog stays open and
    // focus returns to the date edit.
    SetText(dialog_.date.Handle(), "2/30/96");
    {
        // Answers each message box that appears with IDOK and keeps what it saw.
        guitest::BoxAnswerer boxes({IDOK});
        ::SendMessageA(Dlg(), WM_COMMAND, IDOK, 0);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].caption, "Tempra");
        EXPECT_EQ(boxes.Seen()[0].text, "Invalid date");
    }
    EXPECT_TRUE(dialog_.IsBound()) << "the dialog stays open";
    EXPECT_EQ(::GetFocus(), dialog_.date.Handle());

    SetText(dialog_.date.Handle(), "2/29/96");
    // The date now passes, and a time lacking am or pm is what fails.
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
    // result is set only by CmOk and CmCancel, so IDOK shows the dialog closed by OK.
    EXPECT_EQ(dialog_.result, IDOK);
}

TEST_F(Controls, MultiLineEditEscapeCancelsTheDialog) {
    HWND keys = dialog_.keys.Handle();
    Type(keys, "abc");
    ::SendMessageA(keys, WM_KEYDOWN, VK_ESCAPE, 1);
    ::SendMessageA(keys, WM_CHAR, VK_ESCAPE, 1);
    EXPECT_EQ(Text(keys), "abc");
    // result is read only after pumping, giving a posted cancel the chance to reach the dialog.
    Pump();
    EXPECT_EQ(dialog_.result, IDCANCEL);
    EXPECT_FALSE(dialog_.IsBound());
}

// ---- spin edits ----

TEST_F(Controls, SpinKeysStepAndStopAtTheEnds) {
    HWND interval = dialog_.interval.Handle();
    tempra::TSpinner& arrows = *dialog_.interval.Spinner();
    // 9999 is the interval's maximum, so only the down arrow is enabled.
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
    // Notifications so far, so the step's own EN_CHANGE can be found after it.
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
    // Points a quarter and three quarters down the arrows' client area, hitting up and down.
    const LPARAM up = MAKELPARAM(r.right / 2, r.bottom / 4);
    const LPARAM down = MAKELPARAM(r.right / 2, r.bottom * 3 / 4);
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, up);
    EXPECT_EQ(Text(edit), "10") << "nothing on the press";
    // Pressed is 0 while the up arrow is held; it stays -1 below when a disabled arrow is clicked.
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
    // Each repeat tick stepped once: 11 down to 9.
    EXPECT_EQ(Text(edit), "9");
    ::SendMessageA(arrows, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 20, 0));
    ::SendMessageA(arrows, WM_TIMER, tempra::TSpinner::kRepeatTimer, 0);
    EXPECT_EQ(Text(edit), "9") << "not while the cursor is off the arrow";
    ::SendMessageA(arrows, WM_MOUSEMOVE, MK_LBUTTON, down);
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, down);
    // Release back over the arrow steps once more, 9 to 8.
    EXPECT_EQ(Text(edit), "8");

    // With Ctrl a click is five steps; the real timers repeat on their own.
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, up);
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, up);
    // 8 plus five steps gives 13.
    EXPECT_EQ(Text(edit), "13");
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, up);
    const DWORD start = ::GetTickCount();
    // Waits up to 30 seconds for the real timers to step, waking on any input or every 50 ms to
    // pump.
    while (Text(edit) == "13" && ::GetTickCount() - start < 30000) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    EXPECT_NE(Text(edit), "13") << "auto-repeat";
    ::SendMessageA(arrows, WM_LBUTTONUP, 0, MAKELPARAM(r.right + 20, 0));

    // A disabled arrow ignores the mouse.
    dialog_.resolution.SetValue(59);
    ::SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, up);
    // 59 is the resolution's maximum, so the up arrow is disabled and the press is ignored.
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
    // Only one answerer works at a time, through current_; a thread timer with no window calls
    // Tick every 30 ms while the menu's own loop dispatches messages.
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
    // Answers only once, and only when a visible popup menu window exists.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuAnswerer* self = current_;
        if (!self || self->answered_)
            return;
        // "#32768" is the system class of popup menu windows.
        HWND menuWindow = ::FindWindowA("#32768", nullptr);
        if (!menuWindow || !::IsWindowVisible(menuWindow))
            return;
        self->answered_ = true;
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        const int index = self->pick_(menu);
        // Down is pressed index + 1 times, since the first Down selects item 0; a pick of -1
        // presses none and Escape closes the menu.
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
            // Item 41 is the 42nd value, as the items run from 1.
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
    // Rows per column come from screen height over caption height; with 768 and 23, 33 rows give
    // one break for 59 items.
    const int rows = ::GetSystemMetrics(SM_CYSCREEN) / ::GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(breaks, (59 - 1) / rows) << "a new column every " << rows << " entries";
    EXPECT_EQ(Text(edit), "42");

    // Dismissed: nothing changes.
    {
        // A pick of -1 dismisses the menu with Escape.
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
    // The edit takes whatever the third item reads.
    EXPECT_EQ(Text(dialog_.interval.Handle()), labels[2]);
}

} // namespace
