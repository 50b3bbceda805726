// Runs the built skd program on schedule files assembled by hand.
#include "common/build_path.h"
#include "desktop_file.h"
#include "event.h"
#include "model/fake_time.h"
#include "model/stream_bytes.h"
#include "month_rules.h"
#include "run_results.h"
#include "safe_file.h"
#include "schedule_file.h"
#include "time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tempra {
namespace {

namespace fs = std::filesystem;
using testing::At; // the local instant of a date and clock time, as skd reads it
using testing::Bytes;
using testing::StoredEvent;

// The outcome of one skd run. exitCode keeps -1 when the program did not exit normally, and both
// outputs are filled in with Windows line endings already reduced to LF, so tests can compare them
// with literal "\n" text.
struct SkdRun {
    int exitCode = -1;
    std::string out, err;
};

// The program's path as this process sees it: under Wine the build tree is
// reached through drive Z:.
std::string SkdPath() {
    // Every command line that Skd builds starts with this path in quotes, so a build tree whose
    // path holds spaces still reaches the shell as one word.
    return testpaths::BuildTreePath(SKD_EXE);
}

// A fixture that gives each test a folder of its own under the system's temporary directory. Every
// file a test writes with Put, every path from PathOf and skd's captured output files live there,
// and the whole folder is removed when the test ends.
class SkdTest : public ::testing::Test {
  protected:
    SkdTest() {
        std::random_device random;
        // The random number in the name keeps test processes that run at the same time from
        // sharing a folder. create_directories also succeeds if the folder already exists.
        dir_ = fs::temp_directory_path() / ("skd-test-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    ~SkdTest() override {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the test program. The read-only folder test gives write permission back before
        // the fixture is destroyed, so this removal can empty that folder too.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Only builds the path and creates nothing. Tests use it for files that skd itself is expected
    // to create, or must not create, such as "absent.skd".
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Overwrites any file of the same name. The check test writes "check.skd" again for each case,
    // and other tests reuse names such as "old.skd" and "errors.txt" across loop turns.
    std::string Put(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        // Binary mode writes the bytes unchanged, with no newline translation on Windows. The
        // temporary stream is flushed and closed at the end of this statement, so the whole file
        // is on disk before skd reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // skd's own dump, for a failure message.
    std::string DumpOf(const std::string& path) const { return Skd({"dump", path}).out; }

    static std::string Contents(const std::string& path) {
        std::string bytes, error;
        // The error text is not passed on. Callers compare only the returned bytes, so a file that
        // could not be read shows up as a mismatch in the assertion.
        ReadWholeFile(path, bytes, error);
        return bytes;
    }

    // Runs skd with the arguments (each quoted), and the file `input` as its
    // standard input when one is named, and collects both outputs.
    SkdRun Skd(const std::vector<std::string>& args, const std::string& input = {},
               const std::string& prefix = {}) const {
        // Each run writes to the same two capture files, so one run overwrites the last run's
        // output. The outputs are therefore read back before Skd returns.
        const std::string out = PathOf("stdout.txt"), err = PathOf("stderr.txt");
        // The prefix goes in front of the quoted program. The read-only folder test uses it to run
        // skd under setpriv as another user.
        std::string command = prefix + "\"" + SkdPath() + "\"";
        for (const std::string& a : args)
            command += " \"" + a + "\"";
        // With no input named there is no redirection, and skd reads whatever standard input the
        // test process has.
        if (!input.empty())
            command += " <\"" + input + "\"";
        // Sending each stream to its own file is what keeps stdout and stderr apart. std::system
        // gives back only a status, not the program's output.
        command += " >\"" + out + "\" 2>\"" + err + "\"";
#ifdef _WIN32
        // cmd.exe drops the outermost quotes of a line that starts with one.
        command = "\"" + command + "\"";
#endif
        SkdRun run;
        // std::system runs the line through the platform's shell (cmd.exe or sh), which is why the
        // quoting and redirections above are written in shell syntax.
        const int status = std::system(command.c_str());
#ifdef _WIN32
        // On Windows the value from std::system is used directly as the exit code.
        run.exitCode = status;
#else
        // On POSIX, std::system returns a wait status. A program ended by a signal fails WIFEXITED
        // and gets -1, an exit code that no test expects, so a crash makes the test fail.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
        // The capture files are read only after std::system returns, when skd has exited and its
        // output is complete.
        run.out = Normalized(Contents(out));
        run.err = Normalized(Contents(err));
        return run;
    }

    // Console output on Windows ends its lines with CR LF.
    static std::string Normalized(std::string text) {
        // Removes only a CR that is directly followed by LF. For example, "a\r\nb\r" becomes
        // "a\nb\r": the final CR has no LF after it and stays.
        std::string lf;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                lf += text[i];
        return lf;
    }

    // The fixture's folder. The read-only folder test builds a subfolder beneath it.
    fs::path dir_;
};

// A version 102 file with records of class versions 1, 2 and 3.
std::string OldSchedule() {
    // The header declares version 102 and three records, and exactly three follow, so the count
    // matches. Each record is written with a different class version, which makes this the intact,
    // older-format input for check, dump, upgrade and export.
    return Bytes().Schedule(102, 3).s + testing::BusyEvent("One").Record(1).s +
           testing::BusyEvent("Two").Record(2).s + testing::BusyEvent("Three").Record(3).s;
}

// The tests expect reading to stop at the second of three records: dump shows "One" but not
// "Three", and errors name "record 2 of 3".
std::string DamagedSchedule() {
    std::string two = testing::BusyEvent("Two").Record().s;
    // The check test calls this case "missing ]": the record's final byte is replaced, while its
    // length and the record after it stay intact.
    two.back() = 'X';
    return Bytes().Schedule(103, 3).s + testing::BusyEvent("One").Record().s + two +
           testing::BusyEvent("Three").Record().s;
}

// Its next due time lies past the 32-bit edge of 2037. The check test writes it as a class 4
// record in a version 104 file and expects "ok".
StoredEvent FarEvent() {
    StoredEvent e = testing::BusyEvent("Christmas 2040");
    e.nextScheduled = testing::kChristmas2040;
    return e;
}

// One second past Time::kLastSecond, so the stored time is outside the range skd accepts. Check
// reports the record as damaged even though its bytes are well formed.
StoredEvent PastTheEnd() {
    StoredEvent e;
    e.scheduleUntil = uint64_t(Time::kLastSecond) + 1;
    return e;
}

// Check's exit code sorts files three ways: 0 when every record reads, 1 when the file is a
// schedule but a record is damaged, and 2 when it is not a readable schedule at all.
TEST_F(SkdTest, CheckReportsIntactDamagedAndUnreadableFiles) {
    const std::string one = testing::BusyEvent("One").Record().s;
    struct Case {
        const char* name;
        std::string bytes;
        int exitCode;
        const char* stdoutStart;
    };
    // "truncated" declares two records but holds one whole record and the first 50 bytes of a
    // second. "huge length" gives a record length far beyond the file's end. "no header" holds
    // words with no schedule header in front of them.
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
        // Every case is written to the same name, replacing the bytes of the case before it.
        const SkdRun run = Skd({"check", Put("check.skd", c.bytes)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.out << run.err;
        // rfind with position 0 is a starts-with test. The empty prefix of the exit 2 cases
        // matches any output, so for those cases the emptiness of stdout is checked separately
        // below.
        EXPECT_EQ(run.out.rfind(c.stdoutStart, 0), 0u) << c.name << ": " << run.out;
        if (c.exitCode == 1) {
            // The first newline must be the last character, so a damaged file is reported on
            // exactly one line.
            EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << c.name << ": one line";
        }
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.out.empty()) << c.name;
            EXPECT_FALSE(run.err.empty()) << c.name;
        }
    }
    // A path that does not exist counts as unreadable, the same as a foreign file.
    EXPECT_EQ(Skd({"check", PathOf("missing.skd")}).exitCode, 2);
}

TEST_F(SkdTest, JsonHoldsExactlyTheStoredFields) {
    StoredEvent e = testing::BusyEvent("Quote \" and \\ and\ttab");
    e.keysToSend = "\x01{ENTER}";
    // A class version 3 record in a version 102 file. Every field other than these two keeps
    // BusyEvent's value.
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
    // The whole output is compared at once, so any change in the order of fields, their spelling
    // or the spacing of the JSON makes this test fail.
    EXPECT_EQ(run.out, expected);
}

// tempra keeps each program's last result beside the schedule; dump shows it.
TEST_F(SkdTest, DumpShowsTheLastResultsKeptBesideTheSchedule) {
    // Four events that differ only in their description, so RunResults::KeyOf gives each one its
    // own key. The fourth event gets no result.
    EventList list;
    for (const char* name : {"Ended", "Running", "Missing", "Never ran"}) {
        list.push_back(std::make_unique<Event>());
        list.back()->description = name;
        list.back()->commandLine = "job.exe";
    }
    const std::string path = Put("jobs.skd", WriteSchedule(list));
    RunResults results;
    // The JSON expected below shows 41 as "seconds" and 3 as "exitCode". The text dump shows the
    // same 41 seconds as 0:00:41.
    results.Set(RunResults::KeyOf(*list[0]),
                {RunResult::State::Ended, Time::FromSeconds(3900000000u), 41, 3, ""});
    results.Set(RunResults::KeyOf(*list[1]),
                {RunResult::State::Running, Time::FromSeconds(3900000100u), 0, 0, ""});
    results.Set(RunResults::KeyOf(*list[2]),
                {RunResult::State::Failed, Time::FromSeconds(3900000200u), 0, 0, "File not found"});
    // The results are stored next to the schedule under its name plus ".results". Dump finds them
    // there without being given that path.
    Put("jobs.skd.results", results.Write());

    const SkdRun run = Skd({"dump", "--json", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* expected :
         {"\"lastResult\": {\"startedAt\": 3900000000, \"exitCode\": 3, \"seconds\": 41}}",
          "\"lastResult\": {\"startedAt\": 3900000100, \"running\": true}}",
          "\"lastResult\": {\"startedAt\": 3900000200, \"error\": \"File not found\"}}"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    // "Never ran" is the last event, so the tail that starts at its description holds only that
    // event's JSON.
    const std::string never = run.out.substr(run.out.find("Never ran"));
    EXPECT_EQ(never.find("lastResult"), std::string::npos) << "no result, no key";
    const std::string text = Skd({"dump", path}).out;
    EXPECT_NE(text.find("Exit code 3 after 0:00:41"), std::string::npos) << text;
}

TEST_F(SkdTest, JsonOfOldRecordsShowsTheDefaultsFilledIn) {
    // OldSchedule's first record has class version 1, the oldest of the three.
    const SkdRun run = Skd({"dump", "--json", Put("old.skd", OldSchedule())});
    EXPECT_EQ(run.exitCode, 0);
    // The class version 1 record has no interval fields: they read as defaults.
    const std::string first = run.out.substr(0, run.out.find("},"));
    EXPECT_NE(first.find("\"scheduleIndefinitely\": 1,"), std::string::npos) << first;
    // The upgrade test fills this same class 1 record with testing::kUntil1999 as its
    // scheduleUntil.
    EXPECT_NE(first.find("\"scheduleUntil\": 3092644800,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"rescheduleFrom\": 0"), std::string::npos) << first;
}

TEST_F(SkdTest, DumpShowsEveryFieldWithLocalTimes) {
    // The text dump prints numeric fields next to their names, for example "11 (Interval)". Times
    // are formatted through Time::AsString, so the expected strings follow the local time zone
    // just as skd does.
    const SkdRun run = Skd({"dump", Put("text.skd", OldSchedule())});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& expected :
         {std::string("\"Three\""), std::string("C:\\TOOLS\\BACKUP.EXE /all"),
          std::string("11 (Interval)"), std::string("1 (Display Message)"), std::string("2 (Days)"),
          std::string("1 (Scheduled Time)"), Time::FromSeconds(3900001200u).AsString(true),
          Time::FromSeconds(testing::kUntil1999).AsString(true)}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    // Each event has a heading of its own, numbered from 1.
    EXPECT_NE(run.out.find("Event 3\n"), std::string::npos);
}

TEST_F(SkdTest, DumpOfADamagedFileShowsTheIntactEventsAndFails) {
    const SkdRun run = Skd({"dump", "--json", Put("damaged.skd", DamagedSchedule())});
    // Dump still prints what it could read, but exits with 1 because of the damage.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("\"One\""), std::string::npos);
    // "Three" is intact in the file, but it comes after the damaged record and is not shown.
    EXPECT_EQ(run.out.find("\"Three\""), std::string::npos);
    EXPECT_NE(run.err.find("record 2 of 3"), std::string::npos) << run.err;

    const SkdRun next = Skd({"next", PathOf("damaged.skd")});
    EXPECT_EQ(next.exitCode, 1);
    // Next lists the events read before the damage, numbered as they are in the file.
    EXPECT_EQ(next.out.rfind("1 \"One\" Interval\n", 0), 0u) << next.out;
    EXPECT_NE(next.err.find("record 2 of 3"), std::string::npos) << next.err;
}

TEST_F(SkdTest, UpgradeRewritesOldFilesInTheCurrentFormat) {
    const std::string path = Put("upgrade.skd", OldSchedule());
    const SkdRun run = Skd({"upgrade", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // The expected records are the old ones with the defaults that upgrade fills in. The class 1
    // record gains every interval field, the class 2 record gains only rescheduleFrom, and the
    // class 3 record stays as it was.
    StoredEvent one = testing::BusyEvent("One"), two = testing::BusyEvent("Two");
    one.scheduleIndefinitely = one.intervalCount = 1;
    one.intervalUnits = one.rescheduleFrom = 0;
    one.scheduleUntil = testing::kUntil1999;
    two.rescheduleFrom = 0;
    // The rewritten file has a version 103 header and current records throughout.
    EXPECT_EQ(Contents(path), Bytes().Schedule(103, 3).s + one.Record().s + two.Record().s +
                                  testing::BusyEvent("Three").Record().s);
    // Upgrading a file that is already current succeeds and leaves its bytes as they are.
    EXPECT_EQ(Skd({"upgrade", path}).exitCode, 0) << "a current file stays as it is";
    // No temporary file from the save is left behind after either upgrade.
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path)));
}

TEST_F(SkdTest, UpgradeRefusesFilesItCannotReadCompletely) {
    const std::string damaged = Put("damaged.skd", DamagedSchedule());
    const std::string foreign = Put("foreign.skd", "not a schedule");
    // A damaged file gets 1 and a foreign one gets 2, the same codes check uses, and neither file
    // is rewritten.
    EXPECT_EQ(Skd({"upgrade", damaged}).exitCode, 1);
    EXPECT_EQ(Contents(damaged), DamagedSchedule());
    EXPECT_EQ(Skd({"upgrade", foreign}).exitCode, 2);
    EXPECT_EQ(Contents(foreign), "not a schedule");
}

TEST_F(SkdTest, BadArgumentsPrintTheUsageLine) {
    // A valid empty schedule, so every failure below comes from the arguments, not from the file.
    const std::string file = Put("args.skd", Bytes().Schedule(103, 0).s);
    // The cases cover a missing command or file, a second file, unknown options such as --xml and
    // --colour, and commands that lack what they change or name, such as set without a change,
    // remove without an event and --at without a value.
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
        // Printing args.size() tells the failing case apart, since an empty list has no name to
        // print.
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(run.err.rfind("usage: skd ", 0), 0u) << run.err;
    }
}

Event Stored(const std::string& description, uint32_t frequency, Time next, bool enabled = true) {
    // Every field other than these four keeps the value a new Event starts with.
    Event e;
    e.description = description;
    e.frequency = frequency;
    e.nextScheduled = next;
    // The flag is stored as 1 or 0.
    e.enabled = enabled ? 1 : 0;
    return e;
}

// Copies each event into a list that owns it and writes that list as schedule bytes, so tests can
// build files from ordinary Event values.
std::string ScheduleOf(const std::vector<Event>& events) {
    EventList list;
    for (const Event& e : events)
        list.push_back(std::make_unique<Event>(e));
    return WriteSchedule(list);
}

TEST_F(SkdTest, AnAddedEventReadsBackInTempraFieldByField) {
    // The file does not exist until add creates it.
    const std::string path = PathOf("new.skd"); // absent: add creates it
    // Every option add accepts is given once, among them "--log-file=backup.log" in its joined
    // form. For example, date 7/4/30 with time 9:05 pm must come back as 21:05 on 4 July 2030.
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
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With --disable, the report says "disabled" where it would otherwise give the next due time.
    EXPECT_EQ(run.out, "added: event 1 \"Nightly backup\", disabled\n");

    EventList events;
    // Complete() holds only when every record read, so a partial file fails here rather than in
    // the field checks below.
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 1u);
    const Event& e = *events[0];
    EXPECT_EQ(e.description, "Nightly backup");
    EXPECT_EQ(e.commandLine, "xcopy /d C:\\docs D:\\backup");
    EXPECT_EQ(e.workingDirectory, "C:\\docs");
    EXPECT_EQ(e.keysToSend, "{ENTER}~");
    EXPECT_EQ(e.logFileName, "backup.log");
    EXPECT_EQ(e.messageText, "Backup done");
    // The flags are copied by value into the list, and each one must be 1.
    for (uint32_t flag : {e.logToFile, e.audibleAlarm, e.executeIfPastDue, e.rescheduleIfPastDue,
                          e.deleteAfterExecution, e.disableAfterExecution, e.promptBeforeExecution,
                          e.suspendSchedule, e.sendKeys})
        EXPECT_EQ(flag, 1u);
    // The one flag that --disable clears. reserved stays 0 because an Interval event keeps no
    // month choice.
    EXPECT_EQ(e.enabled, 0u);
    EXPECT_EQ(e.reserved, 0u);
    EXPECT_EQ(e.scheduleIndefinitely, 0u);
    EXPECT_EQ(e.keysDelay, 2500u);
    EXPECT_EQ(e.lastExecuted, NeverTime());
    EXPECT_EQ(e.lastScheduled, NeverTime());
    // The two-digit year 30 reads as 2030, and "9:05 pm" reads as 21:05.
    EXPECT_EQ(e.nextScheduled, At(2030, 7, 4, 21, 5));
    EXPECT_EQ(e.scheduleUntil, At(2030, 12, 31, 23, 59, 59));
    EXPECT_EQ(e.frequency, uint32_t(Interval));
    EXPECT_EQ(e.action, uint32_t(DisplayMessage));
    // "minimized" is stored as run style 2.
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
    // Adding an event rewrites the file, but the first event stays equal to what was read before.
    EXPECT_TRUE(*two[0] == e);
    Event expected;
    expected.description = "Plain";
    expected.enabled = 1;
    // The due time of an event added with no date is the moment of the run, so it is copied from
    // the read value here and then bounded by the clock readings taken before and after the run.
    expected.nextScheduled = two[1]->nextScheduled;
    EXPECT_TRUE(*two[1] == expected) << DumpOf(path);
    EXPECT_GE(two[1]->nextScheduled, before);
    EXPECT_LE(two[1]->nextScheduled, after);
}

TEST_F(SkdTest, AddStartsFromTheDefaultEventOfADesktopFile) {
    // A desktop file whose default event differs from a new Event in several fields, so the test
    // can tell that add started from it.
    DesktopSettings desktop;
    Event& d = desktop.defaultEvent;
    d.description = "Default";
    d.logToFile = d.audibleAlarm = d.promptBeforeExecution = 1;
    d.logFileName = "jobs.log";
    d.runStyle = 3;
    d.frequency = Weekly;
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
    // Everything else comes from the defaults, including frequency Weekly, run style 3 and the log
    // file name. The run times go back to never, and the event is enabled.
    Event expected = d;
    expected.description = "Report";
    expected.promptBeforeExecution = 0;
    expected.enabled = 1;
    expected.lastExecuted = expected.lastScheduled = NeverTime();
    expected.nextScheduled = At(2030, 7, 4, 9, 0);
    EXPECT_TRUE(*events[0] == expected) << DumpOf(path);
    // The due time is also compared on its own, in addition to the equality check above.
    EXPECT_EQ(events[0]->nextScheduled, expected.nextScheduled);
}

TEST_F(SkdTest, BadValuesChangeNothing) {
    // The two events named "Twin" make that name ambiguous, so set and remove by that name must
    // fail.
    const std::string bytes = ScheduleOf({Stored("Daily", Daily, At(2030, 6, 16, 8, 0)),
                                          Stored("Twin", OneTime, At(2030, 6, 20, 14, 15)),
                                          Stored("Twin", OneTime, At(2030, 6, 21, 14, 15), false)});
    const std::string file = Put("bad.skd", bytes);
    const std::string absent = PathOf("absent.skd");
    // Each case holds one bad value, such as a 25:00 time, 30 February, an event number of 0 or 4
    // among three events, an empty description, or a repeated option. The absent file must stay
    // absent even when add would create it.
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
    for (const auto& args : cases) {
        const SkdRun run = Skd(args);
        // The command and its last two arguments, used as the name of the case in failure
        // messages.
        const std::string name = args[0] + " " + args[args.size() - 2] + " " + args.back();
        EXPECT_EQ(run.exitCode, 2) << name << "\n" << run.out << run.err;
        EXPECT_TRUE(run.out.empty()) << name << ": " << run.out;
        // Value errors start with "skd: ", unlike the usage line that bad arguments print.
        EXPECT_EQ(run.err.rfind("skd: ", 0), 0u) << name << ": " << run.err;
        // The file is compared with its original bytes after every case, so a case that wrote
        // something is caught at once.
        EXPECT_EQ(Contents(file), bytes) << name;
        EXPECT_FALSE(fs::exists(absent)) << name;
    }
}

TEST_F(SkdTest, WritingCommandsRefuseFilesTheyCannotReadWhole) {
    const std::string damaged = Put("damaged.skd", DamagedSchedule());
    const std::string foreign = Put("foreign.skd", "not a schedule");
    // Each entry is a command without its file. The loop below puts the file second, the place
    // every command expects it. The text for apply is written once, when this list is built.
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
            args.insert(args.end(), command.begin() + 1, command.end());
            const SkdRun run = Skd(args);
            // The same codes as check: 1 for a schedule with a damaged record, and 2 for a file
            // that is not a schedule.
            EXPECT_EQ(run.exitCode, file == damaged ? 1 : 2) << command[0] << " " << file;
            EXPECT_NE(run.err.find("not changed"), std::string::npos) << run.err;
            if (file == damaged) {
                // For the damaged file the refusal names where the damage was found.
                EXPECT_NE(run.err.find("record 2 of 3"), std::string::npos) << run.err;
            }
        }
    }
    EXPECT_EQ(Contents(damaged), DamagedSchedule());
    EXPECT_EQ(Contents(foreign), "not a schedule");
    // The refusal comes before any save begins, so no temporary file is made.
    EXPECT_FALSE(fs::exists(TemporaryFileFor(damaged)));

