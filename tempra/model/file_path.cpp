/*
 * Gives a path's folder: "." for a bare name, "/" for a file at the root.
 */
#include "file_platform.h"

namespace tempra {

std::string FolderOf(const std::string& path) {
#ifdef _WIN32
    const auto slash = path.find_last_of("/\\");
#else
    const auto slash = path.find_last_of('/');
#endif
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace tempra
