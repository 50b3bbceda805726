#include "program_start.h"

#include "error_texts.h"
#include "win32_launch_effects.h"

#include <windows.h>

namespace tempra {

std::string StartFailureText(uint32_t lastError) {
    // WinExec hands back the error code itself when it is below 32 and
    // "bad format" (11) for anything else.
    const std::string named = WinExecErrorText(lastError < 32 ? lastError : 11);
    return named.empty() ? LastErrorText(lastError) : named;
}

bool StartHelperProgram(LaunchEffects& effects, const std::string& commandLine) {
    ProcessInfo info{};
    ::SetLastError(0);
    if (!effects.StartProcess(commandLine, std::string(), SW_SHOWNORMAL, info)) {
        const DWORD code = ::GetLastError();
        const std::string reason =
            code ? StartFailureText(code) : std::string("The program cannot be started.");
        effects.ErrorBox(reason + "\n\n" + commandLine);
        return false;
    }
    // Nothing waits for the program: its handle is not needed.
    effects.CloseProcessHandle(info.hProcess);
    return true;
}

LaunchEffects& SystemHelperEffects() {
    static Win32LaunchEffects effects;
    return effects;
}

} // namespace tempra
