// The "Event" sheet as a user meets it: opened by Add, Edit, Copy and Set
// Event Defaults of the real application, driven page by page with clicks,
// typing and keys, and checked in the event list, the saved schedule and the
// desktop file.
#include "sheet_session.h"

#include "gui_helpers.h"

#include "desktop_file.h"
#include "event_sheet.h"
#include "help_window.h"
#include "month_rules.h"
#include "resource.h"
#include "schedule_file.h"

#include "exec/launch_recorder.h"
#include "model/stream_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace sheettest;
using tempra::Date;
using tempra::Event;
using tempra::Time;
using tempra::launch_testing::LaunchRecorder;

const char kScheduleFile[] = "sheet.skd";

std::unique_ptr<Event> MakeEvent(const std::string& description) {
    auto e = std::make_unique<Event>();
    e->description = description;
    e->commandLine = "c:\\apps\\" + description + ".exe";
    e->enabled = 1;
    e->frequency = tempra::Daily;
    e->nextScheduled = Time(Date(20, 6, 2030), 9, 30, 0);
    return e;
}

class SheetTest : public ::testing::Test {
  protected:
    SheetTest() : prompts(ui.App()) {
        prompts.app = &ui.App();
        ui.App().SetPrompts(prompts);
        ui.App().SetLaunchEffects(effects);
    }

    // The events as a schedule file that the application opens; the list
    // shows them sorted by description.
    void Open(tempra::EventList events) {
        guitest::WriteFileBytes(kScheduleFile, tempra::WriteSchedule(events));
        ASSERT_TRUE(ui.App().OpenFile(kScheduleFile));
    }
    void Select(int index) {
        ui.App().Client().List().SetSel(index);
        ui.Pump();
    }
    Event& EventAt(size_t index) { return *ui.App().Events().at(index); }
    // The schedule saved by the application and read back by the model.
    tempra::EventList Saved() {
        ui.Command(CM_FILESAVE);
        tempra::EventList back;
        EXPECT_TRUE(tempra::ReadScheduleFile(kScheduleFile, back).Complete());
        return back;
    }

    guitest::ScratchDir dir;
    LaunchRecorder effects; // outlives the application
    guitest::AppUnderTest ui;
    SheetPrompts prompts;
};

// ---- codes the sheet does not offer survive ----

TEST_F(SheetTest, AnUntouchedOkKeepsEveryFieldOfEveryKindOfEvent) {
    struct Case {
        uint32_t frequency, action, runStyle;
        const char* shownFrequency; // "" when none is selected
        int checkedAction;          // 0 when no button is
        const char* shownRunStyle;
    };
    const Case cases[] = {
        {tempra::Interval, tempra::RunProgram, 3, "Interval", IDC_ACTION_RUN, "Maximized"},
        {tempra::Hours, tempra::ExitWindows, 1, "", 0, "Normal"},
        {tempra::MonthDates, tempra::RestartWindows, 7, "Month Dates", 0, "Normal"},
        {tempra::MonthDays, tempra::LogOff, 0, "Month Days", 0, "Normal"},
        {tempra::Weekly, tempra::DisplayMessage, 2, "Weekly", IDC_ACTION_MESSAGE, "Minimized"},
        {tempra::Yearly, tempra::RebootSystem, 5, "Yearly", IDC_ACTION_REBOOT, "Normal"},
        {tempra::WeekEnds, tempra::ShutdownSystem, 5, "Week Ends", IDC_ACTION_SHUTDOWN, "Normal"},
        {tempra::OneTime, tempra::PowerOff, 5, "One Time", 0, "Normal"},
    };
    tempra::EventList events;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto e = MakeEvent(std::string(1, static_cast<char>('a' + i)) + " event");
        e->frequency = cases[i].frequency;
        e->action = cases[i].action;
        e->runStyle = cases[i].runStyle;
        e->messageText = "note " + std::to_string(i);
        // Case 2 holds a unit and a reschedule-from the sheet does not offer.
        e->intervalUnits = i == 2 ? 9u : uint32_t(tempra::IntervalHours);
        e->intervalCount = 90;
        e->rescheduleFrom = i == 2 ? 4u : uint32_t(tempra::ScheduledTime);
        e->keysDelay = 0; // below the spin edit's range: what a new event holds
        e->sendKeys = 1;
        e->keysToSend = "{ENTER}";
        e->logToFile = i % 2;
        e->audibleAlarm = 1;
        // A word no frequency but the month rules reads; for them no choice
        // (Month Days) or one the due date is not a day of (Month Dates).
        e->reserved = i == 2 ? tempra::DateBit(4) : 0x4000u + static_cast<uint32_t>(i);
        // Years a two-digit year does not read back as (30 is 2030), to
        // the second.
        e->nextScheduled = Time(Date(3, 2, 1930), 17, 45, 31);
        e->scheduleIndefinitely = 0;
        e->scheduleUntil = Time(Date(31, 12, 1936), 23, 59, 59);
        events.push_back(std::move(e));
    }
    const std::string written = tempra::WriteSchedule(events);
    Boxes boxes;
    Open(std::move(events));
    ASSERT_EQ(ui.App().Events().size(), std::size(cases));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const Event before = EventAt(i);
        Select(static_cast<int>(i));
        std::string frequency, runStyle;
        bool intervalShown = false, messageShown = false;
        std::vector<int> checkedActions;
        const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
            frequency = s.Selection(kSchedule, IDC_SCHED_FREQUENCY);
            runStyle = s.Selection(kDescription, IDC_DESC_RUNSTYLE);
            intervalShown = s.Active(kSchedule, IDC_SCHED_INTERVAL);
            messageShown = s.Active(kAction, IDC_ACTION_TEXT);
            for (int id :
                 {IDC_ACTION_RUN, IDC_ACTION_MESSAGE, IDC_ACTION_SHUTDOWN, IDC_ACTION_REBOOT})
                if (s.Checked(kAction, id))
                    checkedActions.push_back(id);
            s.Click(kDescription, IDOK);
        });
        ASSERT_TRUE(run.opened);
        EXPECT_FALSE(run.leftOpen);
        EXPECT_EQ(frequency, c.shownFrequency);
        EXPECT_EQ(runStyle, c.shownRunStyle);
        EXPECT_EQ(intervalShown, c.frequency == tempra::Interval);
        EXPECT_EQ(messageShown, c.action == tempra::DisplayMessage);
        EXPECT_EQ(checkedActions,
                  c.checkedAction ? std::vector<int>{c.checkedAction} : std::vector<int>{});
        EXPECT_TRUE(EventAt(i) == before) << "event " << i << " changed";
    }
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_TRUE(ui.App().File().IsModified());
    Saved();
    EXPECT_EQ(guitest::ReadFileBytes(kScheduleFile), written);
}

