#pragma once
// The last result of each Run Program event: when its program started, and
// whether it is still running, ended (exit code, seconds) or could not start.
// Kept in a small text file beside the schedule ("name.skd.results"), so the
// schedule file itself, and every older copy of tempra that reads it, stays
// exactly as it was.
#include "event.h"
#include "time.h"

#include <cstdint>
#include <map>
#include <string>

namespace tempra {

struct RunResult {
    // Stopped: ended after tempra asked it to, at its time limit.
    enum class State { Running, Ended, Failed, Stopped };
    State state = State::Running;
    Time startedAt;
    uint32_t seconds = 0;  // how long it ran (Ended)
    uint32_t exitCode = 0; // Ended
    std::string reason;    // why it could not start (Failed)
    bool operator==(const RunResult& o) const {
        return state == o.state && startedAt == o.startedAt && seconds == o.seconds &&
               exitCode == o.exitCode && reason == o.reason;
    }
};

// "H:MM:SS" of a duration.
std::string DurationText(uint32_t seconds);
// "1 minute", "90 minutes".
std::string MinutesText(uint32_t minutes);

// The result in words, as the Information dialog shows it: "Exit code 3
// after 0:00:41", "Running since 12/14/26 2:00:00 am", "Could not start: File
// not found", "Stopped after 1:30:10, exit code 1".
std::string RunResultText(const RunResult& result);

// The file beside a schedule that holds its results.
std::string RunResultsFileName(const std::string& scheduleFile);

// Results by event. An event is known by its description and command line:
// an edit that changes either starts it afresh.
class RunResults {
  public:
    static std::string KeyOf(const Event& event);

    const RunResult* Find(const Event& event) const;
    const RunResult* FindKey(const std::string& key) const;
    void Set(const std::string& key, const RunResult& result) { results_[key] = result; }
    bool Empty() const { return results_.empty(); }
    void Clear() { results_.clear(); }

    // The text of the file: a header line, then one line per event with
    // tab-separated fields. Read skips lines it does not understand.
    std::string Write() const;
    static RunResults Read(const std::string& text);

  private:
    std::map<std::string, RunResult> results_;
};

} // namespace tempra
