/*
 * Parses the settings text into sections of raw lines and edits those lines in place, so Text
 * gives back everything that was not touched. Lookups use two case-insensitive indexes built only
 * when needed. names_ maps a section name to the first section of that name, and each section's
 * keys maps a key to its first line. A change that shifts sections clears named_, and one that
 * shifts lines clears that section's indexed flag, so the next lookup rebuilds. Subject lines
 * stored whole in a section pass through EscapeSectionLine and UnescapeSectionLine.
 */
#include "profile.h"

#include "ascii_case.h"

#include <algorithm>

namespace wakely {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    // A Ctrl-Z byte is trimmed like a space.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The section name of a header line, or false when the line is no header.
bool HeaderName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    // The last ']' ends the name, so "[a]b]" names "a]b" and any text after it is dropped.
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos)
        return false;
    name = line.substr(1, close - 1);
    return true;
}

// Splits a key line; false for blank lines.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value,
              bool& hasValue) {
    line = Trim(line);
    if (line.empty())
        return false;
    // The first '=' splits the line, so "a=b=c" has key "a" and value "b=c". A line with no '='
    // still counts as a key, with hasValue false.
    const std::size_t eq = line.find('=');
    hasValue = eq != std::string_view::npos;
    key = hasValue ? Trim(line.substr(0, eq)) : line;
    value = hasValue ? Trim(line.substr(eq + 1)) : std::string_view();
    return true;
}

std::string_view StripQuotes(std::string_view v) {
    // Quotes come off only when both ends hold the same quote character. A lone quote character
    // (size 1) stays.
    if (v.size() > 1 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A value written so that it reads back as itself: one with blanks at either
// end, or in quotes that reading would take off, goes inside a pair of quotes.
std::string QuotedValue(std::string_view value) {
    // For example, "x " would lose its blank when read, so it is written as "\"x \"". And "\"x\""
    // is written as "\"\"x\"\"", which reads back with only the outer pair taken off.
    const bool changes = Trim(value).size() != value.size() || StripQuotes(value) != value;
    return changes ? "\"" + std::string(value) + "\"" : std::string(value);
}

} // namespace

std::string EscapeSectionLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    // The '=' test is on the untrimmed line because UnescapeSectionLine takes off only a leading
    // '='. Lines starting "[" or ";" after trimming, and blank lines, would otherwise read as a
    // header or a comment, or be skipped by SectionLines.
    const bool needs =
        trimmed.empty() || line.front() == '=' || trimmed.front() == '[' || trimmed.front() == ';';
    return needs ? "=" + std::string(line) : std::string(line);
}

std::string UnescapeSectionLine(std::string_view line) {
    if (!line.empty() && line.front() == '=')
        line.remove_prefix(1);
    return std::string(line);
}

void IniProfile::Parse(std::string_view text) {
    // On text shorter than three bytes the substr is shorter too, so it cannot match.
    utf8Mark_ = text.substr(0, 3) == kUtf8Mark; // from an editor: kept, but no part of a line
    if (utf8Mark_)
        text.remove_prefix(3);
    sections_.clear();
    named_ = false;
    sections_.emplace_back(); // the lines before the first header
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view name;
        if (HeaderName(line, name)) {
            sections_.emplace_back();
            sections_.back().hasHeader = true;
            sections_.back().header = std::string(line);
        } else {
            sections_.back().lines.emplace_back(line);
        }
        // When the text ends in '\n', start then equals its size and no empty last line is added.
        start = end + 1;
    }
    // The headerless leading section goes when it has no lines, so an empty text gives Empty()
    // true and AppendSection adds no blank line before the first header.
    if (sections_.front().lines.empty())
        sections_.erase(sections_.begin());
}

std::string IniProfile::Text() const {
    std::string text = utf8Mark_ ? kUtf8Mark : "";
    for (const Section& s : sections_) {
        if (s.hasHeader)
            text += s.header + "\r\n";
        for (const std::string& line : s.lines)
            text += line + "\r\n";
    }
    return text;
}

