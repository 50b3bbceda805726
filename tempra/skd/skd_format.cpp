/*
 * Renders a schedule and its run previews as text for people and as JSON. DumpText and DumpJson
 * both walk each event's stored fields through StoredValues, which places every field at its
 * `shown` index and, for a code or number, looks up its edit flag for a caption, the name skd
 * reads and whether JSON shows that name. A month-rule event then gets its choice beside the
 * frequency, and the last run result is added when a results file is given. NextText and NextJson
 * print each EventPreview's due times, with its past-due state and end reason turned into words or
 * codes.
 */
#include "skd_format.h"

#include "ascii_case.h"
#include "stored_fields.h"
#include "month_rules.h"
#include "skd_edit.h"
#include "skd_values.h"

#include <array>
#include <cstdio>
#include <type_traits>

namespace tempra::skd {

namespace {

// Two lowercase hex digits of a byte, e.g. 0x1B gives "1b"; the buffer holds them and the
// terminator.
std::string Hex2(unsigned char c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02x", c);
    return buffer;
}

} // namespace

// A tab gives \t, byte 0x07 gives \x07, and byte 0xE9 is copied as it is. Without
// escapeBackslashes, a text holding a backslash and an n prints the same as one holding a newline,
// so only the escaped form reads back unchanged.
std::string Quoted(std::string_view bytes, bool escapeBackslashes) {
    std::string text = "\"";
    for (const unsigned char c : bytes) {
        // Tested before the switch so that an escaped backslash is never copied as a plain byte.
        if (c == '\\' && escapeBackslashes) {
            text += "\\\\";
            continue;
        }
        switch (c) {
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        case '"':
            text += "\\\"";
            break;
        default:
            // Only control bytes and DEL are escaped; bytes from 0x80 up pass through in the
            // schedule's own code page.
            if (c < 0x20 || c == 0x7F)
                text += "\\x" + Hex2(c);
            else
                text += static_cast<char>(c);
        }
    }
    return text + "\"";
}

namespace {

// The number always comes first and a non-empty caption follows in brackets: code 2 with caption
// "name" gives "2 (name)", and with no caption just "2".
std::string Coded(uint32_t code, const char* name) {
    std::string text = std::to_string(code);
    if (name && *name)
        text += std::string(" (") + name + ")";
    return text;
}

// Appends lines straight into the caller's string, so that string must outlive the Block.
class Block {
  public:
    explicit Block(std::string& out) : out_(out) {}
    void Field(const char* name, const std::string& value) {
        std::string line = std::string("  ") + name;
        // Pads the indent and name to 26 columns so the values line up; since resize also
        // shortens, a name longer than 24 characters is cut to fit.
        line.resize(26, ' ');
        out_ += line + value + "\n";
    }

