// Runs the built skd program on schedule files assembled by hand.
#include "model/stream_bytes.h"
#include "safe_file.h"
#include "time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace tempra {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::StoredEvent;

struct SkdRun {
    int exitCode = -1;
    std::string out, err;
};

// The program's path as this process sees it: under Wine the build tree is
// reached through drive Z:.
std::string SkdPath() {
    std::string path = SKD_EXE;
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
#endif
    return path;
}

class SkdTest : public ::testing::Test {
  protected:
    SkdTest() {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("skd-test-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    ~SkdTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    std::string Put(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string Contents(const std::string& path) {
        std::string bytes, error;
        ReadWholeFile(path, bytes, error);
        return bytes;
    }

    // Runs skd with the arguments (each quoted) and collects both outputs.
    SkdRun Skd(const std::vector<std::string>& args) const {
        const std::string out = PathOf("stdout.txt"), err = PathOf("stderr.txt");
        std::string command = "\"" + SkdPath() + "\"";
        for (const std::string& a : args)
            command += " \"" + a + "\"";
        command += " >\"" + out + "\" 2>\"" + err + "\"";
#ifdef _WIN32
        // cmd.exe drops the outermost quotes of a line that starts with one.
        command = "\"" + command + "\"";
#endif
        SkdRun run;
        const int status = std::system(command.c_str());
#ifdef _WIN32
        run.exitCode = status;
#else
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
        run.out = Normalized(Contents(out));
        run.err = Normalized(Contents(err));
        return run;
    }

    // Console output on Windows ends its lines with CR LF.
    static std::string Normalized(std::string text) {
        std::string lf;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                lf += text[i];
        return lf;
    }

    fs::path dir_;
};

// A version 102 file with records of class versions 1, 2 and 3.
std::string OldSchedule() {
    return Bytes().Schedule(102, 3).s + testing::BusyEvent("One").Record(1).s +
           testing::BusyEvent("Two").Record(2).s + testing::BusyEvent("Three").Record(3).s;
}

std::string DamagedSchedule() {
    std::string two = testing::BusyEvent("Two").Record().s;
    two.back() = 'X';
    return Bytes().Schedule(103, 3).s + testing::BusyEvent("One").Record().s + two +
           testing::BusyEvent("Three").Record().s;
}

TEST_F(SkdTest, CheckReportsIntactDamagedAndUnreadableFiles) {
    const std::string one = testing::BusyEvent("One").Record().s;
    struct Case {
        const char* name;
        std::string bytes;
        int exitCode;
        const char* stdoutStart;
    };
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
        {"version 104", Bytes().Schedule(104, 0).s, 2, ""},
        {"no header", Bytes().Word(103).Word(0).s, 2, ""},
        {"empty file", "", 2, ""},
    };
    for (const Case& c : cases) {
        const SkdRun run = Skd({"check", Put("check.skd", c.bytes)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.out << run.err;
        EXPECT_EQ(run.out.rfind(c.stdoutStart, 0), 0u) << c.name << ": " << run.out;
        if (c.exitCode == 1) {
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
        "\"rescheduleFrom\": 1}\n"
        "]}\n";
    EXPECT_EQ(run.out, expected);
}

TEST_F(SkdTest, JsonOfOldRecordsShowsTheDefaultsFilledIn) {
    const SkdRun run = Skd({"dump", "--json", Put("old.skd", OldSchedule())});
    EXPECT_EQ(run.exitCode, 0);
    // The class version 1 record has no interval fields: they read as defaults.
    const std::string first = run.out.substr(0, run.out.find("},"));
    EXPECT_NE(first.find("\"scheduleIndefinitely\": 1,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"scheduleUntil\": 3092644800,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"rescheduleFrom\": 0"), std::string::npos) << first;
}

TEST_F(SkdTest, DumpShowsEveryFieldWithLocalTimes) {
    const SkdRun run = Skd({"dump", Put("text.skd", OldSchedule())});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& expected :
         {std::string("\"Three\""), std::string("C:\\TOOLS\\BACKUP.EXE /all"),
          std::string("11 (Interval)"), std::string("1 (Display Message)"), std::string("2 (Days)"),
          std::string("1 (Scheduled Time)"), Time::FromSeconds(3900001200u).AsString(true),
          Time::FromSeconds(testing::kUntil1999).AsString(true)}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("Event 3\n"), std::string::npos);
}

TEST_F(SkdTest, DumpOfADamagedFileShowsTheIntactEventsAndFails) {
    const SkdRun run = Skd({"dump", "--json", Put("damaged.skd", DamagedSchedule())});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("\"One\""), std::string::npos);
    EXPECT_EQ(run.out.find("\"Three\""), std::string::npos);
    EXPECT_NE(run.err.find("record 2 of 3"), std::string::npos) << run.err;
}

TEST_F(SkdTest, UpgradeRewritesOldFilesInTheCurrentFormat) {
    const std::string path = Put("upgrade.skd", OldSchedule());
    const SkdRun run = Skd({"upgrade", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    StoredEvent one = testing::BusyEvent("One"), two = testing::BusyEvent("Two");
    one.scheduleIndefinitely = one.intervalCount = 1;
    one.intervalUnits = one.rescheduleFrom = 0;
    one.scheduleUntil = testing::kUntil1999;
    two.rescheduleFrom = 0;
    EXPECT_EQ(Contents(path), Bytes().Schedule(103, 3).s + one.Record().s + two.Record().s +
                                  testing::BusyEvent("Three").Record().s);
    EXPECT_EQ(Skd({"upgrade", path}).exitCode, 0) << "a current file stays as it is";
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path)));
}

TEST_F(SkdTest, UpgradeRefusesFilesItCannotReadCompletely) {
    const std::string damaged = Put("damaged.skd", DamagedSchedule());
    const std::string foreign = Put("foreign.skd", "not a schedule");
    EXPECT_EQ(Skd({"upgrade", damaged}).exitCode, 1);
    EXPECT_EQ(Contents(damaged), DamagedSchedule());
    EXPECT_EQ(Skd({"upgrade", foreign}).exitCode, 2);
    EXPECT_EQ(Contents(foreign), "not a schedule");
}

TEST_F(SkdTest, BadArgumentsPrintTheUsageLine) {
    const std::string file = Put("args.skd", Bytes().Schedule(103, 0).s);
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"dump"},
        {"dump", "--json"},
        {"dump", file, "--json"},
        {"dump", "--xml", file},
        {"check"},
        {"check", file, file},
        {"upgrade"},
        {"list", file},
    };
    for (const auto& args : cases) {
        const SkdRun run = Skd(args);
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(run.err.rfind("usage: skd ", 0), 0u) << run.err;
    }
}

} // namespace
} // namespace tempra
