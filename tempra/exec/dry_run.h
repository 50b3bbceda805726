#pragma once
// The rest of a scheduler that runs where nothing may happen (with
// DryLaunchEffects): an application that holds an untitled schedule nobody
// else changes, with scheduling enabled, and a count of the launches, each
// one a run.
#include "dry_launch_effects.h"
#include "launch.h"
#include "scheduler.h"

#include <cstdint>
#include <string>

namespace tempra {

class DrySchedulerHost : public SchedulerHost {
  public:
    explicit DrySchedulerHost(unsigned interval) : interval_(interval) {}
    unsigned ScheduleInterval() const override { return interval_; }
    bool SchedulingDisabled() const override { return false; }
    bool SaveSettingsOnExit() const override { return false; }
    bool FileExists(const std::string&) override { return false; }
    void OpenFile(const std::string&) override {}
    bool FileHasBeenModified() override { return false; }
    std::string ScheduleFileName() const override { return std::string(); }
    void SaveEventFile() override {}
    void SaveDesktop() override {}
    void RebuildList() override {}
    void SetClockText(const std::string&) override {}
    void SetStatusText(const std::string&) override {}

  private:
    unsigned interval_;
};

// A run leaves no other sure mark: lastExecuted may hold that very second already.
class LaunchCounter : public LaunchObserver {
  public:
    void LaunchBegins(const Event&) override { ++launches_; }
    void LaunchEnds() override {}
    uint64_t Launches() const { return launches_; }

  private:
    uint64_t launches_ = 0;
};

} // namespace tempra
