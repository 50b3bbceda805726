// Wakely at log-on: the system-menu row that switches its Run value, a start
// that shows only the icon, and the answer to a second copy started on the
// same alarm.ini.
#include "instance_claim.h"
#include "run_key_win32.h"
#include "suite/recording_run_key.h"
#include "wakely_fixture.h"

#include <map>

namespace wakelytest {
namespace {

using suite::RecordingRunKey;

// The mark that makes a window answer claims, as another copy looks for it.
constexpr char kAnswersProperty[] = "TempraSuite.AnswersClaims";

// Whether a window still held the claim mark when its last message came.
HWND watched = nullptr;
bool lastMessageSeen = false;
bool markedAtTheEnd = false;

LRESULT CALLBACK WatchLastMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == watched && call->message == WM_NCDESTROY) {
        lastMessageSeen = true;
        markedAtTheEnd = GetPropA(call->hwnd, kAnswersProperty) != nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool Checked(HWND main, UINT id) {
    return GetMenuState(GetSystemMenu(main, FALSE), id, MF_BYCOMMAND) & MF_CHECKED;
}

TEST_F(WakelyTest, StartAtLogonIsARowOfTheSystemMenu) {
    RecordingRunKey key;
    app.runKey = &key;
    Start();
    HMENU system = GetSystemMenu(main, FALSE);
    const int count = GetMenuItemCount(system);
    std::vector<std::pair<std::string, UINT>> rows;
    for (int i = count - 4; i < count; ++i) {
        char text[64] = "";
        GetMenuStringA(system, i, text, sizeof text, MF_BYPOSITION);
        rows.push_back({text, GetMenuItemID(system, i)});
    }
    EXPECT_EQ(rows,
              (std::vector<std::pair<std::string, UINT>>{{"&About", CM_ABOUT},
                                                         {"Start Wakely When I &Log On", CM_LOGON},
                                                         {"&Wake the computer for alarms", CM_WAKE},
                                                         {"Alarm &Sound...", CM_SOUND}}));
    EXPECT_FALSE(Checked(main, CM_LOGON));

    SendMessageA(main, WM_SYSCOMMAND, CM_LOGON, 0);
    EXPECT_EQ(key.values, (std::map<std::string, std::string>{
                              {"Wakely", "\"" + suite::ThisProgram() + "\" /logon"}}));
    EXPECT_TRUE(Checked(main, CM_LOGON));
    SendMessageA(main, WM_SYSCOMMAND, CM_LOGON, 0);
    EXPECT_TRUE(key.values.empty());
    EXPECT_FALSE(Checked(main, CM_LOGON));

    // Switched on elsewhere (by setup): the mark shows when the menu opens.
    key.values["Wakely"] = "\"C:\\Programs\\alarm.exe\" /logon";
    SendMessageA(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
    EXPECT_TRUE(Checked(main, CM_LOGON));
}

// The system keeps the four low bits of a system command's id for itself; a
// command arriving with them set is still the row that was chosen.
TEST_F(WakelyTest, SystemMenuCommandsAreReadWithoutTheirFourLowBits) {
    RecordingRunKey key;
    app.runKey = &key;
    Start();
    SendMessageA(main, WM_SYSCOMMAND, CM_WAKE | 2, 0);
    EXPECT_TRUE(Checked(main, CM_WAKE));
    EXPECT_FALSE(Checked(main, CM_LOGON));
    EXPECT_TRUE(key.values.empty());

    SendMessageA(main, WM_SYSCOMMAND, CM_LOGON | 0xF, 0);
    EXPECT_TRUE(Checked(main, CM_LOGON));
    EXPECT_TRUE(Checked(main, CM_WAKE)) << "the wake option is untouched";
    EXPECT_EQ(key.values.size(), 1u);
}

TEST_F(WakelyTest, ALogonStartShowsOnlyTheIconUntilOpened) {
    app.startHidden = true;
    Start();
    ShowWindow(main, SW_SHOWNORMAL); // what the dialog's own loop does when it first idles
    Pump();
    EXPECT_FALSE(IsWindowVisible(main));
    ASSERT_EQ(effects.trayCalls.size(), 1u);
    EXPECT_EQ(effects.trayCalls[0].first, DWORD(NIM_ADD));

    SendMessageA(main, 0x8064, 1, WM_LBUTTONDBLCLK); // the icon double-clicked
    EXPECT_TRUE(IsWindowVisible(main));
}

TEST_F(WakelyTest, ASecondCopyOnTheSameFileBringsThisOneForward) {
    app.startHidden = true;
    app.claimKey = suite::ClaimKey("wakely", "c:\\windows\\alarm.ini");
    Start();
    EXPECT_FALSE(suite::AskWindow(main, suite::ClaimKey("wakely", "d:\\other\\alarm.ini")));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_TRUE(suite::AskWindow(main, app.claimKey));
    EXPECT_TRUE(IsWindowVisible(main)) << "it came forward";
}

// The system leaves a window's properties to the program that set them: the
// claim mark is taken off before the window goes.
TEST_F(WakelyTest, TheClaimMarkGoesBeforeTheWindow) {
    Start();
    EXPECT_TRUE(GetPropA(main, kAnswersProperty) != nullptr);
    watched = main;
    lastMessageSeen = markedAtTheEnd = false;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchLastMessage, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook != nullptr);
    DestroyWindow(main);
    UnhookWindowsHookEx(hook);
    watched = nullptr;
    ASSERT_TRUE(lastMessageSeen);
    EXPECT_FALSE(markedAtTheEnd);
}

} // namespace
} // namespace wakelytest
