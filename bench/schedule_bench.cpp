// Saving and loading a schedule of 10,000 events, in memory and through a file;
// and tempra's save of its own schedule after a launch: the lock, the
// comparison with the file as last written, the write, and the merge when
// another program changed the file meanwhile.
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

// The file and the lock file its save made beside it.
void RemoveBenchFile(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".lock");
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
    RemoveBenchFile(path);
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
    RemoveBenchFile(path);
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

// tempra's save after a launch, again and again; with `changedMeanwhile`
// another program changed the file before each (one event switched, one
// added; with `everyEvent` every event moved a minute on), which the save
// merges before it writes.
void SaveOwnFile(benchmark::State& state, bool changedMeanwhile, bool everyEvent = false) {
    bench::BenchClock clock;
    const std::string path = BenchFile();
    NoReporter reporter;
    ScheduleFile file(reporter);
    EventList events = MakeSchedule();
    file.SaveEventFile(events, path);
    int round = 0;
    for (auto _ : state) {
        if (changedMeanwhile) {
            state.PauseTiming();
            EventList theirs;
            ReadScheduleFile(path, theirs);
            theirs[static_cast<std::size_t>(round % kEvents)]->enabled ^= 1;
            if (everyEvent)
                for (auto& e : theirs)
                    e->nextScheduled += 60;
            theirs.push_back(std::make_unique<Event>());
            theirs.back()->description = "Added " + std::to_string(round);
            std::string error;
            WriteFileSafely(path, WriteSchedule(theirs), error);
            state.ResumeTiming();
        }
        events[static_cast<std::size_t>(round++ % kEvents)]->nextScheduled += 86400; // a run
        if (!file.SaveAfterLaunch(events))
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    RemoveBenchFile(path);
}

void BM_SaveOwnScheduleFile(benchmark::State& state) {
    SaveOwnFile(state, false);
}
BENCHMARK(BM_SaveOwnScheduleFile)->Unit(benchmark::kMillisecond);

void BM_SaveMergingAnotherProgramsChange(benchmark::State& state) {
    SaveOwnFile(state, true);
}
BENCHMARK(BM_SaveMergingAnotherProgramsChange)->Unit(benchmark::kMillisecond);

// The other program rewrote every event: each is found again, in order.
void BM_SaveMergingAChangeToEveryEvent(benchmark::State& state) {
    SaveOwnFile(state, true, true);
}
BENCHMARK(BM_SaveMergingAChangeToEveryEvent)->Unit(benchmark::kMillisecond);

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
    RemoveBenchFile(path);
}
BENCHMARK(BM_ReadScheduleBytes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tempra

BENCHMARK_MAIN();