    // A name outside ASCII (in the system's code page) is the same file to every step.
    const std::string accented =
        Put("caf\xE9.skd", ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0))}));
    // Add saves through the name, and check then finds both events, Alpha and the added Beta,
    // under the same name.
    EXPECT_EQ(Skd({"add", accented, "--description", "Beta"}).exitCode, 0);
    EXPECT_EQ(Skd({"check", accented}).out, "ok: 2 events\n");

    // An empty file holds nothing to lose: add makes it a schedule.
    const std::string empty = Put("empty.skd", "");
    // Add treats a zero-byte file as an empty schedule. Apply refuses the same file, as the
    // empty-text test shows.
    EXPECT_EQ(Skd({"add", empty, "--description", "First"}).exitCode, 0);
    EXPECT_EQ(Skd({"check", empty}).out, "ok: 1 events\n");
}

TEST_F(SkdTest, ASaveThatFailsLeavesTheScheduleAsItWas) {
    const std::string bytes = ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0))});
    const std::string path = Put("locked.skd", bytes);
    // A folder in the place of the temporary file keeps the save from creating it. The unchanged
    // bytes afterwards show that the schedule itself is written only through that temporary.
    fs::create_directory(TemporaryFileFor(path)); // the temporary file cannot be made
    const SkdRun run = Skd({"disable", path, "Alpha"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    // A failed save counts as an error of exit code 2 and writes nothing to stdout.
    EXPECT_EQ(run.err.rfind("skd: Error saving file. ", 0), 0u) << run.err;
    EXPECT_EQ(Contents(path), bytes);
}

TEST_F(SkdTest, SetRemoveEnableAndDisableChangeOnlyTheNamedEvent) {
    const Event alpha = Stored("Alpha", Daily, At(2030, 6, 16, 8, 0));
    const Event twin = Stored("Twin", OneTime, At(2030, 6, 20, 14, 15));
    const Event twin2 = Stored("Twin", Weekly, At(2030, 6, 21, 14, 15), false);
    // The events have positions 1, 2 and 3, and two of them share the name "Twin". Set and the
    // other commands below therefore name them by number or by the unique name.
    const std::string path = Put("edit.skd", ScheduleOf({alpha, twin, twin2}));

    struct Step {
        std::vector<std::string> args;
        std::string out;
    };
    // The steps run in order, and each depends on the one before. Alpha is renamed Beta, so later
    // steps name Beta. The second disable finds Beta disabled already and reports "unchanged".
    // Removing event 2 leaves two events.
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
    // After the removal, the former event 3 is now the second event in the file.
    EXPECT_TRUE(*events[0] == beta && events[0]->nextScheduled == beta.nextScheduled);
    EXPECT_TRUE(*events[1] == enabledTwin);
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path)));
}

