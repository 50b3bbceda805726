#pragma once
// Where the settings live: the key Software\Orvane\Calico under the machine
// root, or under the user's root when the machine key cannot be made or
// written (a standard user on current Windows). The user's key, once it
// exists, is read first.
#include "settings.h"

#include <string>

namespace calico {

enum class Root { Machine, User };

constexpr char kSoftwareKey[] = "Software";
constexpr char kCalicoKey[] = "Software\\Orvane\\Calico";
constexpr char kSettingsValue[] = "Settings";
constexpr char kUserFormatValue[] = "Date Format";
// The keyboard shortcut on ("Y") or off ("N"); a value of its own, so copies
// that do not know it read the other two as before.
constexpr char kHotkeyValue[] = "Hotkey";
constexpr std::size_t kHotkeyBytes = 2;

// A registry of string values, by root and key path.
class KeyStore {
  public:
    virtual ~KeyStore() = default;
    virtual bool KeyExists(Root root, const std::string& path) = 0;
    // Creates the key and its missing parents; false when it cannot be made.
    virtual bool CreateKey(Root root, const std::string& path) = 0;
    // A string value's bytes (its terminator included when stored); false when
    // the key or value is missing, is not a string, or is larger than maxBytes.
    virtual bool ReadValue(Root root, const std::string& path, const std::string& name,
                           std::size_t maxBytes, std::string& bytes) = 0;
    // Writes a string value and its terminator into an existing key; false
    // when the key is missing or cannot be written.
    virtual bool WriteValue(Root root, const std::string& path, const std::string& name,
                            const std::string& text) = 0;
};

struct StoredOptions {
    Settings settings;
    std::string userFormat = kDefaultUserFormat;
    bool hotkey = true; // missing or unknown: on
    // Where they were read from or created; false when no key could be made
    // (the defaults stay in memory only).
    bool haveKey = false;
    Root root = Root::Machine;
};

// Start-up: read the user's key when it exists, else the machine key; when
// neither exists, make the machine key (or else the user's) with the defaults.
StoredOptions LoadOptions(KeyStore& store);

// Options OK: writes the settings (and the user format when asked) to the key
// they came from; when that fails or there is none, to the user's key, made if
// need be, with every value. Updates options.root; false when nothing could be
// written anywhere.
bool SaveOptions(KeyStore& store, StoredOptions& options, bool writeUserFormat);

// The hotkey switched in the tray menu: written the same way.
bool SaveHotkey(KeyStore& store, StoredOptions& options);

} // namespace calico
