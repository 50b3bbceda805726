#pragma once
// The scheduler tick: once a second the application hands its timer message
// to Scheduler::EvTimer, which shows the clock and, on the seconds selected
// by the schedule resolution, launches every enabled event whose time has
// come, applies the past-due rules, suspends or deletes after execution,
// saves the schedule and has the list rebuilt.
//
// Wiring in the application object (it owns everything named here):
//   Win32LaunchEffects effects;    // win/win32_launch_effects.h; the main window
//                                  // installs its modeless message dialog with
//                                  // effects.SetMessageDialog(...)
//   Launcher  launcher(effects);
//   Scheduler scheduler(eventList, host, launcher);   // host: the application
//   scheduler.SetStartupFile(argv[1]);   // at construction; none: leave it out
//   scheduler.Start();                   // once the window is shown and restored
//   Tempra::EvTimer(id)                -> scheduler.EvTimer();   // the main window's timer
//   WM_TIMECHANGE, WM_SETTINGCHANGE,
//   resume from sleep                  -> scheduler.ClockChanged(resumed);
//   the event sheet, a launch from a
//   command, a file read or written    -> ScopedCheckHold hold(scheduler);
//   "A&uto Launch" (CmEventAutoLaunch) -> scheduler.CheckAndLaunchEvent(sel, true);
//   "&Launch" and the "&Test" button   -> launcher.Launch(event);
// The host answers the settings on every tick (nScheduleInterval, the
// scheduling-disabled flag, save-settings-on-exit) and carries out the file,
// desktop and display work listed in SchedulerHost; "Scheduling disabled" in
// the status bar stays the system-menu item's own business. The scheduler
// owns the started flag, the start-up file name and the suspension.
#include "event.h"
#include "launch.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tempra {

// What the scheduler asks of the application object.
class SchedulerHost {
  public:
    virtual ~SchedulerHost() = default;

    // nScheduleInterval: checks run on the seconds divisible by it (1 to 59).
    virtual unsigned ScheduleInterval() const = 0;
    // Set by "&Enable Scheduling" and while an event is being edited.
    virtual bool SchedulingDisabled() const = 0;
    // "S&ave Settings on Exit".
    virtual bool SaveSettingsOnExit() const = 0;

    // Whether a file of that name exists (the start-up file).
    virtual bool FileExists(const std::string& fileName) = 0;
    // Clears the list and loads a schedule file into it, records its time.
    virtual void OpenFile(const std::string& fileName) = 0;
    // True when bAutoLoadChanges is on and another program changed the file.
    virtual bool FileHasBeenModified() = 0;
    // The open schedule file; empty for an untitled schedule.
    virtual std::string ScheduleFileName() const = 0;
    // Tempra::SaveEventFile on the open schedule after launches: nothing for an
    // untitled schedule, never over a file that was loaded damaged
    // (ScheduleFile::SaveAfterLaunch); records the file's time.
    virtual void SaveEventFile() = 0;
    // Writes "tempra.dsk".
    virtual void SaveDesktop() = 0;

    // ClearEventList and FillEventList: the list view shows the list anew.
    virtual void RebuildList() = 0;
    // The clock field of the status bar.
    virtual void SetClockText(const std::string& text) = 0;
    // The message area of the status bar; an empty text clears it.
    virtual void SetStatusText(const std::string& text) = 0;
    // Events due and not run (past due, with neither past-due option) since
    // the start: `count` runs so far.
    virtual void MissedRunsChanged(unsigned count) { (void)count; }
};

// A sleeping computer is woken this long before an event that asks for it,
// so that it is up when the event falls due.
constexpr int64_t kWakeLeadSeconds = 60;

// The instant the wake timer is set for: a little before the earliest coming
// due time of an enabled event with "Wake the computer" on; invalid for none.
Time WakeInstant(const EventList& events, Time now);

class Scheduler {
  public:
    // Ticks further apart than this mean the machine slept or the clock was
    // set: the time between them was not held by tempra.
    static constexpr int64_t kTickGapSeconds = 60;

    Scheduler(EventList& events, SchedulerHost& host, Launcher& launcher)
        : events_(events), host_(host), launcher_(launcher) {}

    // The schedule file named on the command line, of any length; Start
    // opens it when it exists.
    void SetStartupFile(const std::string& fileName);
    // Opens the start-up file, once; the ticks from then on check the
    // schedule. A first tick that comes before it does this instead of a check.
    void Start();

