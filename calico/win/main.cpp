// calico: today's day in the notification area, the date on the clipboard.
// Started at log-on ("calico.exe /logon", the Run value of "Start Calico When
// I Log On") it runs as always: it has no window to show.
#include "calico.h"
#include "registry.h"
#include "run_key_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // One copy only. The mutex closes the gap between two copies started at
    // the same moment, before either has made its window.
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, "Calico.SingleInstance");
    if (::GetLastError() == ERROR_ALREADY_EXISTS ||
        ::FindWindowA(calico::kClassName, calico::kWindowTitle))
        return 0;
    suite::Win32RunKey runKey;
    suite::FollowMovedProgram(runKey, "Calico");
    calico::Win32Platform platform;
    calico::Win32Keyboard keyboard;
    calico::Win32KeyStore store;
    if (!calico::StartCalico(instance, platform, keyboard, store, &runKey))
        return 0;
    int code = calico::RunCalico();
    if (mutex)
        ::CloseHandle(mutex);
    return code;
}
