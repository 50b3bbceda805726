#include "scheduler.h"

#include "date.h"
#include "local_time.h"
#include "scoped_flag.h"
#include "time.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace tempra {

namespace {

const char kSuspendedText[] = "Scheduling suspended";
constexpr uint32_t kSuspenseWaitMs = 100;

bool EndsSession(uint32_t action) {
    return action >= ExitWindows && action <= PowerOff;
}

} // namespace

void Scheduler::SetStartupFile(const std::string& fileName) {
    startupFile_ = fileName;
    started_ = fileName.empty();
}

void Scheduler::Start() {
    if (started_)
        return;
    started_ = true;
    holdBase_ = Time::Now();
    if (!startupFile_.empty() && host_.FileExists(startupFile_))
        host_.OpenFile(startupFile_);
}

void Scheduler::EvTimer() {
    Tick(false);
}

void Scheduler::ClockChanged(bool slept) {
    if (!started_) // the start opens the schedule in its own time
        return;
    if (slept)
        TimeNotHeldFrom(Time::Now());
    Tick(true);
}

void Scheduler::Tick(bool checkNow) {
    if (!started_) {
        Start();
        return;
    }
    host_.SetClockText(Date::Today().AsString() + " " + Time::Now().AsString(false));
    launcher_.CheckTimeLimits();
    UpdateWakeTimer(Time::Now());

    const unsigned second = CurrentTimeEnvironment().clock->Now().second;
    const unsigned interval = std::max(1u, host_.ScheduleInterval());
    const Time now = Time::Now();
    if (lastTick_.IsValid() && now < lastTick_) {
        // The clock was set back: nothing held is due any more.
        held_.clear();
        TimeNotHeldFrom(now);
    } else if (lastTick_.IsValid() && now.Seconds() - lastTick_.Seconds() > kTickGapSeconds) {
        // The machine slept or the clock was set on: that time was not held.
        TimeNotHeldFrom(now);
    }
    const bool checkTick = checkNow || IsCheckTick(now, second, interval);
    lastTick_ = now;
    if (!checkTick)
        return;
    // A tick handed over by a message loop inside a check, a launch or the
    // event sheet starts no check of its own; what falls due meanwhile runs
    // at the first check after.
    if (ChecksHeld()) {
        NoteHeld(now);
        return;
    }
    // Scheduling switched off by the user is not a hold: the past-due rules
    // apply to what fell due meanwhile.
    if (host_.SchedulingDisabled()) {
        TimeNotHeldFrom(now);
        return;
    }
    if (!CheckSuspense()) {
        NoteHeld(now);
        return;
    }
    RunCheck();
}

void Scheduler::RunCheck() {
    const suite::ScopedFlag checking(checking_);
    CheckEvents();
    // The walk held the checks while it ran (a prompt, a launch's waits): an
    // event that fell due meanwhile is not past due at the next check.
    NoteHeld(Time::Now());
    heldOpen_ = false;
}

void Scheduler::HoldChecks() {
    ++holds_;
}

void Scheduler::ReleaseChecks() {
    if (holds_ > 0 && --holds_ == 0 && !checking_) {
        // Also a hold that no tick saw (the thread was busy) covers its time.
        NoteHeld(Time::Now());
        heldOpen_ = false;
    }
}

void Scheduler::NoteHeld(Time now) {
    if (heldOpen_ && !held_.empty()) {
        held_.back().through = std::max(held_.back().through, now);
        return;
    }
    held_.push_back({holdBase_.IsValid() && holdBase_ <= now ? holdBase_ : now, now});
    heldOpen_ = true;
}

void Scheduler::TimeNotHeldFrom(Time now) {
    heldOpen_ = false;
    holdBase_ = now;
}

bool Scheduler::FellDueInHold(Time due) const {
    return std::any_of(held_.begin(), held_.end(),
                       [due](const HeldSpan& h) { return h.from < due && due <= h.through; });
}

