#pragma once
// Carrying out one event: the full scheduled launch (beep, log line, prompt,
// action, disable-after-execution, next due time) and the action alone.
// These are the event's AutoLaunch, Launch and Log operations; they live here
// rather than on Event because every effect goes through LaunchEffects.
#include "event.h"
#include "launch_effects.h"
#include "local_time.h"
#include "run_results.h"

#include <string>
#include <vector>

namespace tempra {

// How long a started program may take to become ready for typed keys.
constexpr uint32_t kInputIdleTimeoutMs = 10000;
// How long typed keys wait, after the key delay, for the started program to
// come to the front, and how often they look.
constexpr uint32_t kFrontWaitMs = 3000;
constexpr uint32_t kFrontPollMs = 50;
// How long a program past its time limit has to close its windows before
// its process is ended.
constexpr uint32_t kStopGraceSeconds = 10;

// The log line of a launch: "MM/DD/YY HH:MM:SS description\r\n", the year
// taken as (year - 1900) mod 100 and the clock on 24 hours.
std::string FormatLogLine(const LocalDateTime& at, const std::string& description);

// Told when a launch begins and when it has ended, so that the program can
// say what it is busy with while the launch waits (prompt, key delay).
class LaunchObserver {
  public:
    virtual ~LaunchObserver() = default;
    virtual void LaunchBegins(const Event& event) = 0;
    virtual void LaunchEnds() = 0;
    // A log line could not be written to that file: told once, until a line
    // reaches the file again.
    virtual void LogNotWritten(const std::string& fileName) { (void)fileName; }
    // A program's result changed (started, ended, could not start). `note`
    // is for the status bar: set when a program ended with a non-zero exit
    // code, else empty.
    virtual void ResultsChanged(const std::string& /*note*/) {}
};

class Launcher {
  public:
    explicit Launcher(LaunchEffects& effects) : fx_(effects) {}

    // AutoLaunch and Launch tell it; the Launch inside an AutoLaunch is part
    // of that one launch.
    void SetObserver(LaunchObserver* observer) { observer_ = observer; }

    // The full launch. A disabled event is skipped unless forced. Gives true
    // when skipped or when the prompt was cancelled, else the result of Launch.
    bool AutoLaunch(Event& event, bool force);
    // The action alone, in the event's working directory; false when that
    // directory cannot be entered or the program cannot be started.
    bool Launch(Event& event);
    // Appends the log line; false when the name is empty or nothing was written.
    bool Log(const Event& event);
    // The line of a run that did not happen: the event was due then, past
    // due when looked at, and has neither past-due option. Only for events
    // that log.
    void LogMissed(const Event& event, Time due);

    // Whether the latest Launch started a program, so that its process handle
    // in the event's processInfo is fresh and still open when the event
    // suspends the schedule.
    bool LastLaunchStartedProgram() const { return startedProgram_; }
    // Whether the latest AutoLaunch skipped the run because the event's
    // program still runs ("If the program is still running: skip this run"):
    // then nothing ran, and nothing is to follow a run (suspend, delete).
    bool LastLaunchSkipped() const { return skipped_; }

    LaunchEffects& Effects() { return fx_; }

    // The last result of each event's program, and the programs still
    // running that the effects watch for their end.
    RunResults& Results() { return results_; }
    const RunResults& Results() const { return results_; }
    // The results of another schedule, opened now: programs started for the
    // schedule before still log their end, but their results are not its.
    void AdoptResults(RunResults results);
    bool IsRunning(const Event& event) const;
    std::size_t RunningCount() const { return running_.size(); }
    // A watched program has ended: its result, the log line of an event
    // that logs, the observer told.
    void ProgramEnded(uintptr_t processHandle, uint32_t exitCode);
    // On every tick: programs past their time limit are asked to close, and
    // ended kStopGraceSeconds later if they are still there.
    void CheckTimeLimits();

  private:
    struct RunningProgram {
        uintptr_t handle = 0;
        std::string key; // RunResults::KeyOf
        std::string description;
        std::string logFileName;
        bool logs = false;
        Time startedAt;
        uint32_t processId = 0;
        uint32_t timeLimitMinutes = 0; // 0: never stopped
        Time askedAt;                  // when it was asked to close; invalid before
        bool endedByForce = false;
        unsigned schedule = 0; // the schedule whose results it belongs to
    };

    class Observed;
    void RunAction(Event& event, bool& ok);
    void StartProgram(Event& event, bool& ok);
    void TypeKeys(const Event& event, uint32_t program, const FrontWindow& before);
    // A line in the event's log file about its launch, whether or not the
    // launch itself is logged.
    void LogNote(const Event& event, const std::string& note);
    bool AppendLogLine(const std::string& fileName, const std::string& line);
    // After a start: hands the program to the effects to watch, or releases
    // it as before when they cannot (or keeps it for a suspension).
    void Watch(Event& event, const ProcessInfo& started, Time startedAt);
    // "Skip this run" while the program of the last one still runs.
    bool SkipsWhileRunning(Event& event);
    void NoteFailedStart(const Event& event, const std::string& reason);
    void TellResults(const std::string& note);

    LaunchEffects& fx_;
    LaunchObserver* observer_ = nullptr;
    int depth_ = 0; // launches under way, the outer one included
    bool startedProgram_ = false;
    std::vector<std::string> unwritableLogs_; // told already
    bool skipped_ = false;
    RunResults results_;
    unsigned schedule_ = 0; // counts the results adopted
    std::vector<RunningProgram> running_;
};

} // namespace tempra
