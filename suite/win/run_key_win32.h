#pragma once
// The user's Run key in the registry (HKEY_CURRENT_USER), and what a program
// needs to write its value: its own file and the user's Documents folder.
#include "logon_start.h"

#include <windows.h>

#include <string>
#include <vector>

namespace suite {

class Win32RunKey : public RunKey {
  public:
    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& value) override;
    bool Remove(const std::string& name) override;
};

// The full name of the running program's file.
std::string ThisProgram();
// The user's Documents folder, where the Start-menu shortcuts start the
// programs; empty when the system has none.
std::string DocumentsFolder();
// The arguments the program was started with, the program's name left out.
std::vector<std::string> ProgramArguments();
// At start: the program's Run value follows the program when it was moved
// (LogonOption::FollowMove).
void FollowMovedProgram(RunKey& key, const std::string& name);

} // namespace suite