Time WakeInstant(const EventList& events, Time now) {
    Time earliest;
    for (const auto& e : events)
        if (e->wake && e->enabled && e->nextScheduled > now &&
            (!earliest.IsValid() || e->nextScheduled < earliest))
            earliest = e->nextScheduled;
    if (!earliest.IsValid())
        return earliest;
    const Time early = earliest - kWakeLeadSeconds;
    return early > now ? early : now + 1;
}

// Looked at on every tick, so that an edit, a reload or a run that moves an
// event on is followed at once; the platform hears only of changes. While
// scheduling is off nothing would run, so nothing wakes the computer.
void Scheduler::UpdateWakeTimer(Time now) {
    const Time at = host_.SchedulingDisabled() ? Time() : WakeInstant(events_, now);
    if (at == wakeSet_)
        return;
    wakeSet_ = at;
    launcher_.Effects().SetWakeTimer(at);
}

// Checks run on the seconds divisible by the interval. A one-second timer
// drifts and now and then skips a second; when the skipped second was a check
// second, the next tick makes up for it, so events due just before it do not
// turn past due for want of a check.
bool Scheduler::IsCheckTick(Time now, unsigned second, unsigned interval) const {
    if (second % interval == 0)
        return true;
    const Time slotStart = now - second % interval;
    return lastTick_.IsValid() && lastTick_ < slotStart;
}

bool Scheduler::CheckSuspense() {
    if (!suspended_)
        return true;
    LaunchEffects& fx = launcher_.Effects();
    const uintptr_t process = suspendingProcess_.hProcess;
    if (process != 0 && fx.WaitForProcess(process, kSuspenseWaitMs) == ProcessWait::TimedOut) {
        host_.SetStatusText(kSuspendedText);
        return false;
    }
    if (process != 0)
        fx.CloseProcessHandle(process);
    suspendingProcess_ = ProcessInfo();
    suspended_ = false;
    host_.SetStatusText("");
    return true;
}

void Scheduler::CheckEvents() {
    if (host_.FileHasBeenModified())
        host_.OpenFile(host_.ScheduleFileName());

    // Lateness is measured from the start of the check, so that a slow launch
    // early in the walk does not turn the events after it into past-due ones.
    const Time checkStart = Time::Now();
    holdBase_ = checkStart; // a hold from now on covers what falls due after this walk began
    // A walk that waited for a suspending program goes on as the walk it was:
    // events already due then are judged by when that walk began.
    const Time heldSince = heldSince_.IsValid() ? heldSince_ : checkStart;
    Time now = checkStart; // read again after anything that may take time
    bool walkedAll = true;
    // The list is rebuilt, and so re-sorted, after every change: then the
    // walk looks again from the top, passing over the events it has already
    // handled, so that no due event is left to a later check.
    std::unordered_set<const Event*> visited;
    for (std::size_t i = 0; i < events_.size();) {
        const Event* event = events_[i].get();
        if (!event->enabled || now < event->nextScheduled || !visited.insert(event).second) {
            ++i;
            continue;
        }
        const std::size_t rebuildsBefore = rebuilds_;
        if (HandledDue* handled = FindHandled(*event)) {
            MoveOffHandledDue(i, *handled);
        } else {
            const Time reference = event->nextScheduled <= heldSince ? heldSince : checkStart;
            if (!CheckAndLaunchAt(i, false, reference)) {
                heldSince_ = heldSince;
                walkedAll = false;
                break;
            }
            now = Time::Now();
        }
        i = rebuilds_ != rebuildsBefore ? 0 : i + 1;
    }
    if (walkedAll) {
        heldSince_ = Time();
        // Every event held due has had its check.
        held_.clear();
        heldOpen_ = false;
        ForgetGoneMissed();
        // Forget the marks of events that are gone, edited or moved on. A mark
        // whose event is merely not due (the clock was set back) stays, or
        // the event would run again when the clock reaches that time anew.
        const auto stillInList = [this](const HandledDue& h) {
            return std::any_of(events_.begin(), events_.end(),
                               [&h](const std::unique_ptr<Event>& e) { return *e == h.snapshot; });
        };
        handled_.erase(std::remove_if(handled_.begin(), handled_.end(),
                                      [&](const HandledDue& h) { return !stillInList(h); }),
                       handled_.end());
    }
}

