// tempra as a screen reader hears it: every control of the main window and
// of each page of the "Event" sheet has a name, the event list's lines read
// as they are shown, the tab strip tells its selected tab, and a tab change
// raises the events a reader follows.
#include "sheet_session.h"

#include "access_probe.h"
#include "gui_helpers.h"

#include "list_access.h"
#include "resource.h"
#include "schedule_file.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <oleacc.h>

namespace {

using accesstest::Hear;
using accesstest::Heard;
using namespace sheettest;

const char kScheduleFile[] = "access.skd";

std::unique_ptr<tempra::Event> MakeEvent(const std::string& description, int hour) {
    auto e = std::make_unique<tempra::Event>();
    e->description = description;
    e->commandLine = "c:\\apps\\" + description + ".exe";
    e->enabled = 1;
    e->frequency = tempra::Daily;
    e->nextScheduled = tempra::Time(tempra::Date(20, 6, 2030), hour, 30, 0);
    return e;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

BOOL CALLBACK AddVisible(HWND hwnd, LPARAM list) {
    if (::IsWindowVisible(hwnd))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// The visible windows under a window, its own and its pages'.
std::vector<HWND> VisibleDescendants(HWND parent) {
    std::vector<HWND> found;
    ::EnumChildWindows(parent, AddVisible, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Every control but the pages themselves (dialogs that only hold others)
// answers with a role and a name.
void ExpectAllNamed(HWND parent, const std::string& where) {
    for (HWND hwnd : VisibleDescendants(parent)) {
        if (ClassOf(hwnd) == "#32770")
            continue;
        const Heard heard = Hear(hwnd);
        SCOPED_TRACE(where + ": " + ClassOf(hwnd) + " id " + std::to_string(::GetDlgCtrlID(hwnd)) +
                     " \"" + viewtest::WindowText(hwnd) + "\"");
        EXPECT_TRUE(heard.found);
        EXPECT_NE(0, heard.role);
        EXPECT_FALSE(heard.name.empty());
    }
}

class AccessTest : public ::testing::Test {
  protected:
    AccessTest() : prompts(ui.App()) {
        ui.App().SetPrompts(prompts);
        ::ShowWindow(ui.Frame(), SW_SHOW);
        tempra::EventList events;
        events.push_back(MakeEvent("alpha", 9));
        events.push_back(MakeEvent("beta", 10));
        events.push_back(MakeEvent("gamma", 11));
        guitest::WriteFileBytes(kScheduleFile, tempra::WriteSchedule(events));
        EXPECT_TRUE(ui.App().OpenFile(kScheduleFile));
        ui.Pump();
    }

    guitest::ScratchDir dir;
    guitest::AppUnderTest ui;
    SheetPrompts prompts;
};

TEST_F(AccessTest, TheEventListReadsEachLineAsShownAndTheSelectedOne) {
    tempra::TMainListBox& list = ui.App().Client().List();
    list.SetSel(1);
    ::SetFocus(list.Handle());
    ui.Pump();
    const Heard whole = Hear(list.Handle());
    ASSERT_TRUE(whole.found);
    EXPECT_EQ(ROLE_SYSTEM_LIST, whole.role);
    EXPECT_EQ("Events", whole.name);
    ASSERT_EQ(3, whole.children);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Heard line = Hear(list.Handle(), i + 1);
        const std::string shown = list.DisplayText(list.GetLine(i));
        EXPECT_EQ(ROLE_SYSTEM_LISTITEM, line.role);
        EXPECT_EQ(tempra::SpokenLine(shown), line.name);
        EXPECT_NE(std::string::npos, line.name.find(std::string(i == 0   ? "alpha"
                                                                : i == 1 ? "beta"
                                                                         : "gamma")));
        EXPECT_EQ(i == 1, (line.state & STATE_SYSTEM_SELECTED) != 0);
        EXPECT_EQ(i == 1, (line.state & STATE_SYSTEM_FOCUSED) != 0);
    }
    EXPECT_EQ(Hear(list.Handle(), 2).name, whole.value);
    // The columns are parted for the ear, not by tabs.
    EXPECT_NE(std::string::npos, Hear(list.Handle(), 1).name.find(", "));
}

TEST_F(AccessTest, TheColumnTitlesAreHeadersNamedAsShown) {
    tempra::TLabelBar& bar = ui.App().Client().LabelBar();
    const Heard whole = Hear(bar.Handle());
    ASSERT_TRUE(whole.found);
    ASSERT_EQ(3, whole.children);
    for (int i = 0; i < 3; ++i) {
        const Heard title = Hear(bar.Handle(), i + 1);
        EXPECT_EQ(ROLE_SYSTEM_COLUMNHEADER, title.role);
        EXPECT_EQ(bar.LabelText(static_cast<tempra::TLabelBar::Label>(i)), title.name);
        EXPECT_FALSE(title.name.empty());
    }
}

TEST_F(AccessTest, NoControlOfTheMainWindowIsNameless) {
    ExpectAllNamed(ui.Frame(), "main window");
}

TEST_F(AccessTest, EveryPageOfTheSheetIsNamedAndTheTabsReadAsShown) {
    ui.App().Client().List().SetSel(0);
    ui.Pump();
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        HWND strip = ::GetDlgItem(s.Dialog(), tempra::TPropertyTab::kControlId);
        ASSERT_NE(nullptr, strip);
        const int count = s.Sheet().Tab().Count();
        for (int page = 0; page < count; ++page) {
            if (!s.Sheet().Tab().IsUsable(page))
                continue;
            s.ClickTab(page);
            SCOPED_TRACE("page " + std::to_string(page));
            const std::string caption = viewtest::WindowText(s.Dialog());
            const Heard tabs = Hear(strip);
            EXPECT_EQ(ROLE_SYSTEM_PAGETABLIST, tabs.role);
            EXPECT_EQ(count, tabs.children);
            const std::string shown = a11y::WithoutMnemonic(s.Sheet().Tab().Entry(page).caption);
            EXPECT_EQ(shown, tabs.value);
            const Heard tab = Hear(strip, page + 1);
            EXPECT_EQ(ROLE_SYSTEM_PAGETAB, tab.role);
            EXPECT_EQ(shown, tab.name);
            EXPECT_TRUE(tab.state & STATE_SYSTEM_SELECTED);
            ExpectAllNamed(s.Dialog(), caption + " / " + shown);
        }
        s.Press(VK_ESCAPE);
    });
    EXPECT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
}

// Ctrl+Tab and the arrow keys on the strip change the tab: a reader hears
// the selection and, on the focused strip, the focus move to the new tab.
TEST_F(AccessTest, ATabChangeRaisesSelectionAndFocus) {
    ui.App().Client().List().SetSel(0);
    ui.Pump();
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        HWND strip = ::GetDlgItem(s.Dialog(), tempra::TPropertyTab::kControlId);
        s.ClickTab(kDescription);
        ::SetFocus(strip);
        s.Settle();
        accesstest::EventRecorder events;
        ::SendMessageA(strip, WM_KEYDOWN, VK_RIGHT, 1);
        s.Settle();
        EXPECT_EQ(kSchedule, s.Selected());
        EXPECT_TRUE(events.Heard(EVENT_OBJECT_SELECTION, strip, kSchedule + 1));
        EXPECT_TRUE(events.Heard(EVENT_OBJECT_FOCUS, strip, kSchedule + 1));
        EXPECT_TRUE(Hear(strip, kSchedule + 1).state & STATE_SYSTEM_FOCUSED);
        s.Press(VK_ESCAPE);
    });
    EXPECT_TRUE(run.opened);
}

} // namespace

