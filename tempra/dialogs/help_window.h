#pragma once
// The program's own help window: one window per program that shows a topic
// chosen by its context number, with the list of all topics beside it.
#include "windefs.h"

namespace tempra {

// Opens the help window (or brings the open one forward) at the topic of
// the context number; an unknown number shows the contents. The window is
// not owned by `owner`, so it stays when a dialog that asked for it closes.
HWND ShowHelp(HWND owner, unsigned context);

// The open help window, or null.
HWND HelpWindow();
// The context number of the topic shown (the contents when none is open).
unsigned HelpTopicShown();
void CloseHelp();

} // namespace tempra
