/*
 * Reads the edit flags of skd's add and set commands and applies them to an event. The flag table
 * is built once from the stored-field list, takes readers from kCodeWords, and is indexed by name
 * and by a switch's off form. ReadEditFlag is called on one argument at a time and collects each
 * value in EventEdits, refusing a flag given twice. ApplyEdits then works on a copy: it stores the
 * fields, checks they fit the frequency, places the due time and end of scheduling, and moves a
 * month rule onto one of its days. It writes the copy back only if every step succeeds.
 */
#include "skd_edit.h"

#include "month_rules.h"
#include "stored_fields.h"

#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace tempra::skd {

namespace {

bool ReadInterval(std::string_view text, uint32_t& value, std::string& error) {
    return ParseNumber(text, 1, 9999, value, error); // the sheet's range
}
bool ReadKeysDelay(std::string_view text, uint32_t& value, std::string& error) {
    return ParseNumber(text, 0, 99999, value, error); // milliseconds
}
// A stored number without a reader of its own takes any word.
bool ReadWord(std::string_view text, uint32_t& value, std::string& error) {
    return ParseNumber(text, 0, UINT32_MAX, value, error);
}

// How skd reads the stored words that are codes or numbers, writes a code
// back as it reads it (none: the number itself), and prints its caption.
struct CodeWord {
    // Matched against each stored field's member pointer when the flag table is built.
    uint32_t Event::*word;
    CodeReader read;
    CodeValue value;
    CodeValue caption;
    bool jsonValue; // JSON gives a known code by its value
};
// A row with no value or caption reads a plain number within its reader's range. Only the
// if-running row sets jsonValue.
const CodeWord kCodeWords[] = {
    {&Event::runStyle, ParseRunStyle, RunStyleValue, RunStyleName, false},
    {&Event::frequency, ParseFrequency, FrequencyValue, FrequencyCaption, false},
    {&Event::action, ParseAction, ActionValue, ActionName, false},
    {&Event::intervalUnits, ParseIntervalUnits, IntervalUnitsValue, IntervalUnitsName, false},
    {&Event::rescheduleFrom, ParseRescheduleFrom, RescheduleFromValue, RescheduleFromName, false},
    {&Event::intervalCount, ReadInterval, nullptr, nullptr, false},
    {&Event::keysDelay, ReadKeysDelay, nullptr, nullptr, false},
    {&Event::ifRunning, ParseIfRunning, IfRunningValue, IfRunningValue, true},
    {&Event::timeLimitMinutes, ParseTimeLimit, nullptr, nullptr, false},
};

std::vector<FieldFlag> MakeFieldFlags() {
    std::vector<FieldFlag> all;
    ForEachStoredField([&](const auto& field) {
        using T = FieldType<decltype(field)>;
        // A stored field without a flag of its own cannot be edited from the command line.
        if (!field.flag)
            return;
        FieldFlag flag{field.flag, field.off, nullptr, field.limit, nullptr,
                       nullptr,    nullptr,   nullptr, false};
        if constexpr (std::is_same_v<T, std::string>) {
            flag.text = field.member;
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            flag.code = field.member;
            // A switch, which is a field with an off form, gets no reader, because ReadEditFlag
            // stores 1 or 0 for it without a value. A word listed in kCodeWords then replaces
            // ReadWord with its own reader, value and caption.
            if (!field.off)
                flag.read = ReadWord;
            for (const CodeWord& c : kCodeWords)
                if (c.word == field.member) {
                    flag.read = c.read;
                    flag.value = c.value;
                    flag.caption = c.caption;
                    flag.jsonValue = c.jsonValue;
                }
        }
        all.push_back(flag);
    });
    // The month rules keep their choice in the record's `reserved` word.
    all.push_back(
        {"week", nullptr, nullptr, 0, &Event::reserved, ParseWeek, WeekValue, nullptr, false});
    // Both month-rule flags write the same word. EventEdits keys its values by FieldFlag pointer,
    // so both could be read, but CheckFitsFrequency lets --week through only for Month Days and
    // --dates only for Month Dates.
    all.push_back(
        {"dates", nullptr, nullptr, 0, &Event::reserved, ParseDates, nullptr, nullptr, false});
    return all;
}

// Passes `stored` straight through and fills in the error when it is false. Callers pass whether
// the flag is still ungiven.
bool Given(bool stored, const std::string& flag, std::string& error) {
    if (!stored)
        error = flag + " is given twice, or contradicts another flag";
    return stored;
}

// Each optional can be set once. A second --time fails with the twice message and keeps the first
// value.
template <typename T>
bool Store(std::optional<T>& field, T value, const std::string& flag, std::string& error) {
    if (!Given(!field, flag, error))
        return false;
    field = std::move(value);
    return true;
}

// The day-of-month flag reads a number; it goes into an unsigned field.
bool ReadMonthday(std::string_view text, unsigned& day, std::string& error) {
    uint32_t value = 0;
    if (!ParseNumber(text, 1, 31, value, error))
        return false;
    day = value;
    return true;
}

// Days that WeekDay() numbers above 5 count as the weekend.
bool IsWeekend(const Date& d) {
    return d.WeekDay() > 5;
}

// Whether the rules of the frequency run an event on that day at all.
bool RunsOn(uint32_t frequency, const Date& day) {
    if (frequency == WeekDays)
        return !IsWeekend(day);
    if (frequency == WeekEnds)
        return IsWeekend(day);
    return true;
}

// The first day from `from` on which the clock time exists, is not before
// `now`, and the test holds. Gives the invalid Time when there is none
// before the end of the range of Time.
template <typename Test> Time FirstDay(Date from, const ClockTime& clock, Time now, Test test) {
    // TimeOnDay decides whether the clock time can be made on a day. A day where it cannot is
    // skipped rather than failing, and its message is dropped.
    std::string ignored;
    // The walk stops past Date::Last, or once stepping a day gives an invalid date.
    for (Date day = from; day.IsValid() && day <= Date::Last(); day += 1) {
        Time at;
        if (test(day) && TimeOnDay(day, clock, at, ignored) && at >= now)
            return at;
    }
    return Time();
}

// The next time a clock time comes round: today when it is still ahead, else
// on a later day; for an Hourly event the next time its minute and second
// come round, as the event's own rule would have it.
Time NextOccurrence(uint32_t frequency, const ClockTime& clock, Time now) {
    const Date today = Date::Today();
    std::string ignored;
    Time today_at;
    if (TimeOnDay(today, clock, today_at, ignored) && today_at >= now)
        return today_at;
    if (frequency == Hourly) {
        // Example: at 10:50, with a clock time of 0:15 that has already passed today, this hour
        // gives 10:15, which is behind now. The next hour then gives 11:15.
        const Time thisHour = Time::AtClock(Date(now), now.Hour(), clock.minute, clock.second);
        if (thisHour >= now)
            return thisHour;
        // Adding 3600 seconds before taking the date and hour carries 23:xx over into the next
        // day.
        const Time base = now + 3600;
        return Time::AtClock(Date(base), base.Hour(), clock.minute, clock.second);
    }
    // Any other frequency takes the clock time on the first later day on which it exists.
    return FirstDay(today + 1, clock, now, [](const Date&) { return true; });
}

// Sets nextScheduled from the date and time flags.
bool PlaceDueTime(Event& e, const EventEdits& x, bool adding, Time now, std::string& error) {
    // Without --time the stored clock time is kept, so --date alone moves the day and not the
    // hour.
    const ClockTime clock = x.time ? *x.time : ClockOf(e.nextScheduled);
    Time due = e.nextScheduled;
    if (x.date) {
        if (!TimeOnDay(*x.date, clock, due, error))
            return false;
    } else if (x.weekday || x.monthday) {
        // CheckFitsFrequency refuses the two flags together, so a nonzero weekday means --weekday
        // was given; otherwise the search matches the day of the month. For example, --monthday 31
        // in a 30-day month lands on the next month that has a 31st.
        const unsigned weekday = x.weekday.value_or(0), monthday = x.monthday.value_or(0);
        due = FirstDay(Date::Today(), clock, now, [&](const Date& day) {
            return weekday ? day.WeekDay() == weekday : day.DayOfMonth() == monthday;
        });
    } else if (x.time) {
        // A new event given only --time takes the next time that clock time comes round. An edited
        // event keeps its stored day and changes only the clock time on it.
        if (adding)
            due = NextOccurrence(e.frequency, clock, now);
        else if (!TimeOnDay(Date(e.nextScheduled), clock, due, error))
            return false;
    }
    // A new Week Days or Week Ends event starts on a day its rule runs on.
    if (adding && !x.date && due.IsValid() && !RunsOn(e.frequency, Date(due))) {
        // A new Week Days event whose due time falls on a weekend day moves to the same clock time
        // on the next weekday. The same holds the other way for Week Ends. A due time placed by
        // --date is left where it was put.
        const uint32_t frequency = e.frequency;
        due = FirstDay(Date(due), ClockOf(due), now,
                       [frequency](const Date& day) { return RunsOn(frequency, day); });
    }
    // A due time the flags do not place stays as stored, even one no local
    // reading gives (a raw 0): an end of scheduling alone does not check it.
    const bool placed = adding || x.date || x.weekday || x.monthday || x.time;
    // Only a due time that the flags moved is checked here. FirstDay and NextOccurrence give the
    // invalid Time when no day is left in range.
    if (placed && !due.IsValid()) {
        error = "no such due time before the end of 9999";
        return false;
    }
    e.nextScheduled = due;
    return true;
}

bool PlaceUntil(Event& e, const EventEdits& x, std::string& error) {
    // With neither flag given, the end of scheduling and indefinite scheduling stay as stored.
    if (!x.untilDate && !x.untilTime)
        return true;
    // A flag given alone is joined with the other half of the stored end; --until-time alone keeps
    // the stored day.
    const Date day = x.untilDate ? *x.untilDate : Date(e.scheduleUntil);
    const ClockTime clock = x.untilTime ? *x.untilTime : ClockOf(e.scheduleUntil);
    // TimeOnDay writes into the event directly. ApplyEdits passes its own copy, so a failure here
    // leaves the caller's event unchanged.
    if (!TimeOnDay(day, clock, e.scheduleUntil, error)) {
        error = "end of scheduling: " + error;
        return false;
    }
    // Giving an end of scheduling turns indefinite scheduling off. CheckFitsFrequency has already
    // refused it together with --indefinitely.
    e.scheduleIndefinitely = 0;
    return true;
}

// Flags that pick what only some frequencies use are refused for the others:
// they would be stored and silently do nothing. An event that becomes a month
// rule needs its choice.
bool CheckFitsFrequency(const Event& before, const Event& e, const EventEdits& x,
                        std::string& error) {
    // StoreFields has already run, so e holds the edited fields and `before` holds the stored
    // ones; `becomes` is true only when this edit changes the frequency. The checks run in order,
    // and only the first one that fails reports. Word(...) == 0u or 1u is true only when that flag
    // was given with that word, so for example only the on form of --indefinitely counts.
    const bool becomes = e.frequency != before.frequency;
    if ((x.Gives("interval") || x.Gives("units") || x.Gives("from")) && e.frequency != Interval)
        error = "--interval, --units and --from belong to Interval events (--frequency interval)";
    else if (x.Gives("week") && e.frequency != MonthDays)
        error = "--week belongs to Month Days events (--frequency month-days)";
    else if (x.Gives("dates") && e.frequency != MonthDates)
        error = "--dates belongs to Month Dates events (--frequency month-dates)";
    else if (e.frequency == MonthDays && becomes && !x.Gives("week"))
        error = "--frequency month-days needs --week first|second|third|fourth|last";
    else if (e.frequency == MonthDates && becomes && !x.Gives("dates"))
        error = "--frequency month-dates needs --dates (1 to 31 and last: 1,15,last)";
    else if (x.Word("dates") == 0u)
        error = "--dates needs a date";
    else if (x.weekday && e.frequency != Weekly && e.frequency != MonthDays)
        error =
            "--weekday belongs to Weekly and Month Days events (--frequency weekly or month-days)";
    else if (x.monthday && e.frequency != Monthly)
        error = "--monthday belongs to Monthly events (--frequency monthly)";
    else if (int(x.date.has_value()) + int(x.weekday.has_value()) + int(x.monthday.has_value()) > 1)
        error = "--date, --weekday and --monthday each choose the first due date: give one";
    else if ((x.untilDate || x.untilTime) && x.Word("indefinitely") == 1u)
        error = "--until-date and --until-time end the scheduling that --indefinitely keeps on";
    else if ((x.Gives("if-running") || x.Gives("time-limit")) && e.action != RunProgram)
        error = "--if-running and --time-limit belong to Run Program events (--action run)";
    else if (e.description.empty())
        error = "an event needs a description (--description)";
    else
        return true;
    return false;
}

} // namespace

