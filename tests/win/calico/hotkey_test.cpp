// The hotkey Ctrl+Alt+D: registered at start, a copy with the feedback picture
// and a paste into the window in front once the keys are let go, switched in
// the tray menu and kept in the registry, and a key another program holds.
#include "auto_insert.h"
#include "fixture.h"
#include "target_thread.h"

using namespace calicotest;
namespace vk = calico::vk;

namespace {

using Sent = std::vector<std::vector<calico::KeyStroke>>;

const MenuItem& HotkeyItem(const RecordingPlatform& platform) {
    return platform.shownMenu.at(3);
}

TEST_F(CalicoTest, HotkeyCopiesAndPastesIntoTheWindowInFront) {
    TargetThread target(false);
    Start();
    ASSERT_EQ(platform.hotkeys.count(HOTKEY_DATE), 1u);
    EXPECT_EQ(platform.hotkeys[HOTKEY_DATE].modifiers,
              static_cast<UINT>(MOD_CONTROL | MOD_ALT | 0x4000));
    EXPECT_EQ(platform.hotkeys[HOTKEY_DATE].key, static_cast<UINT>('D'));

    platform.foreground = target.Window();
    keyboard.down = {vk::kLControl, vk::kLAlt, vk::kD};
    SetClipboardText("before");
    Hotkey();
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
    EXPECT_EQ(LastIcon().image, 148); // the copy feedback, White
    EXPECT_EQ(State().target, target.Window());
    // Another press while the feedback shows does nothing.
    SetClipboardText("again");
    Hotkey();
    EXPECT_EQ(ClipboardText(), "again");

    // The paste waits for the modifiers and for the D.
    Timer(TIMER_PASTE);
    keyboard.down = {vk::kD};
    Timer(TIMER_PASTE);
    EXPECT_TRUE(keyboard.sent.empty());
    keyboard.down.clear();
    Timer(TIMER_PASTE);
    EXPECT_EQ(keyboard.sent, Sent{calico::CtrlVStrokes({})});
    EXPECT_EQ(platform.timers.count(TIMER_PASTE), 0u);
}

TEST_F(CalicoTest, HotkeyHeldDownReleasesOnlyTheModifiers) {
    TargetThread target(false);
    Start();
    platform.foreground = target.Window();
    keyboard.down = {vk::kLControl, vk::kLAlt, vk::kD};
    Hotkey();
    EXPECT_EQ(PasteTicks(), calico::kPasteWaitTicks);
    // Ctrl stays down for the V; Alt is let go first; the D is left alone,
    // and its repeats reach nobody until it is released.
    EXPECT_EQ(keyboard.sent, Sent{calico::CtrlVStrokes({vk::kLControl, vk::kLAlt})});
    EXPECT_EQ(keyboard.swallowed, std::vector<int>{vk::kD});
}

TEST_F(CalicoTest, HotkeyWithCalicoOrNothingInFrontOnlyCopies) {
    HWND remembered = ::CreateWindowExA(0, "STATIC", "remembered", WS_POPUP, 0, 0, 10, 10, nullptr,
                                        nullptr, nullptr, nullptr);
    Start();
    platform.foreground = remembered;
    Tray(WM_MOUSEMOVE);
    Command(CM_OPTIONS);
    for (HWND front : {static_cast<HWND>(nullptr), Window(), State().optionsWindow}) {
        platform.foreground = front;
        platform.broughtForward.clear();
        SetClipboardText("before");
        Hotkey();
        EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
        EXPECT_TRUE(platform.broughtForward.empty());
        EXPECT_EQ(platform.timers.count(TIMER_PASTE), 0u);
        EXPECT_EQ(State().target, remembered);
        Timer(TIMER_FEEDBACK);
    }
    // Auto-Insert off: a copy only, whatever is in front.
    State().options.settings.Set(2, 'N');
    platform.foreground = remembered;
    Hotkey();
    EXPECT_EQ(platform.timers.count(TIMER_PASTE), 0u);
    EXPECT_TRUE(keyboard.sent.empty());
    ::DestroyWindow(remembered);
}

TEST_F(CalicoTest, HotkeySwitchedInTheTrayMenuAndKept) {
    Start();
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Hotkey"), "Y");
    Tray(WM_RBUTTONDOWN);
    EXPECT_EQ(HotkeyItem(platform).text, "Hot&key\tCtrl+Alt+D");
    EXPECT_EQ(HotkeyItem(platform).id, static_cast<UINT>(CM_HOTKEY));
    EXPECT_TRUE(HotkeyItem(platform).checked);

    Command(CM_HOTKEY);
    EXPECT_TRUE(platform.hotkeys.empty());
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Hotkey"), "N");
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Settings"), "NLYW");
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Date Format"), "dddd D MMMM, yyyy");

    // The next start keeps it off.
    Restart(store);
    EXPECT_TRUE(platform.hotkeys.empty());
    Tray(WM_RBUTTONDOWN);
    EXPECT_FALSE(HotkeyItem(platform).checked);
    Command(CM_HOTKEY);
    EXPECT_EQ(platform.hotkeys.count(HOTKEY_DATE), 1u);
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Hotkey"), "Y");

    // Exit gives the key back.
    Command(CM_EXIT);
    EXPECT_TRUE(platform.hotkeys.empty());
    EXPECT_TRUE(platform.Notices().empty());
}

TEST_F(CalicoTest, HotkeyTakenIsToldOnceAndCalicoRunsOn) {
    platform.hotkeyTaken = true;
    Start();
    ASSERT_EQ(platform.Notices().size(), 1u);
    EXPECT_NE(platform.Notices()[0].find("Another program already uses Ctrl+Alt+D"),
              std::string::npos);
    Tray(WM_RBUTTONDOWN);
    EXPECT_EQ(HotkeyItem(platform).text, "Hot&key (taken by another program)\tCtrl+Alt+D");
    EXPECT_TRUE(HotkeyItem(platform).checked); // still wanted: tried again at the next start
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Hotkey"), "Y");

    SetClipboardText("before");
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
    EXPECT_EQ(platform.Notices().size(), 1u);

    // Off, then on again: tried again and told again while still taken.
    Command(CM_HOTKEY);
    Command(CM_HOTKEY);
    EXPECT_EQ(platform.Notices().size(), 2u);
    platform.hotkeyTaken = false;
    Command(CM_HOTKEY);
    Command(CM_HOTKEY);
    EXPECT_EQ(platform.hotkeys.count(HOTKEY_DATE), 1u);
    EXPECT_EQ(platform.Notices().size(), 2u);
}

} // namespace
