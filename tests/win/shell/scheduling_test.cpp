// The one-second tick and the launch commands, wired to the scheduler, with
// every effect recorded instead of carried out.
#include "exec/launch_recorder.h"
#include "file_lock.h"
#include "gui_support.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace guitest;

namespace {

class ShellScheduling : public ::testing::Test {
  protected:
    ScratchDir dir;
    tempra::launch_testing::LaunchRecorder effects; // outlives the application
    AppUnderTest ui;
    tempra::Time due;

    void SetUp() override {
        ui.App().SetLaunchEffects(effects);
        due = tempra::Time(tempra::Date(15, 6, 2030), 10, 0, 5);
        tempra::EventList events;
        auto e = std::make_unique<tempra::Event>();
        e->description = "Remind";
        e->action = tempra::DisplayMessage;
        e->messageText = "hello";
        e->enabled = 1;
        e->frequency = tempra::Daily;
        e->nextScheduled = due;
        events.push_back(std::move(e));
        WriteFileBytes("tick.skd", tempra::WriteSchedule(events));
        ASSERT_TRUE(ui.App().OpenFile("tick.skd"));
    }
    void TickAt(unsigned hour, unsigned minute, unsigned second) {
        ui.Clock().Set(tempra::LocalDateTime{2030, 6, 15, hour, minute, second});
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
        ui.Pump();
    }
    int Messages() const {
        return static_cast<int>(
            std::count(effects.journal.begin(), effects.journal.end(), "message hello"));
    }
    tempra::Time SavedNext() {
        tempra::EventList back;
        tempra::ReadScheduleFile("tick.skd", back);
        return back.empty() ? tempra::Time() : back[0]->nextScheduled;
    }
};

TEST_F(ShellScheduling, ACheckLaunchesTheDueEventSavesAndRebuilds) {
    TickAt(10, 0, 9); // not a check second
    EXPECT_EQ(Messages(), 0);
    TickAt(10, 0, 10);
    EXPECT_EQ(Messages(), 1);
    const tempra::Time next = ui.App().Events()[0]->nextScheduled;
    EXPECT_GT(next, due);
    EXPECT_EQ(SavedNext(), next);
    EXPECT_NE(ui.Lines().at(0).find(next.AsString(true)), std::string::npos) << ui.Lines()[0];
    EXPECT_FALSE(ui.App().File().IsModified());
}

TEST_F(ShellScheduling, NothingRunsWhileSchedulingIsDisabled) {
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_ENABLESCHEDULING, 0);
    TickAt(10, 0, 10);
    EXPECT_EQ(Messages(), 0);
    EXPECT_EQ(ui.App().Frame().GetStatusBar().FieldText(1), "6/15/30 10:00:10 am");
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_ENABLESCHEDULING, 0);
    TickAt(10, 0, 20);
    EXPECT_EQ(Messages(), 0); // 15 s late: past due, and neither past-due option is set
}

TEST_F(ShellScheduling, LaunchRunsTheActionAloneAndAutoLaunchTheWholeLaunch) {
    ui.App().Client().List().SetSel(0);
    ui.Command(CM_EVENTLAUNCH);
    EXPECT_EQ(Messages(), 1);
    EXPECT_EQ(ui.App().Events()[0]->nextScheduled, due);

    ui.App().Events()[0]->enabled = 0; // forced: runs even when disabled
    ui.App().Client().List().SetSel(0);
    ui.Command(CM_EVENTAUTOLAUNCH);
    EXPECT_EQ(Messages(), 2);
    EXPECT_GT(ui.App().Events()[0]->nextScheduled, due);
    EXPECT_EQ(SavedNext(), ui.App().Events()[0]->nextScheduled);
}

