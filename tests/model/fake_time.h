#pragma once
// A local clock and local-time rules installed for the lifetime of a test.
#include "../suite/zone_rules.h"
#include "date.h"
#include "local_time.h"
#include "time.h"

#include <ostream>

namespace tempra {

// Readable values in test failures.
inline void PrintTo(const Time& t, std::ostream* os) {
    *os << t.Seconds() << " (" << t.AsString(true) << ")";
}
inline void PrintTo(const Date& d, std::ostream* os) {
    *os << d.Julian() << " (" << d.AsString() << ")";
}

} // namespace tempra

namespace tempra::testing {

inline LocalDateTime Local(unsigned y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0,
                           unsigned s = 0) {
    return LocalDateTime{y, mo, d, h, mi, s};
}

// The instant of a local clock reading under the rules in force.
inline Time At(unsigned y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0,
               unsigned s = 0) {
    return Time(Date(d, mo, y), h, mi, s);
}

using suite::testing::CentralEurope;
using suite::testing::FixedRuleEastern;
using suite::testing::LordHowe;
using suite::testing::NoDaylight;
using suite::testing::Sydney;
using suite::testing::TwoDigitYearsUpTo;
using suite::testing::UsEastern;
using suite::testing::WithTransitions;

class FakeTime {
  public:
    explicit FakeTime(const LocalTimeRules& rules, LocalDateTime now = Local(2026, 6, 3, 12))
        : clock_(now), scope_(TimeEnvironment{&clock_, rules}) {}
    void SetNow(const LocalDateTime& now) { clock_.Set(now); }

  private:
    FixedClock clock_;
    ScopedTimeEnvironment scope_;
};

} // namespace tempra::testing
