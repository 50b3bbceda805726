#include "settings_store.h"

namespace calico {

namespace {

void ReadValues(KeyStore& store, Root root, StoredOptions& options) {
    std::string bytes;
    if (store.ReadValue(root, kCalicoKey, kSettingsValue, kSettingsBytes, bytes))
        options.settings = SettingsFromStored(bytes);
    if (store.ReadValue(root, kCalicoKey, kUserFormatValue, kUserFormatBytes, bytes))
        UserFormatFromStored(bytes, options.userFormat);
}

bool WriteBoth(KeyStore& store, Root root, const StoredOptions& options) {
    return store.WriteValue(root, kCalicoKey, kSettingsValue, options.settings.Text()) &&
           store.WriteValue(root, kCalicoKey, kUserFormatValue, options.userFormat);
}

// Makes the key under a root and writes both values into it.
bool CreateWithValues(KeyStore& store, Root root, const StoredOptions& options) {
    return store.CreateKey(root, kCalicoKey) && WriteBoth(store, root, options);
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
    if (options.haveKey && store.KeyExists(options.root, kCalicoKey)) {
        bool ok =
            store.WriteValue(options.root, kCalicoKey, kSettingsValue, options.settings.Text()) &&
            (!writeUserFormat ||
             store.WriteValue(options.root, kCalicoKey, kUserFormatValue, options.userFormat));
        if (ok)
            return true;
    }
    if (CreateWithValues(store, Root::User, options)) {
        options.haveKey = true;
        options.root = Root::User;
        return true;
    }
    return false;
}

} // namespace calico