// A launch waits in loops that serve the main window (its prompt, the key
// delay): a Delete clicked meanwhile must not free the event being launched.
TEST_F(ShellScheduling, CommandsAreHeldOffWhileALaunchRuns) {
    ui.App().Events()[0]->disableAfterExecution = 1; // used after the action
    effects.onMessage = [&] {
        ui.App().Client().List().SetSel(0);
        ::SendMessageA(ui.Frame(), WM_COMMAND, CM_EVENTDELETE, 0);
        ::SendMessageA(ui.App().Client().Handle(), WM_COMMAND, CM_DELETEKEY, 0);
    };
    TickAt(10, 0, 10);
    ui.App().Client().List().SetSel(0);
    ui.Command(CM_EVENTAUTOLAUNCH);
    ui.App().Client().List().SetSel(0);
    ui.Command(CM_EVENTLAUNCH);
    EXPECT_EQ(Messages(), 3);
    ASSERT_EQ(ui.App().Events().size(), 1u);
    EXPECT_EQ(ui.App().Events()[0]->enabled, 0u);

    // Each dropped command got the default beep.
    EXPECT_EQ(std::count(effects.journal.begin(), effects.journal.end(), "default beep"), 6);

    effects.onMessage = nullptr; // once the launch is over, commands work again
    ui.App().Client().List().SetSel(0);
    ui.Command(CM_EVENTDELETE);
    EXPECT_TRUE(ui.App().Events().empty());
    EXPECT_EQ(std::count(effects.journal.begin(), effects.journal.end(), "default beep"), 6);
}

// While a launch runs the status bar says so, and a command given then beeps
// once; afterwards the message area shows what it showed before.
TEST_F(ShellScheduling, ALaunchShowsInTheStatusBarAndADroppedCommandBeeps) {
    auto& status = ui.App().Frame().GetStatusBar();
    std::vector<std::string> during;
    effects.onMessage = [&] {
        during.push_back(status.Message());
        ui.Key('E', true); // Ctrl+E, Enable, through the accelerators
        during.push_back(status.Message());
    };
    TickAt(10, 0, 10);
    EXPECT_EQ(during, (std::vector<std::string>{"Launching Remind...", "Launching Remind..."}));
    EXPECT_EQ(std::count(effects.journal.begin(), effects.journal.end(), "default beep"), 1);
    EXPECT_EQ(ui.App().Events()[0]->enabled, 1u);
    EXPECT_EQ(status.Message(), "");

    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_ENABLESCHEDULING, 0); // "Scheduling disabled"
    during.clear();
    ui.App().Client().List().SetSel(0);
    ui.Command(CM_EVENTLAUNCH);
    EXPECT_EQ(during.at(0), "Launching Remind...");
    EXPECT_EQ(status.Message(), "Scheduling disabled");
    EXPECT_EQ(std::count(effects.journal.begin(), effects.journal.end(), "default beep"), 2);

    // Not launching: the same key enables as usual, without a beep.
    effects.onMessage = nullptr;
    ui.App().Client().List().SetSel(0);
    ui.Key('E', true);
    EXPECT_EQ(ui.App().Events()[0]->enabled, 0u);
    EXPECT_EQ(std::count(effects.journal.begin(), effects.journal.end(), "default beep"), 2);
}

// Another program rewrites the schedule in place (a copy over it, a sync
// tool): for 15 s it is empty, cut short, or held open by that program alone.
// tempra keeps its caption and list, says so in the status bar without a box,
// runs the event due meanwhile on time, never writes over the file, and once
// the file is whole again keeps both: what the other program wrote and the run.
TEST_F(ShellScheduling, AScheduleRewrittenInPlaceKeepsItsListAndRunsOnTime) {
    const std::string whole = ReadFileBytes("tick.skd");
    tempra::EventList theirs;
    ASSERT_TRUE(tempra::ReadSchedule(whole, theirs).Complete());
    theirs.push_back(std::make_unique<tempra::Event>());
    theirs.back()->description = "Added";
    const std::string restored = tempra::WriteSchedule(theirs);
    struct Case {
        const char* name;
        std::string during; // what the file holds meanwhile
        bool held;          // open for the other program alone
    };
    const Case cases[] = {
        {"empty", "", false},
        {"damaged", whole.substr(0, 60), false},
        {"locked", restored, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("tick.skd", whole);
        ASSERT_TRUE(ui.App().OpenFile("tick.skd"));
        effects.journal.clear();
        const std::string caption = ui.Caption();
        const std::vector<std::string> lines = ui.Lines();
        BoxAnswerer boxes({});

        TickAt(9, 59, 50);
        WriteFileBytes("tick.skd", c.during);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.held) {
            held = ::CreateFileA("tick.skd", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        TickAt(10, 0, 0);
        EXPECT_EQ(ui.Caption(), caption);
        EXPECT_EQ(ui.Lines(), lines);
        const std::string status = ui.App().Frame().GetStatusBar().Message();
        EXPECT_EQ(status.rfind("Schedule not reloaded, ", 0), 0u) << status;

        TickAt(10, 0, 10); // the event due at 10:00:05 runs from the list kept
        EXPECT_EQ(Messages(), 1);
        EXPECT_EQ(ui.Caption(), caption);
        if (c.held)
            ::CloseHandle(held);
        else
            EXPECT_EQ(ReadFileBytes("tick.skd"), c.during) << "never written over";
        const tempra::Time next = ui.App().Events()[0]->nextScheduled;
        EXPECT_GT(next, due);

        WriteFileBytes("tick.skd", restored); // 15 s after it was spoilt
        TickAt(10, 0, 20);
        EXPECT_EQ(Messages(), 1) << "run once";
        tempra::EventList back;
        ASSERT_TRUE(tempra::ReadScheduleFile("tick.skd", back).Complete());
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0]->nextScheduled, next) << "the run is saved";
        EXPECT_EQ(back[1]->description, "Added") << "with the other program's change";
        EXPECT_EQ(ui.Lines().size(), 2u);
        EXPECT_EQ(ui.Caption(), caption);
        EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "");
        EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
    }
}

