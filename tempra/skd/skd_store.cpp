#include "skd_store.h"

#include "ascii_case.h"
#include "file_lock.h"
#include "safe_file.h"
#include "skd_output.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace tempra::skd {
namespace {

// Whether no file of that name exists; a file that exists but cannot be
// opened is not absent. The C library names files as every other step here
// does (on Windows in the system's code page).
bool Absent(const std::string& file) {
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        std::fclose(f);
        return false;
    }
    return errno == ENOENT;
}

// Reads a schedule to change: it must be read whole. An absent file counts
// as an empty schedule when the command may create one, an empty (0-byte)
// file too when the rules say so.
int LoadToChange(const std::string& file, const ChangeRules& rules, Schedule& s) {
    s.file = file;
    if (rules.mayCreate && Absent(file)) {
        s.absent = true;
        return kOk;
    }
    std::string error;
    if (!ReadWholeFile(file, s.bytes, error)) {
        Print(stderr, "skd: " + error + "\n");
        return kFailed;
    }
    if (rules.mayCreate && rules.emptyIsNew && s.bytes.empty()) {
        s.absent = true;
        return kOk;
    }
    s.result = ReadSchedule(s.bytes, s.events);
    if (s.result.status == ScheduleReadResult::NotASchedule) {
        Fail(file, s.result.reason + "; " + rules.notDone);
        return kFailed;
    }
    if (!s.result.Complete()) {
        Fail(file, std::string("damaged, ") + rules.notDone + ": " + s.result.Describe());
        return kDamaged;
    }
    return kOk;
}

// Whether the file still holds what was read: tempra saves the schedule after
// every launch, and a change written over a newer file would undo that save.
bool StillAsRead(const Schedule& s) {
    std::string bytes, error;
    if (s.absent)
        return Absent(s.file) || (ReadWholeFile(s.file, bytes, error) && bytes.empty());
    return ReadWholeFile(s.file, bytes, error) && bytes == s.bytes;
}

// How long skd waits for a schedule's lock: longer than tempra, as nobody
// waits on a script's window meanwhile.
constexpr std::chrono::milliseconds kSkdLockWait{10000};

void PrintNotes(const Outcome& outcome) {
    for (const std::string& note : outcome.notes)
        Print(stderr, "skd: note: " + note + "\n");
}

} // namespace

bool LoadToShow(const std::string& file, Schedule& s) {
    std::string error;
    if (!ReadWholeFile(file, s.bytes, error)) {
        Print(stderr, "skd: " + error + "\n");
        return false;
    }
    s.result = ReadSchedule(s.bytes, s.events);
    if (s.result.status == ScheduleReadResult::NotASchedule) {
        Fail(file, s.result.reason);
        return false;
    }
    return true;
}

int LoadWhole(const std::string& file, const char* notDone, Schedule& s) {
    if (!LoadToShow(file, s))
        return kFailed;
    if (s.result.Complete())
        return kOk;
    Fail(file, std::string("damaged, ") + notDone + ": " + s.result.Describe());
    return kDamaged;
}

Replaced ReplaceLocked(const std::string& file, const std::string& bytes,
                       const std::function<bool()>& unchanged, std::string& error) {
    FileLock lock;
    bool told = false;
    const auto waiting = [&] {
        if (!told) {
            Print(stderr, "skd: " + file + ": waiting while another program writes it\n");
            std::fflush(stderr); // shown now, not when skd ends
        }
        told = true;
    };
    switch (lock.Acquire(file, kSkdLockWait, error, waiting)) {
    case FileLock::Locked:
        break;
    case FileLock::Busy:
        return Replaced::Busy;
    case FileLock::Failed:
        return Replaced::Failed;
    }
    if (unchanged && !unchanged())
        return Replaced::ChangedMeanwhile;
    return WriteFileSafely(file, bytes, error) ? Replaced::Done : Replaced::Failed;
}

Outcome Refused(int code) {
    Outcome o;
    o.code = code;
    return o;
}

int ChangeSchedule(const std::string& file, const ChangeRules& rules, const Change& change) {
    constexpr int kAttempts = 5;
    std::string saveError;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Schedule s;
        if (const int code = LoadToChange(file, rules, s))
            return code;
        const Outcome outcome = change(s);
        if (outcome.code != kOk)
            return outcome.code;
        if (rules.dryRun) {
            Print(stdout, outcome.details + "dry run, nothing written: " + outcome.what + "\n");
            PrintNotes(outcome);
            return kOk;
        }
        const std::string bytes = WriteSchedule(s.events);
        if (!s.absent && (bytes == s.bytes || outcome.keepsFile)) {
            Print(stdout, (outcome.unchangedLine.empty() ? "unchanged: " + outcome.what
                                                         : outcome.unchangedLine) +
                              "\n");
            return kOk;
        }
        saveError.clear();
        switch (ReplaceLocked(
            file, bytes, [&] { return StillAsRead(s); }, saveError)) {
        case Replaced::ChangedMeanwhile:
            continue;
        case Replaced::Busy:
            Fail(file, saveError + "; " + rules.notDone);
            return kFailed;
        case Replaced::Failed:
            continue;
        case Replaced::Done:
            break;
        }
        Print(stdout, outcome.details + outcome.verb + ": " + outcome.what + "\n");
        PrintNotes(outcome);
        return kOk;
    }
    if (!saveError.empty()) {
        saveError[0] = suite::AsciiUpper(saveError[0]);
        return ValueError("Error saving file. " + saveError);
    }
    Fail(file, std::string("kept changing while skd worked on it; ") + rules.notDone);
    return kFailed;
}

} // namespace tempra::skd
