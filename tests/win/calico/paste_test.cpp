// Auto-Insert into the program in use, the keystrokes recorded: the program's
// Edit/Paste command where it has one, else Ctrl+V once it is in front and the
// user's keys are free; nothing for a target that is gone or minimised; a
// notice where the input cannot reach it.
#include "auto_insert.h"
#include "fixture.h"
#include "target_thread.h"

using namespace calicotest;
namespace vk = calico::vk;

namespace {

using Sent = std::vector<std::vector<calico::KeyStroke>>;

Sent CtrlV(std::vector<int> held = {}) {
    return {calico::CtrlVStrokes(held)};
}

bool Mentions(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PasteTest : public CalicoTest {
  protected:
    // The mouse over the icon while the target is in front, then a copy.
    void CopyFrom(HWND target) {
        platform.foreground = target;
        Tray(WM_MOUSEMOVE);
        Command(CM_COPYLONG);
    }
    // The same with a double-click, the task bar in front by then.
    void DoubleClickFrom(HWND target) {
        platform.foreground = target;
        Tray(WM_MOUSEMOVE);
        platform.foreground = nullptr;
        Tray(WM_LBUTTONDBLCLK);
        EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
        EXPECT_EQ(platform.broughtForward.back(), target);
    }
};

TEST_F(PasteTest, CtrlVIntoAWindowWithoutPasteItem) {
    TargetThread target(false);
    Start();
    DoubleClickFrom(target.Window());
    EXPECT_EQ(platform.timers[TIMER_PASTE], 100u);
    EXPECT_EQ(PasteTicks(), 1);
    EXPECT_EQ(keyboard.sent, CtrlV());
    EXPECT_TRUE(platform.Notices().empty());
    EXPECT_EQ(SettledCaption(target.Window()), "Paste target: ping"); // no command posted
}

TEST_F(PasteTest, WaitsForTheTargetInFrontAndTheKeysLetGo) {
    TargetThread target(false);
    HWND other = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    Start();
    // The system keeps another window in front: nothing typed, then a notice.
    platform.foregroundRefused = true;
    platform.foreground = target.Window();
    Tray(WM_MOUSEMOVE);
    platform.foreground = other;
    Command(CM_COPYLONG);
    EXPECT_EQ(PasteTicks(), calico::kPasteWaitTicks);
    EXPECT_TRUE(keyboard.sent.empty());
    ASSERT_EQ(platform.Notices().size(), 1u);
    EXPECT_TRUE(Mentions(platform.Notices()[0], "\"Paste target:\" was not in front"))
        << platform.Notices()[0];

    // It comes to the front at the third tick.
    Command(CM_COPYLONG);
    Timer(TIMER_PASTE);
    Timer(TIMER_PASTE);
    EXPECT_TRUE(keyboard.sent.empty());
    platform.foreground = target.Window();
    Timer(TIMER_PASTE);
    EXPECT_EQ(keyboard.sent, CtrlV());
    EXPECT_EQ(platform.timers.count(TIMER_PASTE), 0u);

    // Keys still down: the paste waits until they are let go...
    keyboard.sent.clear();
    keyboard.down = {vk::kLControl, vk::kLShift};
    Command(CM_COPYLONG);
    Timer(TIMER_PASTE);
    Timer(TIMER_PASTE);
    EXPECT_TRUE(keyboard.sent.empty());
    keyboard.down.clear();
    Timer(TIMER_PASTE);
    EXPECT_EQ(keyboard.sent, CtrlV());

    // ... and releases the ones never let go.
    keyboard.sent.clear();
    keyboard.down = {vk::kRShift, vk::kLWin};
    Command(CM_COPYLONG);
    EXPECT_EQ(PasteTicks(), calico::kPasteWaitTicks);
    EXPECT_EQ(keyboard.sent, CtrlV({vk::kRShift, vk::kLWin}));
    EXPECT_EQ(platform.Notices().size(), 1u);
    ::DestroyWindow(other);
}

TEST_F(PasteTest, NothingForATargetMinimizedOrGoneOrWithAutoInsertOff) {
    Start();
    {
        TargetThread target(false);
        // Auto-Insert off: the target comes back to the front, nothing more.
        State().options.settings.Set(2, 'N');
        CopyFrom(target.Window());
        EXPECT_EQ(platform.broughtForward.back(), target.Window());
        EXPECT_EQ(platform.timers.count(TIMER_PASTE), 0u);
        State().options.settings.Set(2, 'Y');

        // Minimised before the copy: brought back, not pasted into.
        ::ShowWindow(target.Window(), SW_MINIMIZE);
        platform.broughtForward.clear();
        CopyFrom(target.Window());
        EXPECT_EQ(platform.broughtForward, std::vector<HWND>{target.Window()});
        EXPECT_EQ(platform.timers.count(TIMER_PASTE), 0u);

        // Minimised while the paste waits.
        ::ShowWindow(target.Window(), SW_RESTORE);
        CopyFrom(target.Window());
        ::ShowWindow(target.Window(), SW_MINIMIZE);
        EXPECT_EQ(PasteTicks(), 1);
        ::ShowWindow(target.Window(), SW_RESTORE);

        // Closed while the paste waits.
        CopyFrom(target.Window());
    }
    EXPECT_EQ(PasteTicks(), 1);
    EXPECT_TRUE(keyboard.sent.empty());
    EXPECT_TRUE(platform.Notices().empty());
    // A target closed before the copy is forgotten.
    Command(CM_COPYLONG);
    EXPECT_EQ(State().target, nullptr);
    EXPECT_EQ(platform.timers.count(TIMER_PASTE), 0u);
}

TEST_F(PasteTest, ProgramRunAsAdministratorGetsANoticeNotKeys) {
    TargetThread plain(false), withMenu(true);
    Start();
    keyboard.reachable = false;
    for (HWND target : {plain.Window(), withMenu.Window()}) {
        CopyFrom(target);
        EXPECT_EQ(PasteTicks(), 1);
    }
    EXPECT_TRUE(keyboard.sent.empty());
    EXPECT_EQ(SettledCaption(withMenu.Window()), "Paste target: ping"); // no command either
    std::vector<std::string> notices = platform.Notices();
    ASSERT_EQ(notices.size(), 2u);
    for (const std::string& notice : notices) {
        EXPECT_TRUE(Mentions(notice, "cannot paste into \"Paste target:\""));
        EXPECT_TRUE(Mentions(notice, "runs as administrator"));
        EXPECT_TRUE(Mentions(notice, "The date is on the clipboard: press Ctrl+V there."));
    }
    // A balloon from the icon, which stays as it was.
    const NOTIFYICONDATAA& balloon = LastIcon().data;
    EXPECT_EQ(LastIcon().message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(balloon.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V2_SIZE));
    EXPECT_EQ(balloon.uFlags, static_cast<UINT>(NIF_INFO));
    EXPECT_EQ(balloon.uID, static_cast<UINT>(ID_TRAYICON));
    EXPECT_EQ(std::string(balloon.szInfoTitle), "Calico");

    // Reachable by the rules, but the system takes no keystroke.
    keyboard.reachable = true;
    keyboard.refuse = true;
    CopyFrom(plain.Window());
    PasteTicks();
    ASSERT_EQ(platform.Notices().size(), 3u);
    EXPECT_TRUE(Mentions(platform.Notices()[2], "did not let Calico type Ctrl+V"));
}

TEST_F(PasteTest, EditMenuTargetGetsItsCommandAndNoKeys) {
    TargetThread target(true);
    Start();
    keyboard.down = {vk::kLAlt}; // the command needs no free keys
    DoubleClickFrom(target.Window());
    EXPECT_EQ(PasteTicks(), 1);
    // Paste, not Paste Special, and not the View menu's item.
    EXPECT_EQ(SettledCaption(target.Window()), "Paste target: 203 ping");

    // Behind another window too: the command goes to the program, not the keyboard.
    platform.foregroundRefused = true;
    Command(CM_COPYSHORT);
    EXPECT_EQ(PasteTicks(), 1);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_SHORTDATE));
    EXPECT_EQ(SettledCaption(target.Window()), "Paste target: 203 ping 203 ping");
    EXPECT_TRUE(keyboard.sent.empty());
}

