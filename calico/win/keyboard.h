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
};

class Win32Keyboard : public Keyboard {
  public:
    bool IsDown(int key) override;
    bool CanReach(HWND window) override;
    std::size_t Send(const std::vector<KeyStroke>& strokes) override;
};

} // namespace calico
