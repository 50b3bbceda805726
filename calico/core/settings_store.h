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
// need be, with both values. Updates options.root; false when nothing could be
// written anywhere.
bool SaveOptions(KeyStore& store, StoredOptions& options, bool writeUserFormat);

} // namespace calico
