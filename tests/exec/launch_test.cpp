// One event's launch: the order of its effects, the action table, the
// directory handling, the log line and the after-execution rules.
#include "launch.h"

#include "error_texts.h"

#include "exec/launch_recorder.h"
#include "model/fake_time.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tempra {
namespace {

using launch_testing::Journal;
using launch_testing::LaunchRecorder;
using testing::At;
using testing::Local;

// A daily event due exactly at the fixed clock's moment, so an automatic launch moves
// nextScheduled one day on. fx records every effect, and the launcher acts only through it.
class LaunchTest : public ::testing::Test {
  protected:
    LaunchTest() {
        event.description = "Nightly backup";
        event.commandLine = "backup.exe /all";
        event.enabled = 1;
        event.frequency = Daily;
        event.nextScheduled = At(1996, 7, 4, 23, 5, 0);
    }

    FixedClock clock{Local(1996, 7, 4, 23, 5, 0)};
    // Built after clock, so the time environment points at a live clock; the rules have no
    // daylight time.
    ScopedTimeEnvironment env{{&clock, testing::NoDaylight(0)}};
    LaunchRecorder fx;
    // Declared after fx, so the launcher is destroyed before the recorder it uses.
    Launcher launcher{fx};
    Event event;
};

// MM/DD/YY while the two digits read back as the year (here 1950 to 2049),
// the year in full past the window.
TEST(LogLineTest, DateTimeAndDescriptionInTheFixedForm) {
    // Sets the two-digit year window to end in 2049, which FormatLogLine consults. So 2040 prints
    // as 40, while 2050 falls outside and prints in full.
    testing::FakeTime window(testing::TwoDigitYearsUpTo(2049));
    EXPECT_EQ(FormatLogLine(Local(1996, 7, 4, 23, 5, 0), "Nightly backup"),
              "07/04/96 23:05:00 Nightly backup\r\n");
    EXPECT_EQ(FormatLogLine(Local(2000, 1, 2, 3, 4, 5), "x"), "01/02/00 03:04:05 x\r\n");
    // An empty description still leaves the separating space and the CRLF.
    EXPECT_EQ(FormatLogLine(Local(2026, 12, 12, 0, 0, 9), ""), "12/12/26 00:00:09 \r\n");
    EXPECT_EQ(FormatLogLine(Local(2040, 12, 25, 8, 0, 0), "x"), "12/25/40 08:00:00 x\r\n");
    EXPECT_EQ(FormatLogLine(Local(2050, 1, 1, 0, 0, 0), "x"), "01/01/2050 00:00:00 x\r\n");
}

TEST(ErrorTextTest, UnnamedCodesAreGivenByNumber) {
    EXPECT_EQ(LastErrorText(3), "Path not found");
    // Codes without a text of their own print their number, across the full unsigned range.
    EXPECT_EQ(LastErrorText(5), "Error occured\nError number: 5");
    EXPECT_EQ(LastErrorText(4294967295u), "Error occured\nError number: 4294967295");
    EXPECT_EQ(WinExecErrorText(2), "File not found");
    // Codes without a text give an empty string, 31 and 42 alike.
    EXPECT_EQ(WinExecErrorText(31), "");
    EXPECT_EQ(WinExecErrorText(42), "") << "above 31 the program started";
}

// The full order is alarm, log line, prompt, change to the working directory, start with runStyle
// as the show state, close the handle, restore the directory.
TEST_F(LaunchTest, FullLaunchBeepsLogsAsksThenStartsInItsDirectory) {
    event.audibleAlarm = event.logToFile = event.promptBeforeExecution = 1;
    event.workingDirectory = "D:\\WORK";
    event.runStyle = 3;
    const Time before = event.lastExecuted;

    // false means not forced, so the enabled flag is honoured.
    EXPECT_TRUE(launcher.AutoLaunch(event, false));

    EXPECT_EQ(fx.journal, (Journal{"beep", "log tempra.log", "ask Run Nightly backup?",
                                   "cd D:\\WORK", "start backup.exe /all in 'D:\\WORK' show 3",
                                   "close 100", "cd C:\\TEMPRA"}));
    EXPECT_EQ(fx.files["tempra.log"], "07/04/96 23:05:00 Nightly backup\r\n");
    EXPECT_NE(event.lastExecuted, before);
    EXPECT_EQ(event.lastExecuted, At(1996, 7, 4, 23, 5, 0));
    // Daily moves the schedule exactly one day from the run.
    EXPECT_EQ(event.nextScheduled, At(1996, 7, 5, 23, 5, 0));
    EXPECT_EQ(event.processInfo.hProcess, 0u) << "a closed handle must not stay in the event";
    EXPECT_EQ(event.processInfo.dwProcessId, 4242u);
}

// Cancelling at the prompt leaves lastExecuted and enabled untouched and skips the directory
// change. The beep and log line, which come before the prompt, still happen, the event is still
// rescheduled, and AutoLaunch returns true.
TEST_F(LaunchTest, CancelledPromptStillBeepsLogsAndReschedules) {
    event.audibleAlarm = event.logToFile = event.promptBeforeExecution = 1;
    event.disableAfterExecution = 1;
    fx.answerOk = false;
    const Time before = event.lastExecuted;

    EXPECT_TRUE(launcher.AutoLaunch(event, false));

    EXPECT_EQ(fx.journal, (Journal{"beep", "log tempra.log", "ask Run Nightly backup?"}));
    EXPECT_EQ(event.lastExecuted, before);
    EXPECT_EQ(event.enabled, 1u) << "nothing ran, so nothing is disabled";
    EXPECT_EQ(event.nextScheduled, At(1996, 7, 5, 23, 5, 0));
    EXPECT_FALSE(launcher.LastLaunchStartedProgram());
}

TEST_F(LaunchTest, DisabledEventRunsOnlyWhenForced) {
    event.enabled = 0;
    EXPECT_TRUE(launcher.AutoLaunch(event, false));
    EXPECT_TRUE(fx.journal.empty());
    // A disabled, unforced event is neither run nor rescheduled, yet AutoLaunch returns true.
    EXPECT_EQ(event.nextScheduled, At(1996, 7, 4, 23, 5, 0));

    // Forcing runs it and reschedules it.
    launcher.AutoLaunch(event, true);
    EXPECT_EQ(fx.Lines("start").size(), 1u);
    EXPECT_EQ(event.nextScheduled, At(1996, 7, 5, 23, 5, 0));
}

// Launch alone skips alarm, log, prompt and disabling. With no working directory it starts in ''
// without a cd, yet still restores the directory; the default run style shows as 5.
TEST_F(LaunchTest, LaunchAloneNeitherLogsNorReschedules) {
    event.audibleAlarm = event.logToFile = event.promptBeforeExecution = 1;
    event.disableAfterExecution = 1;
    EXPECT_TRUE(launcher.Launch(event));
    EXPECT_EQ(fx.journal,
              (Journal{"start backup.exe /all in '' show 5", "close 100", "cd C:\\TEMPRA"}));
    EXPECT_EQ(event.enabled, 1u);
    EXPECT_EQ(event.nextScheduled, At(1996, 7, 4, 23, 5, 0));
}

// The observer hears of each launch once, around all of its effects, also
// when the action fails; a disabled event that is not forced is no launch.
TEST_F(LaunchTest, ObserverHearsOfEachLaunchOnceAroundItsEffects) {
    // Shares the recorder's journal so begin and end notices interleave with the effects.
    struct Recorder : LaunchObserver {
        Journal& journal;
        explicit Recorder(Journal& j) : journal(j) {}
        void LaunchBegins(const Event& e) override { journal.push_back("begins " + e.description); }
        void LaunchEnds() override { journal.push_back("ends"); }
    } observer{fx.journal};
    launcher.SetObserver(&observer);
    event.audibleAlarm = 1;
    launcher.AutoLaunch(event, false);
    EXPECT_EQ(fx.journal,
              (Journal{"begins Nightly backup", "beep", "start backup.exe /all in '' show 5",
                       "close 100", "cd C:\\TEMPRA", "ends"}));

    fx.journal.clear();
    fx.startSucceeds = false;
    launcher.Launch(event);
    // A failed start still yields exactly one begin first and one end last.
    ASSERT_GE(fx.journal.size(), 2u);
    EXPECT_EQ(fx.journal.front(), "begins Nightly backup");
    EXPECT_EQ(fx.journal.back(), "ends");

    fx.journal.clear();
    event.enabled = 0;
    launcher.AutoLaunch(event, false);
    EXPECT_TRUE(fx.journal.empty());
}

// A failed cd reports the last error and skips the start, and AutoLaunch returns false. Disabling
// and rescheduling still apply, and the directory is restored.
TEST_F(LaunchTest, UnreachableWorkingDirectoryStopsTheActionButNotTheRules) {
    event.workingDirectory = "Q:\\GONE";
    event.disableAfterExecution = 1;
    fx.unreachableDirs.insert("Q:\\GONE");

    EXPECT_FALSE(launcher.AutoLaunch(event, false));

    EXPECT_EQ(fx.journal, (Journal{"cd failed Q:\\GONE", "last error", "cd C:\\TEMPRA"}));
    EXPECT_EQ(event.enabled, 0u);
    EXPECT_EQ(event.nextScheduled, At(1996, 7, 5, 23, 5, 0));
}

// A failed start reports the error, skips the idle wait and the keys, and leaves the event's
// earlier process id.
TEST_F(LaunchTest, ProgramThatFailsToStartTypesNothingAndKeepsOldProcessInfo) {
    event.sendKeys = 1;
    event.keysToSend = "abc";
    event.processInfo.dwProcessId = 7;
    fx.startSucceeds = false;

    EXPECT_FALSE(launcher.Launch(event));

    EXPECT_EQ(fx.journal,
              (Journal{"start backup.exe /all in '' show 5", "last error", "cd C:\\TEMPRA"}));
    EXPECT_EQ(event.processInfo.dwProcessId, 7u);
    EXPECT_FALSE(launcher.LastLaunchStartedProgram());
}

// Keys follow the 10000 ms input-idle wait on handle 100 and the keysDelay pause. PlainLayout's
// scan is vk + 1, so 16/17 is Shift and 65/66 is A; the 1 ms item pauses are not journalled.
TEST_F(LaunchTest, KeysAreTypedAfterIdleWaitAndDelay) {
    event.sendKeys = 1;
    event.keysDelay = 250;
    event.keysToSend = "+ab";

    EXPECT_TRUE(launcher.Launch(event));

    EXPECT_EQ(fx.journal, (Journal{"start backup.exe /all in '' show 5", "idle 100 10000",
                                   "pause 250", "down 16/17", "down 65/66", "up 65/66", "up 16/17",
                                   "down 66/67", "up 66/67", "close 100", "cd C:\\TEMPRA"}));
}

// Keys go only to the started program; otherwise none are typed and the
// event's log file says so, whether or not the launch itself is logged.
TEST_F(LaunchTest, KeysAreTypedOnlyWhileTheStartedProgramIsInFront) {
    const FrontWindow program{900, 4242}, before{1, 1};
    const std::string notSent = "07/04/96 23:05:00 Nightly backup: keys not sent, the program did "
                                "not come to the front\r\n";
    // Accepted fronts are a window of the program's process or of any other foreign process.
    // Rejected are the window in front before the start, no window, one flagged as desktop or task
    // bar, and a window of tempra's own process; a rejected front keeps polling until kFrontWaitMs
    // runs out.
    const struct {
        const char* name;
        std::vector<FrontWindow> fronts; // in turn as asked, the last one from then on
        bool typed;
        std::size_t waits;
    } cases[] = {
        {"its own window", {program}, true, 0},
        {"a window a launcher handed over to", {{901, 5000}}, true, 0},
        {"after a while", {before, before, before, program}, true, 3},
        {"it opened behind the window in front", {before}, false, kFrontWaitMs / kFrontPollMs},
        {"no window in front", {{0, 0}}, false, kFrontWaitMs / kFrontPollMs},
        {"the desktop or the task bar", {{903, 6000, true}}, false, kFrontWaitMs / kFrontPollMs},
        {"a window of tempra's own",
         {{2, LaunchRecorder::kOwnProcess}},
         false,
         kFrontWaitMs / kFrontPollMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchRecorder rec;
        std::size_t asked = 0;
        // The first question gets the user's window; question n from 2 on gets fronts[n - 2],
        // clamped to the last entry. So three 'before' answers give three poll waits before the
        // program shows.
        rec.front = [&] {
            // The first question comes before the start: the user's window.
            return asked++ == 0 ? before : c.fronts[std::min(asked - 2, c.fronts.size() - 1)];
        };
        Launcher l(rec);
        Event e = event;
        e.sendKeys = 1;
        e.keysToSend = "ab";
        EXPECT_TRUE(l.Launch(e));
        EXPECT_EQ(rec.Lines("down").size(), c.typed ? 2u : 0u);
        EXPECT_EQ(rec.Lines("pause 50").size(), c.waits);
        // The 'keys not sent' line goes to tempra.log even though logToFile is off; when keys are
        // typed, the file stays empty.
        EXPECT_EQ(rec.files["tempra.log"], c.typed ? "" : notSent);
    }
}

TEST_F(LaunchTest, KeysStopWhenAnotherWindowComesToTheFrontAndNoKeyStaysDown) {
    event.sendKeys = 1;
    event.keysToSend = "+(ab)c";
    int asked = 0;
    // Asked before the start (the user's window), before typing, at Shift and
    // at a (the program's); at b the user's window is back in front.
    fx.front = [&] {
        ++asked;
        return asked >= 2 && asked <= 4 ? FrontWindow{900, 4242} : FrontWindow{1, 1};
    };
    EXPECT_TRUE(launcher.Launch(event));
    // Typing stops at b: Shift and a were pressed and c is never typed. The releases of a and
    // Shift leave no key down, and the log file gets the reason.
    EXPECT_EQ(fx.Lines("down"), (Journal{"down 16/17", "down 65/66"}));
    EXPECT_EQ(fx.Lines("up"), (Journal{"up 65/66", "up 16/17"}));
    EXPECT_EQ(fx.files["tempra.log"],
              "07/04/96 23:05:00 Nightly backup: keys stopped, another window came to the "
              "front\r\n");
}

// With suspendSchedule, the handle stays open and stays in the event.
TEST_F(LaunchTest, SuspendingEventKeepsItsProcessHandleOpen) {
    event.suspendSchedule = 1;
    EXPECT_TRUE(launcher.Launch(event));
    EXPECT_TRUE(fx.Lines("close").empty());
    EXPECT_EQ(event.processInfo.hProcess, 100u);
    EXPECT_TRUE(launcher.LastLaunchStartedProgram());

    // Launched again from the menu, nobody waited on the first program: its handle is released.
    EXPECT_TRUE(launcher.Launch(event));
    // The second launch closes the earlier handle 100 and keeps the new 101.
    EXPECT_EQ(fx.Lines("close"), (Journal{"close 100"}));
    EXPECT_EQ(event.processInfo.hProcess, 101u);
}

// Actions replace starting the program: between the directory visits, each code does only its
// effect, with the end-session codes passing their own number. The unknown codes 8 and 0xFFFFFFFF
// do nothing, and Launch still returns true.
TEST_F(LaunchTest, EachActionCodeHasItsEffect) {
    const struct {
        uint32_t action;
        std::string effect; // empty: nothing but the directory visit
    } cases[] = {
        {DisplayMessage, "message Time to go"},
        {ExitWindows, "end session 2"},
        {RestartWindows, "end session 3"},
        {RebootSystem, "end session 4"},
        {ShutdownSystem, "end session 5"},
        {LogOff, "end session 6"},
        {PowerOff, "end session 7"},
        {8, ""},
        {0xFFFFFFFF, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        LaunchRecorder rec;
        Launcher l(rec);
        Event e = event;
        e.action = c.action;
        e.messageText = "Time to go";
        e.workingDirectory = "D:\\WORK";
        EXPECT_TRUE(l.Launch(e));
        Journal expected{"cd D:\\WORK"};
        if (!c.effect.empty())
            expected.push_back(c.effect);
        expected.push_back("cd C:\\TEMPRA");
        EXPECT_EQ(rec.journal, expected);
    }
}

TEST_F(LaunchTest, ErrorDuringTheActionIsShownAndTheDirectoryRestored) {
    event.action = DisplayMessage;
    event.workingDirectory = "D:\\WORK";
    // The exception thrown inside ShowMessageDialog is caught. Its text goes to ShowErrorText, the
    // directory is restored, and Launch still returns true; the message is empty because this
    // event's messageText is unset.
    fx.onMessage = [] { throw std::runtime_error("Cannot create dialog"); };

    EXPECT_TRUE(launcher.Launch(event));

    EXPECT_EQ(fx.journal, (Journal{"cd D:\\WORK", "message ", "error text Cannot create dialog",
                                   "cd C:\\TEMPRA"}));
}

TEST_F(LaunchTest, DirectoryThatCannotBeRestoredIsReported) {
    fx.unreachableDirs.insert("C:\\TEMPRA");
    launcher.Launch(event);
    // Failing to return to the program directory ends with an error box.
    EXPECT_EQ(fx.journal.back(), "error Error restoring program directory");
}

TEST_F(LaunchTest, EmptyLogFileNameWritesNothing) {
    event.logToFile = 1;
    event.logFileName.clear();
    // An empty name makes Log fail, and AutoLaunch then never calls AppendToFile.
    EXPECT_FALSE(launcher.Log(event));
    launcher.AutoLaunch(event, false);
    EXPECT_TRUE(fx.Lines("log").empty());
    EXPECT_TRUE(fx.files.empty());
}

// A log file that cannot be written (a full disk, a folder without write
// access) is told once, not at every launch, and again only after a line
// reached it meanwhile.
TEST_F(LaunchTest, ALogLineThatCannotBeWrittenIsToldOnce) {
    struct Recorder : LaunchObserver {
        std::vector<std::string> unwritable;
        void LaunchBegins(const Event&) override {}
        void LaunchEnds() override {}
        void LogNotWritten(const std::string& fileName) override { unwritable.push_back(fileName); }
    } observer;
    launcher.SetObserver(&observer);
    event.logToFile = 1;
    event.logFileName = "c:\\logs\\tempra.log";
    fx.unwritableFiles.insert(event.logFileName);

    // The first failure is told; the two AutoLaunch failures that follow are not.
    EXPECT_FALSE(launcher.Log(event));
    launcher.AutoLaunch(event, false);
    launcher.AutoLaunch(event, false);
    EXPECT_EQ(observer.unwritable, std::vector<std::string>{event.logFileName});

    fx.unwritableFiles.clear();
    // A successful write clears the failure, so the next failure is told again.
    EXPECT_TRUE(launcher.Log(event));
    fx.unwritableFiles.insert(event.logFileName);
    launcher.AutoLaunch(event, false);
    EXPECT_EQ(observer.unwritable.size(), 2u);
}

} // namespace
} // namespace tempra
