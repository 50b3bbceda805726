#include "skd_apply.h"

#include "month_rules.h"
#include "scheduler.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace tempra::skd {

namespace {

// Which of two instants with the same local reading a time is: the one the
// text names, else the one the schedule holds, else the later (standard
// time), as tempra reads such a clock time itself.
bool SettlePass(Time& time, Pass pass, const Time* stored, std::string& error) {
    Time other;
    const bool twice = OtherPass(time, other);
    if (pass == Pass::Unmarked) {
        if (twice && stored && *stored == other)
            time = other;
        return true;
    }
    const bool daylight = pass == Pass::Daylight;
    if (time.IsDST() == daylight)
        return true;
    if (twice) {
        time = other;
        return true;
    }
    error = time.AsString(true) + " is " + (time.IsDST() ? "daylight" : "standard") + " time; \"" +
            (daylight ? "daylight" : "standard") +
            "\" picks one of the two readings of the hour repeated when daylight time ends";
    return false;
}

// Stores the field values the block gives, with "=" and with ":=".
void StoreGiven(Event& e, const TextEvent& x) {
    StoreFields(e, x.fields);
    for (const RawValue& raw : x.raw) {
        if (raw.flag->text)
            e.*(raw.flag->text) = raw.text;
        else
            e.*(raw.flag->code) = raw.code;
    }
}

bool Fail(const TextEvent& x, const std::vector<const char*>& keys, const std::string& error,
          std::vector<TextError>& errors) {
    const std::pair<std::string, std::size_t>* key = nullptr;
    for (const auto& given : x.keys)
        for (const char* name : keys)
            if (given.first == name)
                key = &given;
    errors.push_back(
        {key ? key->second : x.line, TextMessage(key ? key->first : keys.front(), error)});
    return false;
}

// The keys an error of a due time or an end of scheduling is told on, the
// date's first: a time out of range is the date's when the text gives one
// (1/1/1900 has no time at all); any other is told on the last key given.
std::vector<const char*> KeysOf(const std::string& error, bool dateGiven,
                                std::vector<const char*> keys) {
    if (dateGiven && error.find("out of range") != std::string::npos)
        keys.resize(1);
    return keys;
}

std::string Shown(const TextField& f) {
    return f.value.empty() && !f.raw ? "(empty)" : f.value;
}

// "key = new value (was old value)" for each key whose value differs. A key
// the text writes neither before nor after holds nothing to tell (the keys of
// the `reserved` word other than the one it is written under).
std::vector<std::string> ChangedFields(const Event& before, const Event& after,
                                       const Event& fresh) {
    const std::vector<TextField> was = TextFields(before, fresh);
    const std::vector<TextField> is = TextFields(after, fresh);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < is.size() && i < was.size(); ++i)
        if ((is[i].written || was[i].written) &&
            (is[i].raw != was[i].raw || is[i].value != was[i].value))
            lines.push_back(std::string(is[i].key) + (is[i].raw ? " := " : " = ") + Shown(is[i]) +
                            " (was " + (was[i].raw && !is[i].raw ? ":= " : "") + Shown(was[i]) +
                            ")");
    return lines;
}

// The event run at a due time as tempra runs it: the run is recorded, the
// rules look in that second, and a time they leave there moves on.
void RunAt(Event& probe, Time due) {
    probe.lastExecuted = due;
    Scheduler::RescheduleAsOf(probe, due);
    if (probe.enabled && probe.nextScheduled <= due)
        Scheduler::RescheduleAsOf(probe, due + 1);
}

// Whether the event's due times follow from one another by a rule.
bool HasRunsOfItsOwn(const Event& e) {
    switch (e.frequency) {
    case Hourly:
    case Daily:
    case Weekly:
    case WeekDays:
    case WeekEnds:
    case Monthly:
    case Yearly:
    case MonthDays:
    case MonthDates:
        return true;
    case Interval:
        return e.intervalUnits <= IntervalDays;
    default:
        return false;
    }
}