    // The one-second tick.
    void EvTimer();
    // The clock, the zone or its rules changed, or the machine woke up: the
    // clock is shown and a check runs at once rather than at the next check
    // second. After a sleep (`slept`), events that fell due meanwhile are
    // under the past-due rules even when tempra held the checks before it.
    void ClockChanged(bool slept);

    // tempra itself holds the checks (the event sheet, a launch from a
    // command, a file being read or written): ticks keep coming, no check
    // starts, and an event that falls due meanwhile is not past due; it runs
    // at the first check after the hold. Holds nest.
    void HoldChecks();
    void ReleaseChecks();
    bool ChecksHeld() const { return holds_ > 0 || checking_; }
    // True when the schedule may be examined now; ends a suspension whose
    // program has ended.
    bool CheckSuspense();
    // Sets the wake timer anew when the instant it should have changed.
    void UpdateWakeTimer(Time now);
    // One walk over the event list.
    void CheckEvents();
    // Handles the due event at index; false when the walk must stop.
    bool CheckAndLaunchEvent(std::size_t index, bool force);
    // More than one resolution late.
    bool IsEventPastDue(const Event& event, Time now) const;
    // Past due, and not because tempra itself held the checks when it fell due.
    bool IsMissedAt(const Event& event, Time now) const;
    // Prepares for events that end the session, then the full launch.
    bool AutoLaunchEvent(Event& event);

    // The event's rules as they would run at that instant.
    static void RescheduleAsOf(Event& event, Time at);

    bool Started() const { return started_; }
    bool Suspended() const { return suspended_; }

    // Missed runs: events that were due and were not run (past due, with
    // neither past-due option), each due time told once. Kept in memory for
    // the run only.
    unsigned MissedRuns() const { return missedRuns_; }
    // The due time the event last missed; invalid when it missed none.
    Time LastMissed(const Event& event) const;
    // An event leaves the list for good: a new one made later at its address
    // does not inherit its misses.
    void Forget(const Event* event);

  private:
    // An event that was handled for a due time but whose rules left it at
    // that time (or earlier): it must not run again for the same time.
    struct HandledDue {
        Event snapshot;
        Time due;
    };

    // A stretch of time in which tempra held the checks: events due after
    // `from` and at or before `through` would have run in it.
    struct HeldSpan {
        Time from, through;
    };
    // An event that was due and not run, told once for that due time.
    struct MissedRun {
        const Event* event;
        Event snapshot;
        Time due;
    };

    void Tick(bool checkNow);
    void RunCheck();
    bool IsCheckTick(Time now, unsigned second, unsigned interval) const;
    void NoteHeld(Time now);
    void TimeNotHeldFrom(Time now);
    bool FellDueInHold(Time due) const;
    void TellMissed(const Event& event, Time due);
    void ForgetGoneMissed();
    bool CheckAndLaunchAt(std::size_t index, bool force, Time checkStart);
    void MoveOffHandledDue(std::size_t index, HandledDue& handled);
    void RescheduleAfter(Event& event, Time due, bool ran);
    void NoteIfStillDue(const Event& event, Time due);
    HandledDue* FindHandled(const Event& event);
    std::size_t IndexOf(const Event* event) const;
    void SaveAndRebuild();

    EventList& events_;
    SchedulerHost& host_;
    Launcher& launcher_;

    bool started_ = true;
    std::string startupFile_;
    bool checking_ = false;
    Time lastTick_; // the previous tick after the start; invalid before it
    bool suspended_ = false;
    ProcessInfo suspendingProcess_;
    Time heldSince_; // start of the walk a suspension interrupted; invalid when none
    std::vector<HandledDue> handled_;
    int holds_ = 0;
    std::vector<HeldSpan> held_;
    bool heldOpen_ = false; // the last span still grows
    Time holdBase_;         // where a hold that begins now starts to cover due times
    std::vector<MissedRun> missed_;
    unsigned missedRuns_ = 0;
    std::size_t rebuilds_ = 0; // the list may have been re-sorted since the count was taken
    Time wakeSet_;             // what the wake timer was last set for; invalid: not set
};

} // namespace tempra

namespace tempra {

// Holds the scheduler's checks for a scope.
class ScopedCheckHold {
  public:
    explicit ScopedCheckHold(Scheduler& scheduler) : scheduler_(scheduler) {
        scheduler_.HoldChecks();
    }
    ~ScopedCheckHold() { scheduler_.ReleaseChecks(); }
    ScopedCheckHold(const ScopedCheckHold&) = delete;
    ScopedCheckHold& operator=(const ScopedCheckHold&) = delete;

  private:
    Scheduler& scheduler_;
};

} // namespace tempra