// ---- a whole edit ----

// Each run's options sit on the Duration page: chosen by the mouse, then
// changed back by their mnemonics and the arrow keys alone.
TEST_F(SheetTest, EachRunOptionsAreSetOnTheDurationPage) {
    tempra::EventList events;
    events.push_back(MakeEvent("backup"));
    Open(std::move(events));
    Select(0);
    std::string shownChoice, shownLimit;
    bool wakeShown = true;
    SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kDuration);
        shownChoice = s.Selection(kDuration, IDC_DUR_IFRUNNING);
        shownLimit = s.Text(kDuration, IDC_DUR_TIMELIMIT);
        wakeShown = s.Checked(kDuration, IDC_DUR_WAKE);
        s.Choose(kDuration, IDC_DUR_IFRUNNING, "Skip this run");
        s.Type(kDuration, IDC_DUR_TIMELIMIT, "90");
        s.Click(kDuration, IDC_DUR_WAKE);
        s.Click(kDuration, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_EQ(shownChoice, "Start another copy");
    EXPECT_EQ(shownLimit, "0");
    EXPECT_FALSE(wakeShown);
    EXPECT_EQ(EventAt(0).ifRunning, uint32_t(tempra::SkipRun));
    EXPECT_EQ(EventAt(0).timeLimitMinutes, 90u);
    EXPECT_EQ(EventAt(0).wake, 1u);

    // By the keyboard: Alt+F clears wake, Alt+I reaches the limit, Alt+R the choice.
    run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kDuration);
        s.Press('F', {VK_MENU});
        s.Press('I', {VK_MENU});
        s.Press(VK_UP);
        s.Press('R', {VK_MENU});
        s.Press(VK_UP);
        s.Press(VK_RETURN);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_EQ(EventAt(0).wake, 0u);
    EXPECT_EQ(EventAt(0).timeLimitMinutes, 91u);
    EXPECT_EQ(EventAt(0).ifRunning, uint32_t(tempra::StartAnother));
}

