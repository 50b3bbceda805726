#pragma once
// The fields of an event as skd add and skd set take them from the command
// line: one flag per field of the Event sheet, read strictly, then applied to
// a new event or to a copy of a stored one. Nothing is applied unless every
// flag and the event that results are sound.
#include "event.h"
#include "skd_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tempra::skd {

using CodeReader = bool (*)(std::string_view, uint32_t&, std::string&);
using CodeValue = const char* (*)(uint32_t);

// A field of the event that one edit flag sets as it stands: a text, a code
// or number, or a switch (1 on, 0 off). The fields skd export writes and skd
// apply reads back, by the names of their flags: those of the stored fields
// that have one, then the month rules' choice (week, dates) in `reserved`.
struct FieldFlag {
    const char* name;         // the flag; a switch's "on" form
    const char* offName;      // a switch's "off" form, else nullptr
    std::string Event::*text; // a text field, else nullptr
    std::size_t limit;        // the longest text the Event sheet takes
    uint32_t Event::*code;    // a code, number or switch field
    CodeReader read;          // a code's or number's reader
    CodeValue value;          // a code's name as read; nullptr: the number
    CodeValue caption;        // a code's name as skd prints it; nullptr: none
    bool jsonValue;           // JSON gives a code its name as read, not its number
};
const std::vector<FieldFlag>& FieldFlags();
// The field flag of that name (a switch by its "on" form), or nullptr.
const FieldFlag* FindFieldFlag(std::string_view name);

// What the user asked to change; a field no flag gives keeps the event's value.
struct EventEdits {
    // What the field flags give, in the order given, each flag once: a text,
    // or a code, number or switch (1 on, 0 off).
    std::vector<std::pair<const FieldFlag*, std::string>> texts;
    std::vector<std::pair<const FieldFlag*, uint32_t>> words;
    // The first due time: a date, a clock time, or the next given weekday or
    // day of the month.
    std::optional<Date> date;
    std::optional<ClockTime> time;
    std::optional<unsigned> weekday, monthday;
    // The end of scheduling; either part switches "Schedule Indefinitely" off.
    std::optional<Date> untilDate;
    std::optional<ClockTime> untilTime;

    // The word or text a field flag ("interval", "log", "week") gives, if
    // given. A name that is no field flag is a fault in the caller: it throws.
    std::optional<uint32_t> Word(std::string_view flag) const;
    const std::string* Text(std::string_view flag) const;
    bool Gives(std::string_view flag) const;

    bool Empty() const;
};

enum class FlagRead {
    NotAnEditFlag, // args[i] is something else; i is unchanged
    Read,          // i is on the flag's last argument
    Bad,           // error says why
};

// Reads the edit flag at args[i]: "--name VALUE", "--name=VALUE", or a
// switch "--name" / "--no-name". A flag given twice, or a switch given both
// ways, is refused.
FlagRead ReadEditFlag(const std::vector<std::string>& args, std::size_t& i, EventEdits& edits,
                      std::string& error);

// Stores the texts, codes and switches the edits give, as they are: the first
// step of ApplyEdits, without placing times or checking how fields fit.
void StoreFields(Event& event, const EventEdits& edits);

// The one-line summary of the edit flags for the usage text.
extern const char kEditFlagsUsage[];

// The event skd add starts from: the default event of tempra's desktop file
// when one is given, else a default-constructed one, with its times those of
// a new event (due now, never run) and enabled.
Event NewEvent(const Event* defaultEvent, Time now);

// Applies the edits. `adding` selects how a clock time without a date is
// placed: for a new event the next time that clock time comes round, for a
// stored event on the date it has. A Month Days or Month Dates event that is
// new, or whose frequency, choice, date or weekday the edits give, then moves
// on to the first day of its rule from that date, keeping its choice (with
// `onItsDays`; apply places such an event itself). False, with the event
// untouched and the reason in error, when the result would not be a sound
// event.
bool ApplyEdits(Event& event, const EventEdits& edits, bool adding, Time now, std::string& error,
                bool onItsDays = true);

} // namespace tempra::skd
