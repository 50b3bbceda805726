// Saving and loading a schedule of 10,000 events, in memory and through a file.
#include "bench_environment.h"
#include "safe_file.h"
#include "schedule_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace tempra {
namespace {

constexpr int kEvents = 10000;

// Events due from now on, a minute apart; with `past2037` each is due twenty
// years later, past the last second a word holds, and so is a wide record.
EventList MakeSchedule(bool past2037 = false) {
    EventList events;
    for (int i = 0; i < kEvents; ++i) {
        auto e = std::make_unique<Event>();
        e->description = "Event number " + std::to_string(i);
        e->commandLine = "C:\\TOOLS\\BACKUP.EXE /disk=" + std::to_string(i % 26);
        e->workingDirectory = "C:\\TOOLS\\";
        e->enabled = 1;
        e->frequency = static_cast<uint32_t>(i % 12);
        e->nextScheduled += i * 60 + (past2037 ? 20 * 365 * 86400LL : 0);
        events.push_back(std::move(e));
    }
    return events;
}

struct NoReporter : ErrorReporter {
    void Error(const std::string&) override {}
};

std::string BenchFile() {
    return (std::filesystem::temp_directory_path() / "tempra-bench.skd").string();
}

void BM_EncodeSchedule(benchmark::State& state) {
    bench::BenchClock clock;
    const EventList events = MakeSchedule();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteSchedule(events));
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_EncodeSchedule)->Unit(benchmark::kMillisecond);

void BM_DecodeSchedule(benchmark::State& state) {
    bench::BenchClock clock;
    const std::string bytes = WriteSchedule(MakeSchedule());
    EventList events;
    for (auto _ : state) {
        ReadSchedule(bytes, events);
        benchmark::DoNotOptimize(events.data());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_DecodeSchedule)->Unit(benchmark::kMillisecond);

// Saves the schedule to a file again and again.
void SaveFile(benchmark::State& state, bool past2037) {
    bench::BenchClock clock;
    const EventList events = MakeSchedule(past2037);
    NoReporter reporter;
    ScheduleFile file(reporter);
    const std::string path = BenchFile();
    for (auto _ : state) {
        if (!file.SaveEventFile(events, path))
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    std::filesystem::remove(path);
}

// Loads the saved schedule again and again.
void LoadFile(benchmark::State& state, bool past2037) {
    bench::BenchClock clock;
    NoReporter reporter;
    ScheduleFile file(reporter);
    const std::string path = BenchFile();
    file.SaveEventFile(MakeSchedule(past2037), path);
    EventList events;
    for (auto _ : state) {
        if (!file.LoadEventFile(events) || events.size() != kEvents)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    std::filesystem::remove(path);
}

void BM_SaveScheduleFile(benchmark::State& state) {
    SaveFile(state, false);
}
BENCHMARK(BM_SaveScheduleFile)->Unit(benchmark::kMillisecond);

void BM_LoadScheduleFile(benchmark::State& state) {
    LoadFile(state, false);
}
BENCHMARK(BM_LoadScheduleFile)->Unit(benchmark::kMillisecond);

void BM_SaveWideScheduleFile(benchmark::State& state) {
    SaveFile(state, true);
}
BENCHMARK(BM_SaveWideScheduleFile)->Unit(benchmark::kMillisecond);

void BM_LoadWideScheduleFile(benchmark::State& state) {
    LoadFile(state, true);
}
BENCHMARK(BM_LoadWideScheduleFile)->Unit(benchmark::kMillisecond);

// The floor for a load: reading the same bytes from the same file, nothing more.
void BM_ReadScheduleBytes(benchmark::State& state) {
    bench::BenchClock clock;
    const std::string path = BenchFile();
    NoReporter reporter;
    ScheduleFile(reporter).SaveEventFile(MakeSchedule(), path);
    std::string bytes, error;
    for (auto _ : state) {
        if (!ReadWholeFile(path, bytes, error))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadScheduleBytes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tempra

BENCHMARK_MAIN();
