// skd export and apply with 10,000 events: the work of the commands between
// reading their files and writing the schedule, the files included.
#include "bench_environment.h"
#include "safe_file.h"
#include "schedule_file.h"
#include "skd_apply.h"
#include "skd_text.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace tempra {
namespace {

constexpr int kEvents = 10000;

// Events as a real schedule holds them: every frequency the sheet offers,
// programs and messages, most of them run before.
EventList MakeSchedule() {
    // Nine frequencies, picked in turn by i % 9; only Interval, the ninth, gets a count and a
    // reschedule rule below.
    static const uint32_t frequencies[] = {OneTime,  Hourly,  Daily,  Weekly,  WeekDays,
                                           WeekEnds, Monthly, Yearly, Interval};
    EventList events;
    const Time start = Time(Date(1, 3, 2027), 6, 0, 0);
    for (int i = 0; i < kEvents; ++i) {
        // Events start ten minutes (600 s) apart; the last, i = 9999, is due 5,999,400 s after the
        // first.
        auto e = std::make_unique<Event>(skd::NewEvent(nullptr, start + uint32_t(i) * 600));
        e->description = "Job number " + std::to_string(i);
        e->frequency = frequencies[i % 9];
        if (i % 3 == 0) {
            e->action = DisplayMessage;
            e->messageText = "Time for job " + std::to_string(i);
        } else {
            e->commandLine = "C:\\TOOLS\\BACKUP.EXE /disk=" + std::to_string(i % 26);
            e->workingDirectory = "C:\\TOOLS\\";
            e->runStyle = 2;
            e->logToFile = 1;
        }
        if (e->frequency == Interval) {
            e->intervalCount = 90;
            e->rescheduleFrom = ScheduledTime;
        }
        // Three events in four have run: a day before their due time, 2 s after that day's
        // scheduled moment. Those with i % 4 == 0 have never run.
        if (i % 4 != 0) {
            e->lastExecuted = e->nextScheduled - 86400 + 2;
            e->lastScheduled = e->nextScheduled - 86400;
        }
        events.push_back(std::move(e));
    }
    return events;
}

std::string PathIn(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_SkdExport(benchmark::State& state) {
    bench::BenchClock clock;
    const std::string path = PathIn("tempra-bench-export.skd");
    // `bytes` is reused as the read buffer in the loop; the first write puts the exported schedule
    // on disk once, before timing.
    std::string bytes = WriteSchedule(MakeSchedule()), error;
    WriteFileSafely(path, bytes, error);
    for (auto _ : state) {
        EventList events;
        // A read that does not report Complete() counts as a failure, as a partly decoded schedule
        // would be exported short.
        if (!ReadWholeFile(path, bytes, error) || !ReadSchedule(bytes, events).Complete())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(skd::WriteScheduleText(events));
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SkdExport)->Unit(benchmark::kMillisecond);

// Reads the text and the schedule, applies the one to the other and saves the
// schedule when it changed, as skd apply does.
void Apply(benchmark::State& state, const std::string& textPath, const std::string& schedulePath,
           const std::string& before) {
    std::string text, bytes, error;
    std::vector<skd::TextEvent> blocks;
    std::vector<skd::TextError> errors;
    EventList events;
    skd::ApplyReport report;
    // The steps short-circuit in order: the text file, its parse, the schedule file, its decode,
    // then the apply. The first failure skips the benchmark and nothing is written.
    if (!ReadWholeFile(textPath, text, error) || !skd::ReadScheduleText(text, blocks, errors) ||
        !ReadWholeFile(schedulePath, bytes, error) || !ReadSchedule(bytes, events).Complete() ||
        !skd::ApplyText(blocks, false, Time::Now(), events, report, errors))
        return state.SkipWithError("apply failed");
    const std::string after = WriteSchedule(events);
    // `before` is the schedule as it was last written to the file, so an apply that changes
    // nothing leaves the file untouched and costs no write.
    if (after != before && !WriteFileSafely(schedulePath, after, error))
        state.SkipWithError("save failed");
}

void BM_SkdApply(benchmark::State& state) {
    bench::BenchClock clock;
    // Argument 0 applies the text to an empty schedule, rebuilding every event; argument 1 applies
    // it to the very schedule it came from.
    const bool ontoItself = state.range(0) == 1;
    const std::string textPath = PathIn("tempra-bench-apply.txt");
    const std::string schedulePath = PathIn("tempra-bench-apply.skd");
    const std::string full = WriteSchedule(MakeSchedule());
    const std::string empty = WriteSchedule(EventList());
    std::string error;
    {
        EventList events;
        ReadSchedule(full, events);
        WriteFileSafely(textPath, skd::WriteScheduleText(events), error);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The schedule file is reset outside the timing before each apply, so every iteration does
        // the same work from the same start.
        WriteFileSafely(schedulePath, ontoItself ? full : empty, error);
        state.ResumeTiming();
        Apply(state, textPath, schedulePath, ontoItself ? full : empty);
    }
    std::string result;
    // After the loop the file must equal the original bytes exactly: in both cases, exporting then
    // applying must reproduce the schedule byte for byte.
    if (!ReadWholeFile(schedulePath, result, error) || result != full)
        state.SkipWithError("the schedule is not what was exported");
    state.SetItemsProcessed(state.iterations() * kEvents);
    std::filesystem::remove(textPath);
    std::filesystem::remove(schedulePath);
}
BENCHMARK(BM_SkdApply)->ArgName("ontoItself")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A text kept for two years (104 weeks) applied to the schedule tempra has
// moved on: each repeating event follows its rule from the text's date to
// the time the schedule holds.
void BM_SkdApplyKeptText(benchmark::State& state) {
    bench::BenchClock clock;
    const std::string textPath = PathIn("tempra-bench-kept.txt");
    const std::string schedulePath = PathIn("tempra-bench-kept.skd");
    EventList kept = MakeSchedule();
    for (auto& e : kept)
        e->nextScheduled -= 104 * 7 * 86400;
    std::string error;
    WriteFileSafely(textPath, skd::WriteScheduleText(kept), error);
    // The schedule on disk keeps the unmoved times, so the apply must carry each repeating event
    // forward across the two years.
    const std::string full = WriteSchedule(MakeSchedule());
    for (auto _ : state) {
        state.PauseTiming();
        WriteFileSafely(schedulePath, full, error);
        state.ResumeTiming();
        // With `full` as `before`, the schedule is written only when applying the old text leaves
        // it different from what is on disk.
        Apply(state, textPath, schedulePath, full);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    std::filesystem::remove(textPath);
    std::filesystem::remove(schedulePath);
}
BENCHMARK(BM_SkdApplyKeptText)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tempra
