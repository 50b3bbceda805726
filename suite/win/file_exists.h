#pragma once
// Whether a name is that of an existing file. A folder of that name is not
// one: a schedule, a program or a log cannot be a folder.
#include <string>

namespace suite {

bool FileExists(const std::string& path);

} // namespace suite
