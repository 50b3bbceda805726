// tempra's date and time edits over any keystrokes: the input pictures and the
// typing rules, driven as the edit control drives them. A text the model calls
// complete converts, and the value it converts to prints as a text that reads
// back as that value; an accepted text is always the beginning of a match; a
// refused keystroke changes nothing. The first byte picks the edit; then each
// byte is a keystroke:
//   0x01 Home, 0x02 Page Up, 0x03 Page Down, '+' and '-' the keypad's keys
//   0x08 Backspace, 0x7F Delete (as the edit control does them, unchecked)
//   0x10 a selection: the next two bytes give its ends
//   0x16 a paste: the next byte gives a length, the bytes after it the text
//   other bytes from 0x20 up: a typed character
#include "date_time_fields.h"
#include "fuzz_support.h"

#include <algorithm>

namespace {

using namespace tempra;
using fuzz::Require;

struct Edit {
    bool isDate;
    std::string text;
    size_t selStart = 0, selEnd = 0;
    Date date = Date::Today(); // the value kept beside the text
    Time time = Time::Now();

    const PictureField& Field() const { return isDate ? DateField() : TimeField(); }
    const char* Picture() const { return isDate ? kDatePicture : kTimePicture; }
};

// The text printed for a value reads back as that value and passes the check.
void CheckPrinted(const Edit& edit, const std::string& text, const Date& date, const Time& time) {
    if (edit.isDate) {
        if (!date.IsValid())
            return;
        Date back;
        Require(StringToDate(text, back), "a printed date reads");
        // Two digits where they read back, four where not; the keys keep to
        // the days of 1901 to 9999.
        Require(back == date, "a printed date reads back as itself");
        Require(edit.Field().IsValid(text), "a printed date passes the check");
    } else {
        if (!time.IsValid())
            return;
        Time back;
        Require(StringToTime(text, back), "a printed time reads");
        Require(back.Hour() == time.Hour() && back.Minute() == time.Minute() &&
                    back.Second() == time.Second(),
                "a printed time reads back as the same clock time");
        Require(edit.Field().IsValid(text), "a printed time passes the check");
    }
}

void Apply(Edit& edit, const TypedText& typed, const std::string& before) {
    if (typed.result == Keystroke::Refused) {
        Require(typed.text == before, "a refused keystroke changes nothing");
        return;
    }
    Require(typed.caret <= typed.text.size(), "the caret within the text");
    std::string copy = typed.text;
    Require(InputPicture(edit.Picture()).Check(copy, false) != PictureMatch::Error &&
                copy == typed.text,
            "an accepted text begins a match");
    if (typed.result == Keystroke::Completed) {
        Require(edit.Field().IsValid(typed.text), "a complete text passes the check on OK");
        Date date;
        Time time;
        if (edit.isDate) {
            Require(StringToDate(typed.text, date), "a complete date converts");
            CheckPrinted(edit, DateFieldText(date), date, time);
        } else {
            Require(StringToTime(typed.text, time), "a complete time converts");
            CheckPrinted(edit, TimeFieldText(time), date, time);
        }
    }
    edit.text = typed.text;
    edit.selStart = edit.selEnd = typed.caret;
}

// Home, Page Up, Page Down and the keypad: the edit re-reads its text, moves
// the value and shows it with everything selected.
void Key(Edit& edit, FieldKey key) {
    if (edit.isDate) {
        ReadDateField(edit.text, edit.date); // the value stays when the text does not read
        edit.date = DateAfterKey(edit.date, key, Date::Today());
        edit.text = DateFieldText(edit.date);
    } else {
        Time typed;
        if (StringToTime(edit.text, typed))
            edit.time = typed;
        edit.time = TimeAfterKey(edit.time, key, Time::Now());
        edit.text = TimeFieldText(edit.time);
    }
    CheckPrinted(edit, edit.text, edit.date, edit.time);
    edit.selStart = 0;
    edit.selEnd = edit.text.size();
}

// Backspace and Delete as the edit control does them: no picture applies.
void Erase(Edit& edit, bool forward) {
    size_t from = std::min(edit.selStart, edit.selEnd), to = std::max(edit.selStart, edit.selEnd);
    to = std::min(to, edit.text.size());
    from = std::min(from, to);
    if (from == to) {
        if (forward && to < edit.text.size())
            ++to;
        else if (!forward && from > 0)
            --from;
    }
    edit.text.erase(from, to - from);
    edit.selStart = edit.selEnd = from;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseFixedTime();
    if (size == 0)
        return 0;
    Edit edit{(data[0] & 1) == 0, ""};
    if (data[0] & 2) // start from the edit's own text of its value
        edit.text = edit.isDate ? DateFieldText(Date::Today()) : TimeFieldText(Time::Now());
    edit.selStart = edit.selEnd = edit.text.size();
    for (size_t i = 1; i < size; ++i) {
        const unsigned char b = data[i];
        const std::string before = edit.text;
        switch (b) {
        case 0x01:
            Key(edit, FieldKey::Home);
            break;
        case 0x02:
            Key(edit, FieldKey::PageUp);
            break;
        case 0x03:
            Key(edit, FieldKey::PageDown);
            break;
        case '+':
            Key(edit, FieldKey::KeypadPlus);
            break;
        case '-':
            Key(edit, FieldKey::KeypadMinus);
            break;
        case 0x08:
        case 0x7F:
            Erase(edit, b == 0x7F);
            break;
        case 0x10:
            if (i + 2 < size) {
                edit.selStart = data[i + 1] % (edit.text.size() + 1);
                edit.selEnd = data[i + 2] % (edit.text.size() + 1);
                if (edit.selStart > edit.selEnd)
                    std::swap(edit.selStart, edit.selEnd);
                i += 2;
            }
            break;
        case 0x16:
            if (i + 1 < size) {
                const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
                const std::string_view pasted = fuzz::Text(data + i + 2, length);
                Apply(edit, edit.Field().Insert(edit.text, edit.selStart, edit.selEnd, pasted),
                      before);
                i += 1 + length;
            }
            break;
        default:
            if (b >= 0x20)
                Apply(
                    edit,
                    edit.Field().Type(edit.text, edit.selStart, edit.selEnd, static_cast<char>(b)),
                    before);
        }
    }
    return 0;
}
