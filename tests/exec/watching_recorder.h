#pragma once
// The launch recorder with the watch of started programs the Win32 effects
// have: a test ends a program by calling Launcher::ProgramEnded.
#include "exec/launch_recorder.h"

#include <algorithm>
#include <vector>

namespace tempra {
namespace launch_testing {

class WatchingRecorder : public LaunchRecorder {
  public:
    bool canWatch = true;
    std::vector<uintptr_t> watched;
    // Watched programs that have ended, though their end is not yet told.
    std::vector<uintptr_t> finished;
    // A watched program runs until it is finished.
    ProcessWait WaitForProcess(uintptr_t handle, uint32_t ms) override {
        const auto has = [handle](const std::vector<uintptr_t>& v) {
            return std::find(v.begin(), v.end(), handle) != v.end();
        };
        if (has(watched) && !has(finished))
            return ProcessWait::TimedOut;
        return LaunchRecorder::WaitForProcess(handle, ms);
    }
    bool WatchProcess(uintptr_t handle) override {
        journal.push_back("watch " + std::to_string(handle));
        if (canWatch)
            watched.push_back(handle);
        return canWatch;
    }
    uintptr_t DuplicateProcessHandle(uintptr_t handle) override {
        journal.push_back("duplicate " + std::to_string(handle));
        return handle + 1000;
    }
    void AskToClose(uint32_t processId) override {
        journal.push_back("ask to close " + std::to_string(processId));
    }
    void EndProcess(uintptr_t handle) override {
        journal.push_back("end process " + std::to_string(handle));
    }
    std::string LastErrorText() override { return "File not found"; }
    void SetWakeTimer(Time at) override {
        journal.push_back(at.IsValid() ? "wake at " + at.AsString(true) : "wake cancelled");
    }
};

} // namespace launch_testing
} // namespace tempra
