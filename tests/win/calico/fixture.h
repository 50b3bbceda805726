#pragma once
// The hidden window started in the test process with a recording platform,
// on a registry without calico's keys.
#include "calico.h"
#include "resource.h"
#include "support.h"

#include <gtest/gtest.h>

#include <string>

namespace calicotest {

class CalicoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ForgetSettings();
        platform.SetDate(1998, 3, 22); // a Sunday
    }
    void TearDown() override {
        calico::StopCalico();
        ForgetSettings();
        Pump();
    }
    void Start(calico::KeyStore& keys) {
        ASSERT_TRUE(calico::StartCalico(::GetModuleHandleA(nullptr), platform, keyboard, keys));
        calico::Calico().showWindows = showWindows;
    }
    void Start() { Start(store); }
    void Restart(calico::KeyStore& keys) {
        calico::StopCalico();
        platform.icons.clear();
        Start(keys);
    }

    calico::CalicoState& State() { return calico::Calico(); }
    HWND Window() { return calico::Calico().window; }
    void Tray(LPARAM mouse) { ::SendMessageA(Window(), WM_TRAYICON, ID_TRAYICON, mouse); }
    void Command(UINT id) { ::SendMessageA(Window(), WM_COMMAND, id, 0); }
    void Timer(UINT id) { ::SendMessageA(Window(), WM_TIMER, id, 0); }
    void Hotkey() { ::SendMessageA(Window(), WM_HOTKEY, HOTKEY_DATE, MAKELPARAM(3, 'D')); }
    // Ticks of the paste timer while it runs, at most a given number.
    int PasteTicks(int most = 20) {
        int n = 0;
        while (platform.timers.count(TIMER_PASTE) && n < most) {
            Timer(TIMER_PASTE);
            ++n;
        }
        return n;
    }
    const IconCall& LastIcon() { return platform.icons.back(); }

    // A date in a picture or a regional format of the user's locale.
    std::string Locale(const char* picture, DWORD flags = 0) {
        char text[128] = "";
        ::GetDateFormatA(LOCALE_USER_DEFAULT, flags, &platform.now, picture, text, sizeof text);
        return text;
    }

    bool showWindows = false; // on screen only where a test looks at it
    RecordingPlatform platform;
    RecordingKeyboard keyboard;
    calico::Win32KeyStore store;
};

} // namespace calicotest