  private:
    std::string& out_;
};

// A stored field of one event as skd prints it, in the declaration order.
struct StoredValue {
    // Each entry is of one kind only: text points to a text, time to a time, and otherwise word
    // holds the value.
    const char* name = nullptr;
    const std::string* text = nullptr; // a text
    const Time* time = nullptr;        // a time
    uint32_t word = 0;                 // else a word
    // Set only for a code, number or switch; DumpText compares it with &Event::frequency to place
    // the month-rule choice line.
    uint32_t Event::*code = nullptr;
    const char* caption = nullptr; // the word's caption, if it has one
    CodeValue value = nullptr;     // its name as skd reads it
    bool jsonValue = false;
};

// The array is ordered by each field's `shown` index, whatever order ForEachStoredField visits the
// fields in. The text and time pointers point into e, so the result is only good while e lives.
std::array<StoredValue, kStoredFieldCount> StoredValues(const Event& e) {
    std::array<StoredValue, kStoredFieldCount> values;
    ForEachStoredField([&](const auto& field) {
        using T = FieldType<decltype(field)>;
        StoredValue& v = values[field.shown];
        v.name = field.name;
        if constexpr (std::is_same_v<T, std::string>) {
            v.text = &(e.*field.member);
        } else if constexpr (std::is_same_v<T, Time>) {
            v.time = &(e.*field.member);
        } else {
            v.word = e.*field.member;
            v.code = field.member;
            // A field with no flag name, or a name FindFieldFlag does not know, keeps no caption
            // and no read name, and prints as a bare number.
            if (const FieldFlag* flag = field.flag ? FindFieldFlag(field.flag) : nullptr) {
                v.caption = flag->caption ? flag->caption(v.word) : nullptr;
                v.value = flag->value;
                v.jsonValue = flag->jsonValue;
            }
        }
    });
    return values;
}

// A month rule's choice in words, and where it comes from.
std::string ChoiceText(const Event& e) {
    // The choice is worded with the weekday of the next due date.
    const std::string words =
        MonthChoiceText(e.frequency, MonthChoice(e), Date(e.nextScheduled).WeekDay());
    // When the reserved field does not hold the choice, the suffix tells the reader the choice was
    // derived from the due date.
    return HoldsMonthChoice(e.frequency, e.reserved) ? words : words + " (from the due date)";
}

} // namespace

std::string JsonString(std::string_view bytes) {
    std::string text = "\"";
    for (const unsigned char c : bytes) {
        switch (c) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\b':
            text += "\\b";
            break;
        case '\f':
            text += "\\f";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7F)
                text += "\\u00" + Hex2(c);
            else
                text += static_cast<char>(c);
        }
    }
    return text + "\"";
}

std::string DumpText(const ScheduleReadResult& result, const EventList& events,
                     const RunResults* results) {
    std::string out = "File version " + std::to_string(result.fileVersion) + ", " +
                      std::to_string(events.size()) + " events\n";
    std::size_t number = 0;
    for (const auto& event : events) {
        const Event& e = *event;
        // Events are numbered from 1 in list order.
        out += "\nEvent " + std::to_string(++number) + "\n";
        Block b(out);
        for (const StoredValue& field : StoredValues(e)) {
            if (field.time)
                b.Field(field.name, field.time->AsString(true));
            else if (field.text)
                b.Field(field.name, Quoted(*field.text));
            else
                b.Field(field.name, Coded(field.word, field.caption));
            // The choice line goes straight after the frequency line, and only for a month rule.
            if (field.code == &Event::frequency && IsMonthRule(e.frequency))
                b.Field("choice", ChoiceText(e));
        }
        // Without a results file, or with no result for this event, no lastResult line is printed.
        if (const RunResult* r = results ? results->Find(e) : nullptr)
            b.Field("lastResult", RunResultText(*r));
    }
    return out;
}

namespace {

// The choice of a month rule beside the stored word: "week" and "weekday", or
// "dates" and "lastDay"; in words; and whether the due date gives it.
std::string MonthRuleJson(const Event& e) {
    const uint32_t choice = MonthChoice(e);
    const unsigned weekday = Date(e.nextScheduled).WeekDay();
    std::string json;
    if (e.frequency == MonthDays) {
        std::string day = Date::DayName(weekday);
        // Only the first letter of the day name is lowered for JSON.
        day[0] = suite::AsciiLower(day[0]);
        json = ", \"week\": " + JsonString(WeekValue(choice)) + ", \"weekday\": " + JsonString(day);
    } else {
        std::string dates;
        // The dates list holds each day from 1 to 31 whose bit is set, with the last-day bit
        // masked off; that bit is reported on its own as lastDay.
        for (unsigned d = 1; d <= 31; ++d)
            if (choice & DateBit(d) & ~kLastDayBit)
                dates += (dates.empty() ? "" : ", ") + std::to_string(d);
        json = ", \"dates\": [" + dates +
               "], \"lastDay\": " + ((choice & kLastDayBit) ? "true" : "false");
    }
    return json + ", \"choice\": " + JsonString(MonthChoiceText(e.frequency, choice, weekday)) +
           ", \"choiceFromDueDate\": " +
           (HoldsMonthChoice(e.frequency, e.reserved) ? "false" : "true");
}

} // namespace

