/*
 * Recognises the shell's tray and desktop windows by exact, case-sensitive comparison of a class
 * name against fixed lists, both tests sharing one lookup helper.
 */
#include "shell_windows.h"

namespace suite {

namespace {

// A linear scan: true at the first equal entry, false when none matches or the list is empty.
bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
        if (name == n)
            return true;
    }
    return false;
}

} // namespace

bool IsShellTrayClass(std::string_view className) {
    return OneOf(className, {"Shell_TrayWnd", "Shell_SecondaryTrayWnd", "NotifyIconOverflowWindow",
                             "TopLevelWindowForOverflowXamlIsland"});
}

bool IsDesktopClass(std::string_view className) {
    return OneOf(className, {"#32769", "Progman", "WorkerW"});
}

} // namespace suite
