/*
 * Copies the six system option fields between the desktop settings and the options record, in both
 * directions. Also collects the existing log files for View Log File, asking the caller's exists
 * callback rather than the file system.
 */
#include "system_options.h"

#include <algorithm>

namespace tempra {

SystemOptions GetSystemOptions(const DesktopSettings& settings) {
    SystemOptions o;
    o.bDisplayFrequency = settings.bDisplayFrequency;
    o.bDisplayNextScheduled = settings.bDisplayNextScheduled;
    o.bAutoLoadChanges = settings.bAutoLoadChanges;
    o.nScheduleInterval = settings.nScheduleInterval;
    o.sBatchFileEditor = settings.sBatchFileEditor;
    o.sLogFileViewer = settings.sLogFileViewer;
    return o;
}

void PutSystemOptions(const SystemOptions& options, DesktopSettings& settings) {
    settings.bDisplayFrequency = options.bDisplayFrequency;
    settings.bDisplayNextScheduled = options.bDisplayNextScheduled;
    settings.bAutoLoadChanges = options.bAutoLoadChanges;
    settings.nScheduleInterval = options.nScheduleInterval;
    settings.sBatchFileEditor = options.sBatchFileEditor;
    settings.sLogFileViewer = options.sLogFileViewer;
}

std::vector<std::string> BuildLogFileList(const EventList& events,
                                          const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> names;
    // The default log comes first only when it exists; an event that names it later is then
    // skipped as a duplicate.
    if (exists(kDefaultLogFileName))
        names.push_back(kDefaultLogFileName);
    for (const auto& event : events) {
        if (!event->logToFile || event->logFileName.empty())
            continue;
        // Names already listed are skipped before exists is asked again, so an existing name is
        // listed only at its first logging event.
        if (std::find(names.begin(), names.end(), event->logFileName) != names.end())
            continue;
        if (exists(event->logFileName))
            names.push_back(event->logFileName);
    }
    return names;
}

} // namespace tempra
