// calico.exe pasting for real: into a program of the test's own without a
// menu (an edit box that logs the keys it gets) and into Wine's notepad, after
// a double-click on the icon and from the hotkey Ctrl+Alt+D.
#include "paste_target.h"
#include "resource.h"
#include "support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

using namespace calicotest;

namespace {

std::string EditText(HWND edit) {
    char text[256] = "";
    ::SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Keys as the keyboard gives them: (key, down).
void Keys(const std::vector<std::pair<WORD, bool>>& keys) {
    for (const auto& [key, down] : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, 0));
        in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        ::SendInput(1, &in, sizeof in);
    }
}

void PressHotkey() {
    Keys({{VK_LCONTROL, true},
          {VK_LMENU, true},
          {'D', true},
          {'D', false},
          {VK_LMENU, false},
          {VK_LCONTROL, false}});
}

// A program to paste into, started and brought to the front, and its edit box.
struct Target {
    std::unique_ptr<Program> program;
    HWND window = nullptr;
    HWND edit = nullptr;
};

class DeliveryTest : public ::testing::Test {
  protected:
    void SetUp() override { ForgetSettings(); }
    void TearDown() override {
        Keys({{VK_LMENU, false}, {VK_LCONTROL, false}}); // whatever a failed test left down
        StopCalico();
        ForgetSettings();
    }

    // calico.exe as a new user starts it, once it has finished starting (a
    // sent message is answered from its message loop only).
    void StartCalico() {
        calico_ = std::make_unique<Program>("calico.exe");
        ASSERT_TRUE(WaitFor([&] { return (calico_window_ = ::FindWindowA("Calico", "Calico")); }));
        DWORD_PTR answer;
        ASSERT_TRUE(
            ::SendMessageTimeoutA(calico_window_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer));
    }
    void StopCalico() {
        if (!calico_)
            return;
        ::PostMessageA(calico_window_, WM_COMMAND, CM_EXIT, 0);
        EXPECT_TRUE(calico_->WaitEnd(30000));
        calico_.reset();
    }

    // What the shell sends for a double-click on the icon: the mouse moves
    // over it while the program in use is in front, then the clicks.
    void DoubleClickOnIcon() {
        ::PostMessageA(calico_window_, WM_TRAYICON, ID_TRAYICON, WM_MOUSEMOVE);
        ::PostMessageA(calico_window_, WM_TRAYICON, ID_TRAYICON, WM_LBUTTONDBLCLK);
    }

    // The test's own program without a menu (shown), or Wine's notepad.
    static Target OpenInFront(bool notepad) {
        Target t;
        t.program = notepad ? std::make_unique<Program>("notepad.exe", "", false)
                            : std::make_unique<Program>("paste_target.exe", "plain show");
        // The window is found before its edit box is made.
        WaitFor([&] {
            t.window = ::FindWindowA(notepad ? "Notepad" : pastetarget::kClass, nullptr);
            return t.window && (t.edit = ::FindWindowExA(t.window, nullptr, "Edit", nullptr));
        });
        if (t.edit) {
            ::SetForegroundWindow(t.window);
            WaitFor([&] { return ::GetForegroundWindow() == t.window; });
        }
        return t;
    }

    std::unique_ptr<Program> calico_;
    HWND calico_window_ = nullptr;
};

TEST_F(DeliveryTest, DoubleClickPastesIntoAProgramWithoutMenu) {
    StartCalico();
    Target target = OpenInFront(false);
    ASSERT_EQ(::GetForegroundWindow(), target.window);
    DoubleClickOnIcon();
    const std::string date = TodayText(DATE_LONGDATE);
    EXPECT_TRUE(WaitFor([&] { return EditText(target.edit) == date; })) << EditText(target.edit);
    EXPECT_TRUE(WaitFor([&] {
        return WindowText(target.window) == "Paste target: +Ctrl +V[Ctrl] -V -Ctrl";
    })) << WindowText(target.window);
}

TEST_F(DeliveryTest, DoubleClickAndHotkeyPasteIntoNotepad) {
    const std::string date = TodayText(DATE_LONGDATE);
    for (bool hotkey : {false, true}) {
        SCOPED_TRACE(hotkey ? "hotkey" : "double-click");
        StartCalico();
        Target notepad = OpenInFront(true);
        ASSERT_EQ(::GetForegroundWindow(), notepad.window);
        if (hotkey)
            PressHotkey();
        else
            DoubleClickOnIcon();
        EXPECT_TRUE(WaitFor([&] { return EditText(notepad.edit) == date; }))
            << EditText(notepad.edit);
        StopCalico();
    }
}

