#pragma once
// The two versions of each file the kill tests save over each other, the same
// in the saving child and in the checking test.
#include "desktop_file.h"
#include "local_time.h"
#include "schedule_file.h"

#include <string>

namespace tempra::crash {

// Default events hold times of "now": a fixed clock makes them the same in
// every process.
class GmtNoon {
  public:
    GmtNoon() : clock_(LocalDateTime{2026, 12, 12, 12, 0, 0}), scope_({&clock_, {}}) {}

  private:
    FixedClock clock_;
    ScopedTimeEnvironment scope_;
};

// Version 0 has 3,000 events, version 1 3,100 others.
inline EventList ScheduleVersion(int version) {
    const int count = version == 0 ? 3000 : 3100;
    const std::string tag = version == 0 ? "Old" : "New";
    EventList events;
    for (int i = 0; i < count; ++i) {
        auto e = std::make_unique<Event>();
        e->description = tag + " event " + std::to_string(i);
        e->commandLine = "C:\\TOOLS\\BACKUP.EXE /disk=" + std::to_string(i % 26);
        e->keysToSend = "{tab " + std::to_string(i % 7) + "}~";
        e->enabled = 1;
        e->frequency = static_cast<uint32_t>(i % 9);
        e->nextScheduled += static_cast<uint32_t>(i * 60);
        events.push_back(std::move(e));
    }
    return events;
}

inline DesktopSettings DesktopVersion(int version) {
    DesktopSettings settings;
    if (version == 1) {
        settings.window = DesktopRect{10, 20, 640, 480};
        settings.recentFiles = {"C:\\a.skd", "C:\\b.skd", "", ""};
        settings.defaultEvent.description = "Default";
    }
    return settings;
}

struct NoReporter : ErrorReporter {
    void Error(const std::string&) override {}
};

// Both versions of both files, made once; then saved over each other.
class Saver {
  public:
    // Saves version `first`, then the other, and so on, until the process is killed.
    [[noreturn]] void SaveForever(const std::string& path, bool desktop, int first) {
        NoReporter reporter;
        ScheduleFile file(reporter);
        std::string error;
        for (int version = first;; version ^= 1) {
            if (desktop)
                SaveDesktopFile(path, desktops_[version], error);
            else
                file.SaveEventFile(schedules_[version], path);
        }
    }

  private:
    const EventList schedules_[2] = {ScheduleVersion(0), ScheduleVersion(1)};
    const DesktopSettings desktops_[2] = {DesktopVersion(0), DesktopVersion(1)};
};

} // namespace tempra::crash
