// Wakely's rules at their worst: the next due instant of rules that search
// far, and reading 1,000 alarms from alarm.ini.
#include "../tests/suite/zone_rules.h"
#include "alarm_list.h"

#include <benchmark/benchmark.h>

#include <string>

namespace wakely {
namespace {

// US Eastern, so every step also asks whether daylight time is in force.
using suite::testing::UsEastern;

struct Worst {
    const char* name;
    int64_t due;
    uint32_t flags;
    uint32_t dayMask;
    int64_t now;
};

const Worst kWorst[] = {
    // 29 February 2096: the next one is 2104, eight years on.
    {"YearlyLeapDay", FromLocal(2096, 2, 29, 8, 0, 0, UsEastern()), kYearlyFlags, kAllDays,
     FromLocal(2096, 3, 1, 0, 0, 0, UsEastern())},
    // A daily alarm last due thirty years ago.
    {"DailyThirtyYearsPast", FromLocal(1996, 3, 5, 7, 0, 0, UsEastern()), kDailyFlags, kAllDays,
     FromLocal(2026, 12, 12, 10, 30, 0, UsEastern())},
    // The 31st only, just after one: two short months to skip... and more.
    {"MonthlyThirtyFirst", FromLocal(2026, 1, 31, 7, 0, 0, UsEastern()), kMonthlyFlags, 1u << 30,
     FromLocal(2026, 1, 31, 8, 0, 0, UsEastern())},
    // A rule that can never match is recognised without a search.
    {"NeverMatches", FromLocal(2026, 1, 1, 7, 0, 0, UsEastern()), kWeekly, kAllDays,
     FromLocal(2026, 6, 1, 0, 0, 0, UsEastern())},
};

void BM_NextDueTime(benchmark::State& state) {
    const Worst& w = kWorst[state.range(0)];
    const LocalTimeRules rules = UsEastern();
    AlarmRecord record;
    record.due = w.due;
    record.flags = w.flags;
    record.dayMask = w.dayMask;
    for (auto _ : state)
        benchmark::DoNotOptimize(NextDueTime(record, w.now, rules));
    state.SetLabel(w.name);
}
BENCHMARK(BM_NextDueTime)->DenseRange(0, 3);

// 1,000 alarms with subjects, half of them passed and moved on (each written
// back in memory).
std::string ThousandAlarms(int64_t now) {
    std::string text = "[Events]\r\nNumber=1000\r\n";
    for (int n = 1; n <= 1000; ++n) {
        const std::string k = std::to_string(n);
        text += "Event" + k + "=Alarm " + k + "\r\nTime" + k + "=" +
                std::to_string(n % 2 ? now - 86400 * n : now + 600 * n) + "\r\nIconNumber" + k +
                "=" + std::to_string(n % 61) + "\r\nFlag" + k + "=255\r\nDayFlag" + k + "=-1\r\n";
    }
    for (int n = 1; n <= 1000; ++n)
        text += "[Event" + std::to_string(n) + "]\r\nFirst line of the subject\r\nSecond line\r\n";
    return text;
}

void BM_LoadThousandAlarms(benchmark::State& state) {
    const int64_t now = FromLocal(2026, 12, 12, 10, 30, 0, UsEastern());
    const std::string text = ThousandAlarms(now);
    for (auto _ : state) {
        IniProfile ini(text);
        AlarmList list;
        LoadAlarms(ini, list, now, UsEastern());
        benchmark::DoNotOptimize(list.Size());
    }
}
BENCHMARK(BM_LoadThousandAlarms)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wakely
