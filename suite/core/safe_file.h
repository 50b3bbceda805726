#pragma once
// Whole-file reading and crash-safe writing for the program's own files.
#include <string>
#include <string_view>

namespace suite {

// Reads the whole file. False, with the reason, when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Writes the bytes to a temporary file in the target's folder, flushes and
// closes it, then replaces the target with it. On any failure the target is
// left untouched, the temporary file removed, and `error` says why.
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error);

// The temporary file WriteFileSafely uses for a target.
std::string TemporaryFileFor(const std::string& path);

} // namespace suite
