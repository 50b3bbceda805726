/*
 * Maps a path that starts with a drive letter to its copy under the given local folder, and maps
 * any other path to an empty string.
 */
#include "virtual_store.h"

namespace wakely {

std::string VirtualStoreName(const std::string& fullPath, const std::string& localAppData) {
    const bool drive =
        fullPath.size() >= 3 && fullPath[1] == ':' && (fullPath[2] == '\\' || fullPath[2] == '/') &&
        ((fullPath[0] >= 'A' && fullPath[0] <= 'Z') || (fullPath[0] >= 'a' && fullPath[0] <= 'z'));
    if (!drive || localAppData.empty())
        return std::string();
    std::string name = localAppData;
    if (name.back() != '\\' && name.back() != '/')
        name += '\\';
    // Example: "D:/a.ini" with "L" gives "L\VirtualStore/a.ini", because the separator after the
    // drive is kept.
    return name + "VirtualStore" + fullPath.substr(2);
}

} // namespace wakely
