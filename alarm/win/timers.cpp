// One timer per alarm, the expiry of a timer and the wake timer.
#include "timing.h"
#include "wakely.h"

namespace wakely {

void ArmAlarm(Wakely& app, const AlarmRecord& record) {
    // An instant of 0 (a file without "Time") or in the past rings at once.
    // One that rings now is armed again once it is answered.
    if (!app.main || NotificationOpenFor(app, record.id))
        return;
    SetTimer(app.main, record.id, TimerDelayMs(RingTime(record), app.clock->NowMs()), nullptr);
}

void DisarmAlarm(Wakely& app, const AlarmRecord& record) {
    if (app.main)
        KillTimer(app.main, record.id);
}

void ArmAll(Wakely& app) {
    for (const AlarmRecord& r : app.alarms)
        ArmAlarm(app, r);
    UpdateWakeTimer(app);
}

void UpdateWakeTimer(Wakely& app) {
    app.effects->SetWakeTimer(app.wakeComputer ? WakeInstant(app.alarms, app.Now()) : 0);
}

namespace {

// A notification was answered: the alarm moves on, is snoozed, or goes.
void SettleAnswer(Wakely& app, uint32_t id, bool dueRang, int64_t snoozeUntil) {
    // The alarm may have changed while the notification was open.
    AlarmRecord* record = app.alarms.FindById(id);
    if (!record)
        return;
    const AlarmRecord before = *record;
    const Settled settled = SettleRing(*record, dueRang, snoozeUntil, app.Now(), app.rules);
    if (settled.remove) {
        RemoveAlarmRow(app, record);
        CheckWritten(app, app.main, DeleteAlarm(*app.file, app.alarms, record));
    } else {
        // A new due alone is not written: the next start moves it on the same
        // way. A snooze, begun or ended, is.
        bool gone = false;
        if (settled.write) {
            bool written;
            gone = SaveAlarm(*app.file, record->id, *record, app.rules, &written, &before) == 0;
            CheckWritten(app, app.main, written);
        }
        if (gone) {
            // Another program removed the alarm from the file meanwhile.
            RemoveAlarmRow(app, record);
            app.alarms.Remove(record);
        } else {
            ArmAlarm(app, *record);
        }
    }
    RefreshList(app);
    UpdateWakeTimer(app);
}

} // namespace

void OnAlarmTimer(Wakely& app, UINT_PTR id) {
    KillTimer(app.main, id);
    AlarmRecord* record = app.alarms.FindById(static_cast<uint32_t>(id));
    if (!record)
        return;
    const int64_t nowMs = app.clock->NowMs();
    const int64_t ring = RingTime(*record);
    if (!IsDue(ring, nowMs)) { // a step of a long wait
        ArmAlarm(app, *record);
        return;
    }
    const bool dueRang = DueRings(*record, nowMs);
    // Late (the program was not running, or the machine slept): tell when it was due.
    const int64_t now = FloorDiv(nowMs, 1000);
    const int64_t shownAt = ring != 0 && now - ring > kLateSeconds ? ring : now;
    const uint32_t alarm = record->id;
    if (!OpenNotification(app, app.main, *record, LoadAlarmIcon(app, *record, DialogIconSize(app)),
                          shownAt, [&app, alarm, dueRang](int64_t snoozeUntil) {
                              SettleAnswer(app, alarm, dueRang, snoozeUntil);
                          }))
        SettleAnswer(app, alarm, dueRang, 0);
}

void OnClockChanged(Wakely& app) {
    if (app.readRules) {
        const LocalTimeRules rules = app.readRules();
        if (!SameRules(rules, app.rules)) {
            // A new time zone: each alarm keeps its wall time.
            app.file->BeginBatch();
            for (AlarmRecord& r : app.alarms) {
                const AlarmRecord before = r;
                r.clock = ClockOf(r, app.rules);
                r.due = KeepWallTime(r.due, r.clock, app.rules, rules);
                if (r.due != 0)
                    SaveAlarm(*app.file, r.id, r, rules, nullptr, &before);
            }
            app.rules = rules;
            CheckWritten(app, app.main, app.file->EndBatch());
        }
    }
    ArmAll(app);
    RefreshList(app);
}

} // namespace wakely
