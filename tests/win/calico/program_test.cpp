// calico.exe itself, as a new user starts it.
#include "support.h"

#include "resource.h"

#include <gtest/gtest.h>

using namespace calicotest;

namespace {

TEST(CalicoProgram, OneCopyRunsAndASecondEndsAtOnce) {
    ForgetSettings();
    Program first("calico.exe");
    ASSERT_TRUE(first.Started());
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = ::FindWindowA("Calico", "Calico")); }));
    EXPECT_FALSE(::IsWindowVisible(window));
    // The window is found as soon as it exists; its creation then makes the key.
    EXPECT_TRUE(WaitFor([] { return StoredValue(HKEY_LOCAL_MACHINE, "Settings") == "NLYW"; }));

    Program second("calico.exe");
    ASSERT_TRUE(second.Started());
    EXPECT_TRUE(second.WaitEnd(30000));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(::FindWindowA("Calico", "Calico"), window);

    // A double-click on its icon puts today's long date on the clipboard.
    SetClipboardText("before");
    ::PostMessageA(window, WM_TRAYICON, ID_TRAYICON, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(WaitFor([] { return ClipboardText() == TodayText(DATE_LONGDATE); }))
        << ClipboardText();

    ::PostMessageA(window, WM_COMMAND, CM_EXIT, 0);
    EXPECT_TRUE(first.WaitEnd(30000));
    EXPECT_EQ(first.ExitCode(), 0u);
    ForgetSettings();
}

} // namespace
