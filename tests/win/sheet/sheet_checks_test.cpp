// The "Event" sheet refusing what cannot be saved (an empty description, an
// invalid date) and its Test button.
#include "sheet_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheettest;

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

} // namespace
