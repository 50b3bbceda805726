#pragma once
// The message boxes and error reports of the whole program, the viewer
// starter and the current-directory helpers.
#include <windows.h>

#include <string>

namespace tempra {

// A box captioned "Tempra", owned by the active window; returns the button.
int MsgBox(const std::string& text, UINT style);
int MsgBox(HWND owner, const std::string& text, const std::string& caption, UINT style);
// Stop icon and OK.
void ErrorBox(const std::string& text);
// The text followed by "\nError number: " and the system's last-error code.
void GetLastErrorBox(const std::string& text);
// Names the system's last-error code ("File not found", ...).
void DisplayLastError();

// Starts a viewer or editor by command line, show state normal; failures are
// reported, the caller is not told.
void WindowsExec(const std::string& commandLine);

// The current directory, of any length.
void GetDirectory(std::string& dir);
// Makes a directory current; a failure is reported. True on success.
bool SetDirectory(const std::string& dir);

} // namespace tempra
