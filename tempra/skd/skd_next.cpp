#include "skd_next.h"

#include "dry_run.h"
#include "local_time.h"

#include <cstdint>
#include <memory>

namespace tempra::skd {

namespace {

RunPreview::End WhySwitchedOff(const Event& e, bool ranLast) {
    if (e.frequency == OneTime)
        return RunPreview::End::OneTime;
    if (ranLast && e.disableAfterExecution)
        return RunPreview::End::DisableAfterExecution;
    if (e.scheduleIndefinitely == 0 && e.nextScheduled >= e.scheduleUntil)
        return RunPreview::End::ScheduleUntil;
    return RunPreview::End::BeyondRange;
}

} // namespace

RunPreview PreviewRuns(const Event& event, Time now, unsigned count, unsigned scheduleInterval) {
    RunPreview preview;
    if (!event.enabled || count == 0)
        return preview;
    const unsigned interval = scheduleInterval == 0 ? 1 : scheduleInterval;

    // The instant itself: a local reading in the hour repeated when daylight
    // time ends would be taken for the second pass.
    InstantClock clock(now.Seconds());
    const ScopedTimeEnvironment atTheClock({&clock, CurrentTimeEnvironment().rules});
    DryLaunchEffects effects;
    Launcher launcher(effects);
    LaunchCounter counter;
    launcher.SetObserver(&counter);
    DrySchedulerHost host(interval);
    EventList list;
    list.push_back(std::make_unique<Event>(event));
    Scheduler scheduler(list, host, launcher);

    if (scheduler.IsEventPastDue(*list.front(), now)) {
        if (event.executeIfPastDue) {
            preview.pastDue = RunPreview::PastDue::Runs;
        } else if (event.rescheduleIfPastDue) {
            preview.pastDue = RunPreview::PastDue::Rescheduled;
        } else {
            preview.pastDue = RunPreview::PastDue::Never;
            preview.end = RunPreview::End::PastDue;
            return preview;
        }
    }

    // Checks: one at `now`, then one in the second each due time comes. When
    // a check leaves the event due without running it (rules that give no
    // later time), the checks every resolution after it are followed for an
    // hour; every rule that moves on at all has moved on by then.
    const unsigned idleLimit = 3600 / interval + 1;
    unsigned idleChecks = 0;
    // Each due time takes a check or two; a walk that neither runs nor rests
    // is cut short rather than followed for ever.
    uint64_t checksLeft = 4 * uint64_t(count) + 4 * uint64_t(idleLimit) + 64;
    bool ranLast = false;
    Time t = now;
    for (;;) {
        // Why the event stops is told even when the last wanted time is its last.
        if (list.empty()) {
            preview.end = RunPreview::End::DeleteAfterExecution;
            break;
        }
        const Event before = *list.front();
        if (!before.enabled) {
            preview.end = WhySwitchedOff(before, ranLast);
            break;
        }
        if (preview.times.size() >= count)
            break;
        if (checksLeft-- == 0) {
            preview.end = RunPreview::End::StaysDue;
            break;
        }
        if (before.nextScheduled > t)
            t = before.nextScheduled;
        clock.Set(t.Seconds());
        const uint64_t runsBefore = counter.Launches();
        if (scheduler.CheckSuspense())
            scheduler.CheckEvents();

        ranLast = counter.Launches() != runsBefore;
        if (ranLast) {
            preview.times.push_back(before.nextScheduled);
            idleChecks = 0;
        } else if (*list.front() == before) {
            if (++idleChecks > idleLimit || t.Seconds() > Time::kLastSecond - interval) {
                preview.end = RunPreview::End::StaysDue;
                break;
            }
            t += interval;
        }
    }
    return preview;
}

} // namespace tempra::skd
