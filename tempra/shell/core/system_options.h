#pragma once
// The program-wide options edited in the System Options dialog, and the list
// of log files offered by View Log File.
#include "desktop_file.h"
#include "event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tempra {

constexpr unsigned kProgramNameChars = 80; // editor and viewer names
constexpr unsigned kMinScheduleInterval = 1;
constexpr unsigned kMaxScheduleInterval = 59;
constexpr const char kDefaultLogFileName[] = "tempra.log";

// The record the dialog edits; the live values are in the desktop settings.
struct SystemOptions {
    bool bDisplayFrequency = true;
    bool bDisplayNextScheduled = true;
    bool bAutoLoadChanges = true;
    uint32_t nScheduleInterval = kDefaultScheduleInterval;
    std::string sBatchFileEditor = "notepad.exe";
    std::string sLogFileViewer = "notepad.exe";

    bool operator==(const SystemOptions& o) const;
    bool operator!=(const SystemOptions& o) const { return !(*this == o); }
};

SystemOptions GetSystemOptions(const DesktopSettings& settings);
void PutSystemOptions(const SystemOptions& options, DesktopSettings& settings);

// The log files that exist: the default "tempra.log" first, then the log file
// of each event that logs (enabled or not) in list order, each name once
// (names are compared exactly, so case matters).
std::vector<std::string> BuildLogFileList(const EventList& events,
                                          const std::function<bool(const std::string&)>& exists);

} // namespace tempra