TEST_F(DeliveryTest, HotkeyHeldDownLeaksNoModifierIntoThePaste) {
    StartCalico();
    Target target = OpenInFront(false);
    ASSERT_EQ(::GetForegroundWindow(), target.window);
    // Ctrl and Alt stay down after the D: calico waits, then lets them go itself.
    Keys({{VK_LCONTROL, true}, {VK_LMENU, true}, {'D', true}, {'D', false}});
    const std::string date = TodayText(DATE_LONGDATE);
    EXPECT_TRUE(WaitFor([&] { return EditText(target.edit) == date; })) << EditText(target.edit);
    // The hotkey's D went to calico; its release, and calico's keys, to the
    // target: Ctrl down again, Alt up, then a V with Ctrl alone.
    const std::string keys = "Paste target: +Ctrl +Alt -D +Ctrl -Alt +V[Ctrl] -V -Ctrl";
    EXPECT_TRUE(WaitFor([&] { return WindowText(target.window) == keys; }))
        << WindowText(target.window);
    // The user lets go of keys already up: nothing more happens.
    Keys({{VK_LMENU, false}, {VK_LCONTROL, false}});
    EXPECT_TRUE(WaitFor([&] { return WindowText(target.window) == keys + " -Alt -Ctrl"; }))
        << WindowText(target.window);
    EXPECT_EQ(EditText(target.edit), date);
}

// Ctrl+Alt+D held on past the paste: the D repeats as the keyboard does, but
// no "d" reaches the target until the D has been let go.
TEST_F(DeliveryTest, HotkeyHeldOnRepeatsNoDIntoTheTarget) {
    StartCalico();
    Target target = OpenInFront(false);
    ASSERT_EQ(::GetForegroundWindow(), target.window);
    Keys({{VK_LCONTROL, true}, {VK_LMENU, true}, {'D', true}});
    const std::string date = TodayText(DATE_LONGDATE);
    ASSERT_TRUE(WaitFor([&] { return EditText(target.edit) == date; })) << EditText(target.edit);
    // Calico has let go of Ctrl and Alt for the paste; the D goes on repeating.
    std::vector<std::pair<WORD, bool>> repeats(30, {WORD('D'), true});
    Keys(repeats);
    Keys({{'D', false}, {VK_LMENU, false}, {VK_LCONTROL, false}});
    EXPECT_TRUE(WaitFor([&] {
        const std::string keys = WindowText(target.window);
        return keys.size() >= 5 && keys.compare(keys.size() - 5, 5, "-Ctrl") == 0;
    })) << WindowText(target.window);
    EXPECT_EQ(WindowText(target.window).find("+D"), std::string::npos) << WindowText(target.window);
    EXPECT_EQ(EditText(target.edit), date);
    // Let go, the D is the user's again.
    Keys({{'D', true}, {'D', false}});
    EXPECT_TRUE(WaitFor([&] { return EditText(target.edit) == date + "d"; }))
        << EditText(target.edit);
}

TEST_F(DeliveryTest, HotkeyHeldByAnotherProgramCalicoRunsOn) {
    HWND holder = ::CreateWindowExA(0, "STATIC", "holder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
    ASSERT_TRUE(::RegisterHotKey(holder, 7, MOD_CONTROL | MOD_ALT, 'D'));
    StartCalico();
    SetClipboardText("before");
    DoubleClickOnIcon();
    EXPECT_TRUE(WaitFor([] { return ClipboardText() == TodayText(DATE_LONGDATE); }))
        << ClipboardText();
    // The key is still the holder's.
    PressHotkey();
    // Waits by the clock: other messages queued for this thread would make a
    // count of waits run out at once.
    MSG msg{};
    const DWORD start = ::GetTickCount();
    while (!::PeekMessageA(&msg, holder, WM_HOTKEY, WM_HOTKEY, PM_REMOVE) &&
           ::GetTickCount() - start < 30000)
        ::Sleep(10);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_HOTKEY));
    EXPECT_EQ(msg.wParam, 7u);
    ::UnregisterHotKey(holder, 7);
    ::DestroyWindow(holder);
}

} // namespace
