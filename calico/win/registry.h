#pragma once
// The settings store on the real registry: the machine root is
// HKEY_LOCAL_MACHINE, the user root HKEY_CURRENT_USER.
#include "settings_store.h"

#include <windows.h>

namespace calico {

class Win32KeyStore : public KeyStore {
  public:
    bool KeyExists(Root root, const std::string& path) override;
    bool CreateKey(Root root, const std::string& path) override;
    bool ReadValue(Root root, const std::string& path, const std::string& name,
                   std::size_t maxBytes, std::string& bytes) override;
    bool WriteValue(Root root, const std::string& path, const std::string& name,
                    const std::string& text) override;

    static HKEY RootKey(Root root);
};

} // namespace calico
