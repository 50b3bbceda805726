#pragma once
// Runs the built skd program on schedule files assembled by hand: a fixture
// with a folder of its own and the schedules the tests share.
#include "common/build_path.h"
#include "desktop_file.h"
#include "event.h"
#include "model/fake_time.h"
#include "model/stream_bytes.h"
#include "month_rules.h"
#include "run_results.h"
#include "safe_file.h"
#include "schedule_file.h"
#include "scratch_path.h"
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

namespace fs = std::filesystem;

struct SkdRun {
    int exitCode = -1;
    std::string out, err;
};

// The program's path as this process sees it: under Wine the build tree is
// reached through drive Z:.
inline std::string SkdPath() {
    return testpaths::BuildTreePath(SKD_EXE);
}

class SkdTest : public ::testing::Test {
  protected:
    SkdTest() {
        std::random_device random;
        dir_ = ScratchPath("skd-test");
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

    // skd's own dump, for a failure message.
    std::string DumpOf(const std::string& path) const { return Skd({"dump", path}).out; }

    static std::string Contents(const std::string& path) {
        std::string bytes, error;
        ReadWholeFile(path, bytes, error);
        return bytes;
    }

    // Runs skd with the arguments (each quoted), and the file `input` as its
    // standard input when one is named, and collects both outputs.
    SkdRun Skd(const std::vector<std::string>& args, const std::string& input = {},
               const std::string& prefix = {}) const {
        const std::string out = PathOf("stdout.txt"), err = PathOf("stderr.txt");
        std::string command = prefix + "\"" + SkdPath() + "\"";
        for (const std::string& a : args)
            command += " \"" + a + "\"";
        if (!input.empty())
            command += " <\"" + input + "\"";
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
inline std::string OldSchedule() {
    return testing::Bytes().Schedule(102, 3).s + testing::BusyEvent("One").Record(1).s +
           testing::BusyEvent("Two").Record(2).s + testing::BusyEvent("Three").Record(3).s;
}

inline std::string DamagedSchedule() {
    std::string two = testing::BusyEvent("Two").Record().s;
    two.back() = 'X';
    return testing::Bytes().Schedule(103, 3).s + testing::BusyEvent("One").Record().s + two +
           testing::BusyEvent("Three").Record().s;
}

inline testing::StoredEvent FarEvent() {
    testing::StoredEvent e = testing::BusyEvent("Christmas 2040");
    e.nextScheduled = testing::kChristmas2040;
    return e;
}

inline testing::StoredEvent PastTheEnd() {
    testing::StoredEvent e;
    e.scheduleUntil = uint64_t(Time::kLastSecond) + 1;
    return e;
}

inline Event Stored(const std::string& description, uint32_t frequency, Time next,
                    bool enabled = true) {
    Event e;
    e.description = description;
    e.frequency = frequency;
    e.nextScheduled = next;
    e.enabled = enabled ? 1 : 0;
    return e;
}

inline std::string ScheduleOf(const std::vector<Event>& events) {
    EventList list;
    for (const Event& e : events)
        list.push_back(std::make_unique<Event>(e));
    return WriteSchedule(list);
}

} // namespace tempra
