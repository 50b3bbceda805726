// Wakely with the keyboard alone: an alarm added, edited and deleted with
// keys sent through the system (SendInput) and handled by the dialog
// manager, as the program runs its windows; no mouse message arrives.
#include "access_probe.h"
#include "wakely_fixture.h"

namespace wakelytest {
namespace {

int g_mouse = 0;

LRESULT CALLBACK CountMouse(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam != WM_MOUSEMOVE && wParam != WM_NCMOUSEMOVE)
        ++g_mouse;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class KeyboardTest : public WakelyTest {
  protected:
    // The program runs its main window as a modal dialog: its keys go
    // through the dialog manager, as here.
    void PumpAsDialog() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (IsDialogMessageA(main, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    bool WaitFor(const std::function<bool()>& done) {
        for (const DWORD start = GetTickCount(); GetTickCount() - start < 30000;) {
            PumpAsDialog();
            if (done())
                return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return done();
    }
    bool DialogOpen(const char* caption) { return FindWindowA("#32770", caption) != nullptr; }
};

// In the alarm dialog Enter in the name box goes on to the subject and
// makes a new line there: OK is reached with Tab.
TEST_F(KeyboardTest, KeysAloneAddEditAndDeleteAnAlarm) {
    using accesstest::PressKey;
    using accesstest::TypeKeys;
    Start();
    g_mouse = 0;
    HHOOK hook = SetWindowsHookExA(WH_MOUSE, CountMouse, nullptr, GetCurrentThreadId());
    ShowWindow(main, SW_SHOW);
    SetForegroundWindow(main);
    SetFocus(List());
    PumpAsDialog();

    Script add;
    add.On("Add event", [](HWND) {
        TypeKeys("TEA");
        PressKey(VK_RETURN); // on to the subject
        TypeKeys("CUP");
        PressKey(VK_TAB); // Set time
        PressKey(VK_TAB); // OK
        PressKey(VK_RETURN);
    });
    PressKey('A', {VK_MENU}); // "&Add ..."
    ASSERT_TRUE(WaitFor([&] { return add.Done() && !DialogOpen("Add event") && Rows() == 1; }));
    EXPECT_EQ(Cell(0, 0), "tea");
    EXPECT_EQ(Cell(0, 3), "cup");

    Script edit;
    edit.On("Edit event", [](HWND) {
        PressKey('N', {VK_MENU}); // "Event &name :" selects the name
        TypeKeys("COFFEE");
        for (int i = 0; i < 3; ++i)
            PressKey(VK_TAB); // the subject, Set time, OK
        PressKey(VK_RETURN);
    });
    SetFocus(List());
    PressKey(VK_HOME); // the row
    PressKey('E', {VK_MENU});
    ASSERT_TRUE(WaitFor([&] { return edit.Done() && !DialogOpen("Edit event"); }));
    ASSERT_TRUE(WaitFor([&] { return Cell(0, 0) == "coffee"; })) << Cell(0, 0);
    EXPECT_EQ(Cell(0, 3), "cup");

    PressKey('D', {VK_MENU});
    EXPECT_TRUE(WaitFor([&] { return Rows() == 0; }));
    EXPECT_EQ(Ini().Get("Events", "Number", "", 9), "0");
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_mouse, 0) << "a mouse message";
}

// The alarm's picture takes no focus: the dialog's system menu opens the
// icon chooser.
TEST_F(KeyboardTest, TheSystemMenuOpensTheIconChooser) {
    using accesstest::PressKey;
    Start();
    g_mouse = 0;
    HHOOK hook = SetWindowsHookExA(WH_MOUSE, CountMouse, nullptr, GetCurrentThreadId());
    AlarmRecord record;
    record.due = app.Now() + 3600;
    suite::Icon icon = LoadAlarmIcon(app, record, 32);
    bool chooserOpened = false;
    Script script;
    script
        .On("Add event",
            [](HWND d) {
                SetForegroundWindow(d);
                PressKey(VK_SPACE, {VK_MENU});
                PressKey('I');
            })
        .On("Choose Icon",
            [&](HWND) {
                chooserOpened = true;
                PressKey(VK_ESCAPE);
            })
        .On("Add event", [](HWND) { PressKey(VK_ESCAPE); });
    EXPECT_FALSE(RunAlarmDialog(app, main, record, icon));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(chooserOpened);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_mouse, 0) << "a mouse message";
}

} // namespace
} // namespace wakelytest
