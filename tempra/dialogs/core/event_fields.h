#pragma once
// How the event sheet's controls show and read the fields of an Event: check
// boxes, the run style and frequency lists, the action, interval unit and
// reschedule-from radio buttons, the spin edits' numbers, the text limits and
// the split of a point in time into a date and a time of day.
//
// Codes the sheet does not offer (the frequency Hours; the log-off and
// power-off actions; unknown units) are shown with no choice made and survive
// reading when the user made none.
#include "date.h"
#include "event.h"
#include "time.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tempra {

// Longest texts the sheet's edits accept.
constexpr std::size_t kDescriptionLimit = 40;
constexpr std::size_t kCommandLineLimit = 200;
constexpr std::size_t kWorkingDirectoryLimit = 260;
constexpr std::size_t kLogFileNameLimit = 128;
constexpr std::size_t kMessageTextLimit = 300;
constexpr std::size_t kKeysToSendLimit = 768;
constexpr std::size_t kTimeTextLimit = 19;
constexpr std::size_t kIntervalTextLimit = 4;
constexpr std::size_t kKeysDelayTextLimit = 5;

// Ranges of the spin edits.
constexpr uint32_t kIntervalCountMin = 1;
constexpr uint32_t kIntervalCountMax = 9999;
constexpr uint32_t kKeysDelayMin = 1;
constexpr uint32_t kKeysDelayMax = 99999;
// "Stop it after (minutes)": 0 (never) to 9999.
constexpr std::size_t kTimeLimitTextLimit = 4;
constexpr uint32_t kTimeLimitMax = 9999;
// The choices of "If the program still runs", in ifRunning order.
extern const char* const kIfRunningNames[2];
uint32_t TimeLimitRead(double value);

// ---- check boxes ----
inline bool FlagShown(uint32_t flag) {
    return flag != 0;
}
inline uint32_t FlagRead(bool checked) {
    return checked ? 1u : 0u;
}

// ---- text edits: the text up to the edit's limit ----
std::string TextRead(std::string_view text, std::size_t limit);

// ---- run style (window show codes) ----
constexpr int kRunStyleCount = 3;
// The list's entries in order.
extern const char* const kRunStyleNames[kRunStyleCount]; // "Normal", "Maximized", "Minimized"
constexpr uint32_t kRunNormal = 5;
constexpr uint32_t kRunMaximized = 3;
constexpr uint32_t kRunMinimized = 2;
// The entry shown: 2 "Minimized", 3 "Maximized", any other code "Normal".
const char* RunStyleShown(uint32_t runStyle);
// The code for the selected text, compared exactly; 5 when it matches none.
uint32_t RunStyleRead(std::string_view selectedText);
// The same on OK, where the stored code stays unless the user chose an entry
// in the list: a code the list does not offer (0 hidden, 1, 7 ...) shows as
// "Normal" and would otherwise become 5 without the user asking.
uint32_t RunStyleRead(std::string_view selectedText, uint32_t stored, bool chosen);

// ---- frequency ----
constexpr int kFrequencyCount = 11;
// The list's entries in order ("One Time" ... "Interval").
extern const char* const kFrequencyNames[kFrequencyCount];
// The first entry that begins with the event's frequency name, compared
// without regard to case; -1 when none does (codes without a name included).
int FrequencyListIndex(const Event& event);
// Sets the frequency from the selected text ("" with nothing selected);
// texts that are not one of the entries leave it unchanged.
void FrequencyRead(Event& event, std::string_view selectedText);

// ---- the month rules: Month Days' week and weekday, Month Dates' boxes ----
struct MonthRuleChoices {
    uint32_t week = 0;    // 1 First .. 5 Last
    unsigned weekday = 0; // 1 Monday .. 7 Sunday
    uint32_t dates = 0;   // bit d-1 for date d, bit 31 for the last day
};
// What the page shows: the event's choice for its own rule; for the other
// rule (or another frequency) the one its due date gives.
MonthRuleChoices MonthRuleShown(const Event& event);
// On OK, once the frequency and the due time are read. For a month rule the
// choice on the page is stored, unless the frequency and the choice are as
// shown (the stored word stays, as every untouched field does). When the page
// changed anything of the schedule, the due time moves on to the first day
// of the rule from the date entered, at the time entered. An empty set of
// dates is not stored (the page refuses to close with it).
void MonthRuleRead(Event& event, uint32_t frequencyBefore, Time dueBefore,
                   const MonthRuleChoices& shown, const MonthRuleChoices& onPage);
// The first day from `shown` on that falls on the weekday.
Date OnWeekday(const Date& shown, unsigned weekday);

// ---- action radio buttons ----
struct ActionChecks {
    bool runProgram = false;
    bool displayMessage = false;
    bool shutdownSystem = false;
    bool rebootSystem = false;
};
// Exactly the button of the event's action; none for an action not offered.
ActionChecks ActionShown(uint32_t action);
// The first checked of Display Message, Run Program, Reboot, Shutdown; the
// action stays as it was when none is checked.
void ActionRead(const ActionChecks& checks, uint32_t& action);

// ---- interval unit radio buttons ----
struct IntervalUnitChecks {
    bool minutes = false;
    bool hours = false;
    bool days = false;
};
IntervalUnitChecks IntervalUnitsShown(uint32_t units);
// The first checked of Minutes, Hours, Days; unchanged when none is.
void IntervalUnitsRead(const IntervalUnitChecks& checks, uint32_t& units);

// ---- reschedule-from radio buttons ----
struct RescheduleFromChecks {
    bool completedTime = false;
    bool scheduledTime = false;
};
RescheduleFromChecks RescheduleFromShown(uint32_t rescheduleFrom);
// Completed Time checked gives 0, Scheduled Time 1; unchanged when neither is.
void RescheduleFromRead(const RescheduleFromChecks& checks, uint32_t& rescheduleFrom);

// ---- spin edits: their floating value as a whole number ----
// The spin edits clamp their text when they lose the focus, but OK pressed
// with Enter reads a text that never left its edit; so the reading keeps it
// in range too. Text that is no number reads as the lowest value.
// Converted toward zero and kept within 1..9999 (an interval has at least one
// unit).
uint32_t IntervalCountRead(double value);
// Converted toward zero and kept within 0..99999: 0, no pause, is what a new
// event holds, and it survives an OK that did not touch it.
uint32_t KeysDelayRead(double value);

// ---- a point in time as a date edit and a time edit ----
struct DateAndClock {
    Date date;  // the local date
    Time clock; // the instant itself; the time edit shows its time of day
};
DateAndClock SplitTime(Time time);
// The instant at the clock's hour, minute and second on the date. A clock
// time skipped when daylight time begins reads as standard time, so the
// result is a real instant; invalid (0) when the date or the clock is.
Time JoinTime(const Date& date, const Time& clock);

} // namespace tempra
