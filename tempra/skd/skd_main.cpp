// skd: inspect, check and upgrade schedule files without the scheduler.
// Exit codes: 0 done, 1 the schedule is damaged, 2 bad arguments or a file
// that cannot be read (or written) as a schedule.
#include "safe_file.h"
#include "schedule_file.h"
#include "skd_demo.h"
#include "skd_format.h"

#include <cstdio>
#include <string>

namespace {

using namespace tempra;

constexpr int kOk = 0;
constexpr int kDamaged = 1;
constexpr int kFailed = 2;

const char kUsage[] =
    "usage: skd dump [--json] FILE | skd check FILE | skd upgrade FILE | skd demo FILE\n";

void Print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void Fail(const std::string& file, const std::string& reason) {
    Print(stderr, "skd: " + file + ": " + reason + "\n");
}

struct Loaded {
    std::string bytes;
    EventList events;
    ScheduleReadResult result;
};

// False, with the reason printed, when the file is not a readable schedule.
bool Load(const std::string& file, Loaded& loaded) {
    std::string error;
    if (!ReadWholeFile(file, loaded.bytes, error)) {
        Print(stderr, "skd: " + error + "\n");
        return false;
    }
    loaded.result = ReadSchedule(loaded.bytes, loaded.events);
    if (loaded.result.status == ScheduleReadResult::NotASchedule) {
        Fail(file, loaded.result.reason);
        return false;
    }
    return true;
}

int Dump(const std::string& file, bool json) {
    Loaded loaded;
    if (!Load(file, loaded))
        return kFailed;
    // What was read intact is shown even when the file is damaged.
    Print(stdout, json ? skd::DumpJson(loaded.result, loaded.events)
                       : skd::DumpText(loaded.result, loaded.events));
    if (loaded.result.Complete())
        return kOk;
    Fail(file, "damaged: " + loaded.result.Describe());
    return kDamaged;
}

int Check(const std::string& file) {
    Loaded loaded;
    if (!Load(file, loaded))
        return kFailed;
    if (loaded.result.Complete()) {
        Print(stdout, "ok: " + std::to_string(loaded.events.size()) + " events\n");
        return kOk;
    }
    Print(stdout, "damaged: " + loaded.result.Describe() + "\n");
    return kDamaged;
}

int Upgrade(const std::string& file) {
    Loaded loaded;
    if (!Load(file, loaded))
        return kFailed;
    if (!loaded.result.Complete()) {
        Fail(file, "damaged, not upgraded: " + loaded.result.Describe());
        return kDamaged;
    }
    const std::string current = WriteSchedule(loaded.events);
    const std::string count = std::to_string(loaded.events.size()) + " events";
    if (current == loaded.bytes) {
        Print(stdout, "up to date: " + file + " (" + count + ")\n");
        return kOk;
    }
    std::string error;
    if (!WriteFileSafely(file, current, error)) {
        Print(stderr, "skd: Error saving file. " + error + "\n");
        return kFailed;
    }
    Print(stdout, "upgraded: " + file + " (" + count + ", file version " +
                      std::to_string(loaded.result.fileVersion) + " to " +
                      std::to_string(kScheduleFileVersion) + ")\n");
    return kOk;
}

// Writes a demo schedule, timed from now, for a first look at the scheduler.
int Demo(const std::string& file) {
    std::string error;
    if (!WriteFileSafely(file, WriteSchedule(skd::DemoSchedule()), error)) {
        Print(stderr, "skd: Error saving file. " + error + "\n");
        return kFailed;
    }
    return kOk;
}

int Usage() {
    Print(stderr, kUsage);
    return kFailed;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 2 && (command == "--help" || command == "-h")) {
        Print(stdout, kUsage);
        return kOk;
    }
    if (command == "dump" && argc == 3 && std::string(argv[2]) != "--json")
        return Dump(argv[2], false);
    if (command == "dump" && argc == 4 && std::string(argv[2]) == "--json")
        return Dump(argv[3], true);
    if (command == "check" && argc == 3)
        return Check(argv[2]);
    if (command == "upgrade" && argc == 3)
        return Upgrade(argv[2]);
    if (command == "demo" && argc == 3)
        return Demo(argv[2]);
    return Usage();
}
