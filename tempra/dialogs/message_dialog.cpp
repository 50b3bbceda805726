/*
 * Builds the modeless dialog of a Display Message event and reports a failure to build it in a
 * stop-icon "Error" box. SetupWindow fills in the copied text with a variable font, then centres
 * the dialog and makes it topmost.
 */
#include "message_dialog.h"
#include "variable_font.h"

#include "dialog_placement.h"
#include "resource.h"

#include <exception>
#include <memory>

namespace tempra {

namespace {

void ShowBuildError(HWND parent, const std::string& text) {
    ::MessageBoxA(parent, text.c_str(), "Error", MB_OK | MB_ICONSTOP);
}

std::string LastErrorText() {
    char* buffer = nullptr;
    // The code is read before any other call can change it. FormatMessage allocates the buffer
    // that LocalFree releases, and a code with no system text gives the fixed sentence.
    DWORD code = ::GetLastError();
    ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = buffer ? buffer : "The message window could not be created.";
    if (buffer)
        ::LocalFree(buffer);
    return text;
}

} // namespace

DlgMessage::DlgMessage(const std::string& text)
    : DlgBase(winlayer::ModuleInstance(), IDD_MESSAGE), text_(text) {}

HWND DlgMessage::Show(HWND parent, const Event& event) {
    try {
        auto dialog = std::unique_ptr<DlgMessage>(new DlgMessage(event.messageText));
        HWND hwnd = dialog->CreateModeless(parent);
        if (!hwnd) {
            ShowBuildError(parent, LastErrorText());
            return nullptr;
        }
        // Until this point, the unique_ptr frees a dialog whose creation failed.
        dialog.release(); // owned by its window from now on
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
        return hwnd;
    } catch (const std::exception& e) {
        ShowBuildError(parent, e.what());
        return nullptr;
    }
}

void DlgMessage::SetupWindow() {
    HWND text = Item(IDC_MESSAGE_TEXT);
    ::SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(VariableFontFor(text)), TRUE);
    ::SetWindowTextA(text, text_.c_str());
    Center();
}

void DlgMessage::Center() {
    CenterOnScreen(hwnd_);
    ::SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace tempra
