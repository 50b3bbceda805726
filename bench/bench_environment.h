#pragma once
// A fixed clock in a zone with daylight time, so every run measures the same work.
#include "local_time.h"

namespace tempra::bench {

class BenchClock {
  public:
    BenchClock() : clock_(LocalDateTime{2026, 12, 12, 10, 30, 0}), scope_(Environment(clock_)) {}

  private:
    static TimeEnvironment Environment(const FixedClock& clock) {
        TimeEnvironment env;
        env.clock = &clock;
        env.rules.zone = 5 * 3600;
        env.rules.daylight = true;
        env.rules.hasTransitions = true;
        env.rules.daylightStart = TransitionRule{3, 2, 0, 2, 0};
        env.rules.daylightEnd = TransitionRule{11, 1, 0, 2, 0};
        return env;
    }

    FixedClock clock_;
    ScopedTimeEnvironment scope_;
};

} // namespace tempra::bench
