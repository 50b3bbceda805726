#pragma once
// alarm.ini as the release before snoozing and alarm sounds reads it: that
// release's loader, kept as it was (bar the write-back of alarms it moves on,
// which touches only the keys it reads), so that tests can show that files
// written now still load there as the same alarms. Do not bring it up to date.
#include "alarm_list.h"
#include "ascii_case.h"

#include <algorithm>
#include <string>
#include <vector>

namespace wakely::released {

inline std::string Key(const char* prefix, uint32_t n) {
    return prefix + std::to_string(n);
}

inline bool EventNumber(const std::string& key, uint32_t& n) {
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

inline std::vector<uint32_t> NumbersInUse(const ProfileStore& store) {
    std::vector<uint32_t> numbers;
    for (const std::string& key : store.Keys("Events")) {
        uint32_t n;
        if (EventNumber(key, n) && !store.Get("Events", Key("Event", n), "", kNameMax).empty())
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

inline void ReadAlarm(const ProfileStore& store, AlarmRecord& record) {
    const uint32_t n = record.id;
    record.name = store.Get("Events", Key("Event", n), "", kNameMax);
    record.due = ReadInstant(store.Get("Events", Key("Time", n), "0", 127));
    record.flags = ReadNumber32(store.Get("Events", Key("Flag", n), "255", 127));
    record.dayMask = ReadNumber32(store.Get("Events", Key("DayFlag", n), " 4294967295", 127));
    record.iconFile = store.Get("Events", Key("IconFile", n), "", kIconFileMax);
    record.iconNumber =
        static_cast<int32_t>(ReadNumber32(store.Get("Events", Key("IconNumber", n), "0", 63)));
    record.subject = FitSubject(store.SectionLines(Key("Event", n), kSubjectBytes));
    record.clock = ReadClock(store.Get("Events", Key("Clock", n), "", 127));
}

// The alarms newest first, passed repeating ones moved on; `missed` gets the
// passed ones without a further occurrence.
inline std::vector<AlarmRecord> LoadAlarms(const ProfileStore& store, int64_t now,
                                           const LocalTimeRules& rules,
                                           std::vector<uint32_t>& missed) {
    std::vector<AlarmRecord> list;
    const int32_t count =
        static_cast<int32_t>(ReadNumber32(store.Get("Events", "Number", "0", 1023)));
    if (count <= 0)
        return list;
    std::vector<uint32_t> numbers = NumbersInUse(store);
    if (numbers.size() > static_cast<std::size_t>(count))
        numbers.resize(static_cast<std::size_t>(count));
    for (uint32_t n : numbers) {
        AlarmRecord record;
        record.id = n;
        released::ReadAlarm(store, record);
        record.clock = ClockOf(record, rules);
        if (record.due < now) {
            const int64_t next = NextDueTime(record, now, rules);
            if (next != 0)
                record.due = next;
            else
                missed.push_back(n);
        }
        list.insert(list.begin(), record);
    }
    return list;
}

} // namespace wakely::released
