// The date on the clipboard in each format, and the paste into the program
// in use.
#include "fixture.h"
#include "paste_target.h"

#include <atomic>
#include <thread>

using namespace calicotest;

namespace {

TEST_F(CalicoTest, ClipboardHoldsTheDateInEachFormat) {
    Start(); // defaults: Long on double-click, user format "dddd D MMMM, yyyy"
    Command(CM_COPYSHORT);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_SHORTDATE));
    Command(CM_COPYLONG);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
    Command(CM_COPYUSER);
    EXPECT_EQ(ClipboardText(), Locale("dddd") + " 22nd " + Locale("MMMM") + ", 1998");
    SetClipboardText("");
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));

    // The double-click format follows the second letter; an unknown one is short.
    StoreSettings(HKEY_LOCAL_MACHINE, "NUNW", "");
    Restart(store);
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale("dddd") + " 22nd " + Locale("MMMM") + ", 1998");
    StoreSettings(HKEY_LOCAL_MACHINE, "N?NW", "");
    Restart(store);
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_SHORTDATE));
}

TEST_F(CalicoTest, UserFormatDaySuffixes) {
    StoreSettings(HKEY_LOCAL_MACHINE, "NUNW", "D 'D' DD");
    Start();
    struct Case {
        int day;
        const char* suffix;
    } cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"},
                 {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {31, "st"}};
    for (const Case& c : cases) {
        platform.SetDate(2026, 1, c.day);
        Command(CM_COPYUSER);
        std::string d = std::to_string(c.day) + c.suffix;
        EXPECT_EQ(ClipboardText(), d + " D " + d + d) << c.day;
    }
}

TEST_F(CalicoTest, UserFormatsReadAsWritten) {
    // Quoted text written right after a D, and formats around it that were
    // right before and stay so.
    platform.SetDate(2026, 12, 13);
    Start();
    const std::string month = Locale("MMMM"), weekday = Locale("dddd");
    struct Case {
        const char* format;
        std::string text;
    } cases[] = {
        {"MMMM D', 'yyyy", month + " 13th, 2026"},
        {"D' of 'MMMM", "13th of " + month},
        {"D' of 'MMMM', 'yyyy", "13th of " + month + ", 2026"},
        {"D'''s party'", "13th's party"},
        {"D''", "13th"},
        {"dddd D MMMM, yyyy", weekday + " 13th " + month + ", 2026"},
        {"D 'of' MMMM", "13th of " + month},
        {"'Day' D", "Day 13th"},
        {"'it''s the' D", "it's the 13th"},
        {"D-MMM-yy", "13th-" + Locale("MMM") + "-26"},
        {"d''M", "1312"},
    };
    for (const Case& c : cases) {
        State().options.userFormat = c.format;
        Command(CM_COPYUSER);
        EXPECT_EQ(ClipboardText(), c.text) << c.format;
    }
}

TEST_F(CalicoTest, LongUserDateGoesWholeToTheClipboard) {
    // 54 characters: more than the 39 the usual buffer holds.
    StoreSettings(HKEY_LOCAL_MACHINE, "NUNW", "dddd dddd dddd MMMM MMMM D");
    platform.SetDate(2026, 9, 30);
    Start();
    Command(CM_COPYUSER);
    std::string day = Locale("dddd"), month = Locale("MMMM");
    EXPECT_EQ(ClipboardText(), day + " " + day + " " + day + " " + month + " " + month + " 30th");
}

// The target program on a thread of the test: this Wine reads menus of its
// own process only.
class TargetThread {
  public:
    explicit TargetThread(bool withEdit) {
        thread_ = std::thread([this, withEdit] {
            window_ = pastetarget::Create(withEdit, false);
            ready_ = true;
            pastetarget::RunLoop();
        });
        while (!ready_)
            std::this_thread::yield();
    }
    ~TargetThread() {
        ::PostMessageA(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND Window() const { return window_; }

  private:
    std::thread thread_;
    HWND window_ = nullptr;
    std::atomic<bool> ready_{false};
};

int Pings(const std::string& caption) {
    int n = 0;
    for (std::size_t at = caption.find("ping"); at != std::string::npos;
         at = caption.find("ping", at + 1))
        ++n;
    return n;
}

// Waits until the target has handled everything posted to it so far.
std::string SettledCaption(HWND target) {
    int before = Pings(WindowText(target));
    ::PostMessageA(target, pastetarget::kPing, 0, 0);
    WaitFor([&] { return Pings(WindowText(target)) > before; });
    return WindowText(target);
}

TEST_F(CalicoTest, AutoInsertPastesThroughTheEditMenu) {
    TargetThread target(true);
    Start();
    platform.foreground = target.Window();
    Tray(WM_MOUSEMOVE);
    platform.foreground = nullptr;
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
    EXPECT_EQ(platform.broughtForward.back(), target.Window());
    ASSERT_EQ(platform.timers[4], 100u);
    Timer(4);
    EXPECT_EQ(platform.timers.count(4), 0u);
    // Paste, not Paste Special, and not the View menu's item.
    EXPECT_EQ(SettledCaption(target.Window()), "Paste target: 203 ping");

    // From the menu too.
    Command(CM_COPYSHORT);
    Timer(4);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_SHORTDATE));
    EXPECT_EQ(SettledCaption(target.Window()), "Paste target: 203 ping 203 ping");
}

TEST_F(CalicoTest, NoPasteWithoutEditMenuOrAutoInsertOrWhenMinimized) {
    Program plain("paste_target.exe", "plain");
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = ::FindWindowA(pastetarget::kClass, nullptr)); }));
    Start();
    platform.foreground = window;
    Tray(WM_MOUSEMOVE);
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_LONGDATE));
    Timer(4);
    EXPECT_EQ(SettledCaption(window), "Paste target: ping");
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(plain.WaitEnd(5000));

    // Auto-Insert off: the target comes back to the front, nothing is posted.
    TargetThread target(true);
    StoreSettings(HKEY_LOCAL_MACHINE, "NLNW", "");
    Restart(store);
    platform.foreground = target.Window();
    Tray(WM_MOUSEMOVE);
    Command(CM_COPYLONG);
    EXPECT_EQ(platform.broughtForward.back(), target.Window());
    EXPECT_EQ(platform.timers.count(4), 0u);

    // A minimised target is brought back but not pasted into.
    StoreSettings(HKEY_LOCAL_MACHINE, "NLYW", "");
    Restart(store);
    platform.foreground = target.Window();
    Tray(WM_MOUSEMOVE);
    ::ShowWindow(target.Window(), SW_MINIMIZE);
    platform.broughtForward.clear();
    Command(CM_COPYLONG);
    EXPECT_EQ(platform.broughtForward, std::vector<HWND>{target.Window()});
    EXPECT_EQ(platform.timers.count(4), 0u);
    EXPECT_EQ(SettledCaption(target.Window()), "Paste target: ping");
}

TEST_F(CalicoTest, AutoInsertIntoAnotherProgram) {
    Program program("paste_target.exe", "edit");
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = ::FindWindowA(pastetarget::kClass, nullptr)); }));
    if (::GetMenuItemCount(::GetMenu(window)) < 0) {
        ::PostMessageA(window, WM_CLOSE, 0, 0);
        GTEST_SKIP() << "this platform cannot read another program's menus";
    }
    Start();
    platform.foreground = window;
    Tray(WM_MOUSEMOVE);
    Tray(WM_LBUTTONDBLCLK);
    Timer(4);
    EXPECT_EQ(SettledCaption(window), "Paste target: 203 ping");
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitEnd(5000));
}

} // namespace