TEST_F(SkdTest, NextShowsTheComingDueTimesOfEnabledEvents) {
    const Event backup = Stored("Backup", Daily, At(2030, 6, 16, 8, 0));
    // Disabled, so it appears in neither the text output nor the JSON.
    const Event off = Stored("Off", Daily, At(2030, 6, 16, 9, 0), false);
    const Event dentist = Stored("Dentist", OneTime, At(2030, 6, 20, 14, 15));
    // Its due time lies before the moment given with --at. Stored leaves it neither executing nor
    // rescheduling when past due, so next has no time for it.
    const Event old = Stored("Old", Daily, At(2030, 6, 1, 8, 0));
    const std::string path = Put("next.skd", ScheduleOf({backup, off, dentist, old}));
    const Time at = At(2030, 6, 15, 12, 0);

    // --at fixes "now", which makes the output independent of the clock. With -n 2, a Daily event
    // shows two days in a row, a One Time event shows one time and says why there are no more, and
    // a past-due event shows why it never runs.
    SkdRun run = Skd({"next", path, "-n", "2", "--at", "6/15/30 12:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "1 \"Backup\" Daily\n"
                       "    " +
                           At(2030, 6, 16, 8, 0).AsString(true) +
                           "\n"
                           "    " +
                           At(2030, 6, 17, 8, 0).AsString(true) +
                           "\n"
                           "3 \"Dentist\" One Time\n"
                           "    " +
                           dentist.nextScheduled.AsString(true) +
                           "\n"
                           "    no more: a One Time event runs once\n"
                           "4 \"Old\" Daily\n"
                           "    Never: past due since " +
                           old.nextScheduled.AsString(true) +
                           ", and it neither executes nor reschedules when past due\n");

    // "12:00 pm" is the same instant as "12:00" above, so the JSON's "now" matches the same at.
    run = Skd({"next", "--json", path, "--at", "6/15/30 12:00 pm"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string s = std::to_string(backup.nextScheduled.Seconds());
    EXPECT_EQ(run.out.rfind("{\"now\": " + std::to_string(at.Seconds()) + ", ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("{\"event\": 1, \"description\": \"Backup\", \"frequency\": \"Daily\", "
                           "\"nextScheduled\": " +
                           s + ", \"pastDue\": \"no\", \"next\": [" + s + "], \"nextText\": [\"" +
                           backup.nextScheduled.AsString(true) + "\"], \"end\": null}"),
              std::string::npos)
        << run.out;
    // The past-due event is the last in the list, so its object ends the JSON array.
    EXPECT_NE(run.out.find("\"pastDue\": \"never\", \"next\": [], \"nextText\": [], "
                           "\"end\": \"pastDue\"}\n]}\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("\"Off\""), std::string::npos);
}

// An event past the 32-bit edge of 2037: added with a four-digit year,
// written as a wide record in a file of version 104, shown with its date,
// its full seconds in JSON and due times that go on past 2037.
TEST_F(SkdTest, AnEventPast2037IsAddedShownAndRunOn) {
    const std::string path = PathOf("far.skd");
    // The year is given with four digits. 2040 lies past the 32-bit edge.
    SkdRun run = Skd({"add", path, "--description", "Christmas", "--frequency", "yearly", "--date",
                      "12/25/2040", "--time", "8:00", "--action", "message", "--message",
                      "Merry Christmas"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Time christmas = At(2040, 12, 25, 8, 0);
    const std::string bytes = Contents(path);
    // The header must be long enough to hold the version word that the next check reads.
    ASSERT_GT(bytes.size(), 13u);
    // The four bytes at offset 5 are the file's version word, 104 for a file that holds a wide
    // record.
    EXPECT_EQ(bytes.substr(5, 4), Bytes().Word(104).s);
    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->nextScheduled, christmas);

    run = Skd({"dump", path});
    EXPECT_NE(run.out.find(christmas.AsString(true)), std::string::npos) << run.out;
    run = Skd({"dump", "--json", path});
    EXPECT_NE(run.out.find("\"nextScheduled\": " + std::to_string(christmas.Seconds()) + ","),
              std::string::npos)
        << run.out;

    run = Skd({"next", path, "-n", "3", "--json", "--at", "12/1/2040 12:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string times;
    for (unsigned year : {2040u, 2041u, 2042u})
        times += (times.empty() ? "" : ", ") + std::to_string(At(year, 12, 25, 8, 0).Seconds());
    EXPECT_NE(run.out.find("\"next\": [" + times + "]"), std::string::npos) << run.out;

    // Moved back before the edge, the file is one of version 103 again.
    ASSERT_EQ(Skd({"set", path, "1", "--date", "12/25/2036"}).exitCode, 0);
    EXPECT_EQ(Contents(path).substr(5, 4), Bytes().Word(103).s);
    // Five yearly times from 2036 to 2040 cross the 2037 edge in a single listing.
    run = Skd({"next", path, "-n", "5", "--at", "12/1/2036 12:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string expected = "1 \"Christmas\" Yearly\n";
    for (unsigned year = 2036; year <= 2040; ++year)
        expected += "    " + At(year, 12, 25, 8, 0).AsString(true) + "\n";
    EXPECT_EQ(run.out, expected);
}

// Hand-made records of the two month rules, with the choice stored and with
// `reserved` 0 as files written before hold it: skd reads, shows, previews
// and upgrades them without changing a byte. June 2030 begins on a Saturday.
TEST_F(SkdTest, RecordsOfTheMonthRulesAreShownPreviewedAndKept) {
    // DueEvent takes the choice as its reserved value and the due time in seconds.
    const auto record = [](const char* name, uint32_t frequency, uint32_t reserved, Time due) {
        return testing::DueEvent(name, frequency, reserved, due.Seconds()).Record().s;
    };
    // Reserved 0 means the choice comes from the due date. 11 June is a second Tuesday and 30 is
    // the 30th. The Report event's 28 June is the last Friday, since 29 June 2030 is a Saturday.
    const std::string bytes =
        Bytes().Schedule(103, 4).s +
        record("Meeting", MonthDays, 0, At(2030, 6, 11, 9, 0)) +        // a second Tuesday
        record("Report", MonthDays, LastWeek, At(2030, 6, 28, 16, 0)) + // the last Friday
        record("Rent", MonthDates, 0, At(2030, 6, 30, 8, 0)) +          // the 30th
        record("Pay", MonthDates, DateBit(1) | DateBit(15) | kLastDayBit, At(2030, 6, 15, 8, 0));
    const std::string path = Put("months.skd", bytes);

    SkdRun run = Skd({"dump", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {"  frequency               7 (Month Days)\n"
                             "  choice                  Second Tuesday (from the due date)\n",
                             "  choice                  Last Friday\n",
                             "  choice                  30 (from the due date)\n",
                             "  choice                  1, 15 and the last day\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;

    run = Skd({"dump", "--json", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* json :
         {"\"reserved\": 0,",
          "\"week\": \"second\", \"weekday\": \"tuesday\", \"choice\": "
          "\"Second Tuesday\", \"choiceFromDueDate\": true}",
          "\"week\": \"last\", \"weekday\": \"friday\", \"choice\": \"Last Friday\", "
          "\"choiceFromDueDate\": false}",
          "\"dates\": [30], \"lastDay\": false, \"choice\": \"30\", \"choiceFromDueDate\": true}",
          "\"dates\": [1, 15], \"lastDay\": true, \"choice\": \"1, 15 and the last day\", "
          "\"choiceFromDueDate\": false}"})
        EXPECT_NE(run.out.find(json), std::string::npos) << json << "\n" << run.out;

    // From 1 June, Meeting's next second Tuesdays are 9 July and 13 August, because July begins on
    // a Monday and August on a Thursday. Pay's third time is 1 July, after the 15th and the last
    // day of June.
    run = Skd({"next", path, "-n", "3", "--at", "6/1/30 12:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    const auto block = [&](const char* head, std::initializer_list<Time> times) {
        expected += head;
        for (const Time& t : times)
            expected += "    " + t.AsString(true) + "\n";
    };
    block("1 \"Meeting\" Month Days: Second Tuesday\n",
          {At(2030, 6, 11, 9, 0), At(2030, 7, 9, 9, 0), At(2030, 8, 13, 9, 0)});
    block("2 \"Report\" Month Days: Last Friday\n",
          {At(2030, 6, 28, 16, 0), At(2030, 7, 26, 16, 0), At(2030, 8, 30, 16, 0)});
    block("3 \"Rent\" Month Dates: 30\n",
          {At(2030, 6, 30, 8, 0), At(2030, 7, 30, 8, 0), At(2030, 8, 30, 8, 0)});
    block("4 \"Pay\" Month Dates: 1, 15 and the last day\n",
          {At(2030, 6, 15, 8, 0), At(2030, 6, 30, 8, 0), At(2030, 7, 1, 8, 0)});
    EXPECT_EQ(run.out, expected);

    // These records must also pass check and stay byte for byte through upgrade and through export
    // followed by apply.
    EXPECT_EQ(Skd({"check", path}).out, "ok: 4 events\n");
    run = Skd({"upgrade", path});
    EXPECT_EQ(run.out, "up to date: " + path + " (4 events)\n") << run.err;
    EXPECT_EQ(Contents(path), bytes);
    const SkdRun exported = Skd({"export", path});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(Skd({"apply", path, Put("months.txt", exported.out)}).out, "unchanged: 4 events\n");
    EXPECT_EQ(Contents(path), bytes);
}

// Added and changed from the command line, the two rules read back in
// tempra's model with their choice, on the first day of their rule from the
// date given.
TEST_F(SkdTest, MonthRulesAreAddedAndChangedWithTheirChoice) {
    const std::string path = PathOf("added.skd");
    // 4 June 2030 is a Tuesday, so the weekday comes from --date and the week from --week. The
    // event becomes due on the first second Tuesday from that date, 11 June.
    SkdRun run = Skd({"add", path, "--description", "Meeting", "--frequency", "month-days",
                      "--week", "second", "--date", "6/4/2030", "--time", "9:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "added: event 1 \"Meeting\", next due " +
                           At(2030, 6, 11, 9, 0).AsString(true) + "\n");
    // From 2 June, the first of the dates 1, 15 and the last day is the 15th.
    run = Skd({"add", path, "--description", "Pay", "--frequency", "month-dates", "--dates",
               "1,15,last", "--date", "6/2/2030", "--time", "8:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Month days without --week has no choice to store and is refused.
    run = Skd({"add", path, "--description", "Which", "--frequency", "month-days"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "skd: --frequency month-days needs --week first|second|third|fourth|last\n");
    // Changing only the week keeps the Tuesday. The last Tuesday of June 2030 is the 25th.
    run = Skd({"set", path, "Meeting", "--week", "last"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->frequency, uint32_t(MonthDays));
    // The stored choice sits in the reserved field.
    EXPECT_EQ(events[0]->reserved, uint32_t(LastWeek));
    EXPECT_EQ(events[0]->nextScheduled, At(2030, 6, 25, 9, 0));
    EXPECT_EQ(events[1]->frequency, uint32_t(MonthDates));
    EXPECT_EQ(events[1]->reserved, DateBit(1) | DateBit(15) | kLastDayBit);
    EXPECT_EQ(events[1]->nextScheduled, At(2030, 6, 15, 8, 0));
}

// skd next against a model of the two rules of its own: every day from the
// first due date on, in turn, counted by hand (a weekday that steps with the
// days, the lengths of the months), over five years.
TEST_F(SkdTest, NextFollowsTheMonthRulesDayByDayOverYears) {
    struct Rule {
        uint32_t frequency, choice;
        // The rule's day. Before it, the model counts weekdays without recording any times.
        unsigned y, m, d; // the first due date, a day of the rule
    };
    // The first seven rules are month days, including a 0 choice taken from 30 January, a
    // Wednesday past the 28th and so in the last week. The rest are month dates, including the
    // 31st alone and 29 and 30 together, both of which skip months too short to hold them.
    const Rule rules[] = {
        {MonthDays, FirstWeek, 2030, 1, 7},
        {MonthDays, SecondWeek, 2030, 1, 8},
        {MonthDays, ThirdWeek, 2030, 1, 17},
        {MonthDays, FourthWeek, 2030, 1, 25},
        {MonthDays, LastWeek, 2030, 1, 27},
        {MonthDays, LastWeek, 2030, 1, 31},
        {MonthDays, 0, 2030, 1, 30},
        {MonthDates, DateBit(31), 2030, 1, 31},
        {MonthDates, DateBit(29) | DateBit(30), 2030, 1, 29},
        {MonthDates, DateBit(1) | DateBit(15) | kLastDayBit, 2030, 1, 1},
        {MonthDates, kLastDayBit, 2030, 1, 31},
        {MonthDates, DateBit(28) | kLastDayBit, 2030, 1, 28},
    };
    constexpr unsigned kYears = 5;
    std::vector<Event> events;
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        const Rule& r = rules[i];
        Event e = Stored("Rule " + std::to_string(i + 1), r.frequency, At(r.y, r.m, r.d, 9, 30));
        e.reserved = r.choice;
        events.push_back(e);
    }
    const std::string path = Put("rules.skd", ScheduleOf(events));
    // 200 times per event is more than five years need: rule 10 runs three times a month, 180
    // times in all.
    const SkdRun run = Skd({"next", path, "-n", "200", "--json", "--at", "1/1/2030 0:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // 1 January 2030 is a Tuesday (weekday 2, Monday being 1).
    const auto leap = [](unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const auto daysIn = [&](unsigned y, unsigned m) {
        const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Adds one day to February in a leap year.
        return days[m - 1] + (m == 2 && leap(y) ? 1 : 0);
    };
    std::size_t from = 0;
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        const Rule& r = rules[i];
        unsigned weekday = 2; // of 1/1/2030, where the count starts
        unsigned wanted = 0;
        uint32_t week = r.choice;
        bool started = false;
        std::vector<std::string> model;
        for (unsigned y = 2030; y < 2030 + kYears; ++y)
            for (unsigned m = 1; m <= 12; ++m)
                for (unsigned d = 1; d <= daysIn(y, m); ++d, weekday = weekday % 7 + 1) {
                    if (y == r.y && m == r.m && d == r.d) {
                        started = true;
                        // From the due date on, the rule runs on that date's weekday.
                        wanted = weekday;
                        if (week == 0) // reserved 0: the week of the first due date
                            week = d > 28 ? 5 : (d - 1) / 7 + 1;
                    }
                    const bool last = d == daysIn(y, m);
                    // Month days run on the wanted weekday in the chosen week. A day is in the
                    // last week when a date seven days later would not exist in its month. Month
                    // dates run on day d when bit d-1 of the choice is set, or on the month's last
                    // day when kLastDayBit is set.
                    const bool runs =
                        r.frequency == MonthDays
                            ? weekday == wanted &&
                                  (week == 5 ? d + 7 > daysIn(y, m) : (d - 1) / 7 + 1 == week)
                            : ((r.choice & ~kLastDayBit) >> (d - 1) & 1u) ||
                                  ((r.choice & kLastDayBit) && last);
                    if (started && runs)
                        model.push_back(std::to_string(m) + "/" + std::to_string(d) + "/" +
                                        std::to_string(y) + " 9:30");
                }
        // The times skd gives, as local readings, up to the end of the years.
        from = run.out.find("\"next\": [", from);
        ASSERT_NE(from, std::string::npos) << i;
        const std::size_t end = run.out.find(']', from);
        std::vector<std::string> shown;
        // The list starts 9 characters after the match, the length of "\"next\": [".
        std::string list = run.out.substr(from + 9, end - from - 9);
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t comma = list.find(',', at);
            // Each item is read as seconds and turned into a local date and time, the same way the
            // model counts days.
            const Time t = Time::FromSeconds(std::stoll(list.substr(at, comma - at)));
            const Date day(t);
            // skd's list goes on past the five years, so later times are dropped before the
            // comparison.
            if (day.Year() < 2030 + kYears)
                shown.push_back(std::to_string(day.Month()) + "/" +
                                std::to_string(day.DayOfMonth()) + "/" +
                                std::to_string(day.Year()) + " " + std::to_string(t.Hour()) + ":" +
                                (t.Minute() < 10 ? "0" : "") + std::to_string(t.Minute()));
            // With no comma left, this is the last item and the loop ends.
            at = comma == std::string::npos ? list.size() : comma + 1;
        }
        from = end;
        EXPECT_EQ(shown, model) << "rule " << i + 1;
        // The 31st exists in only seven months a year, so rule 8 gives 35 times over five years,
        // the fewest of any rule.
        EXPECT_GE(model.size(), kYears * 7) << "rule " << i + 1; // the 31st: seven a year
    }
}

TEST_F(SkdTest, ExportThenApplyChangesNothingByteForByte) {
    const std::string bytes = Bytes().Schedule(103, 3).s + testing::BusyEvent("One").Record().s +
                              testing::BusyEvent("Two").Record().s +
                              testing::BusyEvent("Three").Record().s;
    const std::string path = Put("busy.skd", bytes);
    const SkdRun exported = Skd({"export", path});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_TRUE(exported.err.empty()) << exported.err;
    // Export writes each event as an "[event]" section of "key = value" lines.
    EXPECT_NE(exported.out.find("\n[event]\ndescription = Two\n"), std::string::npos);
    // The expected text gives run style 6 with ":=" rather than "=".
    EXPECT_NE(exported.out.find("\nrun-style := 6\n"), std::string::npos) << exported.out;
    const std::string text = Put("busy.txt", exported.out);

    SkdRun run = Skd({"apply", path, text});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Applying a file's own export finds nothing to change and leaves the bytes as they were.
    EXPECT_EQ(run.out, "unchanged: 3 events\n");
    EXPECT_EQ(Contents(path), bytes);

    // Onto a schedule that does not exist yet, and from standard input.
    const std::string copy = PathOf("copy.skd");
    // "-" makes apply read the text from standard input, which Skd redirects from the exported
    // file.
    run = Skd({"apply", copy, "-"}, text);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "add \"One\"\nadd \"Two\"\nadd \"Three\"\napplied: 3 events (3 added)\n");
    // Building from nothing through the text gives the same bytes as the original file.
    EXPECT_EQ(Contents(copy), bytes);
    EXPECT_FALSE(fs::exists(TemporaryFileFor(copy)));
}

// A file's own export applied to it changes nothing, whatever format it has:
// a version 102 file with records of classes 1 and 2, wide records whose
// times would fit the narrow ones.
TEST_F(SkdTest, ExportThenApplyKeepsOlderFormatsByteForByte) {
    // The second file has a version 104 header but holds class 4 and class 3 records. Apply must
    // keep that format instead of writing the current one.
    const std::string files[] = {
        OldSchedule(),
        Bytes().Schedule(104, 2).s + testing::BusyEvent("One").Record(4).s +
            testing::BusyEvent("Two").Record(3).s,
    };
    for (const std::string& bytes : files) {
        const std::string path = Put("old.skd", bytes);
        const SkdRun exported = Skd({"export", path});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        const SkdRun run = Skd({"apply", path, Put("old.txt", exported.out)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.rfind("unchanged: ", 0), 0u) << run.out;
        EXPECT_EQ(Contents(path), bytes);
    }
}

// `skd export a.skd | skd apply b.skd -` where a.skd cannot be exported gives
// apply an empty text: it must not empty b.skd.
TEST_F(SkdTest, ATextWithoutEventsEmptiesAScheduleOnlyWhenAskedTo) {
    const std::string bytes = ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0))});
    const std::string path = Put("keep.skd", bytes);
    const std::string empty = Put("empty.txt", "");
    const std::string comments = Put("comments.txt", "# nothing yet\n\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"apply", path, "-"}, {"apply", path, comments}}) {
        const SkdRun run = Skd(args, empty);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        // Without --allow-empty, a text with no events that would remove every event is refused,
        // and the message names the schedule and the option.
        EXPECT_NE(run.err.find("it would remove every event of " + path + " (--allow-empty"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(Contents(path), bytes);
    }
    // Kept others: nothing to lose.
    SkdRun run = Skd({"apply", "--keep-others", path, "-"}, empty);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Contents(path), bytes);

    // Export's text of an empty schedule says what it is.
    const std::string none = Put("none.skd", Bytes().Schedule(103, 0).s);
    const SkdRun exported = Skd({"export", none});
    ASSERT_EQ(exported.exitCode, 0);
    // The export of an empty schedule is also a text with no events. With --dry-run, apply only
    // reports the removal.
    run = Skd({"apply", "--dry-run", path, "-"}, Put("none.txt", exported.out));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "remove \"Alpha\"\ndry run, nothing written: 0 events (1 removed)\n");

    run = Skd({"apply", "--allow-empty", path, "-"}, empty);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With --allow-empty, the schedule is left as the empty schedule's bytes.
    EXPECT_EQ(Contents(path), Bytes().Schedule(103, 0).s);

    // An empty file is not a schedule: apply leaves it as set and export do.
    const std::string zero = Put("zero.skd", "");
    // A zero-byte file is refused as "not changed" here, though add turns the same kind of file
    // into a schedule.
    run = Skd({"apply", zero, Put("one.txt", "[event]\ndescription = One\n")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("not changed"), std::string::npos) << run.err;
    EXPECT_EQ(Contents(zero), "");
}

TEST_F(SkdTest, ApplyShowsItsChangesAndADryRunWritesNothing) {
    const std::string bytes = ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0)),
                                          Stored("Beta", Weekly, At(2030, 6, 17, 9, 0))});
    const std::string path = Put("plan.skd", bytes);
    // Gamma is new. Alpha changes its time and log. Beta is not in the text, so a plain apply
    // removes it.
    const std::string text = Put("plan.txt", "[event]\n"
                                             "description = Gamma\n"
                                             "date = 7/4/2030\n"
                                             "time = 9:05 pm\n"
                                             "action = message\n"
                                             "message = Fireworks\n"
                                             "\n"
                                             "[event]\n"
                                             "description = Alpha\n"
                                             "frequency = daily\n"
                                             "time = 7:15\n"
                                             "log = yes\n");
    const std::string changes = "change \"Alpha\"\n"
                                "    time = 7:15:00 (was 8:00:00)\n"
                                "    log = yes (was no)\n";
    SkdRun run = Skd({"apply", "--dry-run", path, text});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The report lists changes, then removals, then additions, and ends with the count of events
    // the schedule would hold.
    EXPECT_EQ(run.out, changes + "remove \"Beta\"\nadd \"Gamma\"\n"
                                 "dry run, nothing written: 2 events (1 added, 1 changed, "
                                 "1 removed)\n");
    EXPECT_EQ(Contents(path), bytes);

    // --keep-others may come after the files. Beta is kept and counted as "not in the text".
    run = Skd({"apply", path, text, "--keep-others"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, changes +
                           "add \"Gamma\"\n"
                           "applied: 3 events (1 added, 1 changed, 1 kept (not in the text))\n");
    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 3u);
    // Alpha keeps its date, 16 June, with the new time 7:15. Gamma is added after the events
    // already in the file.
    EXPECT_EQ(events[0]->nextScheduled, At(2030, 6, 16, 7, 15));
    EXPECT_EQ(events[1]->description, "Beta");
    EXPECT_EQ(events[2]->messageText, "Fireworks");
    EXPECT_EQ(events[2]->nextScheduled, At(2030, 7, 4, 21, 5));

    // An event the text makes past due is noted, as add notes it.
    const std::string late = Put("late.txt", "[event]\ndescription = Alpha\ndate = 1/1/2020\n");
    // The date lies before today, so the event is due already. The note goes to stderr and the
    // apply still succeeds.
    run = Skd({"apply", "--keep-others", path, late});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("skd: note: event 1 \"Alpha\" is past due already"), std::string::npos)
        << run.err;
}

TEST_F(SkdTest, ATextWithAnErrorNamesItsLineAndNothingIsWritten) {
    const std::string bytes = ScheduleOf({Stored("Alpha", Daily, At(2030, 6, 16, 8, 0))});
    const std::string path = Put("errors.skd", bytes);
    const std::string absent = PathOf("absent.skd");
    struct Case {
        std::string text;
        // Each error gives the line of the text it was found on, for example "3:" for the
        // frequency line.
        std::string error; // after "skd: TEXT:"
    };
    const Case cases[] = {
        {"[event]\ndescription = Alpha\nfrequency = fortnightly\n", "3: frequency: unknown"},
        {"[event]\ndescription = Alpha\n[event]\ndescription = Alpha\n",
         "4: description: \"Alpha\" is also on line 2"},
        {"[event]\ndescription = Beta\ndate = 2/29/2031\n", "3: date: no such date"},
        {"[event]\ndescription = Alpha\nweekday = friday\n", "3: weekday belongs to Weekly"},
    };
    for (const Case& c : cases) {
        const std::string text = Put("errors.txt", c.text);
        // The same text is applied both to an existing schedule and to a path with no file. The
        // absent file must not be created.
        for (const std::string& file : {path, absent}) {
            const SkdRun run = Skd({"apply", file, text});
            EXPECT_EQ(run.exitCode, 2) << c.text;
            EXPECT_TRUE(run.out.empty()) << run.out;
            EXPECT_EQ(run.err.rfind("skd: " + text + ":" + c.error, 0), 0u) << run.err;
            EXPECT_NE(run.err.find("skd: nothing applied\n"), std::string::npos) << run.err;
        }
        EXPECT_EQ(Contents(path), bytes);
        EXPECT_FALSE(fs::exists(absent));
    }
    const SkdRun missing = Skd({"apply", path, PathOf("missing.txt")});
    // A text file that does not exist is an error as well, and the schedule is left as it was.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(Contents(path), bytes);
}

TEST_F(SkdTest, ExportRefusesADamagedScheduleAndNotesWhatApplyWouldRefuse) {
    SkdRun run = Skd({"export", Put("damaged.skd", DamagedSchedule())});
    // Export refuses a damaged file with exit 1 rather than print a partial text.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("damaged, not exported: record 2 of 3"), std::string::npos) << run.err;
    EXPECT_EQ(Skd({"export", Put("foreign.skd", "not a schedule")}).exitCode, 2);

    // An event with an empty description and a second "Twin" give text that apply would refuse.
    // Export still succeeds and only notes each problem on stderr.
    Event unnamed = Stored("", OneTime, At(2030, 6, 1, 8, 0));
    run = Skd({"export",
               Put("twins.skd", ScheduleOf({Stored("Twin", Daily, At(2030, 6, 1, 8, 0)), unnamed,
                                            Stored("Twin", Daily, At(2030, 6, 2, 8, 0))}))});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "skd: note: event 2 \"\" has no description; apply needs one\n"
                       "skd: note: event 3 \"Twin\" has the description of event 1; apply needs "
                       "each description once\n");

    // Blanks are no description: apply refuses them, with "=" or with ":=".
    run =
        Skd({"export", Put("blank.skd", ScheduleOf({Stored("  ", Daily, At(2030, 6, 1, 8, 0))}))});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "skd: note: event 1 \"  \" has no description; apply needs one\n");
}

#ifndef _WIN32
// A schedule in a folder that cannot be written: skd says so, rather than
// blame a lock file it could not make there, and the file stays as it was.
TEST_F(SkdTest, AScheduleInAReadOnlyFolderIsSaidSo) {
    const fs::path folder = dir_ / "read-only";
    fs::create_directory(folder);
    const std::string path = (folder / "daily.skd").string();
    std::string error;
    // An empty schedule is made while the folder can still be written.
    ASSERT_TRUE(WriteFileSafely(path, WriteSchedule(EventList()), error)) << error;
    const std::string before = Contents(path);
    // Write permission is taken away from every user class, so skd cannot create files beside the
    // schedule.
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Root writes anywhere: skd then runs as nobody.
    const std::string asNobody =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // As root, setpriv runs skd under another user ID, because root would write into the folder
    // regardless of its permissions.
    const SkdRun run = Skd({"add", path, "--description", "Job"}, {}, asNobody);
    // Write permission is restored before the checks, so a failed assertion cannot stop the
    // fixture from removing the folder.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("The folder " + folder.string() + " cannot be written"),
              std::string::npos)
        << run.err;
    // The message must be about the folder, not about a lock file that skd could not create there.
    EXPECT_EQ(run.err.find("lock file"), std::string::npos) << run.err;
    EXPECT_EQ(Contents(path), before);
}
#endif

} // namespace
} // namespace tempra
