#pragma once
// A schedule as a text a person edits and keeps under version control: one
// "[event]" block per event, each line "key = value" with the names and the
// values of the flags of skd add and set, so that the text and the command
// line speak one language.
//
//   # a comment (whole lines only: a value may hold '#')
//   [event]
//   description = Nightly backup
//   command = xcopy /d C:\docs D:\backup     <- the rest of the line, as it stands
//   frequency = daily
//   date = 12/13/2026
//   time = 2:00:00
//   log = yes                                <- a switch: yes or no
//   message := "Line one\r\nLine two"        <- ":=" keeps a stored value that
//   run-style := 6                              "=" cannot say or add refuses
//
// A key left out stands for a new event's value; the last run times and the
// due time are the exception: apply keeps what the schedule holds.
#include "event.h"
#include "skd_edit.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempra::skd {

// Which of the two instants of a local reading that comes twice (the hour
// repeated when daylight time ends) a time is.
enum class Pass { Unmarked, Daylight, Standard };

// The instant with the same local reading as `time` in the other pass, when
// the reading comes twice.
bool OtherPass(const Time& time, Time& other);

// A problem in a text: the line it is on (1-based) and, first, the key.
struct TextError {
    std::size_t line = 0;
    std::string message;
};

// A time of the bookkeeping (last run, last due) as the text gives it.
struct TextTime {
    Time time;
    Pass pass = Pass::Unmarked;
};

// A stored value given with ":=": a text or a number, kept as it is.
struct RawValue {
    const FieldFlag* flag = nullptr;
    std::string text;
    uint32_t code = 0;
};

// One "[event]" block, read and checked value by value.
struct TextEvent {
    std::size_t line = 0; // of "[event]"
    std::string description;
    EventEdits fields;         // texts, codes and switches given with "="
    EventEdits due;            // date, time, weekday, monthday
    EventEdits until;          // until-date, until-time
    std::vector<RawValue> raw; // fields given with ":="
    std::optional<Time> rawDue, rawUntil;
    Pass duePass = Pass::Unmarked, untilPass = Pass::Unmarked;
    std::optional<TextTime> lastExecuted, lastScheduled;
    std::optional<uint32_t> reserved;
    // Every key given, with its line, in the order given.
    std::vector<std::pair<std::string, std::size_t>> keys;

    // The key given last among `names`, with its line; nullptr for none.
    const std::pair<std::string, std::size_t>* Last(std::initializer_list<const char*> names) const;
    // Its line, or the line of "[event]".
    std::size_t LineOf(std::initializer_list<const char*> names) const;
};

// A message of the flag readers ("--time: not a time ...") in the words of
// the text: it names the key ("time: not a time ...").
std::string TextMessage(const std::string& key, const std::string& message);

// Reads a text. False with every error found (each naming its line and key);
// the descriptions must be present and unique.
bool ReadScheduleText(std::string_view text, std::vector<TextEvent>& events,
                      std::vector<TextError>& errors);

// One key of an event as the text writes it.
struct TextField {
    const char* key = nullptr;
    bool raw = false;     // written "key := value"
    std::string value;    // as it follows "=" or ":="
    std::string comment;  // a line before it (without "# "), or empty
    bool written = false; // differs from a new event (or must be said)
};

// Every key of an event, in the order the text writes them; `fresh` is a new
// event as skd add makes it.
std::vector<TextField> TextFields(const Event& event, const Event& fresh);

// The text of a whole schedule: a short header and one block per event.
std::string WriteScheduleText(const EventList& events);

// The header of every exported text.
extern const char kTextHeader[];

} // namespace tempra::skd
