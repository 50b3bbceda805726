#pragma once
// The rules of the date and time edits apart from the windows: their text
// forms, what a typed character does to the text, the check on OK and the
// keys that move the value.
#include "date.h"
#include "input_picture.h"
#include "time.h"

#include <string>
#include <string_view>

namespace tempra {

constexpr const char kDatePicture[] = "#[#]/#[#]/##[##]";
constexpr const char kTimePicture[] = "#[#]:##[ ,:## ][{am,pm}]";

// m/d/yy with the year in two digits (1/5/01) where they read back as that
// year (Date::ShowsInTwoDigits), else in full (1/1/1940), so that every date
// reads back as itself.
std::string DateFieldText(const Date& date);
// h:mm:ss am/pm, the clock time without the date.
std::string TimeFieldText(const Time& time);
// The date in a date edit's text as StringToDate reads it, when it is a day a
// Time can fall on (1901 to 9999). False, with the date untouched, otherwise:
// a text typed halfway ("12/31/999") must not become the year 999.
bool ReadDateField(std::string_view text, Date& date);

// What a typed character did.
enum class Keystroke {
    Refused,   // the text stays as it was
    Accepted,  // the text is the beginning of a value
    Completed, // the text is a whole value that converts
};

struct TypedText {
    Keystroke result = Keystroke::Refused;
    std::string text; // the text after the keystroke (unchanged when refused)
    size_t caret = 0; // where the caret goes
};

// A picture and the conversion that a whole match must also pass.
class PictureField {
  public:
    using Converts = bool (*)(std::string_view text);
    PictureField(std::string_view picture, Converts converts);

    // A character typed over the selection [selStart, selEnd) of the text.
    // Literals that must follow are filled in when the caret ends at the end;
    // typing such a literal again right after it changes nothing.
    TypedText Type(const std::string& text, size_t selStart, size_t selEnd, char ch) const;
    // Text put in over the selection at once (a paste): the same rule, with
    // no filling.
    TypedText Insert(const std::string& text, size_t selStart, size_t selEnd,
                     std::string_view inserted) const;
    // The check when the dialog closes: a whole match that converts.
    bool IsValid(const std::string& text) const;

  private:
    TypedText Put(const std::string& text, size_t selStart, size_t selEnd,
                  std::string_view inserted, bool fill) const;
    InputPicture picture_;
    Converts converts_;
};

const PictureField& DateField();
const PictureField& TimeField();

// The keys of the date and time edits.
enum class FieldKey { PageUp, PageDown, Home, KeypadPlus, KeypadMinus };

// Page Up / Down: the same day of the previous / next month, lowered to the
// month's last day where it has fewer days; Home: today; keypad + and -: a
// day later / earlier. An invalid date stays invalid except under Home; a step
// that would leave the days a Time falls on (1901 to 9999) is not made.
Date DateAfterKey(const Date& date, FieldKey key, const Date& today);
// Page Up / Down: a minute earlier / later; Home: now; keypad + and -: a
// second later / earlier. A step that would leave the range of Time is not made.
Time TimeAfterKey(const Time& time, FieldKey key, const Time& now);

} // namespace tempra
