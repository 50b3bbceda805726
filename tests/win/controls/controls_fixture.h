/*
 * Builds the test dialog for the input-control tests modeless under a host window, with the local
 * clock held at one fixed time, the batch editor name and a launch recorder passed in through the
 * editor context, and each control beep counted. Keys go straight to a control by SendMessage,
 * with Ctrl and Shift faked by HeldKeys only for that call; text is typed one WM_CHAR per
 * character. Small readers give a window's text, class name and rectangle in its parent's
 * coordinates.
 */
#pragma once
// The fixture of the input control tests: the test dialog with the controls,
// keys held while a message arrives, and small readers of windows.
#include "art.h"
#include "control_dialog.h"
#include "gui_helpers.h"
#include "gui_support.h"
#include "local_time.h"
#include "resource.h"
#include "win/dpi.h"

#include "exec/launch_recorder.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <functional>
#include <string>

namespace controltest {

using tempra::Date;
using tempra::launch_testing::LaunchRecorder;

// Keys as the user holds them while a message arrives.
class HeldKeys {
  public:
    // Copies the whole key state, then sets only Ctrl and Shift down or up, so a control reading
    // key state during the sent message sees them.
    HeldKeys(bool ctrl, bool shift) {
        ::GetKeyboardState(saved_);
        BYTE state[256];
        memcpy(state, saved_, sizeof state);
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(state);
    }
    // Puts back the saved state when the object goes out of scope.
    ~HeldKeys() { ::SetKeyboardState(saved_); }

  private:
    BYTE saved_[256];
};

inline std::string Text(HWND hwnd) {
    return viewtest::WindowText(hwnd);
}

inline RECT RectIn(HWND hwnd, HWND parent) {
    RECT r;
    ::GetWindowRect(hwnd, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

class Controls : public ::testing::Test {
  protected:
    // clock_ and time_ are declared before dialog_, so the clock is fixed before the dialog and
    // its date and time edits are made.
    Controls()
        : clock_(tempra::LocalDateTime{2026, 12, 12, 19, 0, 0}),
          time_(tempra::TimeEnvironment{&clock_, tempra::PlatformLocalTimeRules()}),
          dialog_(tempra::EditorContext{[this] { return batchEditor_; }, &effects_}) {
        // Each control beep adds one to beeps_, which the tests count.
        tempra::SetControlBeep([this] { ++beeps_; });
        dialog_.CreateModeless(host_.Handle());
    }
    ~Controls() override {
        tempra::SetControlBeep(nullptr);
        if (dialog_.IsBound())
            dialog_.Destroy();
    }

    HWND Dlg() const { return dialog_.Handle(); }
    HWND Item(int id) const { return ::GetDlgItem(Dlg(), id); }

    // Characters typed into a control, one WM_CHAR each.
    void Type(HWND edit, const std::string& chars) {
        for (char c : chars)
            ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void Key(HWND edit, UINT vk, bool ctrl = false, bool shift = false) {
        HeldKeys held(ctrl, shift);
        ::SendMessageA(edit, WM_KEYDOWN, vk, 1);
        ::SendMessageA(edit, WM_KEYUP, vk, 0xC0000001);
    }
    void SetText(HWND edit, const std::string& text) {
        ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Pump() { viewtest::Pump(); }

    tempra::FixedClock clock_;
    tempra::ScopedTimeEnvironment time_;
    LaunchRecorder effects_;
    std::string batchEditor_ = "notepad.exe";
    int beeps_ = 0;
    viewtest::HostWindow host_{400, 300};
    ControlDialog dialog_;
};

} // namespace controltest