namespace {

// startedAt is always given; the state picks the rest. Ended and Stopped share exitCode and
// seconds, Stopped adds "stopped": true, and Failed gives only the reason.
std::string LastResultJson(const RunResult& r) {
    std::string json = "{\"startedAt\": " + std::to_string(r.startedAt.Seconds());
    switch (r.state) {
    case RunResult::State::Running:
        json += ", \"running\": true";
        break;
    case RunResult::State::Ended:
    case RunResult::State::Stopped:
        json += ", \"exitCode\": " + std::to_string(r.exitCode) +
                ", \"seconds\": " + std::to_string(r.seconds);
        if (r.state == RunResult::State::Stopped)
            json += ", \"stopped\": true";
        break;
    case RunResult::State::Failed:
        json += ", \"error\": " + JsonString(r.reason);
        break;
    }
    return json + "}";
}

} // namespace

std::string DumpJson(const ScheduleReadResult& result, const EventList& events,
                     const RunResults* results) {
    std::string out = "{\"fileVersion\": " + std::to_string(result.fileVersion) + ", \"events\": [";
    const char* separator = "\n";
    for (const auto& event : events) {
        const Event& e = *event;
        std::string object;
        for (const StoredValue& field : StoredValues(e)) {
            // The first field opens the object with "{", each later one is joined by a comma.
            object += (object.empty() ? "{\"" : ", \"") + std::string(field.name) + "\": ";
            if (field.text)
                object += JsonString(*field.text);
            else if (field.time)
                object += std::to_string(field.time->Seconds());
            else if (field.jsonValue && field.value && field.value(field.word))
                object += JsonString(field.value(field.word)); // "start", not 0
            else
                object += std::to_string(field.word);
        }
        if (IsMonthRule(e.frequency))
            object += MonthRuleJson(e);
        if (const RunResult* r = results ? results->Find(e) : nullptr)
            object += ", \"lastResult\": " + LastResultJson(*r);
        // The first event follows a bare newline and later ones ",\n", so no comma trails the last
        // object.
        out += separator + ("  " + object + "}");
        separator = ",\n";
    }
    // An empty list closes on the same line as "[]}".
    out += events.empty() ? "]}\n" : "\n]}\n";
    return out;
}

namespace {

// When GetFrequencyString gives nothing, the raw code is shown, e.g. code 42 gives "frequency 42".
std::string FrequencyName(const Event& e) {
    const std::string name = e.GetFrequencyString();
    return name.empty() ? "frequency " + std::to_string(e.frequency) : name;
}

// The name, with a month rule's choice in words: "Month Days: Second Tuesday".
std::string FrequencyAndChoice(const Event& e) {
    return IsMonthRule(e.frequency) ? FrequencyInWords(e) : FrequencyName(e);
}

// None and PastDue give nullptr, so NextText prints no end line for them; the PastDue case is told
// by the "Never" line instead.
const char* EndText(RunPreview::End end) {
    switch (end) {
    case RunPreview::End::OneTime:
        return "no more: a One Time event runs once";
    case RunPreview::End::ScheduleUntil:
        return "no more: the next time reaches the end of scheduling";
    case RunPreview::End::DisableAfterExecution:
        return "no more: disabled after execution";
    case RunPreview::End::DeleteAfterExecution:
        return "no more: deleted after execution";
    case RunPreview::End::StaysDue:
        return "no more: its frequency gives no later time, so it stays due";
    case RunPreview::End::BeyondRange:
        return "no more: the next time would lie after the year 9999";
    default:
        return nullptr;
    }
}

// Only None, and any value not listed, give nullptr, which NextJson prints as JSON null.
const char* EndCode(RunPreview::End end) {
    switch (end) {
    case RunPreview::End::OneTime:
        return "oneTime";
    case RunPreview::End::ScheduleUntil:
        return "scheduleUntil";
    case RunPreview::End::DisableAfterExecution:
        return "disableAfterExecution";
    case RunPreview::End::DeleteAfterExecution:
        return "deleteAfterExecution";
    case RunPreview::End::StaysDue:
        return "staysDue";
    case RunPreview::End::BeyondRange:
        return "beyondRange";
    case RunPreview::End::PastDue:
        return "pastDue";
    default:
        return nullptr;
    }
}

// No, and any value not listed, give "no".
const char* PastDueCode(RunPreview::PastDue pastDue) {
    switch (pastDue) {
    case RunPreview::PastDue::Runs:
        return "runs";
    case RunPreview::PastDue::Rescheduled:
        return "rescheduled";
    case RunPreview::PastDue::Never:
        return "never";
    default:
        return "no";
    }
}

} // namespace

