/*
 * Loads the options from the registry at start-up and writes them back on change, through a
 * KeyStore. LoadOptions records in StoredOptions the root the key was read from or made under.
 * SaveOptions and SaveHotkey share Save, which writes to that root first and otherwise makes the
 * user's key with every value, updating haveKey and root.
 */
#include "settings_store.h"

namespace calico {

namespace {

void ReadValues(KeyStore& store, Root root, StoredOptions& options) {
    std::string bytes;
    // A failed read leaves the default already in options; a user format that is too long is
    // ignored the same way.
    if (store.ReadValue(root, kCalicoKey, kSettingsValue, kSettingsBytes, bytes))
        options.settings = SettingsFromStored(bytes);
    if (store.ReadValue(root, kCalicoKey, kUserFormatValue, kUserFormatBytes, bytes))
        UserFormatFromStored(bytes, options.userFormat);
    if (store.ReadValue(root, kCalicoKey, kHotkeyValue, kHotkeyBytes, bytes))
        options.hotkey = bytes.substr(0, bytes.find('\0')) != "N";
}

bool WriteSettings(KeyStore& store, Root root, const StoredOptions& options) {
    return store.WriteValue(root, kCalicoKey, kSettingsValue, options.settings.Text());
}
bool WriteUserFormat(KeyStore& store, Root root, const StoredOptions& options) {
    return store.WriteValue(root, kCalicoKey, kUserFormatValue, options.userFormat);
}
bool WriteHotkey(KeyStore& store, Root root, const StoredOptions& options) {
    return store.WriteValue(root, kCalicoKey, kHotkeyValue, options.hotkey ? "Y" : "N");
}

// Makes the key under a root and writes every value into it.
bool CreateWithValues(KeyStore& store, Root root, const StoredOptions& options) {
    return store.CreateKey(root, kCalicoKey) && WriteSettings(store, root, options) &&
           WriteUserFormat(store, root, options) && WriteHotkey(store, root, options);
}

// Writes some values to the key the options came from, or else all of them
// to the user's key.
template <typename WriteSome>
bool Save(KeyStore& store, StoredOptions& options, WriteSome writeSome) {
    // The key is checked again rather than trusted from haveKey; any failure here falls through to
    // writing every value under the user's key.
    if (options.haveKey && store.KeyExists(options.root, kCalicoKey) &&
        writeSome(store, options.root, options))
        return true;
    if (CreateWithValues(store, Root::User, options)) {
        options.haveKey = true;
        options.root = Root::User;
        return true;
    }
    return false;
}

} // namespace

StoredOptions LoadOptions(KeyStore& store) {
    StoredOptions options;
    for (Root root : {Root::User, Root::Machine}) {
        if (store.KeyExists(root, kCalicoKey)) {
            ReadValues(store, root, options);
            options.haveKey = true;
            options.root = root;
            return options;
        }
    }
    // Machine is tried first when making the key, the reverse of the reading order; when neither
    // can be made, haveKey stays false and the defaults live only in memory.
    for (Root root : {Root::Machine, Root::User}) {
        if (CreateWithValues(store, root, options)) {
            options.haveKey = true;
            options.root = root;
            return options;
        }
    }
    return options;
}

bool SaveOptions(KeyStore& store, StoredOptions& options, bool writeUserFormat) {
    return Save(store, options, [writeUserFormat](KeyStore& s, Root root, const StoredOptions& o) {
        return WriteSettings(s, root, o) && (!writeUserFormat || WriteUserFormat(s, root, o));
    });
}

bool SaveHotkey(KeyStore& store, StoredOptions& options) {
    return Save(store, options, WriteHotkey);
}

} // namespace calico
