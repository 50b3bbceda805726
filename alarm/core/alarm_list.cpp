#include "alarm_list.h"

#include "snooze.h"

#include <algorithm>
#include <string>

namespace wakely {

namespace {

std::string Key(const char* prefix, uint32_t n) {
    return prefix + std::to_string(n);
}

// The number N of a key "Event<N>" written as the program writes it.
bool EventNumber(const std::string& key, uint32_t& n) {
    static const std::string_view kPrefix = "Event";
    if (key.size() <= kPrefix.size() || key.size() > kPrefix.size() + 10 ||
        !EqualsNoCase(std::string_view(key).substr(0, kPrefix.size()), kPrefix) ||
        key[kPrefix.size()] == '0')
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
    for (const std::string& key : store.Keys(kEventsSection)) {
        uint32_t n;
        if (EventNumber(key, n) &&
            !store.Get(kEventsSection, Key("Event", n), "", kNameMax).empty())
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

} // namespace

AlarmRecord* AlarmList::PushFront(const AlarmRecord& record) {
    if (Full())
        return nullptr;
    records_.push_front(record);
    return &records_.front();
}

void AlarmList::Remove(const AlarmRecord* record) {
    records_.remove_if([record](const AlarmRecord& r) { return &r == record; });
}

AlarmRecord* AlarmList::FindById(uint32_t id) {
    for (AlarmRecord& r : records_)
        if (r.id == id)
            return &r;
    return nullptr;
}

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
    const int32_t count =
        static_cast<int32_t>(ReadNumber32(store.Get(kEventsSection, "Number", "0", 1023)));
    if (count <= 0)
        return result;
    std::vector<uint32_t> numbers = NumbersInUse(store);
    if (numbers.size() > static_cast<std::size_t>(count))
        numbers.resize(static_cast<std::size_t>(count));
    if (numbers.size() > kMaxAlarms) {
        result.notLoaded = numbers.size() - kMaxAlarms;
        numbers.resize(kMaxAlarms);
    }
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
                SaveAlarm(store, n, record, rules, &written);
                result.writeFailed |= !written;
            } else if (record.snooze == 0) { // a snoozed one rings for its snooze
                result.missed.push_back(n);
            }
        }
        list.PushFront(record);
    }
    if (!store.EndBatch())
        result.writeFailed = true;
    return result;
}

bool SameAlarm(const ProfileStore& store, const AlarmRecord& known) {
    AlarmRecord now;
    now.id = known.id;
    ReadAlarm(store, now);
    return !now.name.empty() &&
           (now.name == known.name || (now.due == known.due && now.flags == known.flags) ||
            (!known.subject.empty() && now.subject == known.subject));
}

uint32_t SaveAlarm(ProfileStore& store, uint32_t id, const AlarmRecord& record,
                   const LocalTimeRules& rules, bool* written, const AlarmRecord* before) {
    store.BeginBatch();
    bool ok = true;
    if (id != 0 && before && !SameAlarm(store, *before)) {
        ok = store.EndBatch();
        if (written)
            *written = ok;
        return 0;
    }
    if (id == 0) {
        before = nullptr; // every key is new
        const uint32_t count = ReadNumber32(store.Get(kEventsSection, "Number", "0", 1023));
        ok &= store.Set(kEventsSection, "Number", WriteNumber32(count + 1));
        const std::vector<uint32_t> used = NumbersInUse(store);
        id = 1;
        for (uint32_t n : used) { // ascending: the first gap is the lowest free number
            if (n != id)
                break;
            ++id;
        }
    }
    // With `before`, a key this change leaves as it was is not written.
    if (!before || record.name != before->name)
        ok &= store.Set(kEventsSection, Key("Event", id), record.name);
    // The snooze is written with the due it belongs to, and the clock beside it.
    const bool snoozeChanged = !before || record.snooze != before->snooze ||
                               (record.snooze != 0 && record.due != before->due);
    const bool dueChanged =
        !before || record.due != before->due || (snoozeChanged && record.snooze != 0);
    if (dueChanged)
        ok &= store.Set(kEventsSection, Key("Time", id), std::to_string(record.due));
    if (!before || record.iconFile != before->iconFile) {
        if (record.iconFile.empty())
            ok &= store.Remove(kEventsSection, Key("IconFile", id));
        else
            ok &= store.Set(kEventsSection, Key("IconFile", id), record.iconFile);
    }
    if (!before || record.iconNumber != before->iconNumber)
        ok &= store.Set(kEventsSection, Key("IconNumber", id),
                        WriteNumber32(static_cast<uint32_t>(record.iconNumber)));
    if (!before || record.flags != before->flags)
        ok &= store.Set(kEventsSection, Key("Flag", id), WriteNumber32(record.flags));
    if (!before || record.dayMask != before->dayMask)
        ok &= store.Set(kEventsSection, Key("DayFlag", id), WriteNumber32(record.dayMask));
    const int32_t clock = SkippedClock(record.due, record.clock, rules);
    if (dueChanged || clock != SkippedClock(before->due, before->clock, rules)) {
        if (clock < 0)
            ok &= store.Remove(kEventsSection, Key("Clock", id));
        else
            ok &= store.Set(kEventsSection, Key("Clock", id), std::to_string(clock));
    }
    if (snoozeChanged) {
        if (record.snooze == 0)
            ok &= store.Remove(kEventsSection, Key("Snooze", id));
        else
            ok &= store.Set(kEventsSection, Key("Snooze", id), SnoozeValue(record));
    }
    if (!before || record.subject != before->subject)
        ok &= store.ReplaceSection(Key("Event", id), record.subject);
    ok &= store.EndBatch();
    if (written)
        *written = ok;
    return id;
}

bool DeleteAlarm(ProfileStore& store, AlarmList& list, const AlarmRecord* record) {
    const AlarmRecord known = *record;
    list.Remove(record);
    store.BeginBatch();
    // Already gone from the file: "Number" must not count it out twice.
    if (!SameAlarm(store, known))
        return store.EndBatch();
    const uint32_t n = known.id;
    const uint32_t count = ReadNumber32(store.Get(kEventsSection, "Number", "1", 1023));
    bool ok = store.Set(kEventsSection, "Number", WriteNumber32(count - 1));
    for (const char* prefix :
         {"Event", "Time", "Flag", "DayFlag", "IconFile", "IconNumber", "Clock", "Snooze"})
        ok &= store.Remove(kEventsSection, Key(prefix, n));
    ok &= store.RemoveSection(Key("Event", n));
    ok &= store.EndBatch();
    return ok;
}

bool ReadWakeOption(const ProfileStore& store) {
    return ReadNumber32(store.Get(kEventsSection, kWakeKey, "0", 63)) != 0;
}

bool WriteWakeOption(ProfileStore& store, bool on) {
    return store.Set(kEventsSection, kWakeKey, on ? "1" : "0");
}

} // namespace wakely
