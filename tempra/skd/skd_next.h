#pragma once
// When an event will run: tempra's own scheduler, run dry on a copy of the
// event with a clock that jumps from one due time to the next.
//
// Assumptions, the same for every event:
// - tempra runs from `now` on with scheduling enabled, and checks the event
//   in the very second it falls due (a check up to one resolution later runs
//   it the same way; only an Interval from the completed time would start its
//   next step those few seconds later);
// - a prompt before execution is answered OK, and the program starts;
// - the event is alone: another event that suspends the schedule could hold
//   it back, and another program could change the file meanwhile.
// An event already past due at `now` is treated as the scheduler's first
// check treats it: it runs then (execute if past due), moves on without
// running (reschedule if past due), or never runs at all. As in the
// scheduler, a run stands for every due time up to the moment it is over: a
// catch-up that falls on the event's next time is not followed by another run
// for it.
#include "event.h"

#include <cstdint>
#include <vector>

namespace tempra::skd {

struct RunPreview {
    enum class PastDue {
        No,          // due at or after now, or less than one resolution late
        Runs,        // runs at the first check; the first due time is the stored one
        Rescheduled, // moved on without running at the first check
        Never,       // neither executes nor reschedules when past due: never runs
    };
    // Why no more due times follow the last one (None: the count was reached).
    enum class End {
        None,
        OneTime,               // a One Time event runs once
        ScheduleUntil,         // its next time reaches the end of scheduling
        DisableAfterExecution, // switched off by its own option
        DeleteAfterExecution,  // removed by its own option
        StaysDue,              // no rule gives a later time (codes without a rule)
        BeyondRange,           // the next time lies past the range of Time (9999)
        PastDue,               // PastDue::Never
    };

    PastDue pastDue = PastDue::No;
    std::vector<Time> times; // the due times at which it runs, in order
    End end = End::None;
};

// The next `count` due times of an enabled event as the scheduler computes
// them from `now`, checking with a resolution of `scheduleInterval` seconds.
// The rules in force (zone and daylight time) are those of the current time
// environment.
RunPreview PreviewRuns(const Event& event, Time now, unsigned count, unsigned scheduleInterval);

} // namespace tempra::skd
