#pragma once
// calico's one state record: the hidden window, the icon, the settings, the
// remembered target application, a paste under way, the hotkey and the two
// modeless windows.
#include "gdi.h"
#include "handle.h"
#include "keyboard.h"
#include "logon_start.h"
#include "platform.h"
#include "settings_store.h"
#include "win/dpi.h"

#include <windows.h>

#include <shellapi.h>

#include <utility>

namespace calico {

// A paste waiting for its target (timer 4 ticks until it is done).
struct PendingPaste {
    HWND target = nullptr;
    int ticks = 0;   // ticks seen so far
    int heldKey = 0; // besides the modifiers, a key to wait for (the hotkey's)
};

struct CalicoState {
    HINSTANCE instance = nullptr;
    HWND window = nullptr; // the hidden window: icon, timers, menus
    Platform* platform = nullptr;
    Keyboard* keyboard = nullptr;
    KeyStore* store = nullptr;
    suite::RunKey* runKey = nullptr; // the user's Run key ("Start Calico When I Log On")

    StoredOptions options; // settings string, user format and their key
    SYSTEMTIME now{};      // the most recent reading of the clock
    int dayShown = 0;      // the day of the month the icon shows
    int imageShown = 0;    // the image number the icon shows
    NOTIFYICONDATAA icon{};
    suite::Icon image;
    int windowDpi = dpi::kBase; // of the hidden window: the icon is drawn for it
    UINT taskbarCreated = 0;    // the shell's restart message

    HWND target = nullptr; // the program in use when the mouse last moved over the icon
    bool busy = false;     // the copy feedback image is shown
    PendingPaste paste;
    bool hotkeyActive = false; // registered (options.hotkey is what the user wants)

    // Tests keep the modeless windows off the screen: taking a shown window
    // down costs seconds under Wine without a window manager.
    bool showWindows = true;
    HWND optionsWindow = nullptr;
    HWND helpWindow = nullptr;
    int optionsWidth = 0;
    suite::Icon optionsIcon;                  // the options window's picture, drawn for its DPI
    suite::Icon helpSmallIcon, helpLargeIcon; // the help window's title bar and task switcher
    winlayer::Brush helpBrush;
};

// The record itself; reset by StartCalico.
CalicoState& Calico();

} // namespace calico
