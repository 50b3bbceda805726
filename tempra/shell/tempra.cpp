#include "tempra.h"

#include "about.h"
#include "errors.h"
#include "event_info_dialog.h"
#include "file_exists.h"
#include "help_window.h"
#include "list_text.h"
#include "message_dialog.h"
#include "resource.h"
#include "scoped_flag.h"
#include "time.h"

#include <algorithm>

namespace tempra {

namespace {

std::string CurrentFolder() {
    char buffer[MAX_PATH * 2] = "";
    const DWORD n = ::GetCurrentDirectoryA(sizeof buffer, buffer);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// For a tick: the folder the checks run in, and afterwards the one that was
// current before (the one a file dialog is showing).
class FolderForTick {
  public:
    explicit FolderForTick(const std::string& folder) {
        if (folder.empty())
            return;
        const std::string current = CurrentFolder();
        if (!current.empty() && current != folder && ::SetCurrentDirectoryA(folder.c_str()))
            restore_ = current;
    }
    ~FolderForTick() {
        if (!restore_.empty())
            ::SetCurrentDirectoryA(restore_.c_str());
    }
    FolderForTick(const FolderForTick&) = delete;
    FolderForTick& operator=(const FolderForTick&) = delete;

  private:
    std::string restore_;
};

} // namespace

// clang-format off
WL_BEGIN_TABLE(Tempra)
    WL_EV(WM_TIMER, EvTimer),
    // File menu and recent files.
    WL_CM(CM_FILENEW, CmFileNew),
    WL_CM(CM_FILECLOSE, CmFileClose),
    WL_CM(CM_FILEOPEN, CmFileOpen),
    WL_CM(CM_FILESAVE, CmFileSave),
    WL_CM(CM_FILESAVEAS, CmSaveAs),
    WL_CM(CM_OPENFILE1, CmOpenFile1),
    WL_CM(CM_OPENFILE2, CmOpenFile2),
    WL_CM(CM_OPENFILE3, CmOpenFile3),
    WL_CM(CM_OPENFILE4, CmOpenFile4),
    WL_CM(CM_EXIT, CmExit),
    // Event menu and its keys.
    WL_CM(CM_EVENTADD, CmEventAdd),
    WL_CM(CM_INSERTKEY, CmEventAdd),
    WL_CM(CM_EVENTEDIT, CmEventEdit),
    WL_CM(CM_EVENTCOPY, CmEventCopy),
    WL_CM(CM_ENTERKEY, CmEnterKey),
    WL_CM(CM_EVENTDELETE, CmEventDelete),
    WL_CM(CM_DELETEKEY, CmEventDelete),
    WL_CM(CM_EVENTENABLE, CmEventEnable),
    WL_CM(CM_EVENTINFO, CmEventInfo),
    WL_CM(CM_SETDEFAULTEVENT, CmSetDefaultEvent),
    WL_CM(CM_EVENTLAUNCH, CmEventLaunch),
    WL_CM(CM_CTRLENTERKEY, CmEventLaunch),
    WL_CM(CM_EVENTAUTOLAUNCH, CmEventAutoLaunch),
    WL_CM(CM_EVENTRESCHEDULE, CmEventReSchedule),
    WL_CM(CM_VIEWLOGFILE, CmViewLogFile),
    // Options menu.
    WL_CM(CM_SORTBYDESCRIPTION, CmSortByDescription),
    WL_CM(CM_SORTBYFREQUENCY, CmSortByFrequency),
    WL_CM(CM_SORTBYNEXTSCHEDULED, CmSortByNextScheduled),
    WL_CM(CM_SELECTFONT, CmSelectFont),
    WL_CM(CM_TOGGLECONTROL, CmToggleControl),
    WL_CM(CM_TOGGLESTATUS, CmToggleStatus),
    WL_CM(CM_TOGGLELABEL, CmToggleLabel),
    WL_CM(CM_TOGGLEBAR, CmToggleBar),
    WL_CM(CM_SAVESETTINGS, CmSaveSettings),
    WL_CM(CM_SAVESETTINGSNOW, CmSaveSettingsNow),
    WL_CM(CM_SYSTEMOPTIONS, CmSystemOptions),
    WL_CM(CM_STARTATLOGON, CmStartAtLogon),
    // Help menu.
    WL_CM(CM_HELPCONTENTS, CmHelpContents),
    WL_CM(CM_USINGHELP, CmUsingHelp),
    WL_CM(CM_HELPABOUT, CmHelpAbout),
    // Enabling and check marks, for menu items and buttons alike.
    WL_CE(CM_EVENTEDIT, CeEventEnable),
    WL_CE(CM_EVENTCOPY, CeEventEnable),
    WL_CE(CM_EVENTDELETE, CeEventEnable),
    WL_CE(CM_EVENTLAUNCH, CeEventEnable),
    WL_CE(CM_EVENTINFO, CeEventEnable),
    WL_CE(CM_EVENTENABLE, CeEventEnable),
    WL_CE(CM_EVENTAUTOLAUNCH, CeEventEnable),
    WL_CE(CM_EVENTRESCHEDULE, CeEventEnable),
    WL_CE(CM_FILESAVE, CeEventEnable),
    WL_CE(CM_FILESAVEAS, CeEventEnable),
    WL_CE(CM_FILECLOSE, CeEventEnable),
    WL_CE(CM_SORTBYDESCRIPTION, CeSortByDescription),
    WL_CE(CM_SORTBYFREQUENCY, CeSortByFrequency),
    WL_CE(CM_SORTBYNEXTSCHEDULED, CeSortByNextScheduled),
    WL_CE(CM_TOGGLECONTROL, CeToggleControl),
    WL_CE(CM_TOGGLESTATUS, CeToggleStatus),
    WL_CE(CM_TOGGLELABEL, CeToggleLabel),
    WL_CE(CM_SAVESETTINGS, CeSaveSettings),
    WL_CE(CM_STARTATLOGON, CeStartAtLogon),
WL_END_TABLE
// clang-format on

Tempra::Tempra(const std::string& startupFile, int showCmd)
    : file_(*this), frame_(*this), startupFile_(FullPath(startupFile)), showCmd_(showCmd) {
    systemEffects_ = std::make_unique<Win32LaunchEffects>();
    systemEffects_->SetMessageDialog(
        [this](const Event& event) { DlgMessage::Show(MainHandle(), event); });
    systemEffects_->SetProcessEnded(
        [this](uintptr_t process, uint32_t exitCode) { launcher_->ProgramEnded(process, exitCode); });
    SetLaunchEffects(*systemEffects_);
}

void Tempra::SetLaunchEffects(LaunchEffects& effects) {
    // A scheduler that has opened the start-up file already is not to open it again.
    const bool started = scheduler_ && scheduler_->Started();
    launcher_ = std::make_unique<Launcher>(effects);
    launcher_->SetObserver(&launchStatus_);
    scheduler_ = std::make_unique<Scheduler>(events_, schedulerLink_, *launcher_);
    if (!started)
        scheduler_->SetStartupFile(startupFile_);
}

Tempra::~Tempra() {
    if (timer_ && frame_.Handle())
        ::KillTimer(frame_.Handle(), ID_SCHEDULER_TIMER);
    splash_.reset();
    frame_.Destroy();
    if (accelerators_)
        ::DestroyAcceleratorTable(accelerators_);
}

// ---- the tick ----

LRESULT Tempra::EvTimer(WPARAM, LPARAM) {
    const suite::ScopedCount launching(launching_);
    const FolderForTick folder(folderForChecks_);
    scheduler_->EvTimer();
    return 0;
}

void Tempra::ClockChanged(bool slept) {
    const LocalTimeRules rules = readZoneRules_();
    if (!SameLocalTimeRules(rules, CurrentTimeEnvironment().rules)) {
        SetCurrentLocalTimeRules(rules);
        // The lines show local times: as a fresh start would show them now.
        if (client_.IsBound()) {
            GetSelEvent();
            ClearEventList();
            FillEventList();
        }
    }
    const suite::ScopedCount launching(launching_);
    const FolderForTick folder(folderForChecks_);
    scheduler_->ClockChanged(slept);
}

unsigned Tempra::SchedulerLink::ScheduleInterval() const {
    return app_.settings_.nScheduleInterval;
}
bool Tempra::SchedulerLink::SchedulingDisabled() const {
    return app_.SchedulingDisabled();
}
bool Tempra::SchedulerLink::SaveSettingsOnExit() const {
    return app_.settings_.saveSettingsOnExit;
}
bool Tempra::SchedulerLink::FileExists(const std::string& fileName) {
    return suite::FileExists(fileName);
}
void Tempra::SchedulerLink::OpenFile(const std::string& fileName) {
    // The schedule's own file, changed by another program: reloaded, with
    // the list's unsaved changes merged in when it has any.
    const std::string& open = app_.file_.FileName();
    if (open.empty() || fileName != open)
        app_.OpenFile(fileName);
    else if (app_.file_.IsModified())
        app_.ReloadKeepingChanges();
    else
        app_.ReloadFile();
}
// A save that failed (the lock stayed taken) left changes only here: they are
// saved now, merged with what changed on disk, rather than thrown away by a
// reload.
bool Tempra::SchedulerLink::FileHasBeenModified() {
    if (app_.file_.SavePending()) {
        if (app_.file_.RetryPendingSave(app_.events_))
            RebuildList();
        return false;
    }
    if (app_.file_.FileHasBeenModified(app_.settings_.bAutoLoadChanges))
        return true;
    app_.file_.NoteIfGone();
    return false;
}
std::string Tempra::SchedulerLink::ScheduleFileName() const {
    return app_.file_.FileName();
}
// After launches: never over a file that was loaded damaged.
void Tempra::SchedulerLink::SaveEventFile() {
    app_.file_.SaveAfterLaunch(app_.events_);
}
void Tempra::SchedulerLink::SaveDesktop() {
    app_.SaveDesktop();
}
void Tempra::SchedulerLink::RebuildList() {
    app_.ClearEventList();
    app_.FillEventList();
}
void Tempra::SchedulerLink::SetClockText(const std::string& text) {
    app_.SetClockText(text);
}
void Tempra::SchedulerLink::SetStatusText(const std::string& text) {
    app_.SetStatusText(text);
}
void Tempra::SchedulerLink::MissedRunsChanged(unsigned count) {
    app_.missedRuns_ = count;
    winlayer::StatusBar& bar = app_.frame_.GetStatusBar();
    // Said at once where the message area says nothing else.
    if (bar.IsBound() &&
        (bar.Message().empty() || bar.Message().find(" missed since ") != std::string::npos))
        app_.SetStatusText(std::string());
}

void Tempra::CommandDropped(UINT) {
    launcher_->Effects().DefaultBeep();
}

void Tempra::LaunchStatus::LaunchBegins(const Event& event) {
    winlayer::StatusBar& bar = app_.frame_.GetStatusBar();
    if (!bar.IsBound())
        return;
    before_ = bar.Message();
    shown_ = "Launching " + event.description + "...";
    bar.SetMessage(shown_);
    // Shown now: the launch may block before anything paints again.
    ::UpdateWindow(bar.Handle());
}

void Tempra::LaunchStatus::LaunchEnds() {
    winlayer::StatusBar& bar = app_.frame_.GetStatusBar();
    if (bar.IsBound() && !shown_.empty() && bar.Message() == shown_)
        bar.SetMessage(before_);
    shown_.clear();
}

// Said in the message area, where it stays after the launch: a box would
// hold the launch and the checks behind it.
void Tempra::LaunchStatus::LogNotWritten(const std::string& fileName) {
    winlayer::StatusBar& bar = app_.frame_.GetStatusBar();
    if (!bar.IsBound())
        return;
    bar.SetMessage("Cannot write the log file " + fileName);
    shown_.clear();
}

// ---- close ----

bool Tempra::CanClose() {
    if (settings_.saveSettingsOnExit)
        SaveDesktop();
    return CheckSave();
}

void Tempra::CmExit() {
    frame_.Send(WM_CLOSE);
}

// ---- list view ----

void Tempra::ClearEventList() {
    client_.List().ClearList();
}

void Tempra::SortEventList() {
    tempra::SortEventList(events_, settings_.sortKey);
}

void Tempra::FillEventList() {
    SortEventList();
    client_.Fill(events_, settings_.nScheduleInterval, savedSelection_);
}

int Tempra::GetSelEvent() {
    savedSelection_ = client_.List().GetSel();
    return savedSelection_;
}

void Tempra::SortBy(uint32_t key) {
    settings_.sortKey = key;
    ClearEventList();
    FillEventList();
}

void Tempra::CmSortByDescription() {
    SortBy(SortByDescription);
}
void Tempra::CmSortByFrequency() {
    SortBy(SortByFrequency);
}
void Tempra::CmSortByNextScheduled() {
    SortBy(SortByNextScheduled);
}

// ---- event commands ----

bool Tempra::EditCopy(Event& copy, const std::string& label, bool validateDescription) {
    SchedulingHold hold(*this);
    return prompts_->EditEvent(frame_.Handle(), copy, label, validateDescription);
}

void Tempra::AddEditedCopy(std::unique_ptr<Event> copy, const std::string& label) {
    if (!EditCopy(*copy, label, true))
        return;
    events_.push_back(std::move(copy));
    savedSelection_ = 0;
    ScheduleChanged();
}

void Tempra::ScheduleChanged() {
    ClearEventList();
    FillEventList();
    file_.SetModified();
}

void Tempra::CmEventAdd() {
    AddEditedCopy(std::make_unique<Event>(settings_.defaultEvent), "Add");
}

void Tempra::CmEventCopy() {
    int sel = GetSelEvent();
    if (sel < 0 || static_cast<size_t>(sel) >= events_.size())
        return;
    AddEditedCopy(std::make_unique<Event>(*events_[static_cast<size_t>(sel)]), "Copy");
}

void Tempra::CmEventEdit() {
    int sel = GetSelEvent();
    if (sel < 0 || static_cast<size_t>(sel) >= events_.size())
        return;
    Event* original = events_[static_cast<size_t>(sel)].get();
    auto copy = std::make_unique<Event>(*original);
    if (!EditCopy(*copy, "Edit", true))
        return;
    // The list may have changed while the sheet was open (a dropped file
    // re-sorts it): the event the copy was made from takes its fields, and
    // stays the event the schedule file knows (a save merging another
    // program's changes finds it so).
    const bool present = std::any_of(events_.begin(), events_.end(),
                                     [&](const auto& event) { return event.get() == original; });
    if (present)
        *original = *copy;
    else // the event went away meanwhile: keep the user's edit as a new one
        events_.push_back(std::move(copy));
    ScheduleChanged();
}

void Tempra::CmEnterKey() {
    if (GetSelEvent() < 0)
        CmEventAdd();
    else
        CmEventEdit();
}

void Tempra::CmSetDefaultEvent() {
    Event copy(settings_.defaultEvent);
    if (EditCopy(copy, "Default Event", false))
        settings_.defaultEvent = copy;
}

void Tempra::CmEventDelete() {
    int sel = GetSelEvent();
    if (sel < 0 || static_cast<size_t>(sel) >= events_.size())
        return;
    file_.Forget(events_[static_cast<size_t>(sel)].get());
    scheduler_->Forget(events_[static_cast<size_t>(sel)].get());
    events_.erase(events_.begin() + sel);
    client_.List().ResetLongest();
    savedSelection_ = 0;
    ScheduleChanged();
}

void Tempra::CmEventEnable() {
    int sel = GetSelEvent();
    if (sel < 0 || static_cast<size_t>(sel) >= events_.size())
        return;
    Event& e = *events_[static_cast<size_t>(sel)];
    e.enabled = e.enabled == 1 ? 0 : 1;
    ScheduleChanged();
}

void Tempra::CmEventInfo() {
    int sel = GetSelEvent();
    if (sel < 0 || static_cast<size_t>(sel) >= events_.size())
        return;
    // A copy: checks run while the dialog is open and may move or delete the event.
    const Event& event = *events_[static_cast<size_t>(sel)];
    const Time lastMissed = scheduler_->LastMissed(event);
    const Event shown = event;
    DlgEventInfo info(MainHandle(), shown);
    info.SetLastMissed(lastMissed);
    info.SetLastResult(LastResultText(event));
    info.Execute();
}

// The action alone: no beep, log, prompt or rescheduling.
void Tempra::CmEventLaunch() {
    int sel = GetSelEvent();
    if (sel < 0 || static_cast<size_t>(sel) >= events_.size())
        return;
    const suite::ScopedCount launching(launching_);
    ScopedCheckHold held(*scheduler_);
    launcher_->Launch(*events_[static_cast<size_t>(sel)]);
}

// Nobody waits on a program started for a test: its handle goes at once
// rather than with the copy, which Cancel throws away.
void Tempra::TestLaunch(Event& event) {
    const suite::ScopedCount launching(launching_);
    launcher_->Launch(event);
    if (launcher_->LastLaunchStartedProgram() && event.processInfo.hProcess != 0) {
        launcher_->Effects().CloseProcessHandle(event.processInfo.hProcess);
        event.processInfo.hProcess = 0;
    }
}

// The full launch with the past-due rules bypassed, then the after-execution
// rules, the save and the rebuild.
void Tempra::CmEventAutoLaunch() {
    int sel = GetSelEvent();
    if (sel < 0 || static_cast<size_t>(sel) >= events_.size())
        return;
    const suite::ScopedCount launching(launching_);
    ScopedCheckHold held(*scheduler_);
    scheduler_->CheckAndLaunchEvent(static_cast<size_t>(sel), true);
}

void Tempra::CmEventReSchedule() {
    int sel = GetSelEvent();
    if (sel < 0 || static_cast<size_t>(sel) >= events_.size())
        return;
    events_[static_cast<size_t>(sel)]->ReSchedule();
    ScheduleChanged();
}

void Tempra::CeEventEnable(winlayer::CommandEnabler& ce) {
    ce.Enable(!events_.empty());
}
void Tempra::CeSortByDescription(winlayer::CommandEnabler& ce) {
    ce.SetCheck(settings_.sortKey == SortByDescription);
}
void Tempra::CeSortByFrequency(winlayer::CommandEnabler& ce) {
    ce.SetCheck(settings_.sortKey == SortByFrequency);
}
void Tempra::CeSortByNextScheduled(winlayer::CommandEnabler& ce) {
    ce.SetCheck(settings_.sortKey == SortByNextScheduled);
}
void Tempra::CeToggleControl(winlayer::CommandEnabler& ce) {
    ce.SetCheck(settings_.controlBarShown);
}
void Tempra::CeToggleStatus(winlayer::CommandEnabler& ce) {
    ce.SetCheck(settings_.statusBarShown);
}
void Tempra::CeToggleLabel(winlayer::CommandEnabler& ce) {
    ce.SetCheck(settings_.labelBarShown);
}
void Tempra::CeSaveSettings(winlayer::CommandEnabler& ce) {
    ce.SetCheck(settings_.saveSettingsOnExit);
}

// ---- help ----

void Tempra::CmHelpContents() {
    ShowHelp(MainHandle(), HELPCTX_CONTENTS);
}
void Tempra::CmUsingHelp() {
    ShowHelp(MainHandle(), HELPCTX_USINGHELP);
}
void Tempra::CmHelpAbout() {
    DlgAbout(MainHandle()).Execute();
}

// ---- errors ----

void Tempra::Error(const std::string& message) {
    ::MessageBoxA(MainHandle(), message.c_str(), "Tempra", MB_OK | MB_ICONSTOP);
}

void Tempra::Notice(const std::string& text) {
    winlayer::StatusBar& bar = frame_.GetStatusBar();
    if (!text.empty())
        SetStatusText(text);
    else if (bar.IsBound() && !notice_.empty() && bar.Message() == notice_)
        ClearStatusBar();
    notice_ = text;
}

} // namespace tempra
