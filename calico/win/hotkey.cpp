// The system-wide hotkey Ctrl+Alt+D: what a double-click does, for the window
// in use.
#include "auto_insert.h"
#include "calico.h"
#include "resource.h"

namespace calico {

namespace {

constexpr UINT kHotkeyModifiers = MOD_CONTROL | MOD_ALT | kNoRepeat;
constexpr int kHotkeyKey = vk::kD;

} // namespace

void RegisterDateHotkey() {
    CalicoState& s = Calico();
    if (s.hotkeyActive)
        return;
    s.hotkeyActive =
        s.platform->RegisterHotkey(s.window, HOTKEY_DATE, kHotkeyModifiers, kHotkeyKey);
    if (!s.hotkeyActive)
        ShowNotice("Another program already uses Ctrl+Alt+D, so Calico's hotkey is off. "
                   "Double-click the icon to copy the date.");
}

void UnregisterDateHotkey() {
    CalicoState& s = Calico();
    if (s.hotkeyActive)
        s.platform->UnregisterHotkey(s.window, HOTKEY_DATE);
    s.hotkeyActive = false;
}

void ToggleHotkey() {
    CalicoState& s = Calico();
    s.options.hotkey = !s.options.hotkey;
    if (s.options.hotkey)
        RegisterDateHotkey();
    else
        UnregisterDateHotkey();
    SaveHotkey(*s.store, s.options);
}

void ShowHotkeyItem(HMENU menu) {
    const CalicoState& s = Calico();
    const char* text = s.options.hotkey && !s.hotkeyActive
                           ? "Hot&key (taken by another program)\tCtrl+Alt+D"
                           : "Hot&key\tCtrl+Alt+D";
    ::ModifyMenuA(menu, CM_HOTKEY, MF_BYCOMMAND | MF_STRING, CM_HOTKEY, text);
    ::CheckMenuItem(menu, CM_HOTKEY, MF_BYCOMMAND | (s.options.hotkey ? MF_CHECKED : MF_UNCHECKED));
}

void OnHotkey(int id) {
    CalicoState& s = Calico();
    // A second press while the feedback shows does nothing, as a double-click.
    if (id != HOTKEY_DATE || s.busy)
        return;
    HWND foreground = s.platform->ForegroundWindow();
    HWND target = IsTargetCandidate(foreground) ? foreground : nullptr;
    if (target)
        s.target = target;
    // The user's fingers are still on the keys: the paste waits for the D
    // too, and a D held on past the paste must not repeat into the target
    // as a plain "d" once the paste has let go of Ctrl and Alt.
    s.keyboard->SwallowUntilReleased(kHotkeyKey);
    CopyWithFeedback(target, kHotkeyKey);
}

} // namespace calico
