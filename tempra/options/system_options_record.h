#pragma once
// The program-wide options that the System Options dialog edits: the list's
// columns, auto-load, the schedule resolution, the batch file editor and the
// log file viewer. The application keeps the live values and hands the dialog
// a copy, which it adopts on OK.
#include <cstdint>
#include <string>

namespace tempra {

constexpr unsigned kProgramNameChars = 80; // editor and viewer names
// The resolution the dialog offers; a desktop file may hold up to 60.
constexpr unsigned kMinScheduleInterval = 1;
constexpr unsigned kMaxScheduleInterval = 59;
constexpr unsigned kMaxStoredScheduleInterval = 60;
constexpr uint32_t kDefaultScheduleInterval = 10;

struct SystemOptions {
    bool bDisplayFrequency = true;
    bool bDisplayNextScheduled = true;
    bool bAutoLoadChanges = true;
    uint32_t nScheduleInterval = kDefaultScheduleInterval;
    std::string sBatchFileEditor = "notepad.exe";
    std::string sLogFileViewer = "notepad.exe";

    bool operator==(const SystemOptions& o) const {
        return bDisplayFrequency == o.bDisplayFrequency &&
               bDisplayNextScheduled == o.bDisplayNextScheduled &&
               bAutoLoadChanges == o.bAutoLoadChanges && nScheduleInterval == o.nScheduleInterval &&
               sBatchFileEditor == o.sBatchFileEditor && sLogFileViewer == o.sLogFileViewer;
    }
    bool operator!=(const SystemOptions& o) const { return !(*this == o); }
};

} // namespace tempra
