#pragma once
// Rescheduling an event with the clock at a chosen local time: a case is an
// event due at one reading of the clock, rescheduled at another.
#include "event.h"
#include "model/fake_time.h"
#include "month_rules.h"

#include <gtest/gtest.h>

namespace tempra {
namespace rescheduling {

using testing::At;
using testing::FakeTime;
using testing::Local;

// A reading of the local clock: year, month, day, hour, minute, second.
struct Reading {
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool IsSet() const { return y != 0; }
    Time At() const { return testing::At(y, mo, d, h, mi, s); }
    LocalDateTime Local() const { return testing::Local(y, mo, d, h, mi, s); }
};

// An enabled event of a frequency, due at a local time, rescheduled with the
// clock at another local time. US Eastern rules; June 2026 is in daylight
// time, 1 June 2026 is a Monday.
struct Case {
    const char* what;
    uint32_t frequency;
    Reading due;
    Reading now;
    Reading expected;
    Reading lastExecuted = {}; // unset: never ran
    uint32_t units = IntervalMinutes, count = 1, from = CompletedTime;
};

class RescheduleTest : public ::testing::Test {
  protected:
    FakeTime fake_{testing::UsEastern()};

    Event Due(uint32_t frequency, const Reading& due) {
        Event e;
        e.enabled = 1;
        e.frequency = frequency;
        e.nextScheduled = due.At();
        return e;
    }

    void Check(const Case& c) {
        SCOPED_TRACE(c.what);
        fake_.SetNow(c.now.Local());
        Event e = Due(c.frequency, c.due);
        if (c.lastExecuted.IsSet())
            e.lastExecuted = c.lastExecuted.At();
        e.intervalUnits = c.units;
        e.intervalCount = c.count;
        e.rescheduleFrom = c.from;
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, c.expected.At());
        EXPECT_EQ(e.lastScheduled, c.due.At());
        EXPECT_EQ(e.enabled, 1u);
    }
};

} // namespace rescheduling
} // namespace tempra
