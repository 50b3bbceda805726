// skd add, set, remove, enable and disable, read back in tempra's model.
#include "skd/skd_run.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using testing::At; // the local instant of a date and clock time, as skd reads it
using testing::Bytes;
using testing::StoredEvent;

TEST_F(SkdTest, AnAddedEventReadsBackInTempraFieldByField) {
    // The file does not exist yet, so this also checks that add creates it.
    const std::string path = PathOf("new.skd"); // absent: add creates it
    SkdRun run = Skd({"add",
                      path,
                      "--description",
                      "Nightly backup",
                      "--command",
                      "xcopy /d C:\\docs D:\\backup",
                      "--directory",
                      "C:\\docs",
                      "--run-style",
                      "minimized",
                      "--frequency",
                      "interval",
                      "--date",
                      "7/4/30",
                      "--time",
                      "9:05 pm",
                      "--interval",
                      "90",
                      "--units",
                      "hours",
                      "--from",
                      "scheduled",
                      "--action",
                      "message",
                      "--message",
                      "Backup done",
                      "--keys",
                      "{ENTER}~",
                      "--keys-delay",
                      "2500",
                      "--until-date",
                      "12/31/30",
                      "--until-time",
                      "23:59:59",
                      "--log-file=backup.log",
                      "--log",
                      "--audible-alarm",
                      "--prompt",
                      "--execute-if-past-due",
                      "--reschedule-if-past-due",
                      "--delete-after-execution",
                      "--disable-after-execution",
                      "--suspend-schedule",
                      "--send-keys",
                      "--disable"});
    // The message gives the new event's number and says disabled because --disable was passed.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "added: event 1 \"Nightly backup\", disabled\n");

    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 1u);
    const Event& e = *events[0];
    EXPECT_EQ(e.description, "Nightly backup");
    EXPECT_EQ(e.commandLine, "xcopy /d C:\\docs D:\\backup");
    EXPECT_EQ(e.workingDirectory, "C:\\docs");
    EXPECT_EQ(e.keysToSend, "{ENTER}~");
    EXPECT_EQ(e.logFileName, "backup.log");
    EXPECT_EQ(e.messageText, "Backup done");
    // Each flag option on the command line stores 1 in its field.
    for (uint32_t flag : {e.logToFile, e.audibleAlarm, e.executeIfPastDue, e.rescheduleIfPastDue,
                          e.deleteAfterExecution, e.disableAfterExecution, e.promptBeforeExecution,
                          e.suspendSchedule, e.sendKeys})
        EXPECT_EQ(flag, 1u);
    EXPECT_EQ(e.enabled, 0u);
    // No option sets reserved, so it stays at its default of 0.
    EXPECT_EQ(e.reserved, 0u);
    // Giving --until-date and --until-time turns off scheduleIndefinitely.
    EXPECT_EQ(e.scheduleIndefinitely, 0u);
    EXPECT_EQ(e.keysDelay, 2500u);
    // A newly added event has never run, so both last times are NeverTime.
    EXPECT_EQ(e.lastExecuted, NeverTime());
    EXPECT_EQ(e.lastScheduled, NeverTime());
    // The date 7/4/30 is read as 4 July 2030 and 9:05 pm as 21:05, in local time.
    EXPECT_EQ(e.nextScheduled, At(2030, 7, 4, 21, 5));
    EXPECT_EQ(e.scheduleUntil, At(2030, 12, 31, 23, 59, 59));
    EXPECT_EQ(e.frequency, uint32_t(Interval));
    EXPECT_EQ(e.action, uint32_t(DisplayMessage));
    // Run style "minimized" is stored as 2.
    EXPECT_EQ(e.runStyle, 2u);
    EXPECT_EQ(e.intervalUnits, uint32_t(IntervalHours));
    EXPECT_EQ(e.intervalCount, 90u);
    EXPECT_EQ(e.rescheduleFrom, uint32_t(ScheduledTime));

    // A second event with a description alone: a new event's values, enabled,
    // due now; the first event stays as it was.
    const Time before = Time::Now();
    run = Skd({"add", path, "--description", "Plain"});
    const Time after = Time::Now();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EventList two;
    ASSERT_TRUE(ReadScheduleFile(path, two).Complete());
    ASSERT_EQ(two.size(), 2u);
    // The second add rewrites the file, but the first event reads back equal to what was checked
    // above.
    EXPECT_TRUE(*two[0] == e);
    Event expected;
    expected.description = "Plain";
    expected.enabled = 1;
    // Copying the read-back due time in means the comparison checks every other field against a
    // default event, not the exact instant of the add.
    expected.nextScheduled = two[1]->nextScheduled;
    EXPECT_TRUE(*two[1] == expected) << DumpOf(path);
    EXPECT_GE(two[1]->nextScheduled, before);
    EXPECT_LE(two[1]->nextScheduled, after);
}