// These are the edit flags as they appear in the long usage text. The text is fixed, so a new flag
// shows up only once it is written here.
const char kEditFlagsUsage[] =
    "  --description TEXT  --command TEXT  --directory DIR  --run-style "
    "normal|maximized|minimized\n"
    "  --frequency one-time|hourly|daily|weekly|week-days|week-ends|monthly|month-days|\n"
    "              month-dates|yearly|interval\n"
    "  --date M/D/YY  --time H:MM[:SS] [am|pm]  --weekday DAY  --monthday N\n"
    "  --week first|second|third|fourth|last (month-days)  --dates 1,15,last (month-dates)\n"
    "  --interval N  --units minutes|hours|days  --from completed|scheduled\n"
    "  --action run|message|shutdown|reboot  --message TEXT  --keys TEXT  --keys-delay MS\n"
    "  --until-date M/D/YY  --until-time H:MM[:SS]  --log-file NAME\n"
    "  --enable|--disable  --[no-]audible-alarm  --[no-]log  --[no-]prompt\n"
    "  --[no-]execute-if-past-due  --[no-]reschedule-if-past-due  --[no-]delete-after-execution\n"
    "  --[no-]disable-after-execution  --[no-]suspend-schedule  --[no-]send-keys\n"
    "  --[no-]indefinitely  --if-running start|skip  --time-limit MINUTES  --[no-]wake\n";

