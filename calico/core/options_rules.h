#pragma once
// The options window's rules: which controls the settings select, and the new
// settings an OK makes of the controls' state.
#include "settings.h"
#include "text_cut.h"

#include <string>

namespace calico {

enum class Background { White, Gray, Transparent };
enum class DateChoice { Short, Long, User };

// What the options window's controls hold.
struct OptionsChoice {
    bool shiftAtStartup = false;
    bool autoInsert = false;
    Background background = Background::Gray;
    DateChoice date = DateChoice::Long;
    std::string userText;
};

// The controls for the current settings: "W" selects White, "T" Transparent,
// anything else Gray; "S" selects Short, "U" User, anything else Long.
OptionsChoice ChoiceFromSettings(const Settings& settings, const std::string& userFormat);

struct OptionsResult {
    Settings settings;
    std::string userFormat;
    bool writeUserFormat = false; // only when User is selected
    bool styleChanged = false;    // the icon must be redrawn at once
};

// OK: the new settings string; with User selected the edit text (cut to 34
// bytes) becomes the user format.
OptionsResult ApplyOptions(const Settings& old, const std::string& oldUserFormat,
                           const OptionsChoice& choice, LeadBytePredicate isLead = nullptr);

} // namespace calico
