#include "prompts.h"

#include "event_sheet.h"
#include "tempra.h"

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
    // Checks run while the dialog is open: in the folder current before it.
    char before[MAX_PATH * 2] = "";
    if (::GetCurrentDirectoryA(sizeof before, before) < sizeof before)
        app_.SetFolderForChecks(before);
    const BOOL chosen = forSaving ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
    app_.SetFolderForChecks(std::string());
    if (!chosen)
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

// The label tells the caller's purpose; the sheet is captioned "Event"
// whatever it is.
bool SystemPrompts::EditEvent(HWND owner, Event& event, const std::string&,
                              bool validateDescription) {
    EventSheetContext context;
    context.app = &app_;
    context.testLaunch = [this](Event& tested) { app_.TestLaunch(tested); };
    context.editor.batchFileEditor = [this] { return app_.Settings().sBatchFileEditor; };
    context.editor.effects = &app_.Effects();
    DlgEvent sheet(owner, event, validateDescription, std::move(context));
    return sheet.Execute() == IDOK;
}

} // namespace tempra
