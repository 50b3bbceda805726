// A scheduler check over a schedule of 1,000 events of which none is due:
// the work done on every check second while nothing happens.
#include "bench_environment.h"
#include "keystrings.h"
#include "scheduler.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace tempra {
namespace {

// Nothing may be launched here: every effect is a fault.
class NoEffects : public LaunchEffects, public KeySink, public KeyboardLayout {
  public:
    // Every override below calls this, so a launch, dialog, key press, process call or session end
    // during a check throws std::logic_error out of the benchmark; being [[noreturn]] also lets
    // the overrides that return a value compile without a return statement.
    [[noreturn]] static void Fail() { throw std::logic_error("an event was launched"); }
    void Beep() override { Fail(); }
    bool AppendToFile(const std::string&, const std::string&) override { Fail(); }
    bool AskOkCancel(const std::string&) override { Fail(); }
    std::string GetCurrentDir() override { Fail(); }
    bool SetCurrentDir(const std::string&) override { Fail(); }
    bool StartProcess(const std::string&, const std::string&, uint32_t, ProcessInfo&) override {
        Fail();
    }
    void WaitForInputIdle(const ProcessInfo&, uint32_t) override { Fail(); }
    ProcessWait WaitForProcess(uintptr_t, uint32_t) override { Fail(); }
    void CloseProcessHandle(uintptr_t) override { Fail(); }
    FrontWindow ForegroundWindow() override { Fail(); }
    uint32_t OwnProcessId() override { Fail(); }
    // Keys and Layout hand back this same object, which is also the KeySink and KeyboardLayout, so
    // any key the launcher tried to send would reach the failing overrides and never a real
    // keyboard.
    KeySink& Keys() override { return *this; }
    const KeyboardLayout& Layout() override { return *this; }
    void ShowMessageDialog(const Event&) override { Fail(); }
    void EndSession(uint32_t) override { Fail(); }
    void ReportLastError() override { Fail(); }
    void ErrorBox(const std::string&) override { Fail(); }
    void ShowErrorText(const std::string&) override { Fail(); }
    void KeybdEvent(uint8_t, uint8_t, uint32_t) override { Fail(); }
    void Pause(unsigned) override { Fail(); }
    int16_t CharToKey(char) const override { Fail(); }
    unsigned ScanCode(unsigned) const override { Fail(); }
};

// Answers the scheduler's questions with fixed values: checks every 10, scheduling on, no file
// present and the file never modified; a save of the event file or a rebuild of the list counts as
// a fault, like every effect in NoEffects.
class IdleHost : public SchedulerHost {
  public:
    unsigned ScheduleInterval() const override { return 10; }
    bool SchedulingDisabled() const override { return false; }
    bool SaveSettingsOnExit() const override { return true; }
    bool FileExists(const std::string&) override { return false; }
    void OpenFile(const std::string&) override {}
    bool FileHasBeenModified() override { return false; }
    std::string ScheduleFileName() const override { return "bench.skd"; }
    void SaveEventFile() override { NoEffects::Fail(); }
    void SaveDesktop() override {}
    void RebuildList() override { NoEffects::Fail(); }
    // The text is passed to DoNotOptimize so that making the clock text stays part of the measured
    // work instead of being dropped as unused.
    void SetClockText(const std::string& text) override { benchmark::DoNotOptimize(text); }
    void SetStatusText(const std::string&) override {}
};

// 1,000 enabled events, all due some time after the bench clock's 10:30:00.
EventList ThousandFutureEvents() {
    EventList events;
    const Time now = Time::Now();
    for (int i = 0; i < 1000; ++i) {
        auto e = std::make_unique<Event>();
        e->description = "Event " + std::to_string(i);
        e->commandLine = "program.exe";
        // Events 0, 10, 20 … 990 are disabled, which is 100 of the 1,000, so the walk meets both
        // enabled and disabled events.
        e->enabled = i % 10 != 0; // a few disabled ones, as in real schedules
        e->frequency = Daily;
        // Event 0 is due 60 s after now and event 999 at 60 + 999 × 37 = 37,023 s, a little over
        // ten hours later; every event is at least a minute away, so none is due.
        e->nextScheduled = now + 60 + uint32_t(i) * 37;
        events.push_back(std::move(e));
    }
    return events;
}

void BM_CheckEventsNoneDue(benchmark::State& state) {
    bench::BenchClock clock;
    EventList events = ThousandFutureEvents();
    IdleHost host;
    NoEffects fx;
    Launcher launcher(fx);
    // Both benchmarks wire the same idle host, failing effects and launcher to the scheduler, so
    // the only difference between them is the call made in the loop.
    Scheduler scheduler(events, host, launcher);
    for (auto _ : state)
        scheduler.CheckEvents();
}
BENCHMARK(BM_CheckEventsNoneDue)->Unit(benchmark::kMicrosecond);

// The whole tick on a check second: clock text, suspension test and the walk.
void BM_TickOnCheckSecondNoneDue(benchmark::State& state) {
    bench::BenchClock clock;
    EventList events = ThousandFutureEvents();
    IdleHost host;
    NoEffects fx;
    Launcher launcher(fx);
    Scheduler scheduler(events, host, launcher);
    for (auto _ : state)
        scheduler.EvTimer();
}
BENCHMARK(BM_TickOnCheckSecondNoneDue)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tempra
