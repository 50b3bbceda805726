/*
 * Implements the rules of the date and time edits on plain strings and values, independent of any
 * window. Put is the core of typing and pasting: it splices the new text over the selection and
 * lets the InputPicture judge the result. Type adds the allowance for a repeated separator, and
 * IsValid is the final check. The ConvertsTo functions require a complete picture match to also
 * pass the model's parser. The AfterKey functions step a value while keeping it in range.
 */
#include "date_time_fields.h"

#include "ascii_case.h"
#include "calendar_grid.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tempra {

std::string DateFieldText(const Date& date) {
    // An invalid date shows as an empty field.
    if (!date.IsValid())
        return std::string();
    char text[24];
    const unsigned year = date.Year();
    if (Date::ShowsInTwoDigits(year))
        std::snprintf(text, sizeof text, "%u/%u/%02u", date.Month(), date.DayOfMonth(), year % 100);
    else
        std::snprintf(text, sizeof text, "%u/%u/%u", date.Month(), date.DayOfMonth(), year);
    return text;
}

std::string TimeFieldText(const Time& time) {
    return time.IsValid() ? time.AsString(false) : std::string();
}

bool ReadDateField(std::string_view text, Date& date) {
    Date read;
    // The date is read into a local first, so the caller's date is left alone on any failure.
    if (!StringToDate(text, read) || read < Date::First() || read > Date::Last())
        return false;
    date = read;
    return true;
}

PictureField::PictureField(std::string_view picture, Converts converts)
    : picture_(picture), converts_(converts) {}

TypedText PictureField::Put(const std::string& text, size_t selStart, size_t selEnd,
                            std::string_view inserted, bool fill) const {
    TypedText out;
    out.text = text;
    // Bounds that lie past the text or are reversed are clamped, so that substr and append below
    // never get a position beyond the text.
    selEnd = std::min(selEnd, text.size());
    selStart = std::min(selStart, selEnd);
    std::string candidate = text.substr(0, selStart);
    candidate.append(inserted);
    // The caret goes just after the inserted text unless the selection reached the end.
    size_t caret = candidate.size();
    const bool atEnd = selEnd == text.size();
    candidate.append(text, selEnd, std::string::npos);

    // Filling is allowed only when the selection ran to the end. Check may lengthen the candidate,
    // and the caret below relies on that.
    const PictureMatch match = picture_.Check(candidate, fill && atEnd);
    if (match == PictureMatch::Error)
        return out;
    // A complete match that the model cannot convert is refused just like a mismatch, and the
    // original text is kept.
    if (match == PictureMatch::Complete && !converts_(candidate))
        return out;
    if (atEnd)
        caret = candidate.size();
    out.result = match == PictureMatch::Complete ? Keystroke::Completed : Keystroke::Accepted;
    out.text = std::move(candidate);
    out.caret = caret;
    return out;
}

TypedText PictureField::Type(const std::string& text, size_t selStart, size_t selEnd,
                             char ch) const {
    TypedText typed = Put(text, selStart, selEnd, std::string_view(&ch, 1), true);
    // A separator typed right after the same one, which was filled in for
    // the user, is taken without a change: "12/31/96" may be typed in full.
    // Not in a text that fits no longer (a separator deleted): that is refused.
    std::string current = text;
    // Example: the text "12/" with the caret at 3 and "/" typed. "12//" is refused, the character
    // before the caret is "/", and "12/" still checks unchanged, so the keystroke is accepted and
    // text and caret stay as they were. The comparison ignores case, so letters such as the m of
    // am count too.
    if (typed.result == Keystroke::Refused && selStart == selEnd && selStart > 0 &&
        selStart <= text.size() && !std::isdigit(static_cast<unsigned char>(ch)) &&
        suite::AsciiLower(text[selStart - 1]) == suite::AsciiLower(ch) &&
        picture_.Check(current, false) != PictureMatch::Error && current == text) {
        typed.result = Keystroke::Accepted;
        typed.caret = selStart;
    }
    return typed;
}

