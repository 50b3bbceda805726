// Wakely's alarm.ini over any text: the profile reader and the loader with the
// program's own rules, under two daylight-time zones. What loads stays within
// the program's limits, every due time moves forward or ends, and the file the
// loader writes back loads as the same alarms.
#include "../tests/suite/zone_rules.h"
#include "alarm_list.h"
#include "fuzz_support.h"

#include <set>
#include <vector>

namespace {

using namespace wakely;

using suite::testing::Sydney; // daylight time across the new year
using suite::testing::UsEastern;

std::vector<AlarmRecord> Records(const AlarmList& list) {
    return std::vector<AlarmRecord>(list.begin(), list.end());
}

bool Same(const AlarmRecord& a, const AlarmRecord& b, const LocalTimeRules& rules) {
    return a.id == b.id && a.name == b.name && a.due == b.due && a.flags == b.flags &&
           a.dayMask == b.dayMask && a.iconFile == b.iconFile && a.iconNumber == b.iconNumber &&
           a.subject == b.subject && a.snooze == b.snooze && ClockOf(a, rules) == ClockOf(b, rules);
}

void CheckRecord(const AlarmRecord& r, int64_t now, bool missed, const LocalTimeRules& rules) {
    using tempra::fuzz::Require;
    Require(r.id >= 1, "numbers start at 1");
    Require(!r.name.empty() && r.name.size() <= kNameMax, "a name of 1 to 63 characters");
    Require(r.iconFile.size() <= kIconFileMax, "an icon file within its limit");
    std::size_t bytes = 1; // the list's closing NUL
    for (const std::string& line : r.subject) {
        Require(!line.empty(), "no empty line inside a subject");
        bytes += line.size() + 1;
    }
    Require(bytes <= kSubjectBytes, "the subject within 512 bytes");
    Require(r.due >= kEarliestInstant && r.due <= kLatestInstant, "a due time in the calendar");
    if (missed)
        Require(r.due < now && !CanRepeat(r.flags, r.dayMask) && r.snooze == 0,
                "only a missed single alarm, not snoozed");
    else if (r.snooze != 0 && !CanRepeat(r.flags, r.dayMask))
        Require(r.snooze <= kLatestInstant, "a rung single alarm waits for its snooze");
    else
        Require(r.due >= now, "a loaded alarm is due from now on");

    // Rung again and again, an alarm moves forward or ends.
    AlarmRecord ringing = r;
    for (int rings = 0; rings < 3 && ringing.due != 0 && ringing.due < kLatestInstant; ++rings) {
        const int64_t at = ringing.due;
        ringing.due = NextDueTime(ringing, at, rules);
        Require(ringing.due == 0 || ringing.due > at, "the next due time is after now, or none");
    }
}

void LoadAndCheck(std::string_view text, int64_t now, const LocalTimeRules& rules) {
    using tempra::fuzz::Require;
    IniProfile ini(text);
    AlarmList list;
    const LoadResult result = LoadAlarms(ini, list, now, rules);
    Require(list.Size() <= kMaxAlarms, "at most 1,000 alarms");
    Require(!result.writeFailed, "memory always takes the writes");
    const std::set<uint32_t> missed(result.missed.begin(), result.missed.end());
    uint32_t previous = 0;
    for (const AlarmRecord& r : list) {
        Require(previous == 0 || r.id < previous, "newest first: numbers descending");
        previous = r.id;
        CheckRecord(r, now, missed.count(r.id) != 0, rules);
    }

    // What the loader wrote back loads as the same list, with nothing more to move.
    IniProfile again(ini.Text());
    const std::string written = again.Text();
    AlarmList reloaded;
    const LoadResult second = LoadAlarms(again, reloaded, now, rules);
    const std::vector<AlarmRecord> before = Records(list), after = Records(reloaded);
    Require(before.size() == after.size(), "the written file holds every alarm");
    for (std::size_t i = 0; i < before.size(); ++i)
        Require(Same(before[i], after[i], rules), "and reads each back as it was");
    Require(second.missed == result.missed, "the same missed alarms");
    Require(again.Text() == written, "a second load writes nothing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wakely;
    const std::string_view text = tempra::fuzz::Text(data, size);
    // Noon, 12 December 2026 GMT, and a summer instant of the north.
    for (const LocalTimeRules& rules : {UsEastern(), Sydney()}) {
        LoadAndCheck(text, 1797076800, rules);
        LoadAndCheck(text, 1783857600, rules);
    }
    return 0;
}
