// Reading the text form of a schedule: lines of "key = value" in "[event]"
// blocks, each value read by the reader of its flag, every error with its line.
#include "skd_text.h"

#include "ascii_case.h"
#include "skd_values.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <unordered_map>

namespace tempra::skd {

// Every match overwrites found, so among several names the one given latest in the text wins; Line
// refuses a repeated key, so each name matches once at most.
const std::pair<std::string, std::size_t>*
TextEvent::Last(std::initializer_list<const char*> names) const {
    const std::pair<std::string, std::size_t>* found = nullptr;
    for (const auto& key : keys)
        for (const char* name : names)
            if (key.first == name)
                found = &key;
    return found;
}

// The fallback to the "[event]" line lets Finish spot a missing key by comparing with e.line.
std::size_t TextEvent::LineOf(std::initializer_list<const char*> names) const {
    const auto* found = Last(names);
    return found ? found->second : line;
}

// Drops the "--" of each flag name, then adds the key unless the message starts with it: "--time:
// not a time" becomes "time: not a time", and so does "not a time".
std::string TextMessage(const std::string& key, const std::string& message) {
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        // A flag name is "--" and a lower-case letter, at the start or after a blank or '('; the
        // loop's own ++i then skips the second dash.
        const bool flagName = message.compare(i, 2, "--") == 0 && i + 2 < message.size() &&
                              std::islower(static_cast<unsigned char>(message[i + 2])) &&
                              (i == 0 || message[i - 1] == ' ' || message[i - 1] == '(');
        if (flagName)
            ++i;
        else
            out += message[i];
    }
    // The key must end at the end, a ':' or a blank, so a longer word that merely starts with it
    // still gets the prefix.
    const bool named =
        out.compare(0, key.size(), key) == 0 &&
        (out.size() == key.size() || out[key.size()] == ':' || out[key.size()] == ' ');
    return named ? out : key + ": " + out;
}

namespace {

using Seconds = decltype(Time().Seconds());

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A piece of a line quoted in an error: its start, however long the line.
std::string Excerpt(std::string_view text) {
    // A 100-character line shows as its first 60 characters, then "... (100 characters)".
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown)
        return std::string(text);
    return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

// The readers of values quote a value whole: of a long one, its start.
std::string Shortened(std::string error, std::string_view value) {
    // Only a value whose excerpt is shorter is replaced: one of 61 characters gives a 79-character
    // excerpt and stays whole.
    const std::string excerpt = Excerpt(value);
    if (excerpt.size() < value.size())
        for (std::size_t at = error.find(value); at != std::string::npos;
             at = error.find(value, at + excerpt.size()))
            error.replace(at, value.size(), excerpt);
    return error;
}

// Non-empty, and only lower-case ASCII letters, digits and '-'.
bool IsKey(std::string_view key) {
    if (key.empty())
        return false;
    for (const char c : key)
        if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '-')
            return false;
    return true;
}

// A number of at most the largest T, digits only.
template <typename T> bool ReadWhole(std::string_view text, T& value) {
    // Twenty digits is the length of the largest 64-bit unsigned number; leading zeros are taken
    // ("007" is 7), signs and blanks are not.
    if (text.empty() || text.size() > 20)
        return false;
    unsigned long long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const unsigned long long next = number * 10 + static_cast<unsigned>(c - '0');
        // Once number * 10 + digit has wrapped, dividing back by 10 no longer gives number.
        if (next / 10 != number)
            return false;
        number = next;
    }
    if (number > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        return false;
    value = static_cast<T>(number);
    return true;
}

