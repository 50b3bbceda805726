/*
 * Keeps the in-memory alarm list and moves alarms between it and the "Events" section of the
 * profile store. Alarm N is a set of keys such as "Event<N>", "Time<N>" and "Flag<N>", plus a
 * section "Event<N>" that holds its subject lines. Loading finds the numbers in use from the keys,
 * reads each alarm, moves passed repeating alarms on and writes them back inside one batch. Saving
 * and deleting each run as one Change of the store. That change first checks with SameAlarm that
 * the file's alarm N is still the one known, and it keeps the "Number" count in step.
 */
#include "alarm_list.h"

#include "ascii_case.h"
#include "snooze.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace wakely {

namespace {

// Appends the decimal number to the prefix, e.g. Key("Time", 7) gives "Time7".
std::string Key(const char* prefix, uint32_t n) {
    return prefix + std::to_string(n);
}

// The number N of a key "Event<N>" written as the program writes it.
bool EventNumber(const std::string& key, uint32_t& n) {
    // The prefix matches in any ASCII case, and the digits must be 1 to 10 characters with no
    // leading zero. So "Event" and "Event07" are refused, while "event42" gives 42. Ten digits
    // cannot overflow the 64-bit accumulator, and values above UINT32_MAX, such as 4294967296, are
    // refused below.
    static const std::string_view kPrefix = "Event";
    if (key.size() <= kPrefix.size() || key.size() > kPrefix.size() + 10 ||
        !suite::StartsWithIgnoreAsciiCase(key, kPrefix) || key[kPrefix.size()] == '0')
        return false;
    uint64_t value = 0;
    for (std::size_t i = kPrefix.size(); i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(key[i] - '0');
    }
    if (value > UINT32_MAX)
        return false;
    n = static_cast<uint32_t>(value);
    return true;
}

// The numbers whose name is not empty, ascending: the order in which a scan
// from 1 upward meets them.
std::vector<uint32_t> NumbersInUse(const ProfileStore& store) {
    std::vector<uint32_t> numbers;
    // Keys that are not event names are skipped. A number counts only when its name, read back
    // under the canonical key, is not empty.
    for (const std::string& key : store.Keys(kEventsSection)) {
        uint32_t n;
        if (EventNumber(key, n) &&
            !store.Get(kEventsSection, Key("Event", n), "", kNameMax).empty())
            numbers.push_back(n);
    }
    // Sorting then unique drops a number met twice, for instance from two keys that differ only in
    // case.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

} // namespace

// Refuses once kMaxAlarms records are held. std::list keeps the returned pointer valid until that
// record is removed or the list is cleared.
AlarmRecord* AlarmList::PushFront(const AlarmRecord& record) {
    if (Full())
        return nullptr;
    records_.push_front(record);
    return &records_.front();
}

void AlarmList::Remove(const AlarmRecord* record) {
    // Removes by address, not by id, so only the very record the caller holds goes.
    records_.remove_if([record](const AlarmRecord& r) { return &r == record; });
}

AlarmRecord* AlarmList::FindById(uint32_t id) {
    for (AlarmRecord& r : records_)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Each key has a fallback for when it is absent. The day-mask fallback reads as all 32 bits set
// once ReadNumber32 skips its leading blank, and the flag fallback 255 is kDailyFlags. The snooze
// is read against the due just read, so the due must be filled in first.
void ReadAlarm(const ProfileStore& store, AlarmRecord& record) {
    const uint32_t n = record.id;
    record.name = store.Get(kEventsSection, Key("Event", n), "", kNameMax);
    record.due = ReadInstant(store.Get(kEventsSection, Key("Time", n), "0", 127));
    record.flags = ReadNumber32(store.Get(kEventsSection, Key("Flag", n), "255", 127));
    record.dayMask = ReadNumber32(store.Get(kEventsSection, Key("DayFlag", n), " 4294967295", 127));
    record.iconFile = store.Get(kEventsSection, Key("IconFile", n), "", kIconFileMax);
    record.iconNumber = static_cast<int32_t>(
        ReadNumber32(store.Get(kEventsSection, Key("IconNumber", n), "0", 63)));
    record.subject = FitSubject(store.SectionLines(Key("Event", n), kSubjectBytes));
    record.clock = ReadClock(store.Get(kEventsSection, Key("Clock", n), "", 127));
    record.snooze = ReadSnooze(store.Get(kEventsSection, Key("Snooze", n), "", 127), record.due);
}

LoadResult LoadAlarms(ProfileStore& store, AlarmList& list, int64_t now,
                      const LocalTimeRules& rules) {
    LoadResult result;
    // With the fallback "0", a store without "Number" loads nothing.
    const int32_t count =
        static_cast<int32_t>(ReadNumber32(store.Get(kEventsSection, "Number", "0", 1023)));
    if (count <= 0)
        return result;
    std::vector<uint32_t> numbers = NumbersInUse(store);
    // Numbers are ascending, so cutting to "Number" keeps the lowest. With "Number" 3 and alarms
    // 2, 5, 9 and 12 in use, 12 is neither read nor counted in notLoaded.
    if (numbers.size() > static_cast<std::size_t>(count))
        numbers.resize(static_cast<std::size_t>(count));
    // Only the excess over kMaxAlarms is reported as not loaded.
    if (numbers.size() > kMaxAlarms) {
        result.notLoaded = numbers.size() - kMaxAlarms;
        numbers.resize(kMaxAlarms);
    }
    // The batch gathers every write-back from the loop so that EndBatch commits them together; its
    // failure also sets writeFailed.
    store.BeginBatch();
    for (uint32_t n : numbers) {
        AlarmRecord record;
        record.id = n;
        ReadAlarm(store, record);
        // Kept before the due moves, which may land it an hour on.
        record.clock = ClockOf(record, rules);
        if (record.due < now) {
            const int64_t next = NextDueTime(record, now, rules);
            if (next != 0) {
                record.due = next;
                bool written;
                // A nonzero id makes SaveAlarm rewrite alarm n in place, and without a before
                // record every key is written.
                SaveAlarm(store, n, record, rules, &written);
                result.writeFailed |= !written;
            } else if (record.snooze == 0) { // a snoozed one rings for its snooze
                result.missed.push_back(n);
            }
        }
        // Records go in ascending number order, so the highest number ends up at the head. A
        // missed alarm is still pushed, with its past due.
        list.PushFront(record);
    }
    if (!store.EndBatch())
        result.writeFailed = true;
    return result;
}

// The alarm is read afresh under the same number. An empty name there means no alarm, which never
// matches.
bool SameAlarm(const ProfileStore& store, const AlarmRecord& known) {
    AlarmRecord now;
    now.id = known.id;
    ReadAlarm(store, now);
    return !now.name.empty() &&
           (now.name == known.name || (now.due == known.due && now.flags == known.flags) ||
            (!known.subject.empty() && now.subject == known.subject));
}

namespace {

// The lowest number no alarm uses.
uint32_t LowestFree(const ProfileStore& store) {
    // With 1, 2 and 4 in use the loop stops at 4 and returns 3. With none in use it returns 1, and
    // with 1 to 3 in use it returns 4.
    uint32_t id = 1;
    for (uint32_t n : NumbersInUse(store)) { // ascending: the first gap is the lowest free number
        if (n != id)
            break;
        ++id;
    }
    return id;
}

// Writes alarm N's keys; with `before`, only those the change changes.
bool WriteAlarmKeys(ProfileStore& s, uint32_t id, const AlarmRecord& record,
                    const LocalTimeRules& rules, const AlarmRecord* before) {
    // Every Set, Remove and ReplaceSection result is folded into ok. One failed write makes the
    // call report false, while the remaining writes are still attempted.
    bool ok = true;
    // With `before`, a key this change leaves as it was is not written.
    if (!before || record.name != before->name)
        ok &= s.Set(kEventsSection, Key("Event", id), record.name);
    // The snooze is written with the due it belongs to, and the clock beside it.
    const bool snoozeChanged = !before || record.snooze != before->snooze ||
                               (record.snooze != 0 && record.due != before->due);
    // For example, setting a snooze on an alarm whose due did not change still rewrites "Time<N>".
    const bool dueChanged =
        !before || record.due != before->due || (snoozeChanged && record.snooze != 0);
    if (dueChanged)
        ok &= s.Set(kEventsSection, Key("Time", id), std::to_string(record.due));
    if (!before || record.iconFile != before->iconFile) {
        // An empty icon file is stored as an absent key, matching the empty fallback in ReadAlarm.
        if (record.iconFile.empty())
            ok &= s.Remove(kEventsSection, Key("IconFile", id));
        else
            ok &= s.Set(kEventsSection, Key("IconFile", id), record.iconFile);
    }
    if (!before || record.iconNumber != before->iconNumber)
        ok &= s.Set(kEventsSection, Key("IconNumber", id),
                    WriteNumber32(static_cast<uint32_t>(record.iconNumber)));
    if (!before || record.flags != before->flags)
        ok &= s.Set(kEventsSection, Key("Flag", id), WriteNumber32(record.flags));
    if (!before || record.dayMask != before->dayMask)
        ok &= s.Set(kEventsSection, Key("DayFlag", id), WriteNumber32(record.dayMask));
    // A result of -1 means no "Clock<N>" key is kept beside this due.
    const int32_t clock = SkippedClock(record.due, record.clock, rules);
    // When before is null, dueChanged is true, so before is dereferenced only when it is present.
    if (dueChanged || clock != SkippedClock(before->due, before->clock, rules)) {
        if (clock < 0)
            ok &= s.Remove(kEventsSection, Key("Clock", id));
        else
            ok &= s.Set(kEventsSection, Key("Clock", id), std::to_string(clock));
    }
    if (snoozeChanged) {
        if (record.snooze == 0)
            ok &= s.Remove(kEventsSection, Key("Snooze", id));
        else
            ok &= s.Set(kEventsSection, Key("Snooze", id), SnoozeValue(record));
    }
    if (!before || record.subject != before->subject)
        ok &= s.ReplaceSection(Key("Event", id), record.subject);
    return ok;
}

// One alarm's write as a whole, made again the same way on what another
// program wrote when the file had to be read again: an alarm that is no
// longer the one known is left alone, and a new alarm keeps the number first
// chosen unless another alarm took it meanwhile.
struct AlarmWrite {
    // Held through a shared_ptr, so any copy of the functor that the store runs reports into the
    // one Outcome the caller reads.
    struct Outcome {
        uint32_t id = 0; // the number used; 0 when nothing was written
        bool ok = true;
    };
    bool added;
    AlarmRecord record;
    std::optional<AlarmRecord> before;
    LocalTimeRules rules;
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();

    // Runs on the store as it then stands. ok is reset so that a repeated run reports only its own
    // writes.
    void operator()(ProfileStore& s) const {
        Outcome& out = *outcome;
        out.ok = true;
        // An existing alarm that no longer matches what was known is left alone, and id 0 reports
        // that nothing was written.
        if (!added && before && !SameAlarm(s, *before)) {
            out.id = 0;
            return;
        }
        if (added) {
            // Each run for a new alarm adds one to "Number". The number chosen by an earlier run
            // is kept unless its name key is now taken, in which case the lowest free number is
            // chosen afresh.
            const uint32_t count = ReadNumber32(s.Get(kEventsSection, "Number", "0", 1023));
            out.ok &= s.Set(kEventsSection, "Number", WriteNumber32(count + 1));
            if (out.id == 0 || !s.Get(kEventsSection, Key("Event", out.id), "", kNameMax).empty())
                out.id = LowestFree(s);
        } else {
            out.id = record.id;
        }
        // New alarms, and saves without before, write every key.
        out.ok &= WriteAlarmKeys(s, out.id, record, rules, added || !before ? nullptr : &*before);
    }
};

} // namespace

uint32_t SaveAlarm(ProfileStore& store, uint32_t id, const AlarmRecord& record,
                   const LocalTimeRules& rules, bool* written, const AlarmRecord* before) {
    // Id 0 marks a new alarm. Without a before record, write.before stays empty and the SameAlarm
    // check is skipped.
    AlarmWrite write{id == 0, record, std::nullopt, rules};
    write.record.id = id;
    if (before)
        write.before = *before;
    // The returned id is whatever the last run chose, or 0 if that run found the alarm replaced.
    const bool stored = store.Change(write);
    if (written)
        *written = stored && write.outcome->ok;
    return write.outcome->id;
}

bool DeleteAlarm(ProfileStore& store, AlarmList& list, const AlarmRecord* record) {
    // The record is copied before Remove destroys it, and the lambda holds that copy.
    const AlarmRecord known = *record;
    list.Remove(record);
    auto ok = std::make_shared<bool>(true);
    const bool stored = store.Change([known, ok](ProfileStore& s) {
        *ok = true;
        // Already gone from the file: "Number" must not count it out twice.
        if (!SameAlarm(s, known))
            return;
        const uint32_t n = known.id;
        // The fallback "1" makes a missing count drop to 0.
        const uint32_t count = ReadNumber32(s.Get(kEventsSection, "Number", "1", 1023));
        *ok &= s.Set(kEventsSection, "Number", WriteNumber32(count - 1));
        // Every per-alarm key that WriteAlarmKeys can write is removed, including ones a plain
        // alarm never has.
        for (const char* prefix :
             {"Event", "Time", "Flag", "DayFlag", "IconFile", "IconNumber", "Clock", "Snooze"})
            *ok &= s.Remove(kEventsSection, Key(prefix, n));
        *ok &= s.RemoveSection(Key("Event", n));
    });
    // False covers both the store refusing the change and any single removal failing. The list
    // record is gone either way.
    return stored && *ok;
}

bool ReadWakeOption(const ProfileStore& store) {
    // Any nonzero number turns the option on, and a missing key reads as off.
    return ReadNumber32(store.Get(kEventsSection, kWakeKey, "0", 63)) != 0;
}

bool WriteWakeOption(ProfileStore& store, bool on) {
    return store.Set(kEventsSection, kWakeKey, on ? "1" : "0");
}

} // namespace wakely
