/*
 * Builds a scheduler wired to a settable clock, a FakeHost that stands in for the application and
 * its schedule file, and a LaunchRecorder whose journal collects opens, saves, launches and other
 * effects as text lines. FakeHost writes into the recorder's journal, so tests read file
 * operations and launches in one order. The host's disk vector plays the schedule file: OpenFile
 * replaces the event list with copies from it, and SaveEventFile copies the list back and keeps
 * each save. Tests add events through Rig::Add, then drive the scheduler by setting the clock and
 * calling EvTimer once per tick.
 */
#pragma once
// The scheduler against an injected clock, a recording host and recorded
// launch effects: the host, the rig that ties them together and the fixture.
#include "scheduler.h"

#include "exec/launch_recorder.h"
#include "model/fake_time.h"
#include "month_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tempra {
namespace scheduler_testing {

using launch_testing::Journal;
using launch_testing::LaunchRecorder;
using testing::At;
using testing::Local;

// The application as the scheduler sees it; the "disk" is the schedule file.
class FakeHost : public SchedulerHost {
  public:
    // Holds references to the scheduler's event list and the recorder's journal, so both must
    // outlive the host; Rig declares them before the host for that reason.
    FakeHost(EventList& list, Journal& journal) : list_(list), journal_(journal) {}

    unsigned interval = 10;
    bool disabled = false;
    bool saveOnExit = true;
    std::set<std::string> existing;
    std::string fileName = "week.skd";
    bool changedOnDisk = false;
    std::vector<Event> disk;
    std::vector<std::vector<Event>> saves;
    int checks = 0;
    int rebuilds = 0;
    std::string clock, status;
    bool sortByNextScheduled = false;

    unsigned ScheduleInterval() const override { return interval; }
    bool SchedulingDisabled() const override { return disabled; }
    bool SaveSettingsOnExit() const override { return saveOnExit; }
    bool FileExists(const std::string& name) override { return existing.count(name) > 0; }
    // Replaces the whole list with fresh copies of disk, so an Event reference taken before an
    // open no longer points into the list; clearing changedOnDisk makes one change cause one
    // reopen.
    void OpenFile(const std::string& name) override {
        journal_.push_back("open " + name);
        list_.clear();
        for (const Event& e : disk)
            list_.push_back(std::make_unique<Event>(e));
        changedOnDisk = false;
    }
    // Each call counts as one check, which is how tests tell whether a tick checked.
    bool FileHasBeenModified() override {
        ++checks;
        return changedOnDisk;
    }
    std::string ScheduleFileName() const override { return fileName; }
    // The save is journaled even with an empty file name, but only a named file updates disk and
    // adds an entry to saves.
    void SaveEventFile() override {
        journal_.push_back("save " + fileName);
        if (fileName.empty())
            return;
        disk.clear();
        for (const auto& e : list_)
            disk.push_back(*e);
        saves.push_back(disk);
    }
    void SaveDesktop() override { journal_.push_back("desktop"); }
    // With sortByNextScheduled set, the shared list is reordered in place by due time; stable_sort
    // keeps events with equal due times in the order they were added.
    void RebuildList() override {
        ++rebuilds;
        // The application sorts its list when it rebuilds the view.
        if (sortByNextScheduled)
            std::stable_sort(list_.begin(), list_.end(), [](const auto& a, const auto& b) {
                return a->nextScheduled < b->nextScheduled;
            });
    }
    void SetClockText(const std::string& text) override { clock = text; }
    void SetStatusText(const std::string& text) override { status = text; }
    unsigned missed = 0;
    void MissedRunsChanged(unsigned count) override { missed = count; }

  private:
    EventList& list_;
    Journal& journal_;
};

// Everything one scheduler needs, on Saturday 12 December 2026 at noon.
struct Rig {
    // Members are built in declaration order, so clock, events and fx exist before host, launcher
    // and scheduler take references to them; env keeps the clock installed for the rig's life.
    FixedClock clock{Local(2026, 12, 12, 12, 0, 0)};
    ScopedTimeEnvironment env{{&clock, testing::NoDaylight(0)}};
    EventList events;
    LaunchRecorder fx;
    FakeHost host{events, fx.journal};
    Launcher launcher{fx};
    Scheduler scheduler{events, host, launcher};

    // The command line is the name plus .exe, which Launches matches in the journal; frequency
    // defaults to Daily.
    Event& Add(const std::string& name, Time due, uint32_t frequency = Daily) {
        auto e = std::make_unique<Event>();
        e->description = name;
        e->commandLine = name + ".exe";
        e->enabled = 1;
        e->frequency = frequency;
        e->nextScheduled = due;
        events.push_back(std::move(e));
        return *events.back();
    }
    void TickAt(unsigned h, unsigned m, unsigned s) {
        clock.Set(Local(2026, 12, 12, h, m, s));
        scheduler.EvTimer();
    }
    // Ticks every second from one clock time to another, both included.
    void TickThrough(unsigned h0, unsigned m0, unsigned s0, unsigned h1, unsigned m1, unsigned s1) {
        // Works in seconds since midnight on the same day, so a start after the end ticks nothing;
        // 11:59:58 to 12:01:00 is 43198 to 43260, which is 63 ticks.
        for (unsigned t = h0 * 3600 + m0 * 60 + s0; t <= h1 * 3600 + m1 * 60 + s1; ++t)
            TickAt(t / 3600, t / 60 % 60, t % 60);
    }
    // Counts the journal lines Lines returns for a start of this event's command.
    std::size_t Launches(const std::string& name) const {
        return fx.Lines("start " + name + ".exe").size();
    }
};

// Noon(19) is a week after the rig's Saturday the 12th.
inline Time Noon(unsigned day, unsigned h = 12, unsigned m = 0, unsigned s = 0) {
    return At(2026, 12, day, h, m, s);
}

class SchedulerTest : public ::testing::Test {
  protected:
    Rig rig;
};

} // namespace scheduler_testing
} // namespace tempra
