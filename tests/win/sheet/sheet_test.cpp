// The "Event" sheet as a user meets it: opened by Add, Edit, Copy and Set
// Event Defaults of the real application, driven page by page with clicks,
// typing and keys, and checked in the event list, the saved schedule and the
// desktop file. Here: every field kept or written, Copy, Cancel and the page
// buttons.
#include "sheet_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheettest;

// ---- codes the sheet does not offer survive ----

TEST_F(SheetTest, AnUntouchedOkKeepsEveryFieldOfEveryKindOfEvent) {
    // One kind of stored event: the codes it holds and what the sheet should show for them.
    struct Case {
        uint32_t frequency, action, runStyle;
        const char* shownFrequency; // "" when none is selected
        int checkedAction;          // 0 when no button is
        const char* shownRunStyle;
    };
    // A row whose shown frequency is "" or whose checked action is 0 holds a code with no visible
    // choice on the sheet. The test still expects that code to survive an OK unchanged.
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
        // The events are named "a event", "b event" and so on, one letter per case.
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
        // Even cases log to a file and odd ones do not, so both states pass through the sheet.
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
    // The bytes are taken before Open, so the save after every OK can be compared byte for byte.
    const std::string written = tempra::WriteSchedule(events);
    // With no answers given, any box is answered OK and recorded, and the test expects none at the
    // end.
    Boxes boxes;
    Open(std::move(events));
    ASSERT_EQ(ui.App().Events().size(), std::size(cases));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // A copy is taken before the sheet opens, because the comparison needs the event as it
        // was.
        const Event before = EventAt(i);
        Select(static_cast<int>(i));
        std::string frequency, runStyle;
        bool intervalShown = false, messageShown = false;
        std::vector<int> checkedActions;
        // The script only reads and then presses OK. Its readings land in the locals captured by
        // reference and are checked after the sheet is gone.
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
        // The interval control is expected to be active for the Interval frequency alone.
        EXPECT_EQ(intervalShown, c.frequency == tempra::Interval);
        EXPECT_EQ(messageShown, c.action == tempra::DisplayMessage);
        EXPECT_EQ(checkedActions,
                  c.checkedAction ? std::vector<int>{c.checkedAction} : std::vector<int>{});
        EXPECT_TRUE(EventAt(i) == before) << "event " << i << " changed";
    }
    EXPECT_TRUE(boxes.Seen().empty());
    // An OK marks the file modified even though no field changed. The save that follows must still
    // write the same bytes.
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
    // The first pass uses the mouse. It also reads what a new event shows: "Start another copy", a
    // limit of "0" and wake off.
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
        // With the focus on the limit, the up arrow steps 90 to 91.
        s.Press(VK_UP);
        s.Press('R', {VK_MENU});
        // The up arrow moves the choice from "Skip this run" to the entry above it, "Start another
        // copy". Return then presses the default button.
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
        // A page index is recorded after each way of changing page: the Next button,
        // Ctrl+PageDown, a tab click and Next again.
        pagesVisited.push_back(s.Selected());
        s.Type(kDescription, IDC_DESC_DESCRIPTION, "Nightly backup");
        s.Type(kDescription, IDC_DESC_COMMANDLINE, "c:\\tools\\backup.bat /full");
        s.Type(kDescription, IDC_DESC_WORKINGDIR, "c:\\work");
        s.Choose(kDescription, IDC_DESC_RUNSTYLE, "Minimized");

        s.Click(kDescription, IDC_PAGE_NEXT); // by the button
        pagesVisited.push_back(s.Selected());
        s.Choose(kSchedule, IDC_SCHED_FREQUENCY, "Interval");
        // The Days unit is chosen, so intervalUnits becomes IntervalDays.
        s.Click(kSchedule, IDC_SCHED_DAYS);
        s.Type(kSchedule, IDC_SCHED_INTERVAL, "45");
        // 45 typed, then up arrow, gives 46, which is checked both as shown text and as the stored
        // count.
        s.Key(kSchedule, IDC_SCHED_INTERVAL, VK_UP);
        intervalAfterUp = s.Text(kSchedule, IDC_SCHED_INTERVAL);
        s.Click(kSchedule, IDC_SCHED_SCHEDULED);
        // The date is read month/day/two-digit year, so "7/4/31" becomes Date(4, 7, 2031).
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
        // Each box is toggled once. Enabled was on and goes off, and the rest were off and are
        // expected on.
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
        // The click turns scheduling indefinitely off, which enables the until date and time.
        s.Click(kDuration, IDC_DUR_INDEFINITELY);
        s.Type(kDuration, IDC_DUR_DATE, "12/31/35");
        // No seconds are given, so the until time is stored as 23:59:00, and "12/31/35" reads as
        // 2035.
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
    // The first line of the event list must show the new description.
    EXPECT_NE(ui.Lines().at(0).find("Nightly backup"), std::string::npos) << ui.Lines()[0];
    const tempra::EventList saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    // The saved schedule must hold exactly the event that OK wrote.
    EXPECT_TRUE(*saved[0] == e);
}

