/*
 * Checks that the tray-class and desktop-class tests match their fixed names exactly, and that
 * lower case, suffixes, the empty name and ordinary controls match neither.
 */
#include "shell_windows.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellWindows, KnownByTheirExactClassNames) {
    for (const char* tray : {"Shell_TrayWnd", "Shell_SecondaryTrayWnd", "NotifyIconOverflowWindow"})
        EXPECT_TRUE(suite::IsShellTrayClass(tray)) << tray;
    for (const char* desktop : {"#32769", "Progman", "WorkerW"})
        EXPECT_TRUE(suite::IsDesktopClass(desktop)) << desktop;
    // A program's own window, and near misses, are neither.
    for (const char* other : {"Notepad", "shell_traywnd", "Progman2", "", "Button"}) {
        EXPECT_FALSE(suite::IsShellTrayClass(other)) << other;
        EXPECT_FALSE(suite::IsDesktopClass(other)) << other;
    }
    // The two lists are kept apart: a tray class is not also taken for the desktop.
    EXPECT_FALSE(suite::IsDesktopClass("Shell_TrayWnd"));
}

} // namespace