std::string NextText(const std::vector<EventPreview>& previews) {
    if (previews.empty())
        return "No enabled events.\n";
    std::string out;
    for (const EventPreview& p : previews) {
        const Event& e = *p.event;
        const std::string since = e.nextScheduled.AsString(true);
        out += std::to_string(p.number) + " " + Quoted(e.description) + " " +
               FrequencyAndChoice(e) + "\n";
        if (p.runs.pastDue == RunPreview::PastDue::Never)
            out += "    Never: past due since " + since +
                   ", and it neither executes nor reschedules when past due\n";
        if (p.runs.pastDue == RunPreview::PastDue::Rescheduled)
            out +=
                "    past due since " + since + ": rescheduled without running at the next check\n";
        for (std::size_t i = 0; i < p.runs.times.size(); ++i) {
            out += "    " + p.runs.times[i].AsString(true);
            // Only the first time can be the late run: with PastDue::Runs, that run is at the
            // stored due time.
            if (i == 0 && p.runs.pastDue == RunPreview::PastDue::Runs)
                out += "  past due: runs at the next check";
            out += "\n";
        }
        if (const char* end = EndText(p.runs.end))
            out += std::string("    ") + end + "\n";
    }
    return out;
}

std::string NextJson(Time now, const std::vector<EventPreview>& previews) {
    std::string out = "{\"now\": " + std::to_string(now.Seconds()) +
                      ", \"nowText\": " + JsonString(now.AsString(true)) + ", \"events\": [";
    const char* separator = "\n";
    for (const EventPreview& p : previews) {
        const Event& e = *p.event;
        std::string times, texts;
        for (const Time& t : p.runs.times) {
            times += (times.empty() ? "" : ", ") + std::to_string(t.Seconds());
            texts += (texts.empty() ? "" : ", ") + JsonString(t.AsString(true));
        }
        const char* end = EndCode(p.runs.end);
        out += separator;
        out +=
            "  {\"event\": " + std::to_string(p.number) +
            ", \"description\": " + JsonString(e.description) +
            ", \"frequency\": " + JsonString(FrequencyName(e)) +
            (IsMonthRule(e.frequency)
                 ? ", \"choice\": " + JsonString(MonthChoiceText(e.frequency, MonthChoice(e),
                                                                 Date(e.nextScheduled).WeekDay()))
                 : std::string()) +
            ", \"nextScheduled\": " + std::to_string(e.nextScheduled.Seconds()) +
            ", \"pastDue\": \"" + PastDueCode(p.runs.pastDue) + "\", \"next\": [" + times +
            "], \"nextText\": [" + texts +
            "], \"end\": " + (end ? "\"" + std::string(end) + "\"" : std::string("null")) + "}";
        separator = ",\n";
    }
    // An empty list closes on the same line as "[]}".
    out += previews.empty() ? "]}\n" : "\n]}\n";
    return out;
}

} // namespace tempra::skd
