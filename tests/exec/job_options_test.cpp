// The job options at work in the scheduler tick: a run skipped while the
// program of the last one still runs, and a program stopped at its time limit.
#include "scheduler.h"

#include "exec/watching_recorder.h"
#include "model/fake_time.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using launch_testing::Journal;
using launch_testing::WatchingRecorder;
using testing::At;
using testing::Local;

// Only what these rules ask of the application.
class QuietHost : public SchedulerHost {
  public:
    unsigned ScheduleInterval() const override { return 1; }
    bool SchedulingDisabled() const override { return false; }
    bool SaveSettingsOnExit() const override { return false; }
    bool FileExists(const std::string&) override { return false; }
    void OpenFile(const std::string&) override {}
    bool FileHasBeenModified() override { return false; }
    std::string ScheduleFileName() const override { return "jobs.skd"; }
    void SaveEventFile() override { ++saves; }
    void SaveDesktop() override {}
    void RebuildList() override {}
    void SetClockText(const std::string&) override {}
    void SetStatusText(const std::string& text) override { status = text; }
    int saves = 0;
    std::string status;
};

class Observer : public LaunchObserver {
  public:
    void LaunchBegins(const Event&) override {}
    void LaunchEnds() override {}
    void ResultsChanged(const std::string& note) override {
        if (!note.empty())
            notes.push_back(note);
    }
    std::vector<std::string> notes;
};

class JobOptionsTest : public ::testing::Test {
  protected:
    JobOptionsTest() {
        auto e = std::make_unique<Event>();
        e->description = "Sync";
        e->commandLine = "sync.exe";
        e->enabled = 1;
        e->logToFile = 1;
        e->logFileName = "sync.log";
        e->frequency = Interval;
        e->intervalCount = 1;
        e->intervalUnits = IntervalMinutes;
        e->rescheduleFrom = ScheduledTime;
        e->nextScheduled = At(2026, 12, 12, 12, 0, 0);
        events.push_back(std::move(e));
        launcher.SetObserver(&observer);
    }
    Event& Job() { return *events.front(); }
    void TickAt(unsigned m, unsigned s) {
        clock.Set(Local(2026, 12, 12, 12, m, s));
        scheduler.EvTimer();
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const auto it = fx.files.find("sync.log");
        if (it == fx.files.end())
            return lines;
        std::string text = it->second;
        for (std::size_t end; (end = text.find("\r\n")) != std::string::npos;) {
            lines.push_back(text.substr(0, end));
            text.erase(0, end + 2);
        }
        return lines;
    }

    FixedClock clock{Local(2026, 12, 12, 11, 59, 59)};
    ScopedTimeEnvironment env{{&clock, testing::NoDaylight(0)}};
    EventList events;
    WatchingRecorder fx;
    QuietHost host;
    Observer observer;
    Launcher launcher{fx};
    Scheduler scheduler{events, host, launcher};
};

// Every minute, a program that runs three: with "skip" it starts once in
// three minutes, and each skipped minute is logged and moves the event on.
TEST_F(JobOptionsTest, SkipRunsWhileTheProgramStillRuns) {
    Job().ifRunning = SkipRun;
    TickAt(0, 0);
    ASSERT_EQ(fx.Lines("start").size(), 1u);
    TickAt(1, 0);
    TickAt(2, 0);
    EXPECT_EQ(fx.Lines("start").size(), 1u) << "no second copy";
    EXPECT_EQ(Job().nextScheduled, At(2026, 12, 12, 12, 3, 0)) << "moved on as if it had run";
    EXPECT_EQ(Job().lastExecuted, At(2026, 12, 12, 12, 0, 0)) << "a skip is no run";
    TickAt(2, 59);
    launcher.ProgramEnded(fx.watched.at(0), 0);
    TickAt(3, 0);
    EXPECT_EQ(fx.Lines("start").size(), 2u) << "free again once it has ended";
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "12/12/26 12:00:00 Sync",
                              "12/12/26 12:01:00 Sync: skipped: still running since 12/12/26 "
                              "12:00:00 pm",
                              "12/12/26 12:02:00 Sync: skipped: still running since 12/12/26 "
                              "12:00:00 pm",
                              "12/12/26 12:02:59 Sync ended: exit code 0 after 0:02:59",
                              "12/12/26 12:03:00 Sync",
                          }));
}

// The program has ended but the message telling it still waits (a suspension
// that ended first let the check run): the run is not skipped.
TEST_F(JobOptionsTest, AProgramThatHasEndedIsNotTakenForRunning) {
    Job().ifRunning = SkipRun;
    TickAt(0, 0);
    fx.finished.push_back(fx.watched.at(0));
    TickAt(1, 0);
    EXPECT_EQ(fx.Lines("start").size(), 2u);
}

