#pragma once
// The system options as the desktop settings keep them, and the list of log
// files offered by View Log File.
#include "desktop_file.h"
#include "event.h"
#include "system_options_record.h"

#include <functional>
#include <string>
#include <vector>

namespace tempra {

constexpr const char kDefaultLogFileName[] = "tempra.log";

SystemOptions GetSystemOptions(const DesktopSettings& settings);
void PutSystemOptions(const SystemOptions& options, DesktopSettings& settings);

// The log files that exist: the default "tempra.log" first, then the log file
// of each event that logs (enabled or not) in list order, each name once
// (names are compared exactly, so case matters).
std::vector<std::string> BuildLogFileList(const EventList& events,
                                          const std::function<bool(const std::string&)>& exists);

} // namespace tempra