namespace {

// The event list draws in the scheme's colours: lines in the window text on
// the window colour, the selected one in the selection's.
TEST_F(AccessTest, TheListDrawsInTheSchemesColours) {
    const COLORREF window = RGB(0, 0, 0), text = RGB(255, 255, 255), selection = RGB(0, 128, 0),
                   selectedText = RGB(255, 255, 0);
    accesstest::SchemeColours scheme{{COLOR_WINDOW, window},
                                     {COLOR_WINDOWTEXT, text},
                                     {COLOR_HIGHLIGHT, selection},
                                     {COLOR_HIGHLIGHTTEXT, selectedText}};
    tempra::TMainListBox& list = ui.App().Client().List();
    list.SetSel(1);
    ui.Pump();
    const std::map<COLORREF, int> shown = accesstest::ColoursOf(list.Handle());
    EXPECT_GT(accesstest::PixelsOf(shown, window), 100);
    EXPECT_GT(accesstest::PixelsOf(shown, text), 10) << "the other lines' text";
    EXPECT_GT(accesstest::PixelsOf(shown, selection), 50) << "the selected line";
    EXPECT_GT(accesstest::PixelsOf(shown, selectedText), 10) << "its text";
}

} // namespace

namespace {

// A high-contrast scheme set before the program starts: its pictures are
// made in it.
class InScheme : public ::testing::Test {
  protected:
    static constexpr COLORREF kFace = RGB(0, 0, 0), kText = RGB(255, 255, 0);
    accesstest::SchemeColours scheme{{COLOR_BTNFACE, kFace}, {COLOR_BTNTEXT, kText}};
    guitest::ScratchDir dir;
    guitest::AppUnderTest ui;
};

TEST_F(InScheme, TheControlBarsPicturesShowOnABlackFace) {
    ::ShowWindow(ui.Frame(), SW_SHOW);
    ui.Pump();
    HWND bar = ::FindWindowExA(ui.Frame(), nullptr, TOOLBARCLASSNAMEA, nullptr);
    ASSERT_NE(nullptr, bar);
    const std::map<COLORREF, int> shown = accesstest::ColoursOf(bar);
    EXPECT_GT(accesstest::PixelsOf(shown, kFace), 100) << "the bar's face";
    EXPECT_GT(accesstest::PixelsOf(shown, kText), 30) << "the pictures' black, in the text colour";
}

TEST_F(InScheme, TheLabelBarsWeaveTakesTheFace) {
    ::ShowWindow(ui.Frame(), SW_SHOW);
    ui.Pump();
    HWND labels = ::FindWindowExA(ui.App().Client().Handle(), nullptr, "TempraLabelBar", nullptr);
    ASSERT_NE(nullptr, labels);
    const std::map<COLORREF, int> shown = accesstest::ColoursOf(labels);
    int all = 0;
    for (const auto& [colour, count] : shown)
        all += count;
    EXPECT_GT(accesstest::PixelsOf(shown, kFace), all / 2) << "the weave's silver is the face";
    EXPECT_GT(accesstest::PixelsOf(shown, kText), 20) << "the labels";
}

} // namespace

