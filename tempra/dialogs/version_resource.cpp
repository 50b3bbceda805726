/*
 * Loads the version block of the module's own file and keys it by its first translation; Value
 * then builds a StringFileInfo path under that key. Any failure leaves the object invalid, and
 * every value lookup returns nothing.
 */
#include "version_resource.h"

#include <cstdio>

namespace tempra {

ProjectRCVersion::ProjectRCVersion(HMODULE module) {
    char path[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    // A zero length or a full buffer means the path is missing or was cut short.
    if (length == 0 || length >= MAX_PATH)
        return;
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return;
    data_.resize(size);
    if (!::GetFileVersionInfoA(path, 0, size, data_.data())) {
        data_.clear();
        return;
    }
    void* block = nullptr;
    UINT blockSize = 0;
    if (!::VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", &block, &blockSize) ||
        blockSize < 4)
        return;
    const WORD* translation = static_cast<const WORD*>(block);
    char key[16];
    std::snprintf(key, sizeof key, "%08lx",
                  static_cast<unsigned long>(translation[0]) * 65536UL + translation[1]);
    key_ = key;
}

std::optional<std::string> ProjectRCVersion::Value(const char* name) const {
    if (!IsValid())
        return std::nullopt;
    std::string path = "\\StringFileInfo\\" + key_ + "\\" + name;
    void* value = nullptr;
    UINT size = 0;
    // VerQueryValue wants a writable buffer it may adjust; use our own copy.
    std::vector<char> copy(data_);
    if (!::VerQueryValueA(copy.data(), path.c_str(), &value, &size) || !value)
        return std::nullopt;
    const char* text = static_cast<const char*>(value);
    // The size counts the terminating zero when there is one.
    std::string result(text, size);
    result.resize(result.find('\0') == std::string::npos ? result.size() : result.find('\0'));
    return result;
}

} // namespace tempra
