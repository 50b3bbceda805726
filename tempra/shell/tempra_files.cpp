// The schedule file commands of the application, the save question, the
// recent files of the "&File" menu, the caption and dropped files.
#include "file_exists.h"
#include "resource.h"
#include "tempra.h"

#include <commdlg.h>

namespace tempra {

namespace {
int Ask(HWND owner, const char* text) {
    return ::MessageBoxA(owner, text, "Tempra", MB_YESNOCANCEL | MB_ICONQUESTION);
}
} // namespace

bool Tempra::CheckSave() {
    if (!file_.IsModified())
        return true;
    // A check while the question is open could reload the file under the
    // changes it is about; what falls due meanwhile runs right after.
    ScopedCheckHold held(*scheduler_);
    switch (Ask(MainHandle(), "File has been modified. Save changes?")) {
    case IDCANCEL:
        return false;
    case IDYES:
        // A save that failed has been reported and the changes are still only
        // here: closing now would lose them.
        return SaveSchedule();
    default:
        file_.SetModified(false);
        return true;
    }
}

// A schedule open here is being run: a new one gets a window of its own (a
// tempra started without a schedule would only bring this one forward).
// Without one, this window takes the new, empty schedule.
void Tempra::CmFileNew() {
    if (file_.FileName().empty()) {
        CmFileClose();
        return;
    }
    ProcessInfo started;
    const std::string line =
        suite::JoinCommandLine(suite::ThisProgram(), {std::string(kNewWindowSwitch)});
    if (!Effects().StartProcess(line, std::string(), SW_SHOWNORMAL, started)) {
        Effects().ReportLastError();
        return;
    }
    Effects().CloseProcessHandle(started.hProcess);
}

void Tempra::CmFileClose() {
    if (!CheckSave())
        return;
    ClearEventList();
    events_.clear();
    file_.SetFileName(std::string());
    claim_.Release();
    SetMainWindowCaption();
    client_.List().ResetLongest();
}

void Tempra::CmFileOpen() {
    if (!CheckSave())
        return;
    std::string name;
    if (!prompts_->AskFileName(MainHandle(), nullptr,
                               OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, name))
        return;
    if (OpenFile(name) && SaveFileNameToMenu())
        AddFileNamesToMenu();
}

bool Tempra::OpenFile(const std::string& name) {
    // Kept by its full name: the file dialogs change the current folder.
    const std::string fileName = FullPath(name);
    // No check in the middle of it (its error reports wait for an answer);
    // what falls due meanwhile runs right after.
    ScopedCheckHold held(*scheduler_);
    // A schedule another tempra runs is left to it, and what is open stays.
    if (!ClaimSchedule(fileName))
        return false;
    file_.SetFileName(fileName);
    file_.StoreFileInformation();
    ClearEventList();
    bool ok = file_.LoadEventFile(events_);
    if (ok) {
        FillEventList();
        LoadRunResults();
    } else {
        file_.SetFileName(std::string());
        claim_.Release();
    }
    SetMainWindowCaption();
    file_.SetModified(false);
    return ok;
}

bool Tempra::ReloadFile() {
    if (!file_.Reload(events_))
        return false;
    ClearEventList();
    FillEventList();
    SetMainWindowCaption();
    return true;
}

bool Tempra::QuickOpen(const std::string& fileName) {
    // Asked first: no question about saving for a schedule that is not opened.
    suite::InstanceClaim probe;
    if (!ClaimFor(fileName, probe))
        return false;
    probe.Release();
    if (!CheckSave())
        return false;
    return OpenFile(fileName);
}

void Tempra::OpenRecent(unsigned k) {
    // A copy: the recent list is not changed by reopening.
    std::string name = recent_.Name(k);
    QuickOpen(name);
}

void Tempra::CmOpenFile1() {
    OpenRecent(1);
}
void Tempra::CmOpenFile2() {
    OpenRecent(2);
}
void Tempra::CmOpenFile3() {
    OpenRecent(3);
}
void Tempra::CmOpenFile4() {
    OpenRecent(4);
}

// The schedule's own file keeps what another program wrote to it meanwhile;
// another file gets the list as it is.
bool Tempra::SaveEventFile(const std::string& fileName) {
    ScopedCheckHold held(*scheduler_);
    const bool own = !file_.FileName().empty() && (fileName == file_.FileName() ||
                                                   FileKey(fileName) == FileKey(file_.FileName()));
    if (!own)
        return file_.SaveEventFile(events_, fileName);
    const bool saved = file_.SaveSchedule(events_);
    ShowMerge();
    return saved;
}

void Tempra::CmFileSave() {
    SaveSchedule();
}

bool Tempra::SaveSchedule() {
    if (!file_.FileName().empty())
        return SaveEventFile(file_.FileName());
    return SaveScheduleAs();
}

void Tempra::CmSaveAs() {
    SaveScheduleAs();
}

// Over an existing file the new schedule replaces the old one only once it is
// completely written: a failed save leaves the old file as it was.
bool Tempra::SaveScheduleAs() {
    std::string chosen;
    if (!prompts_->AskFileName(MainHandle(), "Save", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               chosen))
        return true;
    const std::string name = FullPath(SaveAsFileName(chosen));
    // The file becomes this copy's schedule: not one another tempra runs.
    suite::InstanceClaim claim;
    if (!ClaimFor(name, claim))
        return true;
    if (suite::FileExists(name) && Ask(MainHandle(), "Overwrite existing file?") != IDYES)
        return true;
    const bool saved = SaveEventFile(name);
    if (saved && !claim.Key().empty())
        claim_ = std::move(claim);
    SetMainWindowCaption();
    return saved;
}

bool Tempra::SaveFileNameToMenu() {
    std::string name = file_.FileName();
    bool added = recent_.Add(name);
    file_.SetFileName(name);
    return added;
}

void Tempra::ApplyMenuChanges(const std::vector<RecentMenuChange>& changes) {
    // Compact or not, the items go into the menu bar, which keeps them while away.
    HMENU bar = frame_.MenuBar();
    HMENU fileMenu = bar ? ::GetSubMenu(bar, 0) : nullptr;
    if (!fileMenu)
        return;
    for (const RecentMenuChange& c : changes) {
        switch (c.kind) {
        case RecentMenuChange::AppendSeparator:
            ::AppendMenuA(fileMenu, MF_SEPARATOR, 0, nullptr);
            break;
        case RecentMenuChange::AppendItem:
            ::AppendMenuA(fileMenu, MF_STRING, c.id, c.text.c_str());
            break;
        case RecentMenuChange::RelabelItem:
            ::ModifyMenuA(fileMenu, c.id, MF_BYCOMMAND | MF_STRING, c.id, c.text.c_str());
            break;
        }
    }
    ::DrawMenuBar(frame_.Handle());
}

void Tempra::AddFileNamesToMenu() {
    ApplyMenuChanges(recent_.MenuChangesAfterAdd());
}

void Tempra::SetMainWindowCaption() {
    if (frame_.IsBound() && !frame_.Compact())
        frame_.SetText(MainWindowCaption(file_.FileName()));
}

// ---- dropped files ----

void Tempra::EvDropFiles(HDROP drop) {
    AddFiles(TakeDroppedFiles(drop));
}

void Tempra::AddFiles(const std::vector<TFileDrop>& files) {
    {
        SchedulingHold hold(*this);
        for (const TFileDrop& f : files) {
            auto e = std::make_unique<Event>();
            e->SetEventFromFileName(f.WhoAmI());
            events_.push_back(std::move(e));
        }
    }
    savedSelection_ = 0;
    ClearEventList();
    FillEventList();
    file_.SetModified();
}

} // namespace tempra