namespace {

int g_clicks = 0;

LRESULT CALLBACK CountClicks(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam != WM_MOUSEMOVE && wParam != WM_NCMOUSEMOVE)
        ++g_clicks;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Letters typed as keys (A-Z give lower case without Shift).
void TypeKeys(const std::string& letters) {
    for (char c : letters)
        viewtest::SendKeys(static_cast<WORD>(c));
}

// Add, edit and delete an event with keys alone, sent through the system
// (SendInput) and handled by the program's own loops: Insert opens the sheet
// for a new event, Enter the selected one's, Delete removes it; in the sheet
// the description is typed over and Enter is OK. No mouse message arrives.
TEST_F(AccessTest, KeysAloneAddEditAndDeleteAnEvent) {
    g_clicks = 0;
    HHOOK hook = ::SetWindowsHookExA(WH_MOUSE, CountClicks, nullptr, ::GetCurrentThreadId());
    ::ShowWindow(ui.Frame(), SW_SHOW);
    ::SetForegroundWindow(ui.Frame());
    ::SetFocus(ui.App().Client().List().Handle());
    ui.Pump();
    auto settle = [this] { viewtest::Settle([this] { ui.Pump(); }); };
    auto pressThenSettle = [&](WORD vk) {
        return [&, vk] {
            viewtest::SendKeys(vk);
            settle();
        };
    };
    auto retype = [](const std::string& letters) {
        return [letters](SheetView& s) {
            s.Press('E', {VK_MENU}); // "D&escription:"
            s.Press(VK_HOME);
            s.Press(VK_END, {VK_SHIFT});
            TypeKeys(letters);
            s.Settle();
            s.Press(VK_RETURN);
        };
    };
    auto descriptions = [this] {
        std::vector<std::string> names;
        for (const auto& e : ui.App().Events())
            names.push_back(e->description);
        return names;
    };

    SheetRun run = WithSheet(ui, pressThenSettle(VK_INSERT), retype("KEYS"));
    EXPECT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"alpha", "beta", "gamma", "keys"}));
    // The keys go on to the list, as before the sheet.
    EXPECT_EQ(::GetFocus(), ui.App().Client().List().Handle());

    viewtest::SendKeys(VK_END); // the last line: "keys"
    settle();
    run = WithSheet(ui, pressThenSettle(VK_RETURN), retype("KEYED"));
    EXPECT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"alpha", "beta", "gamma", "keyed"}));

    viewtest::SendKeys(VK_END);
    viewtest::SendKeys(VK_DELETE);
    settle();
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_clicks, 0) << "a mouse message";
}

} // namespace
