#pragma once
// The schedule's local time follows the suite's local-time rules and clock;
// tempra's code names them as its own.
#include "core/local_time.h"

namespace tempra {

using suite::Clock;
using suite::CurrentTimeEnvironment;
using suite::DaylightPeriod;
using suite::DaylightPeriodOf;
using suite::FixedClock;
using suite::InstantClock;
using suite::IsDaylightTime;
using suite::LocalDateTime;
using suite::LocalTimeRules;
using suite::PlatformClock;
using suite::PlatformLocalTimeRules;
using suite::RulesFromZoneInformation;
using suite::SameLocalTimeRules;
using suite::ScopedTimeEnvironment;
using suite::SetCurrentLocalTimeRules;
using suite::TimeEnvironment;
using suite::TransitionRule;
using suite::ZoneInformation;

} // namespace tempra