// Moves an event due at a time before `from` on to a due time of its own
// not far before `from`, without running through every time between. The
// rules that keep a day a month lacks from one run to the next (Monthly on
// the 31st clamped to the 28th, Yearly on 29 February) are followed run by
// run instead.
void SkipAhead(Event& probe, Time from) {
    const Time due = probe.nextScheduled;
    constexpr int64_t kDay = 86400;
    switch (probe.frequency) {
    case Hourly:
    case Daily:
    case Weekly:
    case WeekDays:
    case WeekEnds:
    case MonthDays:
    case MonthDates: {
        // Each rule gives its first time at or after the moment it looks;
        // a month rule keeps the choice its due date tells.
        const int64_t margin = probe.frequency == Hourly ? 2 * 3600 : 40 * kDay;
        if (from.Seconds() - due.Seconds() > margin) {
            probe.lastExecuted = Time();
            Scheduler::RescheduleAsOf(probe, from - margin);
        }
        break;
    }
    case Interval: {
        const int64_t count = std::max<uint32_t>(probe.intervalCount, 1);
        if (probe.intervalUnits == IntervalDays) {
            const int64_t steps =
                (int64_t(Date(from).Julian()) - int64_t(Date(due).Julian())) / count;
            if (steps > 2) {
                // A run on the day before the wanted step gives that step.
                const Date day(uint32_t(Date(due).Julian() + (steps - 2) * count));
                probe.lastExecuted = Time();
                const Time at = Time::AtClock(day, due.Hour(), due.Minute(), due.Second());
                if (at.IsValid())
                    Scheduler::RescheduleAsOf(probe, at);
            }
        } else {
            const int64_t step = count * (probe.intervalUnits == IntervalHours ? 3600 : 60);
            const int64_t steps = (from.Seconds() - due.Seconds()) / step;
            if (steps > 2) {
                probe.lastScheduled = Time::InRange(due.Seconds() + (steps - 2) * step);
                probe.nextScheduled = Time::InRange(due.Seconds() + (steps - 1) * step);
            }
        }
        break;
    }
    default:
        break;
    }
}

// The first due time at or after `from` of an event due at an earlier time,
// had tempra run it at each of its times since (the times skd next shows
// from that due time on); none when its rule stops before.
std::optional<Time> FirstTimeFrom(Event probe, Time from) {
    probe.enabled = 1;
    probe.disableAfterExecution = 0;
    probe.deleteAfterExecution = 0;
    SkipAhead(probe, from);
    // Ten thousand years of months: the longest walk a rule here takes.
    for (int runs = 0; runs < 130000 && probe.enabled; ++runs) {
        if (probe.nextScheduled >= from)
            return probe.nextScheduled;
        const Time due = probe.nextScheduled;
        RunAt(probe, due);
        if (probe.nextScheduled <= due)
            break; // stays due
    }
    return std::nullopt;
}

// A text kept for good (in version control, say) still names the due time it
// was exported with, while tempra has moved the event on since. A repeating
// event is never moved back by it to a time that has passed, where it would
// be past due and could run again: it goes to the first of the times the
// text's event would have had, run at each since the text's due time, at or
// after the time the schedule holds. That is the held time itself when the
// rule is unchanged, so applying the text again changes nothing; it is the
// time `skd next --at` the text's due time shows there. A One Time event, a
// time still to come and a rule that stops before (its end of scheduling)
// stand as written.
void KeepMovedOn(Event& e, const Event& stored, Time now) {
    if (!e.nextScheduled.IsValid() || e.nextScheduled >= now ||
        e.nextScheduled >= stored.nextScheduled || !HasRunsOfItsOwn(e))
        return;
    if (const std::optional<Time> next = FirstTimeFrom(e, stored.nextScheduled))
        e.nextScheduled = *next;
}

} // namespace