TEST_F(SheetTest, CopyAddsASecondEventAndLeavesTheFirst) {
    tempra::EventList events;
    events.push_back(MakeEvent("alpha"));
    Open(std::move(events));
    const Event original = EventAt(0);
    Select(0);
    // Copy opens the sheet on a copy of the selected event, labelled "Copy". The original must
    // keep every field.
    const SheetRun run = WithSheet(ui, CM_EVENTCOPY, [&](SheetView& s) {
        s.Type(kDescription, IDC_DESC_DESCRIPTION, "beta");
        s.Click(kDescription, IDOK);
    });
    ASSERT_TRUE(run.opened);
    ASSERT_EQ(ui.App().Events().size(), 2u);
    EXPECT_TRUE(EventAt(0) == original);
    Event expected = original;
    expected.description = "beta";
    // The copy differs from the original only in the description typed into it.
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
    // Each command that opens the sheet is dismissed both by the Cancel button and by Escape, so
    // eight sheets open in all.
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
            // Set Event Defaults edits the default event, so the defaults are compared too.
            EXPECT_TRUE(ui.App().DefaultEvent() == defaults);
            EXPECT_FALSE(ui.App().File().IsModified());
        }
    }
    // The schedule file on disk must be byte for byte what it was before all eight sheets.
    EXPECT_EQ(guitest::ReadFileBytes(kScheduleFile), bytes);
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
        // On each page, Help is clicked, the topic is recorded, then Next is pressed. Next on the
        // last page wraps to the first.
        for (int page = 0; page < 6; ++page) {
            s.Click(page, IDC_HELPBUTTON);
            shown.push_back(tempra::HelpTopicShown());
            s.Click(page, IDC_PAGE_NEXT);
            afterNext.push_back(s.Selected());
        }
        // Previous on the first page wraps to the Duration page.
        s.Click(kDescription, IDC_PAGE_PREVIOUS);
        afterPrevious = s.Selected();
        s.Click(kDuration, IDCANCEL);
    });
    // Help is closed before the assertions, because a failing ASSERT returns early and would
    // otherwise leave it open.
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
    // The sheet has no parent window and an empty context. Execute is expected to report an error
    // box and answer 0.
    tempra::DlgEvent sheet(nullptr, event, true, tempra::EventSheetContext{});
    // The box is modal: its loop hands the answerer's timer on.
    EXPECT_EQ(sheet.Execute(), 0);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].caption, "Error");
    EXPECT_NE(boxes.Seen()[0].text.find("framework exception"), std::string::npos)
        << boxes.Seen()[0].text;
    // The event given to the failed sheet must be left as it was.
    EXPECT_TRUE(event == before);
}

} // namespace
