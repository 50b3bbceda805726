#pragma once
// Carrying out one event: the full scheduled launch (beep, log line, prompt,
// action, disable-after-execution, next due time) and the action alone.
// These are the event's AutoLaunch, Launch and Log operations; they live here
// rather than on Event because every effect goes through LaunchEffects.
#include "event.h"
#include "launch_effects.h"
#include "local_time.h"

#include <string>

namespace tempra {

// How long a started program may take to become ready for typed keys.
constexpr uint32_t kInputIdleTimeoutMs = 10000;

// The log line of a launch: "MM/DD/YY HH:MM:SS description\r\n", the year
// taken as (year - 1900) mod 100 and the clock on 24 hours.
std::string FormatLogLine(const LocalDateTime& at, const std::string& description);

class Launcher {
  public:
    explicit Launcher(LaunchEffects& effects) : fx_(effects) {}

    // The full launch. A disabled event is skipped unless forced. Gives true
    // when skipped or when the prompt was cancelled, else the result of Launch.
    bool AutoLaunch(Event& event, bool force);
    // The action alone, in the event's working directory; false when that
    // directory cannot be entered or the program cannot be started.
    bool Launch(Event& event);
    // Appends the log line; false when the name is empty or nothing was written.
    bool Log(const Event& event);

    // Whether the latest Launch started a program, so that its process handle
    // in the event's processInfo is fresh and still open when the event
    // suspends the schedule.
    bool LastLaunchStartedProgram() const { return startedProgram_; }

    LaunchEffects& Effects() { return fx_; }

  private:
    void RunAction(Event& event, bool& ok);
    void StartProgram(Event& event, bool& ok);

    LaunchEffects& fx_;
    bool startedProgram_ = false;
};

} // namespace tempra