TEST_F(SheetTest, EveryPageWritesItsFieldsOnOk) {
    tempra::EventList events;
    events.push_back(MakeEvent("backup"));
    Open(std::move(events));
    Select(0);
    std::vector<int> pagesVisited;
    std::string timeAfterPageDown, intervalAfterUp;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        pagesVisited.push_back(s.Selected());
        s.Type(kDescription, IDC_DESC_DESCRIPTION, "Nightly backup");
        s.Type(kDescription, IDC_DESC_COMMANDLINE, "c:\\tools\\backup.bat /full");
        s.Type(kDescription, IDC_DESC_WORKINGDIR, "c:\\work");
        s.Choose(kDescription, IDC_DESC_RUNSTYLE, "Minimized");

        s.Click(kDescription, IDC_PAGE_NEXT); // by the button
        pagesVisited.push_back(s.Selected());
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Interval");
        s.Click(kSchedule, IDC_SCHED_DAYS);
        s.Type(kSchedule, IDC_SCHED_INTERVAL, "45");
        s.Key(kSchedule, IDC_SCHED_INTERVAL, VK_UP);
        intervalAfterUp = s.Text(kSchedule, IDC_SCHED_INTERVAL);
        s.Click(kSchedule, IDC_SCHED_SCHEDULED);
        s.Type(kSchedule, IDC_SCHED_DATE, "7/4/31");
        s.Type(kSchedule, IDC_SCHED_TIME, "8:15:30 pm");
        s.Key(kSchedule, IDC_SCHED_TIME, VK_NEXT); // a minute later
        timeAfterPageDown = s.Text(kSchedule, IDC_SCHED_TIME);

        s.Press(VK_NEXT, {VK_CONTROL}); // by the keyboard
        pagesVisited.push_back(s.Selected());
        s.Click(kAction, IDC_ACTION_MESSAGE);
        s.Type(kAction, IDC_ACTION_TEXT, "Backup done");

        s.ClickTab(kOptions); // by the mouse
        pagesVisited.push_back(s.Selected());
        s.Click(kOptions, IDC_OPT_LOGTOFILE);
        s.Type(kOptions, IDC_OPT_LOGFILE, "backup.log");
        for (int id : {IDC_OPT_ENABLED, IDC_OPT_AUDIBLE, IDC_OPT_PROMPT, IDC_OPT_EXECUTEPASTDUE,
                       IDC_OPT_RESCHEDULEPASTDUE, IDC_OPT_DELETEAFTER, IDC_OPT_DISABLEAFTER,
                       IDC_OPT_SUSPEND})
            s.Click(kOptions, id);

        s.ClickTab(kKeys);
        pagesVisited.push_back(s.Selected());
        s.Click(kKeys, IDC_KEYS_SENDKEYS);
        s.Type(kKeys, IDC_KEYS_DELAY, "250");
        s.Type(kKeys, IDC_KEYS_TEXT, "y{ENTER}");

        s.Click(kKeys, IDC_PAGE_NEXT);
        pagesVisited.push_back(s.Selected());
        s.Click(kDuration, IDC_DUR_INDEFINITELY);
        s.Type(kDuration, IDC_DUR_DATE, "12/31/35");
        s.Type(kDuration, IDC_DUR_TIME, "11:59 pm");
        s.Click(kDuration, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_EQ(pagesVisited, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(intervalAfterUp, "46");
    EXPECT_EQ(timeAfterPageDown, "8:16:30 pm");

    ASSERT_EQ(ui.App().Events().size(), 1u);
    const Event& e = EventAt(0);
    EXPECT_EQ(e.description, "Nightly backup");
    EXPECT_EQ(e.commandLine, "c:\\tools\\backup.bat /full");
    EXPECT_EQ(e.workingDirectory, "c:\\work");
    EXPECT_EQ(e.runStyle, 2u);
    EXPECT_EQ(e.frequency, uint32_t(tempra::Interval));
    EXPECT_EQ(e.intervalUnits, uint32_t(tempra::IntervalDays));
    EXPECT_EQ(e.intervalCount, 46u);
    EXPECT_EQ(e.rescheduleFrom, uint32_t(tempra::ScheduledTime));
    EXPECT_EQ(e.nextScheduled, Time(Date(4, 7, 2031), 20, 16, 30));
    EXPECT_EQ(e.action, uint32_t(tempra::DisplayMessage));
    EXPECT_EQ(e.messageText, "Backup done");
    EXPECT_EQ(e.logToFile, 1u);
    EXPECT_EQ(e.logFileName, "backup.log");
    EXPECT_EQ(e.enabled, 0u); // it was on; the click turned it off
    for (uint32_t flag :
         {e.audibleAlarm, e.promptBeforeExecution, e.executeIfPastDue, e.rescheduleIfPastDue,
          e.deleteAfterExecution, e.disableAfterExecution, e.suspendSchedule})
        EXPECT_EQ(flag, 1u);
    EXPECT_EQ(e.sendKeys, 1u);
    EXPECT_EQ(e.keysDelay, 250u);
    EXPECT_EQ(e.keysToSend, "y{ENTER}");
    EXPECT_EQ(e.scheduleIndefinitely, 0u);
    EXPECT_EQ(e.scheduleUntil, Time(Date(31, 12, 2035), 23, 59, 0));

    EXPECT_TRUE(ui.App().File().IsModified());
    EXPECT_NE(ui.Lines().at(0).find("Nightly backup"), std::string::npos) << ui.Lines()[0];
    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(*saved[0] == e);
}

// ---- the month rules, set up by control id ----

// Month Days on Add: a date typed shows its weekday, a weekday chosen moves
// the date to it, and OK moves it on to the chosen week. Month Dates on
// Edit: the boxes ticked, and the date moved on to the first of them.
TEST_F(SheetTest, MonthRulesAreSetUpOnTheSchedulePage) {
    tempra::EventList events;
    events.push_back(MakeEvent("pay")); // Daily, 20 June 2030
    Open(std::move(events));
    Boxes boxes;
    struct Seen {
        bool week, weekday, dates, interval;
    };
    std::vector<Seen> seen;
    std::string weekdayOfTyped, dateAfterFriday, weekShown;
    SheetRun run = WithSheet(ui, CM_EVENTADD, [&](SheetView& s) {
        s.Type(kDescription, IDC_DESC_DESCRIPTION, "Report");
        s.ClickTab(kSchedule);
        const auto look = [&] {
            seen.push_back({s.Active(kSchedule, IDC_SCHED_WEEK),
                            s.Active(kSchedule, IDC_SCHED_WEEKDAY),
                            s.Active(kSchedule, IDC_SCHED_FIRSTDATE + 14),
                            s.Active(kSchedule, IDC_SCHED_INTERVAL)});
        };
        look();
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Month Days");
        look();
        s.Type(kSchedule, IDC_SCHED_DATE, "6/1/2030"); // a Saturday
        weekdayOfTyped = s.Selection(kSchedule, IDC_SCHED_WEEKDAY);
        s.Choose(kSchedule, IDC_SCHED_WEEKDAY, "Friday");
        dateAfterFriday = s.Text(kSchedule, IDC_SCHED_DATE);
        s.Choose(kSchedule, IDC_SCHED_WEEK, "Last");
        s.Type(kSchedule, IDC_SCHED_TIME, "4:00 pm");
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Month Dates");
        look();
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Month Days");
        weekShown = s.Selection(kSchedule, IDC_SCHED_WEEK); // kept while hidden
        s.Click(kSchedule, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(!seen[0].week && !seen[0].weekday && !seen[0].dates && !seen[0].interval);
    EXPECT_TRUE(seen[1].week && seen[1].weekday && !seen[1].dates && !seen[1].interval);
    EXPECT_TRUE(!seen[2].week && !seen[2].weekday && seen[2].dates && !seen[2].interval);
    EXPECT_EQ(weekdayOfTyped, "Saturday");
    EXPECT_EQ(dateAfterFriday, "6/7/30");
    EXPECT_EQ(weekShown, "Last");
    ASSERT_EQ(ui.App().Events().size(), 2u);
    const auto added = std::find_if(ui.App().Events().begin(), ui.App().Events().end(),
                                    [](const auto& e) { return e->description == "Report"; });
    ASSERT_NE(added, ui.App().Events().end());
    EXPECT_EQ((*added)->frequency, uint32_t(tempra::MonthDays));
    EXPECT_EQ((*added)->reserved, uint32_t(tempra::LastWeek));
    EXPECT_EQ((*added)->nextScheduled, Time(Date(28, 6, 2030), 16, 0, 0)); // the last Friday

    // The other event, "pay", to Month Dates: its 20th comes ticked.
    int pay = 0;
    while (EventAt(pay).description != "pay")
        ++pay;
    Select(pay);
    bool twentiethShown = false, openAfterNone = false;
    run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kSchedule);
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Month Dates");
        twentiethShown = s.Checked(kSchedule, IDC_SCHED_FIRSTDATE + 19);
        s.Click(kSchedule, IDC_SCHED_FIRSTDATE + 19);
        s.Click(kSchedule, IDOK); // no date at all: refused
        openAfterNone = ::IsWindow(s.Dialog()) && ::IsWindowVisible(s.Dialog());
        for (int day : {1, 15})
            s.Click(kSchedule, IDC_SCHED_FIRSTDATE + day - 1);
        s.Click(kSchedule, IDC_SCHED_LASTDAY);
        s.Type(kSchedule, IDC_SCHED_DATE, "7/2/2030");
        s.Click(kSchedule, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_TRUE(twentiethShown);
    EXPECT_TRUE(openAfterNone);
    EXPECT_EQ(boxes.Seen(),
              (std::vector<Boxes::Box>{{"Tempra", "Choose at least one date, or the last day."}}));
    const auto payNow = std::find_if(ui.App().Events().begin(), ui.App().Events().end(),
                                     [](const auto& x) { return x->description == "pay"; });
    ASSERT_NE(payNow, ui.App().Events().end());
    EXPECT_EQ((*payNow)->frequency, uint32_t(tempra::MonthDates));
    EXPECT_EQ((*payNow)->reserved, tempra::DateBit(1) | tempra::DateBit(15) | tempra::kLastDayBit);
    EXPECT_EQ((*payNow)->nextScheduled, Time(Date(15, 7, 2030), 9, 30, 0));

    // Saved and read back by the model.
    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& back : saved)
        EXPECT_TRUE(back->frequency == tempra::MonthDates || back->frequency == tempra::MonthDays);
}

// Records of the two month rules made by hand, with the choice stored and
// with `reserved` 0 as files of before hold it: the list names their
// frequencies, the sheet shows their choice, and untouched OKs save the file
// as it was, byte for byte. June 2030 begins on a Saturday.
TEST_F(SheetTest, HandMadeMonthRecordsShowTheirChoiceAndSaveAsTheyWere) {
    const auto record = [](const char* name, uint32_t frequency, uint32_t reserved, Time due) {
        return tempra::testing::DueEvent(name, frequency, reserved, due.Seconds()).Record().s;
    };
    const uint32_t payDays = tempra::DateBit(1) | tempra::DateBit(15) | tempra::kLastDayBit;
    const std::string bytes =
        tempra::testing::Bytes().Schedule(103, 4).s +
        record("a meeting", tempra::MonthDays, 0, Time(Date(11, 6, 2030), 9, 0, 0)) +
        record("b report", tempra::MonthDays, tempra::LastWeek, Time(Date(28, 6, 2030), 16, 0, 0)) +
        record("c rent", tempra::MonthDates, 0, Time(Date(30, 6, 2030), 8, 0, 0)) +
        record("d pay", tempra::MonthDates, payDays, Time(Date(15, 6, 2030), 8, 0, 0));
    guitest::WriteFileBytes(kScheduleFile, bytes);
    ASSERT_TRUE(ui.App().OpenFile(kScheduleFile));
    ASSERT_EQ(ui.Lines().size(), 4u);
    const char* const names[] = {"Month Days", "Month Days", "Month Dates", "Month Dates"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(ui.Lines()[i].find(std::string("\t") + names[i] + "\t"), std::string::npos)
            << ui.Lines()[i];

    const struct {
        const char* week;
        const char* weekday;
        std::vector<int> dates; // 32: the last day
    } shown[] = {
        {"Second", "Tuesday", {11}},
        {"Last", "Friday", {28}},
        {"Last", "Sunday", {30}},
        {"Third", "Saturday", {1, 15, 32}},
    };
    Boxes boxes;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Select(static_cast<int>(i));
        std::string frequency, week, weekday;
        std::vector<int> dates;
        const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
            frequency = s.Selection(kSchedule, IDC_SCHED_FREQUENCY);
            week = s.Selection(kSchedule, IDC_SCHED_WEEK);
            weekday = s.Selection(kSchedule, IDC_SCHED_WEEKDAY);
            for (int day = 1; day <= 31; ++day)
                if (s.Checked(kSchedule, IDC_SCHED_FIRSTDATE + day - 1))
                    dates.push_back(day);
            if (s.Checked(kSchedule, IDC_SCHED_LASTDAY))
                dates.push_back(32);
            s.Click(kDescription, IDOK);
        });
        ASSERT_TRUE(run.opened);
        EXPECT_EQ(frequency, names[i]);
        EXPECT_EQ(week, shown[i].week);
        EXPECT_EQ(weekday, shown[i].weekday);
        EXPECT_EQ(dates, shown[i].dates);
    }
    EXPECT_TRUE(boxes.Seen().empty());
    Saved();
    EXPECT_EQ(guitest::ReadFileBytes(kScheduleFile), bytes);
}

// Hidden controls keep their contents, and what they hold is still written.
TEST_F(SheetTest, EnablingRulesHideAndShowWithoutLosingContents) {
    tempra::EventList events;
    auto e = MakeEvent("rules");
    e->action = tempra::DisplayMessage;
    e->messageText = "hello";
    e->logToFile = 1;
    e->logFileName = "keep.log";
    e->scheduleIndefinitely = 0;
    e->scheduleUntil = Time(Date(1, 1, 2031), 12, 0, 0);
    events.push_back(std::move(e));
    Open(std::move(events));
    Select(0);
    struct Seen {
        bool interval, fromGroup, units;
    };
    std::vector<Seen> schedule;
    std::vector<bool> logEdit, logLabel, message, untilDate, untilTime, untilGroup;
    std::string logText, messageText;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        auto scheduleSeen = [&] {
            schedule.push_back({s.Active(kSchedule, IDC_SCHED_INTERVAL),
                                s.Active(kSchedule, IDC_SCHED_FROMGROUP),
                                s.Active(kSchedule, IDC_SCHED_MINUTES)});
        };
        s.ClickTab(kSchedule);
        scheduleSeen();
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Interval");
        scheduleSeen();
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Weekly");
        scheduleSeen();

        s.ClickTab(kAction);
        message.push_back(s.Active(kAction, IDC_ACTION_TEXT));
        s.Click(kAction, IDC_ACTION_RUN);
        message.push_back(s.Active(kAction, IDC_ACTION_TEXT) ||
                          s.Active(kAction, IDC_ACTION_TEXTLABEL));
        messageText = s.Text(kAction, IDC_ACTION_TEXT);

        s.ClickTab(kOptions);
        for (int round = 0; round < 3; ++round) { // on, off, on, off
            logEdit.push_back(s.Active(kOptions, IDC_OPT_LOGFILE));
            logLabel.push_back(s.Active(kOptions, IDC_OPT_LOGFILELABEL));
            s.Click(kOptions, IDC_OPT_LOGTOFILE);
        }
        logText = s.Text(kOptions, IDC_OPT_LOGFILE);

        s.ClickTab(kDuration);
        for (int round = 0; round < 2; ++round) { // until, then indefinitely
            if (round > 0)
                s.Click(kDuration, IDC_DUR_INDEFINITELY);
            untilDate.push_back(s.Active(kDuration, IDC_DUR_DATE));
            untilTime.push_back(s.Active(kDuration, IDC_DUR_TIME));
            untilGroup.push_back(s.Active(kDuration, IDC_DUR_GROUP));
        }
        s.Click(kDuration, IDOK);
    });
    ASSERT_TRUE(run.opened);
    ASSERT_EQ(schedule.size(), 3u);
    EXPECT_TRUE(!schedule[0].interval && !schedule[0].fromGroup && !schedule[0].units);
    EXPECT_TRUE(schedule[1].interval && schedule[1].fromGroup && schedule[1].units);
    EXPECT_TRUE(!schedule[2].interval && !schedule[2].fromGroup && !schedule[2].units);
    EXPECT_EQ(message, (std::vector<bool>{true, false}));
    EXPECT_EQ(messageText, "hello");
    EXPECT_EQ(logEdit, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(logLabel, logEdit);
    EXPECT_EQ(logText, "keep.log");
    EXPECT_EQ(untilDate, (std::vector<bool>{true, false}));
    EXPECT_EQ(untilTime, untilDate);
    EXPECT_EQ(untilGroup, untilDate);

    const Event& after = EventAt(0);
    EXPECT_EQ(after.frequency, uint32_t(tempra::Weekly));
    EXPECT_EQ(after.action, uint32_t(tempra::RunProgram));
    EXPECT_EQ(after.messageText, "hello");
    EXPECT_EQ(after.logToFile, 0u);
    EXPECT_EQ(after.logFileName, "keep.log");
    EXPECT_EQ(after.scheduleIndefinitely, 1u);
    EXPECT_EQ(after.scheduleUntil, Time(Date(1, 1, 2031), 12, 0, 0));
}

// ---- the commands ----

TEST_F(SheetTest, AddRefusesAnEmptyDescriptionAndKeepsTheOtherPages) {
    Boxes boxes;
    bool stayedOpen = false;
    int pageAfterRefusal = -1;
    std::string commandLineKept;
    bool audibleKept = false;
    const SheetRun run = WithSheet(ui, CM_EVENTADD, [&](SheetView& s) {
        s.Type(kDescription, IDC_DESC_COMMANDLINE, "c:\\apps\\clock.exe");
        s.ClickTab(kOptions);
        s.Click(kOptions, IDC_OPT_AUDIBLE);
        s.Click(kOptions, IDOK);
        stayedOpen = ::IsWindowVisible(s.Dialog()) != FALSE;
        pageAfterRefusal = s.Selected();
        commandLineKept = s.Text(kDescription, IDC_DESC_COMMANDLINE);
        audibleKept = s.Checked(kOptions, IDC_OPT_AUDIBLE);
        s.ClickTab(kDescription);
        s.Type(kDescription, IDC_DESC_DESCRIPTION, "Clock");
        s.Press(VK_RETURN); // the default button
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_EQ(boxes.Seen(), (std::vector<Boxes::Box>{{"Tempra", "Invalid description."}}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(pageAfterRefusal, kOptions);
    EXPECT_EQ(commandLineKept, "c:\\apps\\clock.exe");
    EXPECT_TRUE(audibleKept);

    ASSERT_EQ(ui.App().Events().size(), 1u);
    EXPECT_EQ(EventAt(0).description, "Clock");
    EXPECT_EQ(EventAt(0).commandLine, "c:\\apps\\clock.exe");
    EXPECT_EQ(EventAt(0).audibleAlarm, 1u);
    EXPECT_TRUE(ui.App().File().IsModified());
    EXPECT_EQ(prompts.editLabels, std::vector<std::string>{"Add"});
    EXPECT_EQ(prompts.editValidation, std::vector<bool>{true});
    EXPECT_EQ(prompts.schedulingDisabledWhileEditing, std::vector<bool>{true});
    EXPECT_FALSE(ui.App().SchedulingDisabled());
}

TEST_F(SheetTest, EventDefaultsAcceptAnEmptyDescriptionReachTheDesktopFileAndTheNextAdd) {
    Boxes boxes;
    const SheetRun run = WithSheet(ui, CM_SETDEFAULTEVENT, [&](SheetView& s) {
        s.Type(kDescription, IDC_DESC_COMMANDLINE, "notepad.exe");
        s.ClickTab(kOptions);
        s.Click(kOptions, IDC_OPT_ENABLED);
        s.Click(kOptions, IDC_OPT_AUDIBLE);
        s.Click(kOptions, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_TRUE(boxes.Seen().empty());
    const Event& defaults = ui.App().DefaultEvent();
    EXPECT_EQ(defaults.description, "");
    EXPECT_EQ(defaults.commandLine, "notepad.exe");
    EXPECT_EQ(defaults.enabled, 1u);
    EXPECT_EQ(defaults.audibleAlarm, 1u);
    EXPECT_TRUE(ui.App().Events().empty());
    EXPECT_FALSE(ui.App().File().IsModified());
    EXPECT_EQ(prompts.editValidation, std::vector<bool>{false});

    ui.Command(CM_SAVESETTINGSNOW);
    tempra::DesktopSettings read;
    ASSERT_TRUE(tempra::LoadDesktopFile(tempra::kDesktopFileName, read));
    EXPECT_TRUE(read.defaultEvent == defaults);

    // The next Add starts from the new defaults.
    std::string commandLine;
    bool audible = false;
    WithSheet(ui, CM_EVENTADD, [&](SheetView& s) {
        commandLine = s.Text(kDescription, IDC_DESC_COMMANDLINE);
        audible = s.Checked(kOptions, IDC_OPT_AUDIBLE);
        s.Click(kDescription, IDCANCEL);
    });
    EXPECT_EQ(commandLine, "notepad.exe");
    EXPECT_TRUE(audible);
    EXPECT_TRUE(ui.App().Events().empty());
}

TEST_F(SheetTest, CopyAddsASecondEventAndLeavesTheFirst) {
    tempra::EventList events;
    events.push_back(MakeEvent("alpha"));
    Open(std::move(events));
    const Event original = EventAt(0);
    Select(0);
    const SheetRun run = WithSheet(ui, CM_EVENTCOPY, [&](SheetView& s) {
        s.Type(kDescription, IDC_DESC_DESCRIPTION, "beta");
        s.Click(kDescription, IDOK);
    });
    ASSERT_TRUE(run.opened);
    ASSERT_EQ(ui.App().Events().size(), 2u);
    EXPECT_TRUE(EventAt(0) == original);
    Event expected = original;
    expected.description = "beta";
    EXPECT_TRUE(EventAt(1) == expected);
    EXPECT_EQ(prompts.editLabels, std::vector<std::string>{"Copy"});
    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]->description, "beta");
}

TEST_F(SheetTest, CancelAndEscapeChangeNothing) {
    tempra::EventList events;
    events.push_back(MakeEvent("alpha"));
    Open(std::move(events));
    const std::string bytes = guitest::ReadFileBytes(kScheduleFile);
    const Event original = EventAt(0);
    const Event defaults = ui.App().DefaultEvent();
    for (UINT command : {CM_EVENTADD, CM_EVENTEDIT, CM_EVENTCOPY, CM_SETDEFAULTEVENT}) {
        for (bool escape : {false, true}) {
            SCOPED_TRACE(std::to_string(command) + (escape ? " escape" : " cancel"));
            Select(0);
            const SheetRun run = WithSheet(ui, command, [&](SheetView& s) {
                s.Type(kDescription, IDC_DESC_DESCRIPTION, "changed");
                s.ClickTab(kOptions);
                s.Click(kOptions, IDC_OPT_SUSPEND);
                if (escape)
                    s.Press(VK_ESCAPE);
                else
                    s.Click(kOptions, IDCANCEL);
            });
            ASSERT_TRUE(run.opened);
            EXPECT_FALSE(run.leftOpen);
            ASSERT_EQ(ui.App().Events().size(), 1u);
            EXPECT_TRUE(EventAt(0) == original);
            EXPECT_TRUE(ui.App().DefaultEvent() == defaults);
            EXPECT_FALSE(ui.App().File().IsModified());
        }
    }
    EXPECT_EQ(guitest::ReadFileBytes(kScheduleFile), bytes);
}

// ---- Test, and the scheduler while the sheet is open ----

TEST_F(SheetTest, TestLaunchesWhatIsOnScreenWhileTheClockTicksAndNothingRuns) {
    tempra::EventList events;
    auto due = MakeEvent("due");
    due->action = tempra::DisplayMessage;
    due->messageText = "due now";
    due->executeIfPastDue = 1;
    due->nextScheduled = Time(Date(15, 6, 2030), 10, 0, 0);
    events.push_back(std::move(due));
    auto runner = MakeEvent("runner");
    runner->suspendSchedule = 1; // its program would be waited on
    events.push_back(std::move(runner));
    Open(std::move(events));
    const std::string bytes = guitest::ReadFileBytes(kScheduleFile);
    const Event original = EventAt(1);
    Select(1);
    std::vector<std::string> journalAfterTest, journalAtClose;
    std::string clockField;
    bool holding = false;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.Type(kDescription, IDC_DESC_COMMANDLINE, "c:\\new\\run.exe /x");
        s.ClickTab(kOptions);
        s.Click(kOptions, IDC_OPT_AUDIBLE); // a test runs the action alone: no beep
        s.ClickTab(kDescription);
        // A launch waits in loops that serve the sheet: Test pressed again
        // meanwhile starts nothing more.
        effects.onStart = [&] {
            effects.onStart = nullptr;
            s.Click(kDescription, IDC_PAGE_TEST);
        };
        s.Click(kDescription, IDC_PAGE_TEST);
        journalAfterTest = effects.journal;
        holding = ui.App().SchedulingDisabled();

        // A check second with an event due: the clock shows it, nothing runs.
        ui.Clock().Set(tempra::LocalDateTime{2030, 6, 15, 10, 0, 10});
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
        s.Settle();
        clockField = ui.App().Frame().GetStatusBar().FieldText(1);
        journalAtClose = effects.journal;
        s.Click(kDescription, IDCANCEL);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    // The handle of the tested program is not kept for a wait.
    EXPECT_EQ(journalAfterTest, (std::vector<std::string>{"start c:\\new\\run.exe /x in '' show 5",
                                                          "cd C:\\TEMPRA", "close 100"}));
    EXPECT_TRUE(holding);
    EXPECT_EQ(clockField, "6/15/30 10:00:10 am");
    EXPECT_EQ(journalAtClose, journalAfterTest);
    EXPECT_TRUE(EventAt(1) == original);
    EXPECT_FALSE(ui.App().SchedulingDisabled());

    // The event that was due while the sheet held the checks runs at the
    // first check after it, once; the cancelled edit leaves the rest of the
    // file as it was.
    const auto ran = [&] {
        return std::count(effects.journal.begin(), effects.journal.end(), "message due now");
    };
    for (DWORD start = ::GetTickCount(); ran() == 0 && ::GetTickCount() - start < 30000;) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        ui.Pump();
    }
    EXPECT_EQ(ran(), 1);
    EXPECT_FALSE(ui.App().File().IsModified());
    tempra::EventList saved;
    tempra::ReadScheduleFile(kScheduleFile, saved);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(*saved[1] == original || *saved[0] == original);
    EXPECT_NE(guitest::ReadFileBytes(kScheduleFile), bytes); // "due" moved on
}

TEST_F(SheetTest, TestSavesEveryPageFirstEvenAnEmptyDescription) {
    Boxes boxes;
    WithSheet(ui, CM_EVENTADD, [&](SheetView& s) {
        s.ClickTab(kAction);
        s.Click(kAction, IDC_ACTION_MESSAGE);
        s.Type(kAction, IDC_ACTION_TEXT, "tested");
        s.ClickTab(kDescription);
        s.Click(kDescription, IDC_PAGE_TEST);
        s.Click(kDescription, IDCANCEL);
    });
    EXPECT_EQ(boxes.Seen(), (std::vector<Boxes::Box>{{"Tempra", "Invalid description."}}));
    EXPECT_EQ(effects.journal, (std::vector<std::string>{"message tested", "cd C:\\TEMPRA"}));
    EXPECT_TRUE(ui.App().Events().empty());
}

// ---- date and time edits ----

TEST_F(SheetTest, AnInvalidDateStopsOkOnItsPageAndHiddenEditsAreNotChecked) {
    tempra::EventList events;
    events.push_back(MakeEvent("dates")); // scheduled indefinitely
    Open(std::move(events));
    Select(0);
    Boxes boxes;
    bool openAfterBadDate = false;
    int pageAfterBadDate = -1;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        // Half a date on the Schedule page; rubbish in the hidden end date.
        s.ClickTab(kSchedule);
        s.Type(kSchedule, IDC_SCHED_DATE, "6/1");
        ::SetWindowTextA(s.Item(kDuration, IDC_DUR_DATE), "99/");
        s.ClickTab(kKeys);
        s.Click(kKeys, IDOK);
        openAfterBadDate = ::IsWindowVisible(s.Dialog()) != FALSE;
        pageAfterBadDate = s.Selected();
        s.Type(kSchedule, IDC_SCHED_DATE, "6/1/32");
        s.Key(kSchedule, IDC_SCHED_DATE, VK_ADD); // a day later
        s.Click(kSchedule, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_TRUE(openAfterBadDate);
    EXPECT_EQ(pageAfterBadDate, kSchedule);
    EXPECT_EQ(boxes.Seen(), (std::vector<Boxes::Box>{{"Tempra", "Invalid date"}}));
    EXPECT_EQ(EventAt(0).nextScheduled, Time(Date(2, 6, 2032), 9, 30, 0));
    EXPECT_EQ(EventAt(0).scheduleIndefinitely, 1u);
}

// OK on a wrong date or time shows its page and leaves the focus in the edit
// that is wrong, whichever page OK was pressed on.
TEST_F(SheetTest, OkLeavesTheFocusInTheEditThatIsWrong) {
    tempra::EventList events;
    auto e = MakeEvent("focus");
    e->scheduleIndefinitely = 0; // the end date and time are in use
    e->scheduleUntil = Time(Date(1, 7, 2030), 18, 0, 0);
    events.push_back(std::move(e));
    Open(std::move(events));
    Select(0);
    const struct {
        int page, id;
        const char* typed;
        int okOn;
        const char* box;
    } cases[] = {
        {kSchedule, IDC_SCHED_DATE, "6/1", kSchedule, "Invalid date"},
        {kSchedule, IDC_SCHED_TIME, "1", kSchedule, "Invalid time"},
        {kSchedule, IDC_SCHED_DATE, "6/1", kKeys, "Invalid date"},
        {kDuration, IDC_DUR_TIME, "1", kDescription, "Invalid time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.box << " on page " << c.page << ", OK on page " << c.okOn);
        Boxes boxes;
        int selected = -1;
        bool focusInTheEdit = false;
        const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
            s.ClickTab(c.page);
            s.Type(c.page, c.id, c.typed);
            s.ClickTab(c.okOn);
            s.Click(c.okOn, IDOK);
            selected = s.Selected();
            focusInTheEdit = ::GetFocus() == s.Item(c.page, c.id);
            s.Click(c.page, IDCANCEL);
        });
        ASSERT_TRUE(run.opened);
        EXPECT_FALSE(run.leftOpen);
        EXPECT_EQ(boxes.Seen(), (std::vector<Boxes::Box>{{"Tempra", c.box}}));
        EXPECT_EQ(selected, c.page);
        EXPECT_TRUE(focusInTheEdit);
    }
}

// Dates past February 2037 typed on both pages: each is saved as typed, the
// list and the sheet show it again as it reads back, and the schedule is
// written with the wide records such times need.
TEST_F(SheetTest, DatesPast2037AreSavedAsTyped) {
    tempra::EventList events;
    events.push_back(MakeEvent("far")); // scheduled indefinitely
    Open(std::move(events));
    Select(0);
    Boxes boxes;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kSchedule);
        s.Type(kSchedule, IDC_SCHED_DATE, "3/1/2045");
        s.Type(kSchedule, IDC_SCHED_TIME, "8:00:00 am");
        s.ClickTab(kDuration);
        s.Click(kDuration, IDC_DUR_INDEFINITELY);
        s.Type(kDuration, IDC_DUR_DATE, "6/30/37");
        s.Type(kDuration, IDC_DUR_TIME, "11:00:00 pm");
        s.Click(kDuration, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_TRUE(boxes.Seen().empty());
    const Time due(Date(1, 3, 2045), 8, 0, 0), until(Date(30, 6, 2037), 23, 0, 0);
    EXPECT_EQ(EventAt(0).nextScheduled, due);
    EXPECT_EQ(EventAt(0).scheduleUntil, until);
    EXPECT_EQ(EventAt(0).scheduleIndefinitely, 0u);
    EXPECT_EQ(ui.Lines().at(0), "far\tDaily\t3/1/45 8:00:00 am");

    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(*saved[0] == EventAt(0));
    EXPECT_EQ(guitest::ReadFileBytes(kScheduleFile).substr(5, 4), std::string("h\0\0\0", 4))
        << "file version 104";

    std::string shownDue, shownUntil;
    WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        shownDue = s.Text(kSchedule, IDC_SCHED_DATE);
        shownUntil = s.Text(kDuration, IDC_DUR_DATE);
        s.Click(kSchedule, IDCANCEL);
    });
    EXPECT_EQ(shownDue, "3/1/45");
    EXPECT_EQ(shownUntil, "6/30/37");
}

// The calendar pages on from December 2037 into 2038; the day picked there is
// written so that it reads back as 2038, and is saved.
TEST_F(SheetTest, TheCalendarStepsIntoJanuary2038AndAPickedDayReadsBack) {
    tempra::EventList events;
    auto e = MakeEvent("calendar");
    e->nextScheduled = Time(Date(15, 12, 2037), 9, 30, 0);
    events.push_back(std::move(e));
    Open(std::move(events));
    Select(0);
    Date shownFirst, shownNext;
    std::string picked;
    bool closed = false;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kSchedule);
        tempra::TPopupCalWin* popup = s.OpenCalendar(kSchedule, IDC_SCHED_DATE);
        if (!popup)
            return;
        shownFirst = popup->Shown();
        s.ClickCalendar(*popup, viewtest::Centre(popup->NextArrow()));
        shownNext = popup->Shown();
        int column, row;
        tempra::MonthGrid(shownNext).CellOfDay(20, column, row);
        const tempra::CalendarRect cell = popup->Geometry().Cell(column, row);
        s.ClickCalendar(*popup, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        picked = s.Text(kSchedule, IDC_SCHED_DATE);
        closed = ::FindWindowA(tempra::TPopupCalWin::kClassName, nullptr) == nullptr;
        s.Click(kSchedule, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_FALSE(run.leftOpen);
    EXPECT_EQ(shownFirst, Date(15, 12, 2037));
    EXPECT_EQ(shownNext, Date(15, 1, 2038));
    EXPECT_EQ(picked, "1/20/38");
    EXPECT_TRUE(closed);
    EXPECT_EQ(EventAt(0).nextScheduled, Time(Date(20, 1, 2038), 9, 30, 0));
    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->nextScheduled, Time(Date(20, 1, 2038), 9, 30, 0));
}

TEST_F(SheetTest, NowPutsTheClockIntoTheSchedulePageAndTheDurationPage) {
    tempra::EventList events;
    auto e = MakeEvent("now");
    e->scheduleIndefinitely = 0;
    events.push_back(std::move(e));
    Open(std::move(events));
    Select(0);
    std::string scheduleDate, scheduleTime, untilDate, untilTime;
    const SheetRun run = WithSheet(ui, CM_EVENTEDIT, [&](SheetView& s) {
        s.ClickTab(kSchedule);
        s.Click(kSchedule, IDC_PAGE_NOW);
        scheduleDate = s.Text(kSchedule, IDC_SCHED_DATE);
        scheduleTime = s.Text(kSchedule, IDC_SCHED_TIME);
        s.ClickTab(kDuration);
        s.Click(kDuration, IDC_PAGE_NOW);
        untilDate = s.Text(kDuration, IDC_DUR_DATE);
        untilTime = s.Text(kDuration, IDC_DUR_TIME);
        s.Click(kDuration, IDOK);
    });
    ASSERT_TRUE(run.opened);
    EXPECT_EQ(scheduleDate, "6/15/30");
    EXPECT_EQ(scheduleTime, "10:00:05 am");
    EXPECT_EQ(untilDate, scheduleDate);
    EXPECT_EQ(untilTime, scheduleTime);
    const Time now(Date(15, 6, 2030), 10, 0, 5);
    EXPECT_EQ(EventAt(0).nextScheduled, now);
    EXPECT_EQ(EventAt(0).scheduleUntil, now);
}

// ---- Next, Previous and Help ----

TEST_F(SheetTest, NextAndPreviousWrapAndHelpOpensEachPagesTopic) {
    const unsigned topics[] = {HELPCTX_EVENT_DESCRIPTION, HELPCTX_EVENT_SCHEDULE,
                               HELPCTX_EVENT_ACTION,      HELPCTX_EVENT_OPTIONS,
                               HELPCTX_EVENT_KEYS,        HELPCTX_EVENT_DURATION};
    std::vector<unsigned> shown;
    std::vector<int> afterNext;
    int afterPrevious = -1;
    const SheetRun run = WithSheet(ui, CM_EVENTADD, [&](SheetView& s) {
        for (int page = 0; page < 6; ++page) {
            s.Click(page, IDC_HELPBUTTON);
            shown.push_back(tempra::HelpTopicShown());
            s.Click(page, IDC_PAGE_NEXT);
            afterNext.push_back(s.Selected());
        }
        s.Click(kDescription, IDC_PAGE_PREVIOUS);
        afterPrevious = s.Selected();
        s.Click(kDuration, IDCANCEL);
    });
    tempra::CloseHelp();
    ASSERT_TRUE(run.opened);
    EXPECT_EQ(shown, std::vector<unsigned>(std::begin(topics), std::end(topics)));
    EXPECT_EQ(afterNext, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(afterPrevious, kDuration);
}

// ---- a sheet that cannot run ----

TEST(EventSheet, ASheetThatCannotRunSaysSoAndAnswersZero) {
    guitest::ScratchDir dir;
    Event event;
    const Event before = event;
    Boxes boxes;
    tempra::DlgEvent sheet(nullptr, event, true, tempra::EventSheetContext{});
    // The box is modal: its loop hands the answerer's timer on.
    EXPECT_EQ(sheet.Execute(), 0);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].caption, "Error");
    EXPECT_NE(boxes.Seen()[0].text.find("framework exception"), std::string::npos)
        << boxes.Seen()[0].text;
    EXPECT_TRUE(event == before);
}

} // namespace