// -1 marks a character that is not a hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A text in double quotes with the escapes \\ \" \n \r \t and \xHH.
bool Unescape(std::string_view quoted, std::string& text, std::string& error) {
    // The general message is set first so each early false, such as missing quotes or a backslash
    // ending the text, reports it.
    error = ":= takes a text in double quotes (escapes \\\\ \\\" \\n \\r \\t \\xHH)";
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return false;
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    text.clear();
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '"') {
            error = "a double quote inside := \"...\" is written \\\"";
            return false;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last inner character has nothing to escape.
        if (++i == inner.size())
            return false;
        switch (inner[i]) {
        case '\\':
            text += '\\';
            break;
        case '"':
            text += '"';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            // The second digit is read only when the first is valid and two characters follow the
            // x; "\x0a" gives byte 10.
            const int high = i + 2 < inner.size() ? HexDigit(inner[i + 1]) : -1;
            const int low = high >= 0 ? HexDigit(inner[i + 2]) : -1;
            if (low < 0) {
                error = "\\x takes two hexadecimal digits";
                return false;
            }
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            error = std::string("unknown escape \\") + inner[i] + " (\\\\ \\\" \\n \\r \\t \\xHH)";
            return false;
        }
    }
    return true;
}

// The pass a time names with a last word "daylight" or "standard", taken off.
Pass TakePass(std::string_view& value) {
    // Only the last blank-separated word counts, in any case: "2:00:00 Daylight" gives Daylight
    // and leaves "2:00:00"; any other value is left whole and Unmarked.
    const std::size_t blank = value.find_last_of(" \t");
    if (blank == std::string_view::npos)
        return Pass::Unmarked;
    const std::string word = suite::AsciiLowered(value.substr(blank + 1));
    const Pass pass = word == "daylight"   ? Pass::Daylight
                      : word == "standard" ? Pass::Standard
                                           : Pass::Unmarked;
    if (pass != Pass::Unmarked)
        value = Trimmed(value.substr(0, blank));
    return pass;
}

// Gets every line in order through Line, then one call of Finish; an error never stops reading, so
// one pass reports them all.
class Reader {
  public:
    Reader(std::vector<TextEvent>& events, std::vector<TextError>& errors)
        : events_(events), errors_(errors) {}

    void Line(std::size_t number, std::string_view line);
    void Finish();

  private:
    // A message quotes at most the start of a long value; one that quotes a
    // part of it whole is cut short too.
    void Error(std::size_t line, std::string message) {
        constexpr std::size_t kLongest = 400;
        if (message.size() > kLongest)
            message = message.substr(0, kLongest) + "... (cut short)";
        errors_.push_back({line, std::move(message)});
    }
    void Value(TextEvent& e, const std::string& key, std::string_view value, bool raw);
    void FlagValue(TextEvent& e, const FieldFlag& flag, std::string_view value, bool raw);
    // Reads "--key value" (or a switch alone) with the flag reader into edits.
    void Read(EventEdits& edits, const std::string& key, std::vector<std::string> args);
    bool RawTime(const std::string& key, std::string_view value, Time& time);
    void Stamp(std::optional<TextTime>& stamp, const std::string& key, std::string_view value,
               bool raw);

    std::vector<TextEvent>& events_;
    std::vector<TextError>& errors_;
    // The line being read, for helpers that report errors without being given one.
    std::size_t line_ = 0;
    bool skipping_ = false; // inside a block that is not "[event]"
};

