// The paste target as a program of its own: "paste_target edit" has an Edit
// menu with "&Paste\tCtrl+V", "paste_target plain" no menu, an edit box that
// logs its keys. "show" shows the window.
#include "paste_target.h"

#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    bool withEdit = std::strstr(commandLine, "plain") == nullptr;
    if (!pastetarget::Create(withEdit, std::strstr(commandLine, "show") != nullptr))
        return 1;
    pastetarget::RunLoop();
    return 0;
}