namespace {
// Every field flag by its name, a switch also by its "off" form.
const std::unordered_map<std::string_view, const FieldFlag*>& FlagsByName() {
    // The map is built once, on first use. Its string_view keys view the names held by the static
    // FieldFlags table, and when two entries share a name, emplace keeps the first.
    static const auto byName = [] {
        std::unordered_map<std::string_view, const FieldFlag*> all;
        for (const FieldFlag& f : FieldFlags()) {
            all.emplace(f.name, &f);
            if (f.offName)
                all.emplace(f.offName, &f);
        }
        return all;
    }();
    return byName;
}

const FieldFlag* FlagNamed(std::string_view name) {
    const auto found = FlagsByName().find(name);
    return found == FlagsByName().end() ? nullptr : found->second;
}

// Looks up on-names only, through FindFieldFlag. The callers in this file pass literal names, so
// the throw comes from the code and not from user input.
const FieldFlag& KnownFlag(std::string_view name) {
    if (const FieldFlag* flag = FindFieldFlag(name))
        return *flag;
    throw std::logic_error("no field flag --" + std::string(name));
}

template <class T>
const T* Find(const std::vector<std::pair<const FieldFlag*, T>>& given, const FieldFlag* flag) {
    for (const auto& [f, value] : given)
        if (f == flag)
            return &value;
    return nullptr;
}

// A flag already present, compared by pointer, is refused. So --log followed by --no-log counts as
// given twice.
template <class T>
bool Add(std::vector<std::pair<const FieldFlag*, T>>& given, const FieldFlag* flag, T value,
         const std::string& name, std::string& error) {
    if (!Given(!Find(given, flag), name, error))
        return false;
    given.emplace_back(flag, std::move(value));
    return true;
}
} // namespace

