// The information, message and about dialogs, run from the program's own
// templates and answered from the test while they are open.
#include "about.h"
#include "centre_dialog.h"
#include "centring.h"
#include "event_info_dialog.h"
#include "gui_helpers.h"
#include "help_window.h"
#include "local_time.h"
#include "message_dialog.h"
#include "month_rules.h"
#include "resource.h"
#include "version_resource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tempra {
namespace {

using viewtest::DialogAnswerer;
using viewtest::HostWindow;
using viewtest::ItemText;
using viewtest::PressButton;
using viewtest::Pump;
using viewtest::WindowText;

RECT ScreenClientRect(HWND hwnd) {
    RECT r;
    ::GetClientRect(hwnd, &r);
    ::MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Where the centring rule puts a window of this rectangle's size: over the
// area, inside the work area of the monitor that shows it.
suite::Spot ExpectedSpot(const RECT& box, const RECT& area, HWND onMonitorOf) {
    const RECT work = suite::MonitorWorkArea(onMonitorOf);
    return suite::CentredSpot({area.left, area.top, area.right, area.bottom}, box.right - box.left,
                              box.bottom - box.top, {work.left, work.top, work.right, work.bottom});
}

// A plain popup of a size, owned by another window or by none.
struct Popup {
    Popup(int x, int y, int width, int height, HWND owner = nullptr)
        : hwnd(::CreateWindowExA(0, "STATIC", "", WS_POPUP, x, y, width, height, owner, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr)) {}
    ~Popup() { ::DestroyWindow(hwnd); }
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;
    RECT Rect() const {
        RECT r;
        ::GetWindowRect(hwnd, &r);
        return r;
    }
    HWND hwnd;
};

// The owner half off the work area's bottom right corner: the dialog stays
// inside the work area of the owner's monitor, against that corner. Without
// an area, it is centred in that work area.
TEST(CentreDialogTest, KeepsInsideTheWorkAreaOfTheOwnersMonitor) {
    const Popup probe(0, 0, 10, 10);
    const RECT work = suite::MonitorWorkArea(probe.hwnd);
    ASSERT_GT(work.right - work.left, 400);
    ASSERT_GT(work.bottom - work.top, 300);
    const Popup owner(work.right - 100, work.bottom - 60, 400, 300);
    const Popup dialog(0, 0, 200, 150, owner.hwnd);
    const RECT over = owner.Rect();
    suite::CentreDialog(dialog.hwnd, &over);
    RECT placed = dialog.Rect();
    EXPECT_EQ(placed.right, work.right);
    EXPECT_EQ(placed.bottom, work.bottom);
    EXPECT_EQ(placed.right - placed.left, 200) << "the size stays";

    suite::CentreDialog(dialog.hwnd, nullptr);
    placed = dialog.Rect();
    EXPECT_EQ(placed.left, work.left + (work.right - work.left - 200) / 2);
    EXPECT_EQ(placed.top, work.top + (work.bottom - work.top - 150) / 2);
}

class DialogTest : public ::testing::Test {
  protected:
    FixedClock clock{LocalDateTime{2026, 3, 10, 12, 0, 0}};
    ScopedTimeEnvironment timeEnvironment{TimeEnvironment{&clock, LocalTimeRules{}}};
    HostWindow host{500, 360};
};

const int kInfoValues[] = {IDC_INFO_DESCRIPTION,   IDC_INFO_WORKINGDIR,    IDC_INFO_COMMANDLINE,
                           IDC_INFO_LASTSCHEDULED, IDC_INFO_NEXTSCHEDULED, IDC_INFO_LASTEXECUTED,
                           IDC_INFO_FREQUENCY,     IDC_INFO_LASTMISSED,    IDC_INFO_LASTRESULT};

// Runs the information dialog and returns the texts of its value labels.
std::map<int, std::string> RunInfo(HWND parent, const Event& event, RECT* placed = nullptr,
                                   Time lastMissed = Time()) {
    std::map<int, std::string> seen;
    DialogAnswerer answer("Information", [&](HWND dialog) {
        for (int id : kInfoValues)
            seen[id] = ItemText(dialog, id);
        if (placed)
            ::GetWindowRect(dialog, placed);
        PressButton(dialog, IDOK);
    });
    DlgEventInfo dialog(parent, event);
    dialog.SetLastMissed(lastMissed);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_TRUE(answer.Answered());
    return seen;
}

// One value of the information dialog as shown: its text, the text's width
// in the value's font and the room the value has.
struct ShownValue {
    std::string text;
    LONG width = 0;
    LONG room = 0;
};

ShownValue RunInfoValue(DlgEventInfo& dialog, int id) {
    ShownValue shown;
    DialogAnswerer answer("Information", [&](HWND box) {
        HWND value = ::GetDlgItem(box, id);
        shown.text = ItemText(box, id);
        HDC dc = ::GetDC(value);
        HGDIOBJ old = ::SelectObject(
            dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(value, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32A(dc, shown.text.c_str(), static_cast<int>(shown.text.size()),
                                &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(value, dc);
        RECT label{};
        ::GetClientRect(value, &label);
        shown.width = extent.cx;
        shown.room = label.right;
        PressButton(box, IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_TRUE(answer.Answered());
    return shown;
}

TEST_F(DialogTest, InformationShowsNoneForTimesThatNeverCame) {
    Event e;
    e.description = "Backup";
    e.workingDirectory = "C:\\work";
    e.commandLine = "backup.bat /all";
    e.frequency = Daily;
    e.nextScheduled = Time(Date(11, 3, 2026), 9, 30, 0);
    RECT placed{};
    const auto seen = RunInfo(host.Handle(), e, &placed);
    EXPECT_EQ(seen.at(IDC_INFO_DESCRIPTION), "Backup");
    EXPECT_EQ(seen.at(IDC_INFO_WORKINGDIR), "C:\\work");
    EXPECT_EQ(seen.at(IDC_INFO_COMMANDLINE), "backup.bat /all");
    EXPECT_EQ(seen.at(IDC_INFO_LASTSCHEDULED), "None");
    EXPECT_EQ(seen.at(IDC_INFO_NEXTSCHEDULED), "3/11/26 9:30:00 am");
    EXPECT_EQ(seen.at(IDC_INFO_LASTEXECUTED), "None");
    EXPECT_EQ(seen.at(IDC_INFO_FREQUENCY), "Daily");
    EXPECT_EQ(seen.at(IDC_INFO_LASTMISSED), "None");
    EXPECT_EQ(seen.at(IDC_INFO_LASTRESULT), "None");

    const suite::Spot spot = ExpectedSpot(placed, ScreenClientRect(host.Handle()), host.Handle());
    EXPECT_EQ(placed.left, spot.x);
    EXPECT_EQ(placed.top, spot.y);
}

// The longest results fit their line: no exit code, duration or date is cut.
TEST_F(DialogTest, InformationShowsTheLastResultOfTheProgramWhole) {
    for (const std::string& text : {std::string("Stopped after 9999:59:59, exit code 4294967295"),
                                   std::string("No end seen since 12/28/2088 12:59:59 pm"),
                                   std::string("Running since 12/28/2088 12:59:59 pm")}) {
        Event e;
        DlgEventInfo dialog(host.Handle(), e);
        dialog.SetLastResult(text);
        const ShownValue shown = RunInfoValue(dialog, IDC_INFO_LASTRESULT);
        EXPECT_EQ(shown.text, text);
        EXPECT_LE(shown.width, shown.room) << text;
    }
}

TEST_F(DialogTest, InformationShowsTheTimesOfAnEventThatRan) {
    Event e;
    e.frequency = Hours;
    e.lastExecuted = Time(Date(9, 3, 2026), 14, 5, 7);
    e.lastScheduled = Time(Date(9, 3, 2026), 14, 0, 0);
    e.nextScheduled = Time(Date(9, 3, 2026), 16, 0, 0);
    auto seen = RunInfo(host.Handle(), e, nullptr, Time(Date(9, 3, 2026), 15, 0, 0));
    EXPECT_EQ(seen.at(IDC_INFO_LASTEXECUTED), "3/9/26 2:05:07 pm");
    EXPECT_EQ(seen.at(IDC_INFO_LASTMISSED), "3/9/26 3:00:00 pm"); // the scheduler's, for the run
    EXPECT_EQ(seen.at(IDC_INFO_LASTSCHEDULED), "3/9/26 2:00:00 pm");
    EXPECT_EQ(seen.at(IDC_INFO_FREQUENCY), "Hours");

    e.frequency = 42; // no such code
    seen = RunInfo(host.Handle(), e);
    EXPECT_EQ(seen.at(IDC_INFO_FREQUENCY), "");

    // Past 2037; the year in full where two digits would read back as another
    // century (the window here is 1977 to 2076).
    e.lastExecuted = Time(Date(25, 12, 2040), 8, 0, 5);
    e.nextScheduled = Time(Date(25, 12, 2100), 8, 0, 0);
    seen = RunInfo(host.Handle(), e);
    EXPECT_EQ(seen.at(IDC_INFO_LASTEXECUTED), "12/25/40 8:00:05 am");
    EXPECT_EQ(seen.at(IDC_INFO_NEXTSCHEDULED), "12/25/2100 8:00:00 am");
}

// A month rule's frequency says its choice, in one line of the value label.
TEST_F(DialogTest, InformationSaysAMonthRulesChoiceInWords) {
    const struct {
        uint32_t frequency, reserved;
        Time due;
        const char* text;
    } cases[] = {
        {MonthDays, SecondWeek, Time(Date(10, 3, 2026), 9, 0, 0), "Month Days: Second Tuesday"},
        {MonthDays, 0, Time(Date(31, 3, 2026), 9, 0, 0), "Month Days: Last Tuesday"},
        {MonthDates, DateBit(1) | DateBit(15) | kLastDayBit, Time(Date(15, 3, 2026), 9, 0, 0),
         "Month Dates: 1, 15 and the last day"},
        {MonthDates, 0, Time(Date(31, 3, 2026), 9, 0, 0), "Month Dates: 31"},
        {Monthly, LastWeek, Time(Date(31, 3, 2026), 9, 0, 0), "Monthly"},
    };
    for (const auto& c : cases) {
        Event e;
        e.frequency = c.frequency;
        e.reserved = c.reserved;
        e.nextScheduled = c.due;
        DlgEventInfo dialog(host.Handle(), e);
        const ShownValue shown = RunInfoValue(dialog, IDC_INFO_FREQUENCY);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_LE(shown.width, shown.room) << c.text;
    }
}

TEST_F(DialogTest, InformationLargerThanItsParentStaysOnTheScreen) {
    // A parent much smaller than the dialog, near the screen's top left.
    HWND tiny = ::CreateWindowExA(0, "ViewTestHost", "Tiny", WS_POPUP | WS_VISIBLE, 5, 5, 60, 40,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    Event e;
    RECT placed{};
    RunInfo(tiny, e, &placed);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    ::DestroyWindow(tiny);
}

TEST_F(DialogTest, InformationHelpOpensItsTopic) {
    CloseHelp();
    Event e;
    DialogAnswerer answer("Information", [](HWND dialog) {
        PressButton(dialog, IDC_HELPBUTTON);
        PressButton(dialog, IDOK);
    });
    DlgEventInfo dialog(host.Handle(), e);
    dialog.Execute();
    EXPECT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpTopicShown(), static_cast<unsigned>(HELPCTX_EVENT_INFO));
    // The help window does not go with the dialog that opened it.
    EXPECT_TRUE(::IsWindowVisible(HelpWindow()));
    CloseHelp();
}

TEST_F(DialogTest, AboutShowsNameVersionAndNoticeFromTheVersionResource) {
    std::string version, notice, special;
    DialogAnswerer answer("About Tempra", [&](HWND dialog) {
        version = ItemText(dialog, IDC_ABOUT_VERSION);
        notice = ItemText(dialog, IDC_ABOUT_COPYRIGHT);
        special = ItemText(dialog, IDC_ABOUT_DEBUG);
        PressButton(dialog, IDOK);
    });
    DlgAbout about(host.Handle());
    EXPECT_EQ(about.Execute(), IDOK);
    EXPECT_EQ(version, "Tempra Version 1.05 for Windows/95");
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(special, ""); // no special build
}

TEST(ProjectRCVersionTest, ReadsTheValuesOfTheFirstTranslation) {
    const ProjectRCVersion version(::GetModuleHandleA(nullptr));
    ASSERT_TRUE(version.IsValid());
    EXPECT_EQ(version.TranslationKey().size(), 8u);
    EXPECT_EQ(version.TranslationKey().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(version.GetProductName().value_or("?"), "Tempra");
    EXPECT_EQ(version.GetProductVersion().value_or("?"), "1.05");
    EXPECT_TRUE(version.GetCopyright().has_value());
    EXPECT_FALSE(version.GetDebug().has_value());
    EXPECT_FALSE(version.Value("NoSuchValue").has_value());
}

TEST(ProjectRCVersionTest, ModuleWithoutVersionResourceGivesNothing) {
    // A handle that names no module stands for a program without the resource.
    const ProjectRCVersion none(reinterpret_cast<HMODULE>(0x10));
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.GetProductName().has_value());
}

bool IsTopmost(HWND hwnd) {
    return (::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

TEST_F(DialogTest, MessageDialogsAreModelessTopmostAndSeveral) {
    Event first, second;
    first.messageText = "Time for the weekly backup.";
    second.messageText = "Call the dentist about the appointment on Friday afternoon.";
    HWND a = DlgMessage::Show(host.Handle(), first);
    HWND b = DlgMessage::Show(host.Handle(), second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Pump();
    for (HWND dialog : {a, b}) {
        EXPECT_TRUE(::IsWindowVisible(dialog));
        EXPECT_TRUE(IsTopmost(dialog));
        EXPECT_EQ(WindowText(dialog), "Tempra");
        RECT box;
        ::GetWindowRect(dialog, &box);
        const suite::Spot spot = ExpectedSpot(box, suite::MonitorWorkArea(dialog), dialog);
        EXPECT_EQ(box.left, spot.x);
        EXPECT_EQ(box.top, spot.y);
    }
    EXPECT_EQ(ItemText(a, IDC_MESSAGE_TEXT), first.messageText);
    EXPECT_EQ(ItemText(b, IDC_MESSAGE_TEXT), second.messageText);

    // OK closes only its own dialog; the events may be gone by then.
    first.messageText.clear();
    PressButton(a, IDOK);
    Pump();
    EXPECT_FALSE(::IsWindow(a));
    EXPECT_TRUE(::IsWindow(b));
    EXPECT_EQ(ItemText(b, IDC_MESSAGE_TEXT),
              "Call the dentist about the appointment on Friday afternoon.");
    PressButton(b, IDOK);
    Pump();
    EXPECT_FALSE(::IsWindow(b));
}

} // namespace
} // namespace tempra