bool BuildEvent(const TextEvent& x, const Event* stored, const Event& fresh, Time now, Event& out,
                std::vector<TextError>& errors) {
    Event e = fresh;
    if (stored) {
        e.nextScheduled = stored->nextScheduled;
        e.lastExecuted = stored->lastExecuted;
        e.lastScheduled = stored->lastScheduled;
    }
    StoreGiven(e, x);
    std::string error;

    // A month rule's choice belongs to its rule and is given once.
    const bool choiceGiven = x.fields.Gives("week") || x.fields.Gives("dates");
    if (x.fields.Gives("week") && e.frequency != MonthDays)
        return Fail(x, {"week"}, "week belongs to Month Days events (frequency = month-days)",
                    errors);
    if (x.fields.Gives("dates") && e.frequency != MonthDates)
        return Fail(x, {"dates"}, "dates belongs to Month Dates events (frequency = month-dates)",
                    errors);
    if (choiceGiven && x.reserved)
        return Fail(x, {"reserved"}, "reserved holds the choice that week or dates gives: give one",
                    errors);

    // The due time: as the text places it (with the same rules as add and
    // set), or kept; a new event is placed as skd add places it. The date of
    // a text stands as written, unless the text names a month rule's choice
    // or weekday: the date then moves on to the first day of that rule.
    if (x.rawDue) {
        e.nextScheduled = *x.rawDue;
    } else if (!x.due.Empty() || !stored) {
        if (!ApplyEdits(e, x.due, !stored, now, error, false) ||
            !SettlePass(e.nextScheduled, x.duePass, stored ? &stored->nextScheduled : nullptr,
                        error))
            return Fail(
                x, KeysOf(error, x.due.date.has_value(), {"date", "time", "weekday", "monthday"}),
                error, errors);
    }
    // A raw due time is the stored value itself: it is never moved.
    if (IsMonthRule(e.frequency) && (choiceGiven || x.due.weekday) && !x.rawDue &&
        !MoveToMonthRuleDay(e))
        return Fail(x, {"week", "dates", "weekday"}, "no day of its rule before the end of 9999",
                    errors);

    // The end of scheduling switches scheduling indefinitely off, unless the
    // text keeps it on: an end kept but not in force, as the sheet keeps it.
    if (x.rawUntil) {
        e.scheduleUntil = *x.rawUntil;
        e.scheduleIndefinitely = 0;
    } else if (!x.until.Empty()) {
        if (!ApplyEdits(e, x.until, false, now, error) ||
            !SettlePass(e.scheduleUntil, x.untilPass, stored ? &stored->scheduleUntil : nullptr,
                        error))
            return Fail(x,
                        KeysOf(error, x.until.untilDate.has_value(), {"until-date", "until-time"}),
                        error, errors);
    }
    StoreGiven(e, x);

    const std::pair<const std::optional<TextTime>*, Time Event::*> stamps[] = {
        {&x.lastExecuted, &Event::lastExecuted}, {&x.lastScheduled, &Event::lastScheduled}};
    for (const auto& stamp : stamps) {
        if (!*stamp.first)
            continue;
        Time t = (*stamp.first)->time;
        if (!SettlePass(t, (*stamp.first)->pass, stored ? &(stored->*stamp.second) : nullptr,
                        error))
            return Fail(x,
                        {stamp.second == &Event::lastExecuted ? "last-executed" : "last-scheduled"},
                        error, errors);
        e.*stamp.second = t;
    }
    if (x.reserved)
        e.reserved = *x.reserved;
    if (stored && !x.rawDue && !x.due.Empty())
        KeepMovedOn(e, *stored, now);
    out = e;
    return true;
}

bool ApplyText(const std::vector<TextEvent>& text, bool keepOthers, Time now, EventList& events,
               ApplyReport& report, std::vector<TextError>& errors) {
    report = ApplyReport();
    const Event fresh = NewEvent(nullptr, now);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The first stored event of each description is the one a block replaces.
    std::unordered_map<std::string_view, std::size_t> byDescription;
    byDescription.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        byDescription.emplace(events[i]->description, i);

    std::vector<std::size_t> matchOf(text.size(), kNone), blockOf(events.size(), kNone);
    std::vector<std::unique_ptr<Event>> built(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto found = byDescription.find(text[k].description);
        const Event* stored = nullptr;
        if (found != byDescription.end()) {
            matchOf[k] = found->second;
            blockOf[found->second] = k;
            stored = events[found->second].get();
        }
        auto e = std::make_unique<Event>(fresh);
        if (BuildEvent(text[k], stored, fresh, now, *e, errors))
            built[k] = std::move(e);
    }
    if (!errors.empty())
        return false;

    EventList result;
    result.reserve(events.size() + text.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::size_t k = blockOf[i];
        if (k != kNone && *built[k] == *events[i]) {
            ++report.unchanged;
            result.push_back(std::move(events[i]));
        } else if (k != kNone) {
            ++report.changed;
            report.changes.push_back({EventChange::Change, result.size(), built[k]->description,
                                      ChangedFields(*events[i], *built[k], fresh)});
            result.push_back(std::move(built[k]));
        } else if (keepOthers) {
            ++report.kept;
            result.push_back(std::move(events[i]));
        } else {
            ++report.removed;
            report.changes.push_back({EventChange::Remove, i, events[i]->description, {}});
        }
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (matchOf[k] != kNone)
            continue;
        ++report.added;
        report.changes.push_back({EventChange::Add, result.size(), built[k]->description, {}});
        result.push_back(std::move(built[k]));
    }
    events = std::move(result);
    return true;
}

} // namespace tempra::skd
