// Parsing key strings into a sink that only counts: the language's own cost,
// without the platform's key injection.
#include "bench_environment.h"
#include "keystrings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tempra {
namespace {

class CountingSink : public KeySink {
  public:
    void KeybdEvent(uint8_t, uint8_t, uint32_t) override { ++events; }
    void Pause(unsigned) override {}
    size_t events = 0;
};

class UsLetters : public KeyboardLayout {
  public:
    int16_t CharToKey(char c) const override {
        if (c >= 'a' && c <= 'z')
            return static_cast<int16_t>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z')
            return static_cast<int16_t>(0x100 | c);
        return static_cast<int16_t>(static_cast<unsigned char>(c));
    }
    unsigned ScanCode(unsigned vk) const override { return vk & 0x7F; }
};

// A typical event's keys, and the longest the property sheet accepts (768
// characters) made of the same kind of items.
const std::string kTypical = "+abc{tab 2}Report for {date}~^s";

std::string Longest() {
    std::string keys;
    while (keys.size() + kTypical.size() <= 768)
        keys += kTypical;
    return keys;
}

void BM_SendKeys(benchmark::State& state, const std::string& keys) {
    bench::BenchClock clock;
    const UsLetters layout;
    CountingSink sink;
    for (auto _ : state)
        benchmark::DoNotOptimize(SendKeys(keys, sink, layout));
    state.SetLabel(std::to_string(keys.size()) + " characters");
}
BENCHMARK_CAPTURE(BM_SendKeys, typical, kTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SendKeys, longest, Longest())->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tempra
