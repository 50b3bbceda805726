#include "browse.h"

#include "message_boxes.h"
#include "resource.h"

#include <commdlg.h>
#include <dlgs.h>

#include <vector>

namespace tempra {

namespace {

// The file dialogs move the current directory; it is put back afterwards.
class KeepDirectory {
  public:
    KeepDirectory() { GetDirectory(saved_); }
    ~KeepDirectory() {
        if (!saved_.empty())
            ::SetCurrentDirectoryA(saved_.c_str());
    }
    KeepDirectory(const KeepDirectory&) = delete;
    KeepDirectory& operator=(const KeepDirectory&) = delete;

  private:
    std::string saved_;
};

// "Name|patterns|" with the bars as the dialog's separators.
std::vector<char> FilterText(const char* filter) {
    std::vector<char> text(filter, filter + lstrlenA(filter));
    for (char& c : text)
        if (c == '|')
            c = '\0';
    text.push_back('\0');
    text.push_back('\0');
    return text;
}

// The lists of the dialog are owner-drawn, and the common dialog gives
// their rows its own height: Wine's is 16 pixels, for its folder pictures, at
// any DPI, too short for the text at 150 % and more. Once the dialog is made,
// rows shorter than their text grow to fit it (taller rows stay).
void FitRows(HWND dialog) {
    for (const int id : {lst1, lst2, cmb2}) {
        HWND control = ::GetDlgItem(dialog, id);
        if (!control)
            continue;
        HDC dc = ::GetDC(control);
        const HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm{};
        ::GetTextMetricsA(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(control, dc);
        const int fits = tm.tmHeight + 2; // the dialog draws its text 1 pixel down
        const bool combo = id == cmb2;
        const UINT get = combo ? CB_GETITEMHEIGHT : LB_GETITEMHEIGHT;
        const UINT set = combo ? CB_SETITEMHEIGHT : LB_SETITEMHEIGHT;
        if (static_cast<int>(::SendMessageA(control, get, 0, 0)) < fits)
            ::SendMessageA(control, set, 0, MAKELPARAM(fits, 0));
    }
}

// Answers nothing itself (the dialog does its own work), only fits the rows.
UINT_PTR CALLBACK BrowseHook(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        FitRows(dialog);
        return TRUE;
    }
    return FALSE;
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool BrowseDirectory(HWND owner, const std::string& start, std::string& chosen) {
    KeepDirectory keep;
    // The hidden file name "~" matches nothing: the dialog ends with the
    // directory shown followed by "~".
    char file[MAX_PATH] = "~";
    const std::vector<char> filter = FilterText("Bogus|~|");
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = ::GetModuleHandleA(nullptr);
    ofn.lpstrFilter = filter.data();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = IsDirectory(start) ? start.c_str() : nullptr;
    // Without a title of its own the system would call it "Save As".
    ofn.lpstrTitle = "Working Directory";
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_WORKINGDIR);
    ofn.lpfnHook = BrowseHook;
    if (::GetSaveFileNameA(&ofn)) {
        const size_t n = lstrlenA(file);
        chosen.assign(file, n > 0 ? n - 1 : 0);
        return true;
    }
    if (const DWORD error = ::CommDlgExtendedError()) {
        const std::string text =
            "The directory dialog cannot be shown.\nError number: " + std::to_string(error);
        ::MessageBoxA(owner, text.c_str(), "WARNING", MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}

bool BrowseProgram(HWND owner, const char* title, const char* filter, std::string& chosen) {
    KeepDirectory keep;
    char file[MAX_PATH] = "";
    const std::vector<char> filterText = FilterText(filter);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = ::GetModuleHandleA(nullptr);
    ofn.lpstrFilter = filterText.data();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title ? title : "Command Line";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLETEMPLATE |
                OFN_ENABLEHOOK;
    ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_COMMANDLINE);
    ofn.lpfnHook = BrowseHook;
    if (!::GetOpenFileNameA(&ofn))
        return false;
    chosen = file;
    return true;
}

} // namespace tempra
