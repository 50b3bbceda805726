#pragma once
// Where a standard user's Wakely really keeps alarm.ini. A 32-bit program
// that asks for no execution level runs with file virtualisation: its writes
// to a protected folder (the Windows folder) go to the user's copy under
// %LOCALAPPDATA%\VirtualStore, and its reads find that copy once it exists.
#include <string>

namespace wakely {

// The name of the user's virtual copy of a file on a local drive: the local
// application-data folder, "VirtualStore", then the file's full name without
// its drive ("C:\Windows\alarm.ini" -> "<local>\VirtualStore\Windows\alarm.ini").
// Empty for a name without a drive letter (a network path is never
// virtualised) or without a local folder.
std::string VirtualStoreName(const std::string& fullPath, const std::string& localAppData);

} // namespace wakely
