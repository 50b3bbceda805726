// Rescheduling one event of each frequency, and the date and time parsers.
#include "bench_environment.h"
#include "date.h"
#include "event.h"
#include "time.h"

#include <benchmark/benchmark.h>

namespace tempra {
namespace {

struct Variant {
    const char* name;
    uint32_t frequency;
    uint32_t units;
};

const Variant kVariants[] = {
    {"OneTime", OneTime, 0},
    {"Hourly", Hourly, 0},
    {"Daily", Daily, 0},
    {"Weekly", Weekly, 0},
    {"WeekDays", WeekDays, 0},
    {"WeekEnds", WeekEnds, 0},
    {"Monthly", Monthly, 0},
    {"Yearly", Yearly, 0},
    {"IntervalMinutes", Interval, IntervalMinutes},
    {"IntervalHours", Interval, IntervalHours},
    {"IntervalDays", Interval, IntervalDays},
};

// Each iteration starts from the same event a week in the past, so it does
// the same work every time.
void BM_ReSchedule(benchmark::State& state) {
    bench::BenchClock clock;
    const Variant& v = kVariants[state.range(0)];
    Event event;
    event.enabled = 1;
    event.frequency = v.frequency;
    event.intervalUnits = v.units;
    event.intervalCount = 90;
    const Time base = Time::Now() - 7 * 86400;
    const Time ran = Time::Now() - 3600;
    for (auto _ : state) {
        event.nextScheduled = base;
        event.lastExecuted = ran;
        event.enabled = 1;
        event.ReSchedule();
        benchmark::DoNotOptimize(event.nextScheduled);
    }
    state.SetLabel(v.name);
}
BENCHMARK(BM_ReSchedule)->DenseRange(0, sizeof kVariants / sizeof kVariants[0] - 1);

void BM_StringToDate(benchmark::State& state) {
    bench::BenchClock clock;
    const char* const texts[] = {"12/12/26", "7-4-1996", "2/29/2024", "10/31/37"};
    std::size_t i = 0;
    for (auto _ : state) {
        Date d;
        benchmark::DoNotOptimize(StringToDate(texts[i++ & 3], d));
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_StringToDate);

void BM_StringToTime(benchmark::State& state) {
    bench::BenchClock clock;
    const char* const texts[] = {"9:05:00 pm", "12:30", "23:59:59", "7:15 am"};
    std::size_t i = 0;
    for (auto _ : state) {
        Time t;
        benchmark::DoNotOptimize(StringToTime(texts[i++ & 3], t));
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_StringToTime);

} // namespace
} // namespace tempra
