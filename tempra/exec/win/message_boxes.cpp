/*
 * Thin wrappers over MessageBoxExA that give the program's boxes one caption and the active window
 * as owner. The error reports, the WinExec starter that reports its own failures, and the
 * current-directory helpers are built on them, and every error report ends in ErrorBox.
 */
#include "message_boxes.h"

#include "error_texts.h"

#include <vector>

namespace tempra {

namespace {
const char kCaption[] = "Tempra";
}

int MsgBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    return MessageBoxExA(owner, text.c_str(), caption.c_str(), style, 0);
}

int MsgBox(const std::string& text, UINT style) {
    return MsgBox(GetActiveWindow(), text, kCaption, style);
}

void ErrorBox(const std::string& text) {
    MsgBox(text, MB_ICONHAND | MB_OK);
}

void GetLastErrorBox(const std::string& text) {
    // Read first, before the text is built and the box shown, so those calls cannot replace the
    // code.
    const DWORD code = GetLastError();
    ErrorBox(text + "\nError number: " + std::to_string(code));
}

void DisplayLastError() {
    ErrorBox(LastErrorText(GetLastError()));
}

void WindowsExec(const std::string& commandLine) {
    const UINT result = WinExec(commandLine.c_str(), SW_SHOWNORMAL);
    const std::string text = WinExecErrorText(result);
    if (!text.empty())
        ErrorBox(text);
}

void GetDirectory(std::string& dir) {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0) {
            dir.clear();
            return;
        }
        // A result below the buffer size is the path's length without its zero. Otherwise it is
        // the size needed, and the loop tries again with a buffer of that size.
        if (n < buffer.size()) {
            dir.assign(buffer.data(), n);
            return;
        }
        buffer.resize(n); // n counts the terminating zero when the buffer was short
    }
}

bool SetDirectory(const std::string& dir) {
    if (SetCurrentDirectoryA(dir.c_str()))
        return true;
    DisplayLastError();
    return false;
}

} // namespace tempra
