#pragma once
// The schedule file as skd's commands read and replace it: read to show, or
// read whole to change; replaced under the file's lock only while it still
// holds what was read, and the change made again on what another program
// saved meanwhile.
#include "event.h"
#include "schedule_file.h"
#include "skd_commands.h"

#include <functional>
#include <string>
#include <vector>

namespace tempra::skd {

struct Schedule {
    std::string file;
    std::string bytes;
    EventList events;
    ScheduleReadResult result;
    bool absent = false; // no file yet (or an empty one): add creates it
};

// Reads a schedule to show. False, with the reason printed, when the file is
// not a readable schedule; a damaged one gives what was read intact.
bool LoadToShow(const std::string& file, Schedule& s);

// Reads a schedule to use whole, without changing it. Gives kOk, or the exit
// code once the reason is printed ("damaged, not exported: record 2 ...").
int LoadWhole(const std::string& file, const char* notDone, Schedule& s);

enum class Replaced { Done, ChangedMeanwhile, Busy, Failed };

// Replaces the file with `bytes` under its lock, when `unchanged` (if given)
// finds it still as skd read it. The lock is what makes the comparison and
// the replace one step for every other writer (tempra, another skd).
Replaced ReplaceLocked(const std::string& file, const std::string& bytes,
                       const std::function<bool()>& unchanged, std::string& error);

// What a change did, for the line printed once it is saved.
struct Outcome {
    int code = kOk;
    std::string verb;    // "added", "changed", ...
    std::string what;    // "event 3 \"Backup\", next due ..."
    std::string details; // lines printed before "verb: what"
    std::vector<std::string> notes;
    // The events are those read: the file stays as it is, in the format it
    // has (an older version, older records), byte for byte.
    bool keepsFile = false;
    // The line printed when nothing is written; "unchanged: what" when empty.
    std::string unchangedLine;
};

// An outcome that stops the command with `code`, its reason printed already.
Outcome Refused(int code);

// How a command may treat the file it changes.
struct ChangeRules {
    const char* notDone = "not changed"; // said when the file is left as it was
    bool mayCreate = false;              // an absent file is an empty schedule
    bool emptyIsNew = true;              // so is an empty (0-byte) one, when mayCreate
    bool dryRun = false;                 // show what the change would do, write nothing
};

// Changes the schedule read (its events, or seen whole, as upgrade does).
using Change = std::function<Outcome(Schedule&)>;

// Reads the schedule, changes it and saves it safely. When another program
// saved the file meanwhile, the change is made again on what it saved; a save
// that failed (on Windows a file being read cannot be replaced) is tried again
// a little later. The old file stays whole throughout. Gives the exit code.
int ChangeSchedule(const std::string& file, const ChangeRules& rules, const Change& change);

} // namespace tempra::skd
