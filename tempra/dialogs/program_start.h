#pragma once
// Starting the helper programs of tempra (the log file viewer, the batch file
// editor) the way WinExec does: a new process in a normal window, not waited
// for. Everything goes through LaunchEffects so that tests can record it.
#include "launch_effects.h"

#include <cstdint>
#include <string>

namespace tempra {

// Starts the command line; a failure is told in the error box (caption
// "Tempra", stop icon) with the reason and the command line. True when the
// program started.
bool StartHelperProgram(LaunchEffects& effects, const std::string& commandLine);

// The reason for a failed start, from the system's error code: the texts of
// WinExec for the codes it names, otherwise the system error's own text.
std::string StartFailureText(uint32_t lastError);

// The program's own effects, for controls that are given none.
LaunchEffects& SystemHelperEffects();

} // namespace tempra
