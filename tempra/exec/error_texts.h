#pragma once
// The texts of the program's error reports, apart from the calls that show them.
#include <cstdint>
#include <string>

namespace tempra {

// The message for a system last-error code: one of the five named codes,
// otherwise "Error occured" with the code on a second line.
std::string LastErrorText(uint32_t code);

// The message for a failing WinExec result; empty when nothing is to be said
// (values above 31 mean the program started).
std::string WinExecErrorText(uint32_t result);

} // namespace tempra