bool Scheduler::CheckAndLaunchEvent(std::size_t index, bool force) {
    return CheckAndLaunchAt(index, force, Time::Now());
}

bool Scheduler::CheckAndLaunchAt(std::size_t index, bool force, Time checkStart) {
    if (index >= events_.size())
        return true;
    Event* event = events_[index].get();
    const Time due = event->nextScheduled;
    const bool hadCome = checkStart >= due;
    bool launched = false, changed = false, result = true;

    if (!IsMissedAt(*event, checkStart) || force || event->executeIfPastDue) {
        AutoLaunchEvent(*event);
        launched = changed = true;
    } else if (event->rescheduleIfPastDue) {
        event->ReSchedule();
        changed = true;
    } else {
        TellMissed(*event, due);
    }

    // A launch waits and dispatches messages; make sure the event is still ours.
    const std::size_t at = IndexOf(event);
    if (at < events_.size()) {
        if (hadCome && changed)
            RescheduleAfter(*event, due, launched);
        // A run skipped while the program still runs is no run to follow up.
        if (launched && launcher_.LastLaunchSkipped())
            launched = false;
        if (launched && event->suspendSchedule) {
            if (suspendingProcess_.hProcess != 0) // a forced launch while suspended
                launcher_.Effects().CloseProcessHandle(suspendingProcess_.hProcess);
            suspended_ = true;
            host_.SetStatusText(kSuspendedText);
            suspendingProcess_ =
                launcher_.LastLaunchStartedProgram() ? event->processInfo : ProcessInfo();
            event->processInfo.hProcess = 0; // the suspension owns the handle now
            result = false;
        }
        if (launched && event->deleteAfterExecution) {
            events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(at));
            changed = true;
        } else if (hadCome && changed) {
            NoteIfStillDue(*event, due);
        }
    }
    if (changed)
        SaveAndRebuild();
    return result;
}

bool Scheduler::IsEventPastDue(const Event& event, Time now) const {
    const int64_t late = int64_t(now.Seconds()) - int64_t(event.nextScheduled.Seconds());
    return late > int64_t(host_.ScheduleInterval());
}

bool Scheduler::IsMissedAt(const Event& event, Time now) const {
    return IsEventPastDue(event, now) && !FellDueInHold(event.nextScheduled);
}

// Told once for each due time: the event stays due and is looked at again at
// every check, and a reload of an unchanged file gives it anew.
void Scheduler::TellMissed(const Event& event, Time due) {
    for (MissedRun& m : missed_)
        if (m.due == due && (m.event == &event || m.snapshot == event)) {
            m.event = &event;
            return;
        }
    missed_.erase(std::remove_if(missed_.begin(), missed_.end(),
                                 [&event](const MissedRun& m) { return m.event == &event; }),
                  missed_.end());
    missed_.push_back({&event, event, due});
    ++missedRuns_;
    launcher_.LogMissed(event, due);
    host_.MissedRunsChanged(missedRuns_);
}

Time Scheduler::LastMissed(const Event& event) const {
    for (const MissedRun& m : missed_)
        if (m.event == &event)
            return m.due;
    for (const MissedRun& m : missed_)
        if (m.snapshot == event)
            return m.due;
    return Time();
}

void Scheduler::Forget(const Event* event) {
    missed_.erase(std::remove_if(missed_.begin(), missed_.end(),
                                 [event](const MissedRun& m) { return m.event == event; }),
                  missed_.end());
}