// A '#' starts a comment only as the first non-blank character, so a value may hold one.
void Reader::Line(std::size_t number, std::string_view line) {
    line_ = number;
    line = Trimmed(line);
    if (line.empty() || line[0] == '#')
        return;
    if (line[0] == '[') {
        // In any other block, keys are still checked for form but their values are ignored, until
        // the next header.
        skipping_ = line != "[event]";
        if (skipping_)
            return Error(number, "unknown block " + Excerpt(line) + ": blocks are [event]");
        events_.emplace_back();
        events_.back().line = number;
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return Error(number, "not a line of the form key = value: " + Excerpt(line));
    // The first '=' splits the line, so a value may hold '='; a ':' just before it marks the
    // stored form.
    const bool raw = equals > 0 && line[equals - 1] == ':';
    const std::string key(Trimmed(line.substr(0, raw ? equals - 1 : equals)));
    if (!IsKey(key) || key.size() > 40) // the longest key is a fifth of that
        return Error(number, "not a key: \"" + Excerpt(key) +
                                 "\" (keys are the flags of skd add, in "
                                 "lower case, without --)");
    if (skipping_)
        return;
    if (events_.empty())
        return Error(number, key + ": comes before the first [event]");
    TextEvent& e = events_.back();
    // A key is refused a second time even when one use is "=" and the other ":=".
    for (const auto& given : e.keys)
        if (given.first == key)
            return Error(number, key + ": given twice in one event (first on line " +
                                     std::to_string(given.second) + ")");
    // Recorded before its value is read, so a key with a bad value still counts as given, and
    // Finish does not also call a description missing.
    e.keys.emplace_back(key, number);
    const std::string_view value = Trimmed(line.substr(equals + 1));
    // Windows ends every text at a NUL: what follows it would be lost.
    if (!raw && value.find('\0') != std::string_view::npos)
        return Error(number, key + ": holds a NUL byte (a stored text with one is written "
                                   "key := \"...\\x00...\")");
    Value(e, key, value, raw);
}

// The value goes to the flag reader as a command line, "--key value"; any result but Read is
// reported with a long value shortened.
void Reader::Read(EventEdits& edits, const std::string& key, std::vector<std::string> args) {
    std::size_t i = 0;
    std::string error;
    if (ReadEditFlag(args, i, edits, error) == FlagRead::Read)
        return;
    Error(line_, TextMessage(key, args.size() > 1 ? Shortened(error, args[1]) : error));
}

bool Reader::RawTime(const std::string& key, std::string_view value, Time& time) {
    Seconds seconds = 0;
    // Only digits are taken, so no sign; the top is Time::kLastSecond.
    if (!ReadWhole(value, seconds) || seconds > Time::kLastSecond) {
        Error(line_, key + ": := takes a time as seconds since 1901 (GMT), up to " +
                         std::to_string(Time::kLastSecond) + " (the end of 9999), not \"" +
                         Excerpt(value) + "\"");
        return false;
    }
    time = Time::FromSeconds(seconds);
    return true;
}

void Reader::Stamp(std::optional<TextTime>& stamp, const std::string& key, std::string_view value,
                   bool raw) {
    // Takes seconds after ":=", "none" in any case for NeverTime, or a date and time with an
    // optional pass word; on an error the stamp stays as it was.
    TextTime t;
    if (raw) {
        if (RawTime(key, value, t.time))
            stamp = t;
        return;
    }
    if (suite::AsciiLowered(value) == "none") {
        stamp = TextTime{NeverTime(), Pass::Unmarked};
        return;
    }
    t.pass = TakePass(value);
    std::string error;
    if (!ParseDateTime(value, t.time, error))
        return Error(line_, TextMessage(key, Shortened(error, value)));
    stamp = t;
}

// Four cases: a stored text unescaped from quotes, another stored value as a number, a switch as
// yes or no, and any other flag as "--key value".
void Reader::FlagValue(TextEvent& e, const FieldFlag& flag, std::string_view value, bool raw) {
    const std::string key = flag.name;
    if (raw && flag.text) {
        RawValue stored{&flag, {}, 0};
        std::string error;
        if (!Unescape(value, stored.text, error))
            return Error(line_, key + ": " + error);
        // Kept apart as well, for Finish's check that each description is present and unique.
        if (flag.text == &Event::description)
            e.description = stored.text;
        e.raw.push_back(std::move(stored));
        return;
    }
    if (raw) {
        RawValue stored{&flag, {}, 0};
        if (!ReadWhole(value, stored.code))
            return Error(line_, key + ": := takes the stored number (0 to 4294967295), not \"" +
                                    Excerpt(value) + "\"");
        e.raw.push_back(std::move(stored));
        return;
    }
    if (flag.offName) {
        const std::string answer = suite::AsciiLowered(value);
        if (answer != "yes" && answer != "no")
            return Error(line_, key + ": yes or no, not \"" + Excerpt(value) + "\"");
        // A switch becomes its flag alone: "log = yes" reads as "--log", "no" as the flag named by
        // offName.
        return Read(e.fields, key,
                    {"--" + std::string(answer == "yes" ? flag.name : flag.offName)});
    }
    if (flag.text == &Event::description)
        e.description = std::string(value);
    Read(e.fields, key, {"--" + key, std::string(value)});
}

void Reader::Value(TextEvent& e, const std::string& key, std::string_view value, bool raw) {
    // Tried in order: field flags, the two last-run stamps, reserved, then the due and until keys.
    if (const FieldFlag* flag = FindFieldFlag(key))
        return FlagValue(e, *flag, value, raw);
    if (key == "last-executed" || key == "last-scheduled")
        return Stamp(key == "last-executed" ? e.lastExecuted : e.lastScheduled, key, value, raw);
    if (key == "reserved") {
        uint32_t reserved = 0;
        if (!ReadWhole(value, reserved))
            return Error(line_,
                         key + ": a number from 0 to 4294967295, not \"" + Excerpt(value) + "\"");
        e.reserved = reserved;
        return;
    }
    const bool due = key == "date" || key == "time" || key == "weekday" || key == "monthday";
    const bool until = key == "until-date" || key == "until-time";
    if (!due && !until) {
        // A switch's off name gets a hint to write the switch's own name with no.
        for (const FieldFlag& f : FieldFlags())
            if (f.offName && key == f.offName)
                return Error(line_, key + ": unknown key; write " + f.name + " = no");
        return Error(line_, key + ": unknown key (the keys are the flags of skd add; "
                                  "skd --help lists them)");
    }
    if (raw) {
        Time time;
        // Only date and until-date take ":=" seconds, which stand for the whole instant.
        if (key != "date" && key != "until-date")
            Error(line_, key + ": takes no := (the whole time is date := SECONDS)");
        else if (RawTime(key, value, time))
            (key == "date" ? e.rawDue : e.rawUntil) = time;
        return;
    }
    // The pass word comes off before the flag reader sees the time.
    if (key == "time")
        e.duePass = TakePass(value);
    if (key == "until-time")
        e.untilPass = TakePass(value);
    Read(due ? e.due : e.until, key, {"--" + key, std::string(value)});
}

void Reader::Finish() {
    std::unordered_map<std::string, std::size_t> descriptions;
    for (const TextEvent& e : events_) {
        const std::size_t line = e.LineOf({"description"});
        // Equal lines mean no description key at all; one whose value failed still has its own
        // line.
        if (line == e.line) {
            Error(e.line, "[event] without a description (apply finds events by description)");
            continue;
        }
        // Blanks alone are no description, given with "=" or with ":=".
        if (Trimmed(e.description).empty())
            Error(line, "description: an event needs a description");
        // The map keeps the line of each description's first use.
        const auto first = descriptions.emplace(e.description, line);
        if (!first.second)
            Error(line, "description: \"" + e.description + "\" is also on line " +
                            std::to_string(first.first->second) +
                            "; apply finds events by description, so each must be unique");
        if (e.rawDue && (e.due.time || e.due.weekday || e.due.monthday))
            Error(e.LineOf({"time", "weekday", "monthday"}),
                  "date := SECONDS is the whole due time: leave out time, weekday and monthday");
        if (e.rawUntil && e.until.untilTime)
            Error(e.LineOf({"until-time"}),
                  "until-date := SECONDS is the whole end of scheduling: leave out until-time");
    }
    // Finish's errors come after the per-line ones; sorting puts all in line order, and stability
    // keeps one line's errors in the order found.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const TextError& a, const TextError& b) { return a.line < b.line; });
}

} // namespace

bool ReadScheduleText(std::string_view text, std::vector<TextEvent>& events,
                      std::vector<TextError>& errors) {
    events.clear();
    errors.clear();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) // a byte-order mark some editors write
        text.remove_prefix(3);
    // Counts "[event]" anywhere, values and comments included; it only sizes the reservation.
    std::size_t blocks = 0;
    for (std::size_t at = text.find("[event]"); at != std::string_view::npos;
         at = text.find("[event]", at + 1))
        ++blocks;
    events.reserve(blocks);
    Reader reader(events, errors);
    std::size_t number = 0;
    // Numbers lines from 1; a last line without a newline is still read, and a final newline adds
    // no empty line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A '\r' before the newline is dropped so CR LF lines read the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        reader.Line(++number, line);
    }
    reader.Finish();
    // The events read are kept even when errors are returned.
    return errors.empty();
}

} // namespace tempra::skd
