#pragma once
// Snoozing: when an alarm's timer rings (its due or its snooze), what
// becomes of the alarm once its notification closes, and the snooze lengths.
#include "alarm_record.h"
#include "profile.h"

#include <array>
#include <string>
#include <string_view>

namespace wakely {

// The lengths offered, in minutes; the last one used is kept in alarm.ini.
constexpr std::array<int, 4> kSnoozeMinutes = {5, 10, 15, 30};
constexpr int kDefaultSnoozeMinutes = 10;
constexpr const char* kSnoozeMinutesKey = "SnoozeMinutes";

// The instant the alarm's timer waits for: its due, or its snooze when
// snoozed. A repeating alarm whose next occurrence comes before the snooze
// ends rings for that occurrence; a ONCE alarm has rung by then and rings
// only for its snooze.
int64_t RingTime(const AlarmRecord& record);
// Whether a ring at nowMs is the alarm's own occurrence (not only its snooze).
bool DueRings(const AlarmRecord& record, int64_t nowMs);

struct Settled {
    bool remove = false; // no further occurrence and not snoozed: the alarm goes
    bool write = false;  // the snooze changed: alarm.ini must follow
};
// After the notification of a ring closed, dismissed (snoozeUntil 0) or
// snoozed until an instant: moves the due on when it was the due that rang,
// and keeps or ends the snooze. The due is never moved by the snooze.
Settled SettleRing(AlarmRecord& record, bool dueRang, int64_t snoozeUntil, int64_t now,
                   const LocalTimeRules& rules);

// "Snooze<N>" beside the alarm: the snoozed instant and the due it was
// written with, "until,due". A value written beside another due (left by a
// copy of Wakely that does not know the key, which moved or replaced the
// alarm) reads as no snooze.
std::string SnoozeValue(const AlarmRecord& record);
int64_t ReadSnooze(std::string_view value, int64_t due);

// The snooze length last used: one of kSnoozeMinutes.
int ReadSnoozeMinutes(const ProfileStore& store);
bool WriteSnoozeMinutes(ProfileStore& store, int minutes);

} // namespace wakely