// A reload gives every event anew: a miss follows the event that is still
// the same, and goes with one that is gone.
void Scheduler::ForgetGoneMissed() {
    for (auto m = missed_.begin(); m != missed_.end();) {
        if (IndexOf(m->event) < events_.size()) {
            ++m;
            continue;
        }
        const auto same =
            std::find_if(events_.begin(), events_.end(),
                         [&m](const std::unique_ptr<Event>& e) { return *e == m->snapshot; });
        if (same != events_.end()) {
            m->event = same->get();
            ++m;
        } else {
            m = missed_.erase(m);
        }
    }
}

bool Scheduler::AutoLaunchEvent(Event& event) {
    if (EndsSession(event.action)) {
        // The program may not survive the launch: leave a schedule on disk in
        // which this event has run and waits for its next time.
        const Time due = event.nextScheduled;
        event.lastExecuted = Time::Now();
        event.ReSchedule();
        RescheduleAfter(event, due, true);
        host_.SaveEventFile();
        if (host_.SaveSettingsOnExit())
            host_.SaveDesktop();
        // The launch reschedules once more, from a due time already moved
        // on: an Interval from the scheduled time would start a new grid
        // from it. The times saved above are the ones of this run.
        const Time next = event.nextScheduled, last = event.lastScheduled;
        const uint32_t enabled = event.enabled;
        const bool result = launcher_.AutoLaunch(event, true);
        event.nextScheduled = next;
        event.lastScheduled = last;
        if (!enabled)
            event.enabled = 0;
        return result;
    }
    return launcher_.AutoLaunch(event, true);
}

// Rules that keep a candidate equal to "now" can leave an event at a time
// that has already come: the due time just handled, or, for a run that
// catches up on a missed time, the next occurrence when the run falls on it.
// A run stands for every occurrence up to the moment it is over, so that the
// event does not run twice within seconds; a move without a run only leaves
// the time it moved off. Events the run switched off (disable after
// execution, the end of scheduling) move on too, so that the schedule shows
// them as run rather than still due.
void Scheduler::RescheduleAfter(Event& event, Time due, bool ran) {
    const Time now = Time::Now();
    if (now < due) // launched ahead of its time: that time is still to come
        return;
    if (ran) {
        if (event.nextScheduled <= now)
            RescheduleAsOf(event, now + 1);
    } else if (event.enabled && event.nextScheduled <= due) {
        event.ReSchedule();
    }
}

// The rules as they would run at an instant. The instant itself, not its
// local reading: in the hour repeated when daylight time ends that reading
// would be taken for the second pass.
void Scheduler::RescheduleAsOf(Event& event, Time at) {
    const InstantClock clock(at.Seconds());
    const ScopedTimeEnvironment asOf({&clock, CurrentTimeEnvironment().rules});
    event.ReSchedule();
}

void Scheduler::NoteIfStillDue(const Event& event, Time due) {
    if (event.enabled && event.nextScheduled <= due && !FindHandled(event))
        handled_.push_back({event, due});
}

Scheduler::HandledDue* Scheduler::FindHandled(const Event& event) {
    for (HandledDue& h : handled_)
        if (event.nextScheduled <= h.due && h.snapshot == event)
            return &h;
    return nullptr;
}

// An event already handled for its due time is not launched again; it only
// moves on once its rules give a later time (an Hourly event whose prompt was
// cancelled, say, in the next minute).
void Scheduler::MoveOffHandledDue(std::size_t index, HandledDue& handled) {
    Event& event = *events_[index];
    Event next = event;
    next.ReSchedule();
    if (next.enabled && next.nextScheduled <= handled.due)
        return;
    event = next; // keeps the event's own processInfo
    SaveAndRebuild();
}

std::size_t Scheduler::IndexOf(const Event* event) const {
    for (std::size_t i = 0; i < events_.size(); ++i)
        if (events_[i].get() == event)
            return i;
    return events_.size();
}

void Scheduler::SaveAndRebuild() {
    host_.SaveEventFile();
    host_.RebuildList();
    ++rebuilds_;
}

} // namespace tempra
