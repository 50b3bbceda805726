#pragma once
// A program of the build tree as the running test reaches it: under Wine the
// tree, a Linux path, is on drive Z:.
#include <string>

namespace testpaths {

inline std::string BuildTreePath(std::string path) {
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
#endif
    return path;
}

} // namespace testpaths
