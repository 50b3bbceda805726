// The one-second tick and the launch commands, wired to the scheduler, with
// every effect recorded instead of carried out.
#include "exec/launch_recorder.h"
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

} // namespace