// add --defaults takes its starting values from the desktop file's default event; the command line
// then overrides single fields.
TEST_F(SkdTest, AddStartsFromTheDefaultEventOfADesktopFile) {
    DesktopSettings desktop;
    Event& d = desktop.defaultEvent;
    d.description = "Default";
    d.logToFile = d.audibleAlarm = d.promptBeforeExecution = 1;
    d.logFileName = "jobs.log";
    d.runStyle = 3;
    d.frequency = Weekly;
    // The default's stale last-run and due times are not carried over: add resets the last times
    // to NeverTime and takes the due time from --date and --time.
    d.lastExecuted = At(2020, 1, 1, 8, 0);
    d.nextScheduled = At(2020, 1, 1, 8, 0);
    std::string error;
    const std::string dsk = PathOf("tempra.dsk");
    ASSERT_TRUE(SaveDesktopFile(dsk, desktop, error)) << error;

    const std::string path = PathOf("from-defaults.skd");
    const SkdRun run = Skd({"add", path, "--defaults", dsk, "--description", "Report", "--date",
                            "7/4/30", "--time", "9:00", "--no-prompt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 1u);
    Event expected = d;
    expected.description = "Report";
    // --no-prompt clears the prompt flag the default event had set.
    expected.promptBeforeExecution = 0;
    expected.enabled = 1;
    expected.lastExecuted = expected.lastScheduled = NeverTime();
    expected.nextScheduled = At(2030, 7, 4, 9, 0);
    EXPECT_TRUE(*events[0] == expected) << DumpOf(path);
    EXPECT_EQ(events[0]->nextScheduled, expected.nextScheduled);
}

TEST_F(SkdTest, BadValuesChangeNothing) {
    // The file holds three events, two of them named Twin, so a name matching two events, an index
    // of 0 or past 3, and a name matching none can each be tried.
    const std::string bytes = ScheduleOf({Stored("Daily", Daily, At(2030, 6, 16, 8, 0)),
                                          Stored("Twin", OneTime, At(2030, 6, 20, 14, 15)),
                                          Stored("Twin", OneTime, At(2030, 6, 21, 14, 15), false)});
    const std::string file = Put("bad.skd", bytes);
    const std::string absent = PathOf("absent.skd");
    const std::vector<std::vector<std::string>> cases = {
        {"add", file, "--description", "X", "--time", "25:00"},
        {"add", file, "--description", "X", "--date", "2/30/27"},
        {"add", file, "--description", "X", "--frequency", "fortnightly"},
        {"add", file, "--description", "X", "--interval", "5"},
        {"add", file, "--description", "X", "--run-style", "hidden"},
        {"add", file, "--description", "X", "--time", "9:00", "--time", "10:00"},
        {"add", file, "--description", "X", "--defaults", PathOf("missing.dsk")},
        {"add", absent, "--description", "X", "--time", "24:00"},
        {"set", file, "4", "--enable"},
        {"set", file, "0", "--enable"},
        {"set", file, "Twin", "--enable"},
        {"set", file, "Nobody", "--enable"},
        {"set", file, "Daily", "--weekday", "monday"},
        {"set", file, "1", "--description", ""},
        {"set", absent, "1", "--enable"},
        {"remove", file, "Twin"},
        {"enable", file, "9"},
        {"next", file, "-n", "0"},
        {"next", file, "--at", "1/1/27"},
    };
    // Each bad command must exit 2, print nothing on stdout, print an error starting with "skd: ",
    // leave the file's bytes as they were and never create the absent file.
    for (const auto& args : cases) {
        const SkdRun run = Skd(args);
        // The label uses the command and the last two arguments to tell the cases apart in failure
        // output.
        const std::string name = args[0] + " " + args[args.size() - 2] + " " + args.back();
        EXPECT_EQ(run.exitCode, 2) << name << "\n" << run.out << run.err;
        EXPECT_TRUE(run.out.empty()) << name << ": " << run.out;
        EXPECT_EQ(run.err.rfind("skd: ", 0), 0u) << name << ": " << run.err;
        EXPECT_EQ(Contents(file), bytes) << name;
        EXPECT_FALSE(fs::exists(absent)) << name;
    }
}

// A damaged file makes a writing command exit 1 and name the bad record; a file that is not a
// schedule makes it exit 2; both say "not changed".
TEST_F(SkdTest, WritingCommandsRefuseFilesTheyCannotReadWhole) {
    const std::string damaged = Put("damaged.skd", DamagedSchedule());
    const std::string foreign = Put("foreign.skd", "not a schedule");
    const std::vector<std::vector<std::string>> commands = {
        {"add", "--description", "New"},
        {"set", "1", "--disable"},
        {"remove", "1"},
        {"enable", "1"},
        {"disable", "1"},
        {"apply", Put("one.txt", "[event]\ndescription = New\n")},
    };
    for (const auto& command : commands) {
        for (const std::string& file : {damaged, foreign}) {
            std::vector<std::string> args = {command[0], file};
            // The file path always goes second, right after the command name.
            args.insert(args.end(), command.begin() + 1, command.end());
            const SkdRun run = Skd(args);
            EXPECT_EQ(run.exitCode, file == damaged ? 1 : 2) << command[0] << " " << file;
            EXPECT_NE(run.err.find("not changed"), std::string::npos) << run.err;
            if (file == damaged) {
                EXPECT_NE(run.err.find("record 2 of 3"), std::string::npos) << run.err;
            }
        }
    }
    EXPECT_EQ(Contents(damaged), DamagedSchedule());
    EXPECT_EQ(Contents(foreign), "not a schedule");
    // No writing attempt leaves a temporary file behind.
    EXPECT_FALSE(fs::exists(TemporaryFileFor(damaged)));

    // A name outside ASCII (in the system's code page) is the same file to every step.
    const std::string accented =
        Put("caf\xE9.skd", ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0))}));
    // Adding to and then checking the file with the non-ASCII name must reach the same file, so
    // check counts the original event plus the added one.
    EXPECT_EQ(Skd({"add", accented, "--description", "Beta"}).exitCode, 0);
    EXPECT_EQ(Skd({"check", accented}).out, "ok: 2 events\n");

    // An empty file holds nothing to lose: add makes it a schedule.
    const std::string empty = Put("empty.skd", "");
    // add turns an empty file into a schedule of one event rather than refusing it like the
    // damaged file.
    EXPECT_EQ(Skd({"add", empty, "--description", "First"}).exitCode, 0);
    EXPECT_EQ(Skd({"check", empty}).out, "ok: 1 events\n");
}

