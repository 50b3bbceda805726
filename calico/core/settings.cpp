/*
 * Reads stored registry bytes into memory: SettingsFromStored cuts them at the first NUL and
 * Settings fills the gaps from kDefaultSettings, while UserFormatFromStored checks the format's
 * length before replacing the caller's.
 */
#include "settings.h"

#include <algorithm>

namespace calico {

Settings::Settings(std::string_view text) {
    for (std::size_t i = 0; i < chars_.size(); ++i)
        chars_[i] = i < text.size() && text[i] != '\0' ? text[i] : kDefaultSettings[i];
}

char Settings::DefaultFormat() const {
    char c = chars_[1];
    return c == 'L' || c == 'U' ? c : 'S';
}

IconStyle Settings::Style() const {
    switch (chars_[3]) {
    case 'W':
        return IconStyle::White;
    case 'G':
        return IconStyle::Gray;
    default:
        return IconStyle::Transparent;
    }
}

Settings SettingsFromStored(const std::string& bytes) {
    std::string_view view(bytes);
    view = view.substr(0, view.find('\0'));
    return Settings(view.substr(0, 4));
}

bool UserFormatFromStored(const std::string& bytes, std::string& format) {
    // A value stored without its terminator is taken whole.
    std::size_t end = std::min(bytes.find('\0'), bytes.size());
    if (end > kUserFormatMaxChars)
        return false;
    format = bytes.substr(0, end);
    return true;
}

} // namespace calico
