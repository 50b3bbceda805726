// tempra's save of its own schedule of 10,000 events, as after a launch: the
// lock, the comparison with the file as last written, and the write; and the
// same save when another program changed the file meanwhile (one event
// changed, one added), which merges before it writes.
#include "bench_environment.h"
#include "safe_file.h"
#include "schedule_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace tempra {
namespace {

constexpr int kEvents = 10000;

EventList MakeSchedule() {
    EventList events;
    for (int i = 0; i < kEvents; ++i) {
        auto e = std::make_unique<Event>();
        e->description = "Event number " + std::to_string(i);
        e->commandLine = "C:\\TOOLS\\BACKUP.EXE /disk=" + std::to_string(i % 26);
        e->enabled = 1;
        e->frequency = static_cast<uint32_t>(i % 12);
        e->nextScheduled += i * 60;
        events.push_back(std::move(e));
    }
    return events;
}

struct NoReporter : ErrorReporter {
    void Error(const std::string&) override {}
};

void SaveOwnFile(benchmark::State& state, bool changedMeanwhile) {
    bench::BenchClock clock;
    const std::string path =
        (std::filesystem::temp_directory_path() / "tempra-bench-save.skd").string();
    NoReporter reporter;
    ScheduleFile file(reporter);
    EventList events = MakeSchedule();
    file.SaveEventFile(events, path);
    int round = 0;
    for (auto _ : state) {
        if (changedMeanwhile) {
            state.PauseTiming();
            // skd's change: one event switched off, one added at the end.
            EventList theirs;
            ReadScheduleFile(path, theirs);
            theirs[static_cast<std::size_t>(round % kEvents)]->enabled ^= 1;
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
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".lock");
}

void BM_SaveOwnScheduleFile(benchmark::State& state) {
    SaveOwnFile(state, false);
}
BENCHMARK(BM_SaveOwnScheduleFile)->Unit(benchmark::kMillisecond);

void BM_SaveMergingAnotherProgramsChange(benchmark::State& state) {
    SaveOwnFile(state, true);
}
BENCHMARK(BM_SaveMergingAnotherProgramsChange)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tempra