TEST_F(PasteTest, AnotherProgramGetsItsCommandOrCtrlVNeverBoth) {
    Program program("paste_target.exe", "edit");
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = ::FindWindowA(pastetarget::kClass, nullptr)); }));
    Start();
    CopyFrom(window);
    EXPECT_EQ(PasteTicks(), 1);
    // Where the system reads another process's menus, its Paste command; where
    // not (this Wine), Ctrl+V.
    bool menuRead = ::GetMenuItemCount(::GetMenu(window)) > 0;
    EXPECT_EQ(SettledCaption(window), menuRead ? "Paste target: 203 ping" : "Paste target: ping");
    EXPECT_EQ(keyboard.sent, menuRead ? Sent() : CtrlV());
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitEnd(30000));
}

TEST_F(PasteTest, TheTaskBarAroundTheIconIsNeverTheTarget) {
    // Clicking the icon may bring the task bar to the front between the clicks.
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "Shell_TrayWnd";
    ::RegisterClassA(&wc);
    HWND taskBar = ::CreateWindowExA(0, "Shell_TrayWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr, wc.hInstance, nullptr);
    HWND program = ::CreateWindowExA(0, "STATIC", "program", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr, nullptr, nullptr);
    Start();
    platform.foreground = program;
    Tray(WM_MOUSEMOVE);
    platform.foreground = taskBar;
    Tray(WM_MOUSEMOVE);
    EXPECT_EQ(State().target, program);
    ::DestroyWindow(taskBar);
    ::DestroyWindow(program);
    ::UnregisterClassA("Shell_TrayWnd", wc.hInstance);
}

} // namespace
