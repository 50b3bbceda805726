#pragma once
// The browse dialogs of the path edits' companion buttons: the system's file
// dialogs on the program's own templates. Each keeps the current directory
// as it was.
#include "windefs.h"

#include <string>

namespace tempra {

// The "Working Directory" dialog, which shows only the directory and drive
// lists, starting in `start` when that is a directory. On OK the chosen
// directory ends in a path separator. A dialog that fails is reported in a
// "WARNING" box with the error number.
bool BrowseDirectory(HWND owner, const std::string& start, std::string& chosen);

// An open-file dialog on the "Command Line" template for a program. title:
// null for the template's own ("Command Line"). filter: "Name|patterns|" pairs.
bool BrowseProgram(HWND owner, const char* title, const char* filter, std::string& chosen);

} // namespace tempra
