// calico: today's day in the notification area, the date on the clipboard.
#include "calico.h"
#include "registry.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // One copy only. The mutex closes the gap between two copies started at
    // the same moment, before either has made its window.
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, "Calico.SingleInstance");
    if (::GetLastError() == ERROR_ALREADY_EXISTS ||
        ::FindWindowA(calico::kClassName, calico::kWindowTitle))
        return 0;
    calico::Win32Platform platform;
    calico::Win32Keyboard keyboard;
    calico::Win32KeyStore store;
    if (!calico::StartCalico(instance, platform, keyboard, store))
        return 0;
    int code = calico::RunCalico();
    if (mutex)
        ::CloseHandle(mutex);
    return code;
}
