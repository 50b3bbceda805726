// Rescheduling one event of each frequency, and the date and time parsers.
#include "bench_environment.h"
#include "date.h"
#include "event.h"
#include "month_rules.h"
#include "time.h"

#include <benchmark/benchmark.h>

namespace tempra {
namespace {

struct Variant {
    const char* name;
    uint32_t frequency;
    uint32_t units;
    uint32_t reserved; // the month rules' choice
};

const Variant kVariants[] = {
    {"OneTime", OneTime, 0, 0},
    {"Hourly", Hourly, 0, 0},
    {"Daily", Daily, 0, 0},
    {"Weekly", Weekly, 0, 0},
    {"WeekDays", WeekDays, 0, 0},
    {"WeekEnds", WeekEnds, 0, 0},
    {"Monthly", Monthly, 0, 0},
    {"Yearly", Yearly, 0, 0},
    {"IntervalMinutes", Interval, IntervalMinutes, 0},
    {"IntervalHours", Interval, IntervalHours, 0},
    {"IntervalDays", Interval, IntervalDays, 0},
    {"MonthDays, last", MonthDays, 0, LastWeek},
    {"MonthDays, first", MonthDays, 0, FirstWeek},
    {"MonthDays, from the due date", MonthDays, 0, 0},
    {"MonthDates, 1st, 15th and last day", MonthDates, 0, DateBit(1) | DateBit(15) | kLastDayBit},
    // A date already past this month: the next month is looked at too.
    {"MonthDates, 1st", MonthDates, 0, DateBit(1)},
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
    event.reserved = v.reserved;
    const Time base = Time::Now() - 7 * 86400;
    const Time ran = Time::Now() - 3600;
    for (auto _ : state) {
        event.nextScheduled = base;
        event.reserved = v.reserved;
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