TEST_F(SkdTest, ASaveThatFailsLeavesTheScheduleAsItWas) {
    const std::string bytes = ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0))});
    const std::string path = Put("locked.skd", bytes);
    // A directory already standing at the temporary file's path makes the save fail before the
    // schedule is touched.
    fs::create_directory(TemporaryFileFor(path)); // the temporary file cannot be made
    const SkdRun run = Skd({"disable", path, "Alpha"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    // The failure exits 2, prints nothing on stdout, and its error starts with the save message;
    // the schedule keeps its original bytes.
    EXPECT_EQ(run.err.rfind("skd: Error saving file. ", 0), 0u) << run.err;
    EXPECT_EQ(Contents(path), bytes);
}

TEST_F(SkdTest, SetRemoveEnableAndDisableChangeOnlyTheNamedEvent) {
    const Event alpha = Stored("Alpha", Daily, At(2030, 6, 16, 8, 0));
    const Event twin = Stored("Twin", OneTime, At(2030, 6, 20, 14, 15));
    const Event twin2 = Stored("Twin", Weekly, At(2030, 6, 21, 14, 15), false);
    const std::string path = Put("edit.skd", ScheduleOf({alpha, twin, twin2}));

    struct Step {
        std::vector<std::string> args;
        std::string out;
    };
    // The steps run in order on one file, and each depends on the ones before it: set renames
    // Alpha to Beta, so disable finds it by the new name and a second disable reports unchanged;
    // enable 3 is the second Twin; remove 2 takes the first Twin and leaves two events.
    const Step steps[] = {
        {{"set", path, "Alpha", "--description", "Beta", "--time", "7:15", "--log"},
         "changed: event 1 \"Beta\", next due " + At(2030, 6, 16, 7, 15).AsString(true)},
        {{"disable", path, "1"}, "disabled: event 1 \"Beta\""},
        {{"disable", path, "Beta"}, "unchanged: event 1 \"Beta\""},
        {{"enable", path, "3"},
         "enabled: event 3 \"Twin\", next due " + twin2.nextScheduled.AsString(true)},
        {{"remove", path, "2"}, "removed: event 2 \"Twin\", 2 events left"},
    };
    for (const Step& step : steps) {
        const SkdRun run = Skd(step.args);
        EXPECT_EQ(run.exitCode, 0) << step.args[0] << run.err;
        EXPECT_EQ(run.out, step.out + "\n");
    }

    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 2u);
    Event beta = alpha;
    beta.description = "Beta";
    beta.nextScheduled = At(2030, 6, 16, 7, 15);
    beta.logToFile = 1;
    beta.enabled = 0;
    Event enabledTwin = twin2;
    enabledTwin.enabled = 1;
    // What remains is Alpha with the set changes and disabled, followed by the second Twin, now
    // enabled; nextScheduled is also checked on its own.
    EXPECT_TRUE(*events[0] == beta && events[0]->nextScheduled == beta.nextScheduled);
    EXPECT_TRUE(*events[1] == enabledTwin);
    // After all five saves, no temporary file is left next to the schedule.
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path)));
}

} // namespace
} // namespace tempra
