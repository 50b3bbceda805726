// What tempra learns of a started program: its end with the exit code and how
// long it ran, the log line, a start that failed, and the results kept beside
// the schedule.
#include "launch.h"

#include "exec/watching_recorder.h"
#include "model/fake_time.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using launch_testing::WatchingRecorder;
using testing::At;
using testing::Local;

// Keeps every note, empty ones included, so the exit-code-0 case can check that the last note is
// empty.
class Notes : public LaunchObserver {
  public:
    void LaunchBegins(const Event&) override {}
    void LaunchEnds() override {}
    void ResultsChanged(const std::string& note) override { notes.push_back(note); }
    std::vector<std::string> notes;
};

// The clock starts at 02:00:00 with no daylight shift, so log times and durations are exact. The
// launcher works through fx, which here records watched handles, written files (fx.files) and a
// journal read with Lines.
class JobResultsTest : public ::testing::Test {
  protected:
    JobResultsTest() {
        event.description = "Nightly backup";
        event.commandLine = "backup.exe /all";
        event.enabled = 1;
        event.logToFile = 1;
        event.logFileName = "nightly.log";
        event.frequency = Daily;
        event.nextScheduled = At(2026, 12, 14, 2, 0, 0);
        launcher.SetObserver(&notes);
    }
    // Moves only the clock; durations are the span from the run's start, so 02:00:00 to 02:00:41
    // gives 41 seconds.
    void MoveTo(unsigned h, unsigned m, unsigned s) { clock.Set(Local(2026, 12, 14, h, m, s)); }

    FixedClock clock{Local(2026, 12, 14, 2, 0, 0)};
    ScopedTimeEnvironment env{{&clock, testing::NoDaylight(0)}};
    WatchingRecorder fx;
    Launcher launcher{fx};
    Notes notes;
    Event event;
};

TEST_F(JobResultsTest, EndedProgramGetsASecondLogLineWithExitCodeAndDuration) {
    // AutoLaunch hands the process handle to a watch, which is why no "close" appears.
    // ProgramEnded with that handle turns the result from Running to Ended and adds the second log
    // line.
    launcher.AutoLaunch(event, false);
    ASSERT_EQ(fx.watched.size(), 1u);
    EXPECT_TRUE(fx.Lines("close").empty()) << "the watch owns the handle";
    EXPECT_TRUE(launcher.IsRunning(event));
    const RunResult* running = launcher.Results().Find(event);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->state, RunResult::State::Running);
    EXPECT_EQ(running->startedAt, At(2026, 12, 14, 2, 0, 0));

    MoveTo(2, 0, 41);
    launcher.ProgramEnded(fx.watched[0], 0);
    EXPECT_EQ(fx.files["nightly.log"], "12/14/26 02:00:00 Nightly backup\r\n"
                                       "12/14/26 02:00:41 Nightly backup ended: exit code 0 "
                                       "after 0:00:41\r\n");
    const RunResult* ended = launcher.Results().Find(event);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->state, RunResult::State::Ended);
    EXPECT_EQ(ended->exitCode, 0u);
    EXPECT_EQ(ended->seconds, 41u);
    EXPECT_FALSE(launcher.IsRunning(event));
    EXPECT_EQ(notes.notes.back(), "") << "exit code 0 says nothing in the status bar";
}

TEST_F(JobResultsTest, NonZeroExitCodeIsToldForTheStatusBar) {
    launcher.Launch(event);
    // 02:00:00 to 03:12:05 is 4325 seconds, logged as "1:12:05".
    MoveTo(3, 12, 5);
    launcher.ProgramEnded(fx.watched.at(0), 3);
    EXPECT_EQ(notes.notes.back(), "Nightly backup ended: exit code 3");
    EXPECT_NE(fx.files["nightly.log"].find("ended: exit code 3 after 1:12:05"), std::string::npos);
}

TEST_F(JobResultsTest, EventThatDoesNotLogWritesNoEndLine) {
    // Without logging, no file is written, yet the result still records the exit code.
    event.logToFile = 0;
    launcher.AutoLaunch(event, false);
    launcher.ProgramEnded(fx.watched.at(0), 1);
    EXPECT_TRUE(fx.files.empty());
    EXPECT_EQ(launcher.Results().Find(event)->exitCode, 1u);
}

// Another schedule opened while a program of the first still runs: its end
// is logged, but its result is not the new schedule's.
TEST_F(JobResultsTest, AnEndAfterAnotherScheduleWasOpenedKeepsOutOfItsResults) {
    launcher.AutoLaunch(event, false);
    // Adopting an empty RunResults stands for opening another schedule. The end that follows is
    // logged but stored nowhere.
    launcher.AdoptResults(RunResults());
    MoveTo(2, 1, 0);
    launcher.ProgramEnded(fx.watched.at(0), 2);
    EXPECT_EQ(launcher.Results().Find(event), nullptr);
    EXPECT_NE(fx.files["nightly.log"].find("ended: exit code 2 after 0:01:00"), std::string::npos);
}

