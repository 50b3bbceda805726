#pragma once
// The four-character settings string and the user date format.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace calico {

// Position 1 Shift Icon after Startup ("Y"), 2 double-click format ("S", "L",
// "U"), 3 Auto-Insert ("Y"), 4 icon style ("W", "G", "T").
constexpr char kDefaultSettings[] = "NLYW";
constexpr char kDefaultUserFormat[] = "dddd D MMMM, yyyy";

// Registry buffers: the settings string and the user format with terminators.
constexpr std::size_t kSettingsBytes = 5;
constexpr std::size_t kUserFormatBytes = 35;
constexpr std::size_t kUserFormatMaxChars = kUserFormatBytes - 1;

enum class IconStyle { White = 0, Transparent = 1, Gray = 2 };

class Settings {
  public:
    Settings() : Settings(kDefaultSettings) {}
    // Up to four characters; missing positions take the defaults.
    explicit Settings(std::string_view text);

    bool ShiftAtStartup() const { return chars_[0] == 'Y'; }
    // 'S', 'L' or 'U'; anything else acts as short.
    char DefaultFormat() const;
    bool AutoInsert() const { return chars_[2] == 'Y'; }
    char StyleLetter() const { return chars_[3]; }
    // "W" White, "G" Gray, anything else Transparent.
    IconStyle Style() const;

    char At(std::size_t position) const { return chars_[position]; }
    void Set(std::size_t position, char c) { chars_[position] = c; }
    // The four characters (as stored, without the terminator).
    std::string Text() const { return std::string(chars_.data(), 4); }

    bool operator==(const Settings& other) const { return chars_ == other.chars_; }

  private:
    std::array<char, 4> chars_{};
};

// The settings string from the bytes a 5-byte registry read returned: the
// characters before the first NUL, the missing positions from the defaults
// (so a stored three-character value reads as those three and "W").
Settings SettingsFromStored(const std::string& bytes);

// The user format from the bytes of a 35-byte read; false when it holds no
// terminated text of at most 34 characters (the caller keeps what it has).
bool UserFormatFromStored(const std::string& bytes, std::string& format);

} // namespace calico
