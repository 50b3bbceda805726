#pragma once
// Errors raised while a message is handled. They cannot travel through the
// system's frames, so a window procedure parks them and the message loop that
// called the system raises them again; a command reports its own error.
#include "window.h"

#include <exception>

namespace winlayer {

void StorePendingError(std::exception_ptr error);
// Raises the parked error, if any, and forgets it.
void RethrowPendingError();

// The text of an error, for a message box.
std::string ErrorText(const std::exception_ptr& error);

// Runs a command along the handler's command targets, unless its enabler
// reports it unavailable or a handler on the way holds commands (that handler
// is told it dropped the command). An error raised by the command is shown in
// a message box captioned "Error" and goes no further.
bool RunCommand(EventHandler& handler, UINT id);

} // namespace winlayer
