#pragma once
// One alarm and the rules that need no window: repeat kinds, the next due
// instant, the subject lines and the numbers of alarm.ini.
#include "alarm_time.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wakely {

// Repeat flags: bits 0..6 are weekdays (bit 0 Sunday), then the kinds.
constexpr uint32_t kWeekdayBits = 0x7F;
constexpr uint32_t kDaily = 0x80;
constexpr uint32_t kWeekly = 0x100;
constexpr uint32_t kMonthly = 0x200;
constexpr uint32_t kYearly = 0x400;
constexpr uint32_t kOnce = 0x800;
// The words the program stores for each kind.
constexpr uint32_t kDailyFlags = 255;
constexpr uint32_t kMonthlyFlags = 512;
constexpr uint32_t kYearlyFlags = 1024;
constexpr uint32_t kOnceFlags = 2048;
constexpr uint32_t kAllDays = 0xFFFFFFFFu;

enum class RepeatKind { Daily = 0, Weekly, Monthly, Yearly, Once, None };
// The lowest kind bit set, the kind the list and the dialogs show.
RepeatKind KindOf(uint32_t flags);
const char* KindName(RepeatKind kind);

constexpr std::size_t kNameMax = 63;       // characters of a name
constexpr std::size_t kIconFileMax = 515;  // characters of an icon file path
constexpr std::size_t kSubjectBytes = 512; // the subject's lines, NULs included
constexpr int kBuiltinIconCount = 61;      // built-in icons 175..235
constexpr int kFirstBuiltinIcon = 175;

struct AlarmRecord {
    uint32_t id = 0; // N of the alarm's keys; 0 for one not stored yet
    std::string name;
    int64_t due = 0; // seconds since 1970 UTC; 0 means no further occurrence
    // The clock time the alarm is meant for, in seconds after local midnight;
    // -1 for the wall time of `due`. It differs from that only while the due
    // sits an hour on from a clock time skipped when daylight time begins.
    int32_t clock = -1;
    uint32_t flags = kDailyFlags;
    uint32_t dayMask = kAllDays; // bit d-1 for day d, used by MONTHLY
    std::string iconFile;        // empty: the built-in set
    int32_t iconNumber = 0;
    std::vector<std::string> subject; // lines, none empty
    // The instant a snoozed alarm rings again; 0 when it is not snoozed. The
    // due stays the alarm's own next occurrence (a ONCE alarm's, rung, stays
    // in the past until the alarm is dismissed).
    int64_t snooze = 0;
};

// The next due instant: `due` itself while it lies after now; otherwise the
// next occurrence after now, or 0 when there is none (a ONCE alarm, or a
// repeat word that can never match, which then behaves as ONCE).
int64_t NextDueTime(const AlarmRecord& record, int64_t now, const LocalTimeRules& rules);

// The local date and clock time an alarm's due instant stands for: the
// record's clock when the due is where that clock time lands (moved on from
// a skipped hour, into the next day at most), otherwise the due's wall time.
LocalFields MeantLocalTime(int64_t due, int32_t clock, const LocalTimeRules& rules);
// The clock time, in seconds after local midnight, the alarm is meant for.
int32_t ClockOf(const AlarmRecord& record, const LocalTimeRules& rules);
// The clock time to keep beside the due instant: `clock` when it stands for
// the due but is not its wall time, -1 otherwise.
int32_t SkippedClock(int64_t due, int32_t clock, const LocalTimeRules& rules);

// Whether the repeat word and day mask can match some day at all.
bool CanRepeat(uint32_t flags, uint32_t dayMask);

// Subject lines that fit the 512-byte area: an empty line ends the list, a
// line that does not fit is cut where the room ends, and what follows is dropped.
std::vector<std::string> FitSubject(const std::vector<std::string>& lines);
// The subject lines as a multi-line edit box holds them: each ended by CR LF.
std::string SubjectText(const std::vector<std::string>& lines);
// The name as stored: at most 63 characters.
std::string FitName(std::string_view name);

// Numbers as alarm.ini holds them: leading blanks, an optional sign, then
// digits up to the first non-digit; anything else is 0; the value wraps.
uint32_t ReadNumber32(std::string_view text);
// The same for an instant, 64 bits wide and kept within the calendar's range.
int64_t ReadInstant(std::string_view text);
// A clock time as alarm.ini holds it, seconds after midnight in plain
// digits; -1 for anything else.
int32_t ReadClock(std::string_view text);
// A 32-bit word written as a signed decimal (all bits set is "-1").
std::string WriteNumber32(uint32_t value);

} // namespace wakely