// As today by default: another copy each minute.
TEST_F(JobOptionsTest, StartAnotherCopyIsTheDefault) {
    TickAt(0, 0);
    TickAt(1, 0);
    TickAt(2, 0);
    EXPECT_EQ(fx.Lines("start").size(), 3u);
}

// A skipped run is not followed up: no suspension, no deletion, not disabled.
TEST_F(JobOptionsTest, ASkippedRunNeitherSuspendsNorDeletesNorDisables) {
    Job().ifRunning = SkipRun;
    TickAt(0, 0);
    Job().suspendSchedule = 1;
    Job().deleteAfterExecution = 1;
    Job().disableAfterExecution = 1;
    TickAt(1, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Job().enabled, 1u);
    EXPECT_FALSE(scheduler.Suspended());
}

// Asked to close at the limit, ended the grace later if still there; the
// log and the status bar say it was stopped.
TEST_F(JobOptionsTest, ATimeLimitStopsALongProgram) {
    Job().frequency = Daily;
    Job().timeLimitMinutes = 1;
    TickAt(0, 0);
    TickAt(0, 59);
    EXPECT_TRUE(fx.Lines("ask to close").empty());
    TickAt(1, 0);
    EXPECT_EQ(fx.Lines("ask to close"), (Journal{"ask to close 4242"}));
    TickAt(1, 9);
    EXPECT_TRUE(fx.Lines("end process").empty()) << "the grace is not over";
    TickAt(1, 10);
    EXPECT_EQ(fx.Lines("end process"), (Journal{"end process 100"}));
    TickAt(1, 11);
    EXPECT_EQ(fx.Lines("end process").size(), 1u) << "ended once";
    launcher.ProgramEnded(100, 1);
    EXPECT_EQ(LogLines().back(), "12/12/26 12:01:11 Sync stopped after 1 minute: exit code 1 "
                                 "after 0:01:11");
    EXPECT_EQ(observer.notes.back(), "Sync stopped after 1 minute: exit code 1");
    EXPECT_EQ(launcher.Results().Find(Job())->state, RunResult::State::Stopped);
}

TEST_F(JobOptionsTest, AProgramThatClosesWhenAskedIsNotEnded) {
    Job().frequency = Daily;
    Job().timeLimitMinutes = 5;
    TickAt(0, 0);
    TickAt(5, 0);
    launcher.ProgramEnded(100, 0);
    TickAt(5, 30);
    EXPECT_TRUE(fx.Lines("end process").empty());
    EXPECT_EQ(LogLines().back(), "12/12/26 12:05:00 Sync stopped after 5 minutes: exit code 0 "
                                 "after 0:05:00");
}

TEST_F(JobOptionsTest, NoLimitNeverStops) {
    Job().frequency = Daily;
    TickAt(0, 0);
    for (unsigned m = 1; m < 60; m += 7)
        TickAt(m, 0);
    EXPECT_TRUE(fx.Lines("ask to close").empty());
}

// The wake timer follows the earliest coming event that asks for it, a minute
// early; it is set only when that instant changes, and cancelled when none is left.
TEST_F(JobOptionsTest, TheWakeTimerIsSetForTheEarliestWakeEvent) {
    Job().frequency = Daily;
    Job().nextScheduled = At(2026, 12, 12, 13, 0, 0);
    TickAt(0, 0);
    EXPECT_TRUE(fx.Lines("wake").empty()) << "no event asks to wake";

    Job().wake = 1;
    TickAt(0, 1);
    TickAt(0, 2);
    EXPECT_EQ(fx.Lines("wake"), (Journal{"wake at 12/12/26 12:59:00 pm"}));

    auto early = std::make_unique<Event>(Job());
    early->description = "Early";
    early->nextScheduled = At(2026, 12, 12, 12, 30, 0);
    events.push_back(std::move(early));
    auto disabled = std::make_unique<Event>(Job());
    disabled->description = "Off";
    disabled->enabled = 0;
    disabled->nextScheduled = At(2026, 12, 12, 12, 10, 0);
    events.push_back(std::move(disabled));
    TickAt(0, 3);
    EXPECT_EQ(fx.Lines("wake").back(), "wake at 12/12/26 12:29:00 pm");

    // Due within the lead: as soon as can be.
    TickAt(29, 30);
    EXPECT_EQ(fx.Lines("wake").back(), "wake at 12/12/26 12:29:31 pm");

    for (auto& e : events)
        e->wake = 0;
    TickAt(29, 31);
    EXPECT_EQ(fx.Lines("wake").back(), "wake cancelled");
    EXPECT_EQ(fx.Lines("wake").size(), 4u);
}

} // namespace
} // namespace tempra
