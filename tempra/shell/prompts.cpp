#include "prompts.h"

#include <commdlg.h>

namespace tempra {

bool SystemPrompts::AskFileName(HWND owner, const char* title, DWORD flags, std::string& name) {
    static const char filter[] = "Tempra Files (*.skd)\0*.skd\0";
    char buffer[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    ofn.lpstrTitle = title;
    // A name that need not exist is one to save under: the save dialog, whose
    // button says so. Its own overwrite prompt stays off, since the program
    // asks its own question about an existing file.
    const bool forSaving = (flags & OFN_FILEMUSTEXIST) == 0;
    ofn.Flags = forSaving ? flags & ~static_cast<DWORD>(OFN_OVERWRITEPROMPT) : flags;
    if (!(forSaving ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn)))
        return false;
    name = buffer;
    return true;
}

bool SystemPrompts::AskFont(HWND owner, LOGFONTA& font) {
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &font;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST;
    cf.nFontType = SCREEN_FONTTYPE;
    // The program's own layout of the dialog, when the resources carry one.
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    if (::FindResourceA(module, MAKEINTRESOURCEA(4), MAKEINTRESOURCEA(5))) {
        cf.Flags |= CF_ENABLETEMPLATE;
        cf.hInstance = module;
        cf.lpTemplateName = MAKEINTRESOURCEA(4);
    }
    return ::ChooseFontA(&cf) != FALSE;
}

// The property sheet is not part of the program yet: nothing is adopted.
bool SystemPrompts::EditEvent(HWND, Event&, const std::string&, bool) {
    return false;
}

} // namespace tempra