const IniProfile::Section* IniProfile::FindSection(std::string_view section) const {
    // names_ is rebuilt from scratch whenever named_ is false, which is after Parse, AppendSection
    // or a section erase, because stored indexes would point at shifted sections.
    if (!named_) {
        names_.clear();
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            std::string_view name;
            if (sections_[i].hasHeader && HeaderName(sections_[i].header, name))
                names_.emplace(suite::AsciiLowered(name), i); // the first of a name stays
        }
        named_ = true;
    }
    const auto it = names_.find(suite::AsciiLowered(section));
    return it == names_.end() ? nullptr : &sections_[it->second];
}

IniProfile::Section* IniProfile::FindSection(std::string_view section) {
    // The const lookup does the work. The pointer it gives is into sections_, which this non-const
    // object owns.
    return const_cast<Section*>(static_cast<const IniProfile*>(this)->FindSection(section));
}

const std::string* IniProfile::FindKey(const Section& s, std::string_view key,
                                       std::size_t* at) const {
    // Lines without '=' are indexed too, so a bare word hides a later "word=value" of the same
    // name.
    if (!s.indexed) {
        s.keys.clear();
        for (std::size_t i = 0; i < s.lines.size(); ++i) {
            std::string_view k, v;
            bool hasValue;
            if (KeyValue(s.lines[i], k, v, hasValue))
                s.keys.emplace(suite::AsciiLowered(k), i);
        }
        s.indexed = true;
    }
    const auto it = s.keys.find(suite::AsciiLowered(key));
    if (it == s.keys.end())
        return nullptr;
    // at receives the line index, which Set uses to replace the line and Remove to erase from it.
    if (at)
        *at = it->second;
    return &s.lines[it->second];
}

// One past the last non-blank line of a section: new keys go there, so the
// blank line that parts it from the next section stays below them.
std::size_t IniProfile::ContentEnd(const Section& s) {
    // For example, lines {"a=1", "", "  "} give 1.
    std::size_t end = s.lines.size();
    while (end > 0 && Trim(s.lines[end - 1]).empty())
        --end;
    return end;
}

IniProfile::Section& IniProfile::AppendSection(std::string_view section) {
    if (!sections_.empty()) {
        Section& last = sections_.back();
        // Trailing blank lines of the old last section are cut down to a single blank line. An
        // empty headerless section gets none. This way repeated appends do not pile up blank
        // lines, and its key index is marked stale.
        last.lines.resize(ContentEnd(last));
        if (last.hasHeader || !last.lines.empty())
            last.lines.emplace_back();
        last.indexed = false;
    }
    sections_.emplace_back();
    sections_.back().hasHeader = true;
    sections_.back().header = "[" + std::string(section) + "]";
    named_ = false;
    return sections_.back();
}

std::string IniProfile::Get(std::string_view section, std::string_view key, std::string_view def,
                            std::size_t maxChars) const {
    // A key line without '=' yields an empty value, because KeyValue leaves value empty.
    std::string_view value = def;
    if (const Section* s = FindSection(section))
        if (const std::string* line = FindKey(*s, key, nullptr)) {
            std::string_view k;
            bool hasValue;
            KeyValue(*line, k, value, hasValue);
            value = StripQuotes(value);
        }
    // The cut comes after the quotes come off: "\"abcdef\"" with maxChars 3 gives "abc".
    return std::string(value.substr(0, maxChars));
}

std::vector<std::string> IniProfile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section))
        for (const std::string& line : s->lines) {
            std::string_view k, v;
            bool hasValue;
            // Only lines with '=' are listed. Every duplicate is listed too, unlike the lookups,
            // which see only the first.
            if (KeyValue(line, k, v, hasValue) && hasValue)
                keys.emplace_back(k);
        }
    return keys;
}

