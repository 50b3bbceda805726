#pragma once
// Keystrokes into other programs: what keys are down, whether input can reach
// a window, and typing. Tests install a recorder; the program uses
// Win32Keyboard.
#include "auto_insert.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace calico {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Whether the key (a virtual-key code) is down now.
    virtual bool IsDown(int key) = 0;
    // False for a window of a program with higher rights than calico's (run
    // as administrator): the system drops input sent to it.
    virtual bool CanReach(HWND window) = 0;
    // Types the keystrokes; how many the system took.
    virtual std::size_t Send(const std::vector<KeyStroke>& strokes) = 0;
    // A key held down (the hotkey's): its presses, the auto-repeats among
    // them, reach no program until it is released, so that a long press does
    // not type the key once the modifiers are let go.
    virtual void SwallowUntilReleased(int key) = 0;
};

// Swallows through a low-level keyboard hook on the calling thread, which
// must pump messages meanwhile; the hook goes when the key is released,
// another key is pressed, or after half a minute.
class Win32Keyboard : public Keyboard {
  public:
    ~Win32Keyboard() override;
    bool IsDown(int key) override;
    bool CanReach(HWND window) override;
    std::size_t Send(const std::vector<KeyStroke>& strokes) override;
    void SwallowUntilReleased(int key) override;
    // Whether presses of a key are being swallowed now.
    bool Swallowing() const { return hook_ != nullptr; }

  private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    void StopSwallowing();

    HHOOK hook_ = nullptr;
    int swallowed_ = 0;
    DWORD since_ = 0;
};

} // namespace calico
