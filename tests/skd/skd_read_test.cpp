// skd check, dump, JSON and upgrade on files of every format, and its usage.
#include "skd/skd_run.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using testing::At; // the local instant of a date and clock time, as skd reads it
using testing::Bytes;
using testing::StoredEvent;

// check exits 0 and prints ok with the count for an intact file, 1 with a one-line report naming
// the damaged record, and 2 with nothing on standard output for a file it cannot read as a
// schedule.
TEST_F(SkdTest, CheckReportsIntactDamagedAndUnreadableFiles) {
    const std::string one = testing::BusyEvent("One").Record().s;
    struct Case {
        const char* name;
        std::string bytes;
        int exitCode;
        const char* stdoutStart;
    };
    // A record with an unregistered class name, a length word far beyond the file or a time past
    // 9999 is damaged, and so is a second record cut to 50 bytes; version 106, a file starting
    // straight with the version word, and a zero-byte file are unreadable.
    const Case cases[] = {
        {"intact old formats", OldSchedule(), 0, "ok: 3 events\n"},
        {"empty schedule", Bytes().Schedule(103, 0).s, 0, "ok: 0 events\n"},
        {"missing ]", DamagedSchedule(), 1, "damaged: record 2 of 3 "},
        {"truncated", Bytes().Schedule(103, 2).s + one + one.substr(0, 50), 1,
         "damaged: record 2 of 2 "},
        {"unregistered class",
         Bytes().Schedule(103, 1).s + Bytes().Byte('[').Str("Alarm").Word(3).Byte(']').s, 1,
         "damaged: record 1 of 1 "},
        {"huge length",
         Bytes().Schedule(103, 1).s + Bytes().Byte('[').Str("Event").Word(3).Word(0xFFFFFFF0).s, 1,
         "damaged: record 1 of 1 "},
        {"a wide record", Bytes().Schedule(104, 1).s + FarEvent().Record(4).s, 0, "ok: 1 events\n"},
        {"a time past 9999", Bytes().Schedule(104, 1).s + PastTheEnd().Record(4).s, 1,
         "damaged: record 1 of 1 "},
        {"version 106", Bytes().Schedule(106, 0).s, 2, ""},
        {"no header", Bytes().Word(103).Word(0).s, 2, ""},
        {"empty file", "", 2, ""},
    };
    for (const Case& c : cases) {
        const SkdRun run = Skd({"check", Put("check.skd", c.bytes)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.out << run.err;
        // An empty prefix matches any output, so the exit-2 cases are checked below for having
        // printed nothing.
        EXPECT_EQ(run.out.rfind(c.stdoutStart, 0), 0u) << c.name << ": " << run.out;
        if (c.exitCode == 1) {
            // A damaged report is a single line: its only newline is the last character.
            EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << c.name << ": one line";
        }
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.out.empty()) << c.name;
            EXPECT_FALSE(run.err.empty()) << c.name;
        }
    }
    EXPECT_EQ(Skd({"check", PathOf("missing.skd")}).exitCode, 2);
}

