// The text form of a schedule: every field of an event under the name of its
// flag, written in the form skd add reads back to the same value.
#include "local_time.h"
#include "month_rules.h"
#include "skd_format.h"
#include "skd_text.h"
#include "skd_values.h"

#include <cstdio>

namespace tempra::skd {

const char kTextHeader[] =
    "# tempra schedule as text: one [event] block per event, in the schedule's order.\n"
    "# \"skd apply SCHEDULE FILE\" makes a schedule hold exactly these events. The keys\n"
    "# are the flags of skd add (skd --help): \"key = value\" as the flag takes it, a\n"
    "# switch as yes or no; \"key := value\" keeps a stored value the flags do not take\n"
    "# (a number, or a text in double quotes with \\r \\n \\t \\\" \\\\ \\xHH). A key left\n"
    "# out is a new event's value, except the due time and the last run times.\n";

bool OtherPass(const Time& time, Time& other) {
    const LocalTimeRules& rules = CurrentTimeEnvironment().rules;
    if (!rules.daylight || rules.daylightShift <= 0 || !time.IsValid())
        return false;
    const uint32_t shift = static_cast<uint32_t>(rules.daylightShift);
    const bool daylight = time.IsDST();
    const Time candidate = daylight ? time + shift : time - shift;
    if (!candidate.IsValid() || candidate.IsDST() == daylight || Date(candidate) != Date(time) ||
        candidate.Hour() != time.Hour() || candidate.Minute() != time.Minute() ||
        candidate.Second() != time.Second())
        return false;
    other = candidate;
    return true;
}

namespace {

// Special keys: those that place a time or have no flag.
enum class Special {
    None,
    Date,
    Time,
    UntilDate,
    UntilTime,
    LastExecuted,
    LastScheduled,
    Week,
    Dates,
    Reserved
};

struct Key {
    const char* name;
    const FieldFlag* flag; // for Special::None
    Special special;
};

// The order of the Event sheet's pages; fields of flags not named here follow
// the Duration page.
const char* const kPageOrder[] = {
    // Description
    "description", "command", "directory", "run-style",
    // Schedule
    "frequency", "date", "time", "week", "dates", "interval", "units", "from",
    // Action
    "action", "message",
    // Options
    "enable", "audible-alarm", "log", "log-file", "prompt", "execute-if-past-due",
    "reschedule-if-past-due", "delete-after-execution", "disable-after-execution",
    "suspend-schedule", "if-running", "time-limit", "wake",
    // Keys
    "send-keys", "keys", "keys-delay",
    // Duration
    "indefinitely", "until-date", "until-time"};

const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = [] {
        const std::pair<const char*, Special> specials[] = {
            {"date", Special::Date},
            {"time", Special::Time},
            {"until-date", Special::UntilDate},
            {"until-time", Special::UntilTime},
            // The month rules' choice: the `reserved` word under a name.
            {"week", Special::Week},
            {"dates", Special::Dates},
        };
        const auto& flags = FieldFlags();
        std::vector<Key> all;
        std::vector<bool> placed(flags.size(), false);
        for (const char* name : kPageOrder) {
            bool special = false;
            for (const auto& s : specials)
                if (std::string_view(name) == s.first) {
                    all.push_back({name, nullptr, s.second});
                    special = true;
                }
            for (std::size_t i = 0; i < flags.size(); ++i)
                if (std::string_view(name) == flags[i].name) {
                    if (!special)
                        all.push_back({name, &flags[i], Special::None});
                    placed[i] = true;
                }
        }
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (!placed[i])
                all.push_back({flags[i].name, &flags[i], Special::None});
        all.push_back({"last-executed", nullptr, Special::LastExecuted});
        all.push_back({"last-scheduled", nullptr, Special::LastScheduled});
        all.push_back({"reserved", nullptr, Special::Reserved});
        return all;
    }();
    return keys;
}

// Whether a text reads back as it is after "key = ": the reader trims blanks
// and a line cannot hold a control character.
bool StandsAsItIs(std::string_view text, std::size_t limit) {
    if (text.size() > limit)
        return false;
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

std::string DateText(const Date& d) {
    return std::to_string(d.Month()) + "/" + std::to_string(d.DayOfMonth()) + "/" +
           std::to_string(d.Year());
}

std::string ClockText(const Time& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", t.Hour(), t.Minute(), t.Second());
    return text;
}

// A point in time as the text reads it back: its local date and clock time,
// with the pass where the reading comes twice.
struct Reading {
    std::string date, clock; // empty: no reading gives the time (write its seconds)
    std::string comment;
};

Reading ReadingOf(const Time& t) {
    Reading r;
    if (!t.IsValid())
        return r;
    const Date day(t);
    Time back, other;
    std::string ignored;
    const bool twice = OtherPass(t, other);
    if (!TimeOnDay(day, ClockOf(t), back, ignored) || (back != t && !(twice && back == other)))
        return r;
    r.date = DateText(day);
    r.clock = ClockText(t);
    if (twice) {
        const bool daylight = t.IsDST();
        r.comment = r.date + " " + r.clock + " comes twice: this is the " +
                    (daylight ? "first, in daylight" : "second, in standard") +
                    " time (raw seconds " + std::to_string(t.Seconds()) + ")";
        r.clock += daylight ? " daylight" : " standard";
    }
    return r;
}

TextField Raw(const char* key, std::string value, std::string comment = {}) {
    TextField f;
    f.key = key;
    f.raw = true;
    f.value = std::move(value);
    f.comment = std::move(comment);
    return f;
}

TextField Plain(const char* key, std::string value, std::string comment = {}) {
    TextField f = Raw(key, std::move(value), std::move(comment));
    f.raw = false;
    return f;
}

// What a stored frequency or action written as a number is, where it has a
// name the Event sheet does not offer.
std::string CodeComment(const FieldFlag& flag, const Event& e) {
    if (flag.code == &Event::frequency && !e.GetFrequencyString().empty())
        return e.GetFrequencyString() + ", a frequency the Event sheet does not offer";
    if (flag.code == &Event::action && ActionName(e.action))
        return std::string(ActionName(e.action)) + ", an action the Event sheet does not offer";
    return {};
}

TextField FlagField(const FieldFlag& flag, const Event& e, const Event& fresh) {
    TextField f;
    if (flag.text) {
        const std::string& text = e.*flag.text;
        f = StandsAsItIs(text, flag.limit) ? Plain(flag.name, text)
                                           : Raw(flag.name, Quoted(text, true));
        f.written = text != fresh.*flag.text;
        return f;
    }
    const uint32_t code = e.*flag.code;
    if (flag.offName) {
        f = code <= 1 ? Plain(flag.name, code ? "yes" : "no")
                      : Raw(flag.name, std::to_string(code), CodeComment(flag, e));
    } else {
        const char* name = flag.value ? flag.value(code) : nullptr;
        const std::string text = name ? name : std::to_string(code);
        uint32_t back = 0;
        std::string ignored;
        f = flag.read(text, back, ignored) && back == code
                ? Plain(flag.name, text)
                : Raw(flag.name, std::to_string(code), CodeComment(flag, e));
    }
    f.written = code != fresh.*flag.code;
    return f;
}

// A point in time under one key ("last-executed = 6/1/2026 8:00:00").
TextField TimeField(const char* key, const Time& t, const Time& fresh) {
    const Reading r = ReadingOf(t);
    TextField f = r.date.empty() ? Raw(key, std::to_string(t.Seconds()))
                                 : Plain(key, r.date + " " + r.clock, r.comment);
    f.written = t != fresh;
    return f;
}

// A point in time under a date key and a clock time key; a time no reading
// gives is written as seconds under the date key alone.
void DateAndTime(const Key& dateKey, const Key& timeKey, const Time& t, bool written,
                 std::vector<TextField>& out) {
    const Reading r = ReadingOf(t);
    if (r.date.empty()) {
        out.push_back(Raw(dateKey.name, std::to_string(t.Seconds())));
        out.back().written = written;
        out.push_back(Plain(timeKey.name, ""));
        return;
    }
    out.push_back(Plain(dateKey.name, r.date));
    out.back().written = written;
    out.push_back(Plain(timeKey.name, r.clock, r.comment));
    out.back().written = written;
}

// The `reserved` word: as the choice of a month rule (week = second,
// dates = 1,15,last) where it holds one that the due date falls on, else as
// the number. Exactly one of the three keys is written for a word that is not
// 0; a choice the due date does not fit stays a number, so that apply, which
// moves a named choice's due date onto it, gives back the same record.
TextField ReservedField(const Key& key, const Event& e, const Event& fresh) {
    const bool named = HoldsMonthChoice(e.frequency, e.reserved) &&
                       IsMonthRuleDay(e.frequency, e.reserved, Date(e.nextScheduled));
    const Special as = !named                     ? Special::Reserved
                       : e.frequency == MonthDays ? Special::Week
                                                  : Special::Dates;
    TextField f;
    if (key.special == Special::Week)
        f = Plain(key.name, WeekValue(e.reserved) ? WeekValue(e.reserved) : "");
    else if (key.special == Special::Dates)
        f = Plain(key.name, DatesValue(e.reserved));
    else
        f = Plain(key.name, std::to_string(e.reserved));
    f.written = key.special == as && e.reserved != fresh.reserved;
    return f;
}

} // namespace

std::vector<TextField> TextFields(const Event& e, const Event& fresh) {
    std::vector<TextField> out;
    out.reserve(Keys().size());
    const Key* previous = nullptr;
    for (const Key& key : Keys()) {
        switch (key.special) {
        case Special::None:
            out.push_back(FlagField(*key.flag, e, fresh));
            break;
        case Special::Date:
        case Special::UntilDate:
            previous = &key;
            break;
        case Special::Time:
            DateAndTime(*previous, key, e.nextScheduled, true, out);
            break;
        case Special::UntilTime:
            DateAndTime(*previous, key, e.scheduleUntil, e.scheduleUntil != fresh.scheduleUntil,
                        out);
            break;
        case Special::LastExecuted:
            out.push_back(TimeField(key.name, e.lastExecuted, fresh.lastExecuted));
            break;
        case Special::LastScheduled:
            out.push_back(TimeField(key.name, e.lastScheduled, fresh.lastScheduled));
            break;
        case Special::Week:
        case Special::Dates:
        case Special::Reserved:
            out.push_back(ReservedField(key, e, fresh));
            break;
        }
    }
    // An end of scheduling that is kept but not in force (the sheet keeps it
    // when "Schedule Indefinitely" is ticked again) says so: the until keys
    // alone switch scheduling indefinitely off.
    bool untilWritten = false;
    for (const TextField& f : out)
        untilWritten |= f.written && std::string_view(f.key) == "until-date";
    for (TextField& f : out)
        if (std::string_view(f.key) == "indefinitely" && untilWritten)
            f.written = true;
    return out;
}

std::string WriteScheduleText(const EventList& events) {
    const Event fresh = NewEvent(nullptr, Time::Now());
    std::string out = kTextHeader;
    for (const auto& event : events) {
        out += "\n[event]\n";
        for (const TextField& f : TextFields(*event, fresh)) {
            if (!f.written)
                continue;
            if (!f.comment.empty())
                out += "# " + f.comment + "\n";
            out += f.key;
            out += f.raw ? " :=" : " =";
            if (!f.value.empty())
                out += " " + f.value;
            out += "\n";
        }
    }
    return out;
}

} // namespace tempra::skd
