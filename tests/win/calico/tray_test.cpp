// The icon, its images and tip, the timers, the mouse and the tray menu.
#include "day_icons.h"
#include "dpi_checks.h"
#include "fixture.h"

using namespace calicotest;

namespace {

// The weekday, then what the icon does (a reader's name for the icon).
std::string Tip(const std::string& weekday) {
    return weekday + " - Calico: double-click or Enter copies the date";
}

TEST_F(CalicoTest, StartUpShowsTodayWithTheWeekdayAsTip) {
    Start();
    EXPECT_EQ(::FindWindowA("Calico", "Calico"), Window());
    EXPECT_FALSE(::IsWindowVisible(Window()));
    ASSERT_EQ(platform.icons.size(), 1u);
    const IconCall& add = LastIcon();
    EXPECT_EQ(add.message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(add.data.cbSize, 88u);
    EXPECT_EQ(add.data.hWnd, Window());
    EXPECT_EQ(add.data.uID, 32517u);
    // Callback, icon and tip, and the tip shown under version 4.
    EXPECT_EQ(add.data.uFlags, 7u | 0x80u);
    EXPECT_EQ(add.data.uCallbackMessage, 32868u);
    EXPECT_NE(add.data.hIcon, nullptr);
    EXPECT_EQ(add.image, 132); // White, the 22nd
    EXPECT_EQ(std::string(add.data.szTip), Tip(Locale("dddd")));
    // The keyboard's form is asked for right after the add.
    ASSERT_EQ(platform.versions.size(), 1u);
    EXPECT_EQ(platform.versions[0].uVersion, 4u);
    EXPECT_EQ(platform.versions[0].uID, 32517u);
    EXPECT_EQ(platform.versions[0].hWnd, Window());
    EXPECT_EQ(platform.timers, (std::map<UINT_PTR, UINT>{{1, 5000}}));
    // A new user's first start makes the key with the defaults.
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Settings"), "NLYW");
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Date Format"), "dddd D MMMM, yyyy");
}

TEST_F(CalicoTest, EachStyleShowsItsDayAndFeedbackImages) {
    struct Case {
        const char* settings;
        int day31, feedback;
    } cases[] = {
        {"NLNW", 145, 148},
        {"NLNG", 215, 148},
        {"NLNT", 183, 184},
        {"NLNx", 183, 184}, // an unknown style shows as Transparent
    };
    platform.SetDate(2026, 1, 31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        StoreSettings(HKEY_LOCAL_MACHINE, c.settings, "");
        Restart(store);
        EXPECT_EQ(LastIcon().image, c.day31);

        SetClipboardText("before");
        Tray(WM_LBUTTONDBLCLK);
        EXPECT_EQ(LastIcon().message, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(LastIcon().image, c.feedback);
        EXPECT_EQ(platform.timers[2], 1250u);
        EXPECT_NE(ClipboardText(), "before");

        // Clicks while the feedback shows do nothing.
        std::size_t calls = platform.icons.size();
        SetClipboardText("before");
        Tray(WM_LBUTTONDBLCLK);
        Tray(WM_RBUTTONDOWN);
        EXPECT_EQ(platform.icons.size(), calls);
        EXPECT_EQ(ClipboardText(), "before");
        EXPECT_EQ(platform.menusShown, 0);

        Timer(2);
        EXPECT_EQ(LastIcon().image, c.day31);
        EXPECT_EQ(platform.timers.count(2), 0u);
        EXPECT_FALSE(State().busy);
    }
}

TEST_F(CalicoTest, EveryImageOfTheTableIsInTheProgram) {
    HINSTANCE self = ::GetModuleHandleA(nullptr);
    for (int number : calico::kDayIconTable) {
        HANDLE icon = ::LoadImageA(self, MAKEINTRESOURCEA(number), IMAGE_ICON, 16, 16, 0);
        EXPECT_NE(icon, nullptr) << number;
        ::DestroyIcon(static_cast<HICON>(icon));
    }
    EXPECT_NE(::LoadIconA(self, MAKEINTRESOURCEA(IDI_CALICO)), nullptr);
}

TEST_F(CalicoTest, ShiftAfterStartupRunsOnceAMinuteLater) {
    StoreSettings(HKEY_LOCAL_MACHINE, "YLYW", "");
    Start();
    EXPECT_EQ(platform.timers[3], 60000u);
    Timer(3);
    ASSERT_EQ(platform.icons.size(), 3u);
    EXPECT_EQ(platform.icons[1].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(platform.icons[2].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(platform.icons[2].image, 132);
    EXPECT_EQ(platform.timers.count(3), 0u);
}

TEST_F(CalicoTest, MidnightChangesTheIconAndTip) {
    platform.SetDate(2026, 1, 31, 23, 59, 58);
    Start();
    Timer(1);
    EXPECT_EQ(platform.icons.size(), 1u); // same day: nothing to do
    platform.SetDate(2026, 2, 1, 0, 0, 3);
    Timer(1);
    ASSERT_EQ(platform.icons.size(), 2u);
    EXPECT_EQ(LastIcon().message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(LastIcon().image, 111);
    EXPECT_EQ(std::string(LastIcon().data.szTip), Tip(Locale("dddd")));
    EXPECT_NE(std::string(platform.icons[0].data.szTip), Tip(Locale("dddd")));

    // A copy in the seconds before the next check already has the new day.
    platform.SetDate(2026, 2, 2, 0, 0, 1);
    Command(CM_COPYSHORT);
    EXPECT_EQ(ClipboardText(), Locale(nullptr, DATE_SHORTDATE));
    EXPECT_EQ(LastIcon().image, 112);
}

TEST_F(CalicoTest, TrayMenuWithTheDateSubmenu) {
    Start();
    platform.cursor = POINT{5000, 700};
    Tray(WM_RBUTTONDOWN);
    ASSERT_EQ(platform.menusShown, 1);
    EXPECT_EQ(platform.broughtForward.front(), Window());
    const std::vector<MenuItem>& m = platform.shownMenu;
    ASSERT_EQ(m.size(), 7u);
    EXPECT_EQ(m[0].text, "&Options...");
    EXPECT_EQ(m[0].id, 40011u);
    EXPECT_EQ(m[1].text, "Shift &Icon");
    EXPECT_EQ(m[1].id, 40034u);
    EXPECT_EQ(m[2].text, "&Insert Date"); // Auto-Insert is on by default
    ASSERT_EQ(m[2].popup.size(), 3u);
    EXPECT_EQ(m[2].popup[0].text, "&Short");
    EXPECT_EQ(m[2].popup[0].id, 40030u);
    EXPECT_EQ(m[2].popup[1].text, "&Long");
    EXPECT_EQ(m[2].popup[1].id, 40031u);
    EXPECT_EQ(m[2].popup[2].text, "&User");
    EXPECT_EQ(m[2].popup[2].id, 40032u);
    EXPECT_EQ(m[3].text, "Hot&key\tCtrl+Alt+D");
    EXPECT_EQ(m[3].id, 40035u);
    EXPECT_EQ(m[4].text, "Start Calico When I &Log On");
    EXPECT_EQ(m[4].id, 40036u);
    EXPECT_EQ(m[5].text, "-");
    EXPECT_EQ(m[6].text, "E&xit");
    EXPECT_EQ(m[6].id, 40004u);
    EXPECT_EQ(platform.menuFlags, static_cast<UINT>(TPM_RIGHTALIGN | TPM_RIGHTBUTTON));
    // At most 65 pixels (at 100 %) from the screen's right edge.
    EXPECT_EQ(platform.menuAt.x, ::GetSystemMetrics(SM_CXSCREEN) - dpicheck::Scaled(Window(), 65));
    EXPECT_EQ(platform.menuAt.y, 700);

    StoreSettings(HKEY_LOCAL_MACHINE, "NLNW", "");
    Restart(store);
    platform.cursor = POINT{100, 700};
    Tray(WM_RBUTTONDOWN);
    EXPECT_EQ(platform.shownMenu[2].text, "&Copy Date");
    EXPECT_EQ(platform.menuAt.x, 100);
}

TEST_F(CalicoTest, TheProgramInUseIsRememberedOnMouseMoves) {
    HWND other = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    Start();
    platform.foreground = Window(); // our own window is never the target
    Tray(WM_MOUSEMOVE);
    EXPECT_EQ(State().target, nullptr);
    platform.foreground = other;
    Tray(WM_MOUSEMOVE);
    EXPECT_EQ(State().target, other);
    // Another icon's messages are not ours.
    platform.foreground = nullptr;
    ::SendMessageA(Window(), WM_TRAYICON, 1, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(State().busy);

    Command(CM_SHIFTICON);
    ASSERT_EQ(platform.icons.size(), 3u);
    EXPECT_EQ(platform.icons[1].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(platform.icons[2].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(platform.broughtForward.back(), other);
    ::DestroyWindow(other);
}

TEST_F(CalicoTest, OpenOptionsWindowHoldsClicksBack) {
    Start();
    Command(CM_OPTIONS);
    HWND options = State().optionsWindow;
    ASSERT_NE(options, nullptr);
    platform.broughtForward.clear();
    Tray(WM_RBUTTONDOWN);
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(platform.menusShown, 0);
    EXPECT_FALSE(State().busy);
    EXPECT_EQ(platform.broughtForward, std::vector<HWND>{options});
    // The menu command again brings the same window forward.
    Command(CM_OPTIONS);
    EXPECT_EQ(State().optionsWindow, options);
}

TEST_F(CalicoTest, ExitRemovesTheIconAndEnds) {
    Start();
    HWND window = Window();
    Command(CM_EXIT);
    EXPECT_EQ(LastIcon().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(platform.timers.empty());
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace

namespace {

// What a version-4 shell sends: the event and the icon's id in lParam, the
// icon's place in wParam.
void ShellSends(HWND window, UINT event, POINT at = POINT{300, 740}, UINT id = 32517) {
    ::SendMessageA(window, WM_TRAYICON, MAKEWPARAM(at.x, at.y), MAKELPARAM(event, id));
}

TEST_F(CalicoTest, TheKeyboardCopiesTheDateAndOpensTheMenuAtTheIcon) {
    constexpr UINT kSelect = WM_USER, kKeySelect = WM_USER + 1; // NIN_SELECT, NIN_KEYSELECT
    Start();
    // A single click (its NIN_SELECT) and a right press before its WM_CONTEXTMENU do nothing.
    SetClipboardText("before");
    ShellSends(Window(), kSelect);
    ShellSends(Window(), WM_RBUTTONDOWN);
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_EQ(platform.menusShown, 0);

    // Enter or Space on the icon: the double-click's copy, with its feedback.
    ShellSends(Window(), kKeySelect);
    EXPECT_NE(ClipboardText(), "before");
    EXPECT_EQ(LastIcon().image, 148); // White's feedback image
    Timer(2);

    // The menu key or Shift+F10: the menu, where the icon is.
    ShellSends(Window(), WM_CONTEXTMENU, POINT{300, 740});
    ASSERT_EQ(platform.menusShown, 1);
    EXPECT_EQ(platform.menuAt.x, 300);
    EXPECT_EQ(platform.menuAt.y, 740);

    // The mouse's double-click in the new form copies too; another icon's does not.
    SetClipboardText("before");
    ShellSends(Window(), WM_LBUTTONDBLCLK, POINT{300, 740}, 7);
    EXPECT_EQ(ClipboardText(), "before");
    ShellSends(Window(), WM_LBUTTONDBLCLK);
    EXPECT_NE(ClipboardText(), "before");
}

} // namespace