TEST_F(JobResultsTest, UnknownHandleChangesNothing) {
    launcher.AutoLaunch(event, false);
    // 4711 was never watched, so the running result stays as it was.
    launcher.ProgramEnded(4711, 9);
    EXPECT_TRUE(launcher.IsRunning(event));
}

TEST_F(JobResultsTest, ProgramThatCannotStartIsLoggedWithTheReason) {
    // A failed start writes the usual start line followed by the reason. The result becomes
    // Failed, and RunResultText begins the reason with "Could not start".
    fx.startSucceeds = false;
    launcher.AutoLaunch(event, false);
    EXPECT_EQ(fx.files["nightly.log"], "12/14/26 02:00:00 Nightly backup\r\n"
                                       "12/14/26 02:00:00 Nightly backup: could not start: File "
                                       "not found\r\n");
    const RunResult* r = launcher.Results().Find(event);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->state, RunResult::State::Failed);
    EXPECT_EQ(RunResultText(*r), "Could not start: File not found");
}

// Without a watch the handle is released at once, as it always was.
TEST_F(JobResultsTest, EffectsThatCannotWatchReleaseTheHandleAsBefore) {
    // With no watch, handle 100 is closed at once, hProcess is reset to 0 and no result is kept.
    fx.canWatch = false;
    launcher.AutoLaunch(event, false);
    EXPECT_EQ(fx.Lines("close"), (launch_testing::Journal{"close 100"}));
    EXPECT_EQ(launcher.Results().Find(event), nullptr);
    EXPECT_EQ(event.processInfo.hProcess, 0u);
}

// The suspension keeps the event's handle; the watch gets a second one.
TEST_F(JobResultsTest, SuspendingEventKeepsItsHandleAndIsWatchedThroughADuplicate) {
    // The event keeps handle 100 for its suspension, and the watch receives 1100, so nothing is
    // closed.
    event.suspendSchedule = 1;
    launcher.AutoLaunch(event, false);
    EXPECT_EQ(event.processInfo.hProcess, 100u);
    EXPECT_EQ(fx.watched, (std::vector<uintptr_t>{1100}));
    EXPECT_TRUE(fx.Lines("close").empty());
}

// The older copy ending leaves the newer run Running. The newer copy, started at 02:05:00 and
// ended at 02:06:00, sets 60 seconds and exit code 2.
TEST_F(JobResultsTest, EndOfAnOlderCopyDoesNotHideTheNewerRun) {
    launcher.Launch(event);
    MoveTo(2, 5, 0);
    launcher.Launch(event);
    MoveTo(2, 6, 0);
    launcher.ProgramEnded(fx.watched.at(0), 0);
    EXPECT_EQ(launcher.Results().Find(event)->state, RunResult::State::Running);
    EXPECT_TRUE(launcher.IsRunning(event));
    launcher.ProgramEnded(fx.watched.at(1), 2);
    EXPECT_EQ(launcher.Results().Find(event)->exitCode, 2u);
    EXPECT_EQ(launcher.Results().Find(event)->seconds, 60u);
}

TEST(RunResultsTest, TextFormRoundTripsAndSkipsWhatItCannotRead) {
    testing::FakeTime time(testing::NoDaylight(0));
    Event a, b, c;
    a.description = "Back\tup";
    a.commandLine = "x.exe";
    b.description = "Sync";
    c.description = "Report";
    RunResults results;
    // The tab in a's description checks that the key survives the tab-separated text form.
    results.Set(RunResults::KeyOf(a),
                {RunResult::State::Ended, At(2026, 1, 2, 3, 4, 5), 41, 3, ""});
    results.Set(RunResults::KeyOf(b), {RunResult::State::Running, At(2026, 1, 2), 0, 0, ""});
    results.Set(RunResults::KeyOf(c),
                {RunResult::State::Failed, At(2026, 1, 3), 0, 0, "Path not found"});
    const std::string text = results.Write();
    // Read skips the garbage line and the short "ended" line yet still finds all three results.
    const RunResults back = RunResults::Read(text + "garbage line\r\nended\t1\t2\r\n");
    for (const Event* e : {&a, &b, &c}) {
        ASSERT_NE(back.Find(*e), nullptr) << e->description;
        EXPECT_EQ(*back.Find(*e), *results.Find(*e)) << e->description;
    }
    // Replacing the first line makes Read return nothing, so that line acts as a header the text
    // must carry.
    EXPECT_TRUE(RunResults::Read("something else\r\n" + text.substr(text.find('\n') + 1)).Empty());
    EXPECT_EQ(DurationText(3 * 3600 + 7 * 60 + 9), "3:07:09");
    // The results file is named after the schedule file with ".results" appended.
    EXPECT_EQ(RunResultsFileName("C:\\jobs\\nightly.skd"), "C:\\jobs\\nightly.skd.results");
}

} // namespace
} // namespace tempra
