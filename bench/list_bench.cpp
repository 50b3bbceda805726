// The portable work of one rebuild of the event list at 10,000 events: sorting
// by each key, the line texts, and the widths of the lines from a font's
// character widths.
#include "bench_environment.h"
#include "list_text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tempra {
namespace {

constexpr int kEvents = 10000;

// Descriptions of different lengths, every frequency, half of them disabled,
// due times spread over a year.
EventList MakeEvents() {
    static const char* const words[] = {"Backup", "mail",   "folders", "of",      "the",
                                        "weekly", "report", "server",  "archive", "notes"};
    EventList events;
    const Time base = Time::Now();
    for (int i = 0; i < kEvents; ++i) {
        auto e = std::make_unique<Event>();
        std::string d = std::string(words[i % 10]) + " " + std::to_string(i);
        for (int w = 0; w < (i * 7) % 5; ++w)
            d += std::string(" ") + words[(i + w) % 10];
        e->description = d.substr(0, 40);
        e->frequency = static_cast<uint32_t>(i % 12);
        e->enabled = static_cast<uint32_t>(i % 2);
        e->nextScheduled = base + static_cast<uint32_t>((i * 7919) % 31536000);
        events.push_back(std::move(e));
    }
    return events;
}

// What the list does on a rebuild before any window is involved: sort, then
// one line per event.
std::vector<std::string> SortAndLines(EventList& events, uint32_t key, ListLineCache& cache) {
    SortEventList(events, key);
    return cache.Lines(events, Time::Now(), 10);
}

// Sorting from the order another key left, as a click on a column title does;
// the first fill (the lines made anew) and the ones after it.
void BM_ListFillSortedBy(benchmark::State& state) {
    bench::BenchClock clock;
    EventList events = MakeEvents();
    const uint32_t key = static_cast<uint32_t>(state.range(0));
    const bool first = state.range(1) != 0;
    ListLineCache cache;
    for (auto _ : state) {
        state.PauseTiming();
        SortEventList(events, (key + 1) % 3);
        if (first)
            cache = ListLineCache();
        else
            cache.Lines(events, Time::Now(), 10);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SortAndLines(events, key, cache));
    }
}
BENCHMARK(BM_ListFillSortedBy)
    ->ArgNames({"key", "first"})
    ->ArgsProduct({{SortByDescription, SortByFrequency, SortByNextScheduled}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The sort alone on a list already in order (a rebuild after a launch).
void BM_ListResortInOrder(benchmark::State& state) {
    bench::BenchClock clock;
    EventList events = MakeEvents();
    const uint32_t key = static_cast<uint32_t>(state.range(0));
    SortEventList(events, key);
    for (auto _ : state)
        SortEventList(events, key);
}
BENCHMARK(BM_ListResortInOrder)
    ->ArgName("key")
    ->Arg(SortByDescription)
    ->Arg(SortByFrequency)
    ->Arg(SortByNextScheduled)
    ->Unit(benchmark::kMillisecond);

// The widths the window side takes from the character widths: every
// description, and every display text with the two tab stops.
void BM_ListLineWidths(benchmark::State& state) {
    bench::BenchClock clock;
    EventList events = MakeEvents();
    ListLineCache cache;
    const std::vector<std::string> lines = SortAndLines(events, SortByDescription, cache);
    CharWidths widths;
    for (int c = 0; c < 256; ++c)
        widths[static_cast<size_t>(c)] = 4 + c % 5;
    for (auto _ : state) {
        int longest = 0, widest = 0;
        for (const std::string& line : lines) {
            longest = std::max(longest, TextWidth(widths, DescriptionPart(line)));
            widest = std::max(widest, FittingLineExtent(widths, line, true, true, 250, 330));
        }
        benchmark::DoNotOptimize(longest + widest);
    }
}
BENCHMARK(BM_ListLineWidths)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tempra
