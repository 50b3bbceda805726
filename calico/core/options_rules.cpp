/*
 * Converts between the four-letter settings and the options window's controls: ChoiceFromSettings
 * fills the controls when the window opens, and ApplyOptions turns their state at OK into a new
 * settings string, user format and flags for the caller to save.
 */
#include "options_rules.h"

namespace calico {

OptionsChoice ChoiceFromSettings(const Settings& settings, const std::string& userFormat) {
    OptionsChoice c;
    c.shiftAtStartup = settings.ShiftAtStartup();
    c.autoInsert = settings.AutoInsert();
    switch (settings.StyleLetter()) {
    case 'W':
        c.background = Background::White;
        break;
    case 'T':
        c.background = Background::Transparent;
        break;
    default:
        c.background = Background::Gray;
    }
    switch (settings.At(1)) {
    case 'S':
        c.date = DateChoice::Short;
        break;
    case 'U':
        c.date = DateChoice::User;
        break;
    default:
        c.date = DateChoice::Long;
    }
    c.userText = userFormat;
    return c;
}

OptionsResult ApplyOptions(const Settings& old, const std::string& oldUserFormat,
                           const OptionsChoice& choice, LeadBytePredicate isLead) {
    // Both tables are indexed by enum value, so their letter order must match DateChoice and
    // Background: Background::Transparent, value 2, picks 'T'.
    static const char kDateLetters[] = {'S', 'L', 'U'};
    static const char kStyleLetters[] = {'W', 'G', 'T'};
    OptionsResult r;
    // Starting from copies of old and oldUserFormat keeps the stored user format when Short or
    // Long is chosen; only User replaces it and sets writeUserFormat.
    r.settings = old;
    r.userFormat = oldUserFormat;
    r.settings.Set(0, choice.shiftAtStartup ? 'Y' : 'N');
    r.settings.Set(1, kDateLetters[static_cast<int>(choice.date)]);
    if (choice.date == DateChoice::User) {
        r.userFormat = CutText(choice.userText, kUserFormatMaxChars, isLead);
        r.writeUserFormat = true;
    }
    r.settings.Set(3, kStyleLetters[static_cast<int>(choice.background)]);
    r.styleChanged = r.settings.StyleLetter() != old.StyleLetter();
    r.settings.Set(2, choice.autoInsert ? 'Y' : 'N');
    return r;
}

} // namespace calico
