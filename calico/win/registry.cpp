/*
 * Win32KeyStore runs each operation against HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, as RootKey
 * picks, and reports only success or failure. Each method opens the key into a local
 * suite::RegistryKey through Out() and uses it through Get(). Values are read and written only as
 * REG_SZ. WriteValue opens an existing key and never creates one, so a new path needs CreateKey
 * first.
 */
#include "registry.h"

#include "handle.h"

namespace calico {

HKEY Win32KeyStore::RootKey(Root root) {
    // Any root other than Machine maps to the current user.
    return root == Root::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

bool Win32KeyStore::KeyExists(Root root, const std::string& path) {
    suite::RegistryKey key;
    return ::RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_READ, key.Out()) == ERROR_SUCCESS;
}

bool Win32KeyStore::CreateKey(Root root, const std::string& path) {
    suite::RegistryKey key;
    return ::RegCreateKeyExA(RootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_READ | KEY_WRITE, nullptr, key.Out(), nullptr) == ERROR_SUCCESS;
}

bool Win32KeyStore::ReadValue(Root root, const std::string& path, const std::string& name,
                              std::size_t maxBytes, std::string& bytes) {
    suite::RegistryKey key;
    if (::RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_QUERY_VALUE, key.Out()) !=
        ERROR_SUCCESS)
        return false;
    // A value larger than maxBytes makes RegQueryValueExA fail, and ReadValue returns false.
    std::string buffer(maxBytes, '\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(maxBytes);
    if (::RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // size is the byte count the registry returned, so a string written by WriteValue comes back
    // with its closing NUL: "abc" reads as 4 bytes.
    bytes = buffer.substr(0, size);
    return true;
}

bool Win32KeyStore::WriteValue(Root root, const std::string& path, const std::string& name,
                               const std::string& text) {
    suite::RegistryKey key;
    if (::RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_SET_VALUE, key.Out()) != ERROR_SUCCESS)
        return false;
    // The length counts the closing NUL: "abc" is stored as 4 bytes.
    return ::RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

} // namespace calico
