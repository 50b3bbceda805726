#include "keys_win32.h"

#include <windows.h>

namespace tempra {

void Pause(unsigned ms) {
    const DWORD start = GetTickCount();
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = msg.wParam;
            } else if (msg.hwnd != nullptr) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        // Unsigned difference: correct across the wrap of the tick counter.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            break;
        // Sleep until the time is up or a message arrives, rather than spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
}

void Win32KeySink::KeybdEvent(uint8_t vk, uint8_t scan, uint32_t flags) {
    keybd_event(vk, scan, flags, 0);
}

int16_t Win32KeyboardLayout::CharToKey(char c) const {
    return ::VkKeyScanA(c);
}

unsigned Win32KeyboardLayout::ScanCode(unsigned vk) const {
    return ::MapVirtualKeyA(vk, 0);
}

} // namespace tempra
