#pragma once
// What skd prints: its results on standard output, and on standard error the
// reasons it refuses, each line beginning "skd: ".
#include <cstdio>
#include <string>

namespace tempra::skd {

void Print(std::FILE* stream, const std::string& text);

// "skd: FILE: reason".
void Fail(const std::string& file, const std::string& reason);

// Arguments the command line is not built like: the usage, then the reason.
// Gives the exit code (kFailed).
int UsageError(const std::string& reason);

// A value that cannot be taken: the reason alone. Gives the exit code (kFailed).
int ValueError(const std::string& reason);

} // namespace tempra::skd
