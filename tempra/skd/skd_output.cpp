/*
 * Writes skd's messages: Print puts raw bytes on a stream, and the error helpers write lines
 * beginning "skd: " to standard error, UsageError after the usage text.
 */
#include "skd_output.h"

#include "skd_commands.h"

namespace tempra::skd {

void Print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void Fail(const std::string& file, const std::string& reason) {
    Print(stderr, "skd: " + file + ": " + reason + "\n");
}

int UsageError(const std::string& reason) {
    Print(stderr, kUsage);
    Print(stderr, "skd: " + reason + "\n");
    return kFailed;
}

int ValueError(const std::string& reason) {
    Print(stderr, "skd: " + reason + "\n");
    return kFailed;
}

} // namespace tempra::skd