TEST_F(SkdTest, JsonHoldsExactlyTheStoredFields) {
    StoredEvent e = testing::BusyEvent("Quote \" and \\ and\ttab");
    // The control byte in front of {ENTER} checks the escaping of bytes below 0x20.
    e.keysToSend = "\x01{ENTER}";
    const SkdRun run =
        Skd({"dump", "--json", Put("json.skd", Bytes().Schedule(102, 1).s + e.Record(3).s)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty());
    const std::string expected =
        "{\"fileVersion\": 102, \"events\": [\n"
        "  {\"description\": \"Quote \\\" and \\\\ and\\ttab\", "
        "\"commandLine\": \"C:\\\\TOOLS\\\\BACKUP.EXE /all\", "
        "\"workingDirectory\": \"C:\\\\TOOLS\\\\\", \"keysToSend\": \"\\u0001{ENTER}\", "
        "\"logFileName\": \"backup.log\", \"messageText\": \"Caf\\u00e9 time\", "
        "\"logToFile\": 1, \"enabled\": 1, \"audibleAlarm\": 1, \"reserved\": 1, "
        "\"executeIfPastDue\": 1, \"rescheduleIfPastDue\": 1, \"deleteAfterExecution\": 1, "
        "\"disableAfterExecution\": 1, \"promptBeforeExecution\": 1, \"suspendSchedule\": 1, "
        "\"sendKeys\": 1, \"scheduleIndefinitely\": 0, \"keysDelay\": 2500, "
        "\"lastExecuted\": 3900000000, \"lastScheduled\": 3900000600, "
        "\"nextScheduled\": 3900001200, \"scheduleUntil\": 4000000000, \"frequency\": 11, "
        "\"action\": 1, \"runStyle\": 6, \"intervalUnits\": 2, \"intervalCount\": 45, "
        "\"rescheduleFrom\": 1, \"ifRunning\": \"start\", \"timeLimitMinutes\": 0, \"wake\": 0}\n"
        "]}\n";
    EXPECT_EQ(run.out, expected);
}

// tempra keeps each program's last result beside the schedule; dump shows it.
TEST_F(SkdTest, DumpShowsTheLastResultsKeptBesideTheSchedule) {
    // Four events with distinct descriptions; the last one gets no stored result.
    EventList list;
    for (const char* name : {"Ended", "Running", "Missing", "Never ran"}) {
        list.push_back(std::make_unique<Event>());
        list.back()->description = name;
        list.back()->commandLine = "job.exe";
    }
    const std::string path = Put("jobs.skd", WriteSchedule(list));
    RunResults results;
    // Results are keyed by KeyOf on each event; the Ended result's 41 and 3 come out as seconds 41
    // and exit code 3.
    results.Set(RunResults::KeyOf(*list[0]),
                {RunResult::State::Ended, Time::FromSeconds(3900000000u), 41, 3, ""});
    results.Set(RunResults::KeyOf(*list[1]),
                {RunResult::State::Running, Time::FromSeconds(3900000100u), 0, 0, ""});
    results.Set(RunResults::KeyOf(*list[2]),
                {RunResult::State::Failed, Time::FromSeconds(3900000200u), 0, 0, "File not found"});
    // The results go in a file named after the schedule with .results added.
    Put("jobs.skd.results", results.Write());

    const SkdRun run = Skd({"dump", "--json", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* expected :
         {"\"lastResult\": {\"startedAt\": 3900000000, \"exitCode\": 3, \"seconds\": 41}}",
          "\"lastResult\": {\"startedAt\": 3900000100, \"running\": true}}",
          "\"lastResult\": {\"startedAt\": 3900000200, \"error\": \"File not found\"}}"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    // Never ran is the last event, so everything after its name belongs to it and must not contain
    // lastResult.
    const std::string never = run.out.substr(run.out.find("Never ran"));
    EXPECT_EQ(never.find("lastResult"), std::string::npos) << "no result, no key";
    const std::string text = Skd({"dump", path}).out;
    // The text dump shows 41 seconds as 0:00:41.
    EXPECT_NE(text.find("Exit code 3 after 0:00:41"), std::string::npos) << text;
}

TEST_F(SkdTest, JsonOfOldRecordsShowsTheDefaultsFilledIn) {
    const SkdRun run = Skd({"dump", "--json", Put("old.skd", OldSchedule())});
    EXPECT_EQ(run.exitCode, 0);
    // The class version 1 record has no interval fields: they read as defaults.
    const std::string first = run.out.substr(0, run.out.find("},"));
    EXPECT_NE(first.find("\"scheduleIndefinitely\": 1,"), std::string::npos) << first;
    // These are the same defaults that upgrade writes into event One below.
    EXPECT_NE(first.find("\"scheduleUntil\": 3092644800,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"rescheduleFrom\": 0"), std::string::npos) << first;
}

TEST_F(SkdTest, DumpShowsEveryFieldWithLocalTimes) {
    const SkdRun run = Skd({"dump", Put("text.skd", OldSchedule())});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Numbers are shown with their meaning in parentheses, and times in the local form
    // AsString(true) gives.
    for (const std::string& expected :
         {std::string("\"Three\""), std::string("C:\\TOOLS\\BACKUP.EXE /all"),
          std::string("11 (Interval)"), std::string("1 (Display Message)"), std::string("2 (Days)"),
          std::string("1 (Scheduled Time)"), Time::FromSeconds(3900001200u).AsString(true),
          Time::FromSeconds(testing::kUntil1999).AsString(true)}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    // Each event is headed by its 1-based position.
    EXPECT_NE(run.out.find("Event 3\n"), std::string::npos);
}

TEST_F(SkdTest, DumpOfADamagedFileShowsTheIntactEventsAndFails) {
    // dump shows the events read before the damage, One but not Three, and exits 1 with the record
    // number on standard error.
    const SkdRun run = Skd({"dump", "--json", Put("damaged.skd", DamagedSchedule())});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("\"One\""), std::string::npos);
    EXPECT_EQ(run.out.find("\"Three\""), std::string::npos);
    EXPECT_NE(run.err.find("record 2 of 3"), std::string::npos) << run.err;

    // Given the same damaged file, next lists the intact events and also exits 1.
    const SkdRun next = Skd({"next", PathOf("damaged.skd")});
    EXPECT_EQ(next.exitCode, 1);
    EXPECT_EQ(next.out.rfind("1 \"One\" Interval\n", 0), 0u) << next.out;
    EXPECT_NE(next.err.find("record 2 of 3"), std::string::npos) << next.err;
}

// upgrade rewrites the old formats as version 103, with the missing fields filled in.
TEST_F(SkdTest, UpgradeRewritesOldFilesInTheCurrentFormat) {
    const std::string path = Put("upgrade.skd", OldSchedule());
    const SkdRun run = Skd({"upgrade", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    StoredEvent one = testing::BusyEvent("One"), two = testing::BusyEvent("Two");
    // One's interval fields and schedule limits take the defaults, while Two differs from the
    // template only in rescheduleFrom.
    one.scheduleIndefinitely = one.intervalCount = 1;
    one.intervalUnits = one.rescheduleFrom = 0;
    one.scheduleUntil = testing::kUntil1999;
    two.rescheduleFrom = 0;
    EXPECT_EQ(Contents(path), Bytes().Schedule(103, 3).s + one.Record().s + two.Record().s +
                                  testing::BusyEvent("Three").Record().s);
    EXPECT_EQ(Skd({"upgrade", path}).exitCode, 0) << "a current file stays as it is";
    // No temporary file is left beside the schedule after the rewrite.
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path)));
}

TEST_F(SkdTest, UpgradeRefusesFilesItCannotReadCompletely) {
    const std::string damaged = Put("damaged.skd", DamagedSchedule());
    const std::string foreign = Put("foreign.skd", "not a schedule");
    // The damaged file exits 1 and the foreign one 2, and neither file is touched.
    EXPECT_EQ(Skd({"upgrade", damaged}).exitCode, 1);
    EXPECT_EQ(Contents(damaged), DamagedSchedule());
    EXPECT_EQ(Skd({"upgrade", foreign}).exitCode, 2);
    EXPECT_EQ(Contents(foreign), "not a schedule");
}

TEST_F(SkdTest, BadArgumentsPrintTheUsageLine) {
    const std::string file = Put("args.skd", Bytes().Schedule(103, 0).s);
    // Each case is malformed: a missing or extra operand, an unknown command or option, an option
    // without its value, or set and remove with nothing to act on.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"dump"},
        {"dump", "--json"},
        {"dump", "--json", file, file},
        {"dump", "--xml", file},
        {"check"},
        {"check", file, file},
        {"upgrade"},
        {"list", file},
        {"add", file},
        {"add", file, "--description", "Job", "--colour", "red"},
        {"set", file, "1"},
        {"remove", file},
        {"next", file, "--at"},
        {"export"},
        {"export", file, "--json"},
        {"apply", file},
        {"apply", "--force", file, file},
    };
    for (const auto& args : cases) {
        const SkdRun run = Skd(args);
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_TRUE(run.out.empty());
        // Usage goes to standard error only and starts with "usage: skd ".
        EXPECT_EQ(run.err.rfind("usage: skd ", 0), 0u) << run.err;
    }
}

} // namespace
} // namespace tempra