// Gives null for a switch's off form, because FlagNamed finds its entry but that entry's name is
// the on form.
const FieldFlag* FindFieldFlag(std::string_view name) {
    const FieldFlag* flag = FlagNamed(name);
    return flag && name == flag->name ? flag : nullptr;
}

// A name missing from the table throws through KnownFlag rather than giving nullopt.
std::optional<uint32_t> EventEdits::Word(std::string_view flag) const {
    const uint32_t* word = Find(words, &KnownFlag(flag));
    return word ? std::optional<uint32_t>(*word) : std::nullopt;
}

const std::string* EventEdits::Text(std::string_view flag) const {
    return Find(texts, &KnownFlag(flag));
}

// True only for a text or word flag given in this edit. Date, time, weekday and monthday are held
// in their own optionals and are never counted here.
bool EventEdits::Gives(std::string_view flag) const {
    const FieldFlag* f = &KnownFlag(flag);
    return Find(words, f) || Find(texts, f);
}

bool EventEdits::Empty() const {
    return texts.empty() && words.empty() && !date && !time && !weekday && !monthday &&
           !untilDate && !untilTime;
}

FlagRead ReadEditFlag(const std::vector<std::string>& args, std::size_t& i, EventEdits& x,
                      std::string& error) {
    const std::string& arg = args[i];
    if (arg.compare(0, 2, "--") != 0)
        return FlagRead::NotAnEditFlag;
    const std::size_t equals = arg.find('=');
    // Takes the name between the dashes and any '='. For --time=9:30, equals is 6 and the name is
    // time; with no '=', npos takes the rest of the argument.
    const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
    const std::string flag = "--" + name;

    const FieldFlag* field = FlagNamed(name);
    // A switch is stored as 1 under its own name and as 0 under its off form, and it takes no
    // value.
    if (field && field->offName) {
        if (equals != std::string::npos) {
            error = flag + " takes no value";
            return FlagRead::Bad;
        }
        return Add(x.words, field, uint32_t(name == field->name), flag, error) ? FlagRead::Read
                                                                               : FlagRead::Bad;
    }

    // Every other edit flag takes a value, joined by '=' or as the next argument.
    auto value = [&](std::string& text) {
        if (equals != std::string::npos) {
            text = arg.substr(equals + 1);
            return true;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        // Consumes the next argument and advances i, so the caller's loop continues past it.
        text = args[++i];
        return true;
    };
    auto done = [&](bool ok) {
        // The flag is prefixed unless the message already starts with it, as Given's does. A bad
        // interval reads "--interval: ...", while a repeat stays "--interval is given twice".
        if (!ok && error.compare(0, flag.size(), flag) != 0)
            error = flag + ": " + error;
        return ok ? FlagRead::Read : FlagRead::Bad;
    };
    std::string text;

    if (field && field->text) {
        if (!value(text))
            return FlagRead::Bad;
        // The limit is compared with the text's size in bytes.
        if (text.size() > field->limit)
            return done((error = "at most " + std::to_string(field->limit) + " characters", false));
        return done(Add(x.texts, field, text, flag, error));
    }
    if (field) {
        uint32_t code = 0;
        if (!value(text))
            return FlagRead::Bad;
        // The value is read before the repeat check, so a repeated flag with a bad value reports
        // the bad value.
        return done(field->read(text, code, error) && Add(x.words, field, code, flag, error));
    }

    Date day;
    ClockTime clock;
    unsigned number = 0;
    if (name == "date" || name == "until-date") {
        if (!value(text))
            return FlagRead::Bad;
        return done(ParseDate(text, day, error) &&
                    Store(name == "date" ? x.date : x.untilDate, day, flag, error));
    }
    if (name == "time" || name == "until-time") {
        if (!value(text))
            return FlagRead::Bad;
        return done(ParseClockTime(text, clock, error) &&
                    Store(name == "time" ? x.time : x.untilTime, clock, flag, error));
    }
    if (name == "weekday") {
        if (!value(text))
            return FlagRead::Bad;
        return done(ParseWeekday(text, number, error) && Store(x.weekday, number, flag, error));
    }
    if (name == "monthday") {
        if (!value(text))
            return FlagRead::Bad;
        return done(ReadMonthday(text, number, error) && Store(x.monthday, number, flag, error));
    }
    // An unknown --name leaves i unmoved and the error empty.
    return FlagRead::NotAnEditFlag;
}

// The default event supplies every field except the run history, the due time and the enabled
// state. Without one, a default-constructed Event is used.
Event NewEvent(const Event* defaultEvent, Time now) {
    Event e = defaultEvent ? *defaultEvent : Event();
    e.lastExecuted = e.lastScheduled = NeverTime();
    e.nextScheduled = now;
    e.enabled = 1;
    return e;
}

// Built once, on first use. FlagsByName keeps pointers into this vector, which is never changed
// afterwards.
const std::vector<FieldFlag>& FieldFlags() {
    static const std::vector<FieldFlag> flags = MakeFieldFlags();
    return flags;
}

// Writes through the member pointers from the flag table, so --week and --dates both land in
// reserved.
void StoreFields(Event& e, const EventEdits& x) {
    for (const auto& [flag, text] : x.texts)
        e.*flag->text = text;
    for (const auto& [flag, word] : x.words)
        e.*flag->code = word;
}

bool ApplyEdits(Event& event, const EventEdits& x, bool adding, Time now, std::string& error,
                bool onItsDays) {
    // Every step works on this copy, so any failure returns with the event untouched.
    Event e = event;
    StoreFields(e, x);
    if (!CheckFitsFrequency(event, e, x, error))
        return false;
    // A month rule's choice before the due time moves: given, or its own.
    const bool monthRule = IsMonthRule(e.frequency);
    // The choice is read from the copy after StoreFields and before PlaceDueTime changes
    // nextScheduled.
    const uint32_t choice = monthRule ? MonthChoice(e) : 0;
    if (!PlaceDueTime(e, x, adding, now, error) || !PlaceUntil(e, x, error))
        return false;
    // A month rule is moved onto one of its days only when onItsDays is set and this edit adds the
    // event or gives its frequency, rule, --date or --weekday. A --time given alone keeps the
    // event's day.
    if (monthRule && onItsDays &&
        (adding || x.Gives("frequency") || x.Gives("week") || x.Gives("dates") || x.date ||
         x.weekday)) {
        KeepMonthChoice(e, choice);
        if (!MoveToMonthRuleDay(e)) {
            error = "no day of its rule before the end of 9999";
            return false;
        }
    }
    event = e;
    return true;
}

} // namespace tempra::skd
