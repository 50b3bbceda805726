#pragma once
// What every fuzz target shares: a fixed clock and zone, so a finding replays
// the same on any machine, and a check that stops the run on a broken property.
#include "local_time.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tempra::fuzz {

// Noon, 12 December 2026, on GMT without daylight time, from the first input on.
inline void UseFixedTime() {
    static FixedClock clock(LocalDateTime{2026, 12, 12, 12, 0, 0});
    static ScopedTimeEnvironment scope(TimeEnvironment{&clock, LocalTimeRules{}});
}

// A broken property is a finding: abort so the fuzzer keeps the input.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace tempra::fuzz