// The schedule was named relative to the current folder; the Open and Save
// As dialogs move the current folder elsewhere. The check still saves to the
// schedule's own file, and reloads nothing from the other folder.
TEST_F(ShellScheduling, AScheduleNamedRelativeStaysItsFileWhenTheFolderChanges) {
    ASSERT_TRUE(::CreateDirectoryA("elsewhere", nullptr));
    // A file of the same name in the other folder, which must not be taken.
    WriteFileBytes("elsewhere\\tick.skd", tempra::WriteSchedule(tempra::EventList{}));
    char here[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, here);
    ASSERT_TRUE(::SetCurrentDirectoryA("elsewhere"));
    TickAt(10, 0, 10);
    ::SetCurrentDirectoryA(here);
    EXPECT_EQ(Messages(), 1);
    EXPECT_EQ(ui.Lines().size(), 1u) << "nothing reloaded from the other folder";
    const tempra::Time next = ui.App().Events()[0]->nextScheduled;
    EXPECT_EQ(SavedNext(), next) << "saved to the schedule's own file";
    EXPECT_EQ(ReadFileBytes("elsewhere\\tick.skd"), tempra::WriteSchedule(tempra::EventList{}));
    EXPECT_EQ(ui.Caption(), "Tempra - [" + Kept("tick.skd") + "]");
}

// The schedule cannot be saved for a while (its folder cannot be written,
// its lock file cannot be made): tempra goes on running it, its run records
// kept in memory and said in the status bar, with no box that would hold the
// clock, and saves them once it can.
TEST_F(ShellScheduling, AScheduleThatCannotBeSavedRunsOnWithItsRecordsInMemory) {
    const std::string lock = tempra::LockFileFor("tick.skd");
    ::DeleteFileA(lock.c_str());
    ASSERT_TRUE(::CreateDirectoryA(lock.c_str(), nullptr)); // no lock file can be made
    const std::string before = ReadFileBytes("tick.skd");
    BoxAnswerer boxes({});
    TickAt(10, 0, 10);
    EXPECT_EQ(Messages(), 1);
    const tempra::Time next = ui.App().Events()[0]->nextScheduled;
    EXPECT_GT(next, due);
    EXPECT_NE(ui.Lines().at(0).find(next.AsString(true)), std::string::npos) << ui.Lines()[0];
    EXPECT_EQ(ReadFileBytes("tick.skd"), before);
    const std::string said = ui.App().Frame().GetStatusBar().Message();
    EXPECT_EQ(said.rfind("Schedule not saved, ", 0), 0u) << said;
    EXPECT_NE(said.find("kept in memory"), std::string::npos) << said;
    TickAt(10, 0, 20); // tried again, quietly
    EXPECT_TRUE(ui.App().File().SavePending());

    ::RemoveDirectoryA(lock.c_str());
    TickAt(10, 0, 30);
    EXPECT_EQ(SavedNext(), next);
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "");
    EXPECT_EQ(Messages(), 1);
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
}

} // namespace
