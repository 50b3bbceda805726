/*
 * Decides which instant an alarm's timer waits for, and how the record's due and snooze change
 * after a ring. SettleRing moves both fields, and SnoozeValue and ReadSnooze tie a stored snooze
 * to the due it was written beside.
 */
#include "snooze.h"

#include "alarm_list.h"
#include "timing.h"

#include <algorithm>

namespace wakely {

namespace {
bool Repeats(const AlarmRecord& record) {
    return CanRepeat(record.flags, record.dayMask);
}
} // namespace

int64_t RingTime(const AlarmRecord& record) {
    if (record.snooze == 0)
        return record.due;
    // Example: a repeating alarm with due 1000 and snooze 1300 waits for 1000, while a ONCE alarm
    // with the same fields waits for 1300.
    return Repeats(record) ? std::min(record.due, record.snooze) : record.snooze;
}

bool DueRings(const AlarmRecord& record, int64_t nowMs) {
    // A snoozed ONCE alarm is never counted as its own occurrence, even when its due has passed.
    return IsDue(record.due, nowMs) && (record.snooze == 0 || Repeats(record));
}

Settled SettleRing(AlarmRecord& record, bool dueRang, int64_t snoozeUntil, int64_t now,
                   const LocalTimeRules& rules) {
    // A snooze that rang leaves the due as it is: a repeating alarm's next
    // occurrence still comes, a ONCE alarm has none.
    const int64_t next = dueRang           ? NextDueTime(record, std::max(now, record.due), rules)
                         : Repeats(record) ? record.due
                                           : 0;
    Settled settled;
    // With nothing left to ring, the caller is told to remove the alarm, and the record is left
    // unchanged.
    if (next == 0 && snoozeUntil == 0) {
        settled.remove = true;
        return settled;
    }
    // ClockOf is called before due is replaced, so it reads the record with its old due.
    if (next != 0 && next != record.due) {
        record.clock = ClockOf(record, rules);
        record.due = next;
    }
    settled.write = record.snooze != snoozeUntil;
    record.snooze = snoozeUntil;
    return settled;
}

std::string SnoozeValue(const AlarmRecord& record) {
    return std::to_string(record.snooze) + "," + std::to_string(record.due);
}

int64_t ReadSnooze(std::string_view value, int64_t due) {
    const std::size_t comma = value.find(',');
    // Example: "1300,1000" read with due 1000 gives 1300, and read with due 2000 gives 0.
    if (comma == std::string_view::npos || ReadInstant(value.substr(comma + 1)) != due)
        return 0;
    const int64_t until = ReadInstant(value.substr(0, comma));
    return until > 0 ? until : 0;
}

int ReadSnoozeMinutes(const ProfileStore& store) {
    const int minutes =
        static_cast<int>(ReadNumber32(store.Get(kEventsSection, kSnoozeMinutesKey, "", 63)));
    return std::find(kSnoozeMinutes.begin(), kSnoozeMinutes.end(), minutes) != kSnoozeMinutes.end()
               ? minutes
               : kDefaultSnoozeMinutes;
}

bool WriteSnoozeMinutes(ProfileStore& store, int minutes) {
    return store.Set(kEventsSection, kSnoozeMinutesKey, std::to_string(minutes));
}

} // namespace wakely
