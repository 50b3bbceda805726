#pragma once
// The shell's own windows, known by their class names: nobody types into
// them, so neither typed keys nor a paste are ever aimed at them.
#include <initializer_list>
#include <string_view>

namespace suite {

// The windows around the notification area: clicking an icon may bring
// them to the front.
bool IsShellTrayClass(std::string_view className);

// The desktop and the shell's window of desktop icons, where the system
// puts the front when a window closes; Enter there opens the selected icon.
bool IsDesktopClass(std::string_view className);

} // namespace suite