TypedText PictureField::Insert(const std::string& text, size_t selStart, size_t selEnd,
                               std::string_view inserted) const {
    return Put(text, selStart, selEnd, inserted, false);
}

bool PictureField::IsValid(const std::string& text) const {
    // Check runs on a copy, so a text that Check would have to change counts as invalid.
    std::string copy = text;
    return picture_.Check(copy, false) == PictureMatch::Complete && copy == text && converts_(text);
}

namespace {

bool ConvertsToDate(std::string_view text) {
    Date d;
    return ReadDateField(text, d);
}

// The model reads 10:75 as 11:15 and 93:00 as four days on; in an edit the
// clock time must be one that a clock shows.
bool ClockTimeInRange(std::string_view text) {
    unsigned parts[3] = {0, 0, 0};
    size_t i = 0, piece = 0;
    // Digits are collected into up to three colon-separated parts until the first space; a third
    // colon means too many parts.
    for (; i < text.size() && text[i] != ' '; ++i) {
        if (text[i] == ':') {
            if (++piece == 3)
                return false;
        } else {
            parts[piece] = parts[piece] * 10 + static_cast<unsigned>(text[i] - '0');
        }
    }
    // An m after the digits (am or pm) makes this a 12-hour time. Example: "13:00 pm" fails the
    // limit of 12 and "10:75" fails the minute limit.
    const bool twelveHour = text.find('m', i) != std::string_view::npos;
    return parts[0] <= (twelveHour ? 12u : 23u) && parts[1] <= 59 && parts[2] <= 59;
}

bool ConvertsToTime(std::string_view text) {
    Time t;
    // The range check runs first, so a text that the parser would roll over is never converted.
    return ClockTimeInRange(text) && StringToTime(text, t);
}

} // namespace

const PictureField& DateField() {
    // Built once on first use and then shared by every caller.
    static const PictureField field(kDatePicture, &ConvertsToDate);
    return field;
}

const PictureField& TimeField() {
    static const PictureField field(kTimePicture, &ConvertsToTime);
    return field;
}

namespace {

// The days a Time can fall on; the text shows each of them.
bool Showable(const Date& date) {
    return date >= Date::First() && date <= Date::Last();
}

Date Moved(const Date& date, FieldKey key) {
    switch (key) {
    case FieldKey::PageUp:
        return SameDayMonthsAway(date, -1);
    case FieldKey::PageDown:
        return SameDayMonthsAway(date, 1);
    case FieldKey::KeypadPlus:
        return date + 1;
    case FieldKey::KeypadMinus:
        return date - 1;
    default:
        return date;
    }
}

} // namespace

Date DateAfterKey(const Date& date, FieldKey key, const Date& today) {
    // Home applies even to an invalid date; it is the only key that can make such a date valid.
    if (key == FieldKey::Home)
        return today;
    if (!date.IsValid())
        return date;
    const Date moved = Moved(date, key);
    // SameDayMonthsAway already holds back years below 100. This check covers the other edges,
    // such as 31 December 9999 plus one day.
    return Showable(moved) ? moved : date;
}

Time TimeAfterKey(const Time& time, FieldKey key, const Time& now) {
    if (key == FieldKey::Home)
        return now;
    if (!time.IsValid())
        return time;
    // A step whose result Time reports as invalid leaves the time as it was. Example: PageDown at
    // 10:00:30 gives 10:01:30.
    auto by = [&](int64_t seconds) { return (time + seconds).IsValid() ? time + seconds : time; };
    switch (key) {
    case FieldKey::PageUp:
        return by(-60);
    case FieldKey::PageDown:
        return by(60);
    case FieldKey::KeypadPlus:
        return by(1);
    case FieldKey::KeypadMinus:
        return by(-1);
    default:
        return time;
    }
}

} // namespace tempra