std::vector<std::string> IniProfile::SectionLines(std::string_view section,
                                                  std::size_t maxBytes) const {
    std::vector<std::string> lines;
    const Section* s = FindSection(section);
    // One byte goes to the list's final NUL and each line needs its own, so fewer than two bytes
    // leave room for nothing.
    if (!s || maxBytes < 2)
        return lines;
    std::size_t room = maxBytes - 1; // the list's final NUL
    for (const std::string& raw : s->lines) {
        // With one byte left, only an empty string could fit, so reading stops.
        if (room <= 1)
            break;
        // Blank lines are skipped. A blank subject line survives only because it was escaped to
        // "=".
        if (Trim(raw).empty())
            continue;
        std::string line = UnescapeSectionLine(raw);
        // For example, with maxBytes 10, room is 9. "abcdef" takes 7 and leaves room 2. Then "xyz"
        // is cut to "x", which takes its 2, and reading stops.
        if (line.size() + 1 > room)
            line.resize(room - 1);
        room -= line.size() + 1;
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IniProfile::Set(std::string_view section, std::string_view key, std::string_view value) {
    // The line is rebuilt as "key=value", so the spacing and case of the old key line are not
    // kept.
    std::string text = std::string(key) + "=" + QuotedValue(value);
    Section* s = FindSection(section);
    if (!s)
        s = &AppendSection(section);
    std::size_t at;
    // An existing key is replaced at its first line. Later lines of the same key stay hidden.
    if (FindKey(*s, key, &at)) {
        s->lines[at] = std::move(text);
        return true;
    }
    // For example, with lines {"a=1", ""}, end is 1. The new key goes between them and pushes the
    // blank line to index 2, so the whole index is rebuilt later.
    const std::size_t end = ContentEnd(*s);
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(end), std::move(text));
    if (end + 1 == s->lines.size())
        s->keys.emplace(suite::AsciiLowered(key), end); // appended last: every other index holds
    else
        s->indexed = false;
    return true;
}

bool IniProfile::Remove(std::string_view section, std::string_view key) {
    std::size_t at;
    Section* s = FindSection(section);
    // A missing section or key counts as removed and changes nothing.
    if (!s || !FindKey(*s, key, &at))
        return true;
    // Every line of the key goes: a second one, hidden so far, would surface.
    auto& lines = s->lines;
    // Erasing starts at the first line found, since no line of the key comes before it.
    lines.erase(std::remove_if(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(),
                               [&](const std::string& line) {
                                   std::string_view k, v;
                                   bool hasValue;
                                   return KeyValue(line, k, v, hasValue) &&
                                          suite::EqualsIgnoreAsciiCase(k, key);
                               }),
                lines.end());
    s->indexed = false;
    return true;
}

bool IniProfile::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
    std::vector<std::string> escaped;
    // Escaping first makes SectionLines give the lines back as they were passed in.
    for (const std::string& line : lines)
        escaped.push_back(EscapeSectionLine(line));
    Section* s = FindSection(section);
    if (!s) {
        // A missing section is added at the end, after AppendSection has tidied the previous last
        // section.
        AppendSection(section).lines = std::move(escaped);
        return true;
    }
    // Later sections of the same name would show once this one is gone.
    const std::size_t first = static_cast<std::size_t>(s - sections_.data());
    // Walking down from the end keeps the indexes still to be visited valid while erasing. Only
    // sections after first are visited, so first itself stays.
    for (std::size_t i = sections_.size(); i-- > first + 1;) {
        std::string_view name;
        if (HeaderName(sections_[i].header, name) && suite::EqualsIgnoreAsciiCase(name, section)) {
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
            named_ = false;
        }
    }
    Section& target = sections_[first];
    // Only the content lines are swapped. Trailing blank lines stay, keeping the gap before the
    // next section.
    const std::size_t end = ContentEnd(target);
    target.lines.erase(target.lines.begin(),
                       target.lines.begin() + static_cast<std::ptrdiff_t>(end));
    target.lines.insert(target.lines.begin(), escaped.begin(), escaped.end());
    target.indexed = false;
    return true;
}

bool IniProfile::RemoveSection(std::string_view section) {
    // Every section of the name goes, searched from the end so that erasing keeps the earlier
    // indexes valid.
    for (std::size_t i = sections_.size(); i-- > 0;) {
        std::string_view name;
        if (sections_[i].hasHeader && HeaderName(sections_[i].header, name) &&
            suite::EqualsIgnoreAsciiCase(name, section)) {
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
            named_ = false;
        }
    }
    // The new last section loses its trailing blank lines, so removing the last section leaves no
    // blank gap at the file's end.
    if (!sections_.empty()) {
        Section& last = sections_.back();
        last.lines.resize(ContentEnd(last));
        last.indexed = false;
    }
    return true;
}

} // namespace wakely
