#pragma once
// Key strings delivered to the real keyboard input of the desktop.
#include "keystrings.h"

namespace tempra {

// Waits ms milliseconds while removing and dispatching this thread's window
// messages, so the program's windows stay responsive. Messages that belong to
// no window (the scheduler's timer) are dropped, so no check starts inside a
// launch; a quit request is kept and posted again when the wait ends.
void Pause(unsigned ms);

// Injects key events with keybd_event: they reach whichever window has the
// keyboard focus, exactly like typed keys.
class Win32KeySink final : public KeySink {
  public:
    void KeybdEvent(uint8_t vk, uint8_t scan, uint32_t flags) override;
    void Pause(unsigned ms) override { tempra::Pause(ms); }
};

// The keyboard layout of the calling thread.
class Win32KeyboardLayout final : public KeyboardLayout {
  public:
    int16_t CharToKey(char c) const override;
    unsigned ScanCode(unsigned vk) const override;
};

} // namespace tempra
