#pragma once
// The application object of tempra: it owns the event list, the default
// event, the schedule file, the desktop settings and the main window, runs the
// one-second tick and carries out every menu, key and button command.
#include "app.h"
#include "desktop_file.h"
#include "event_list_window.h"
#include "gdi.h"
#include "instance_claim.h"
#include "launch.h"
#include "main_frame.h"
#include "prompts.h"
#include "recent_files.h"
#include "run_key_win32.h"
#include "schedule_file.h"
#include "scheduler.h"
#include "system_options.h"
#include "win32_launch_effects.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tempra {

class Tempra : public winlayer::Application, public ErrorReporter {
  public:
    // startupFile: the first command-line argument; empty when there is none.
    explicit Tempra(const std::string& startupFile = std::string(), int showCmd = SW_SHOWNORMAL);
    ~Tempra() override;

    void InitInstance() override;
    void InitMainWindow();
    void SetupSpeedBar(SchedulerFrame& frame);

    // The switch of a tempra started by File > New: a window of its own,
    // though another tempra runs.
    static constexpr char kNewWindowSwitch[] = "/new";

    // The start-up picture is left out when off (the window tests).
    void SetShowSplash(bool on) { showSplash_ = on; }
    // The dialogs that ask the user; the program's own by default.
    void SetPrompts(TempraPrompts& prompts) { prompts_ = &prompts; }
    void UseSystemPrompts() { prompts_ = &systemPrompts_; }
    // The user's Run key, for "Start Tempra When I Log On"; the registry's by default.
    void SetRunKey(suite::RunKey& key) { runKey_ = &key; }
    // The claim of the start-up file, made before the application was built.
    void AdoptClaim(suite::InstanceClaim claim) { claim_ = std::move(claim); }
    // What marks the open schedule as this copy's: one tempra per schedule.
    static std::string ScheduleClaim(const std::string& fileName);
    const suite::InstanceClaim& Claim() const { return claim_; }
    // Another copy asks for the schedule: true when it is ours (the main
    // window then comes forward).
    bool AnswerClaimQuery(UINT message, LPARAM lParam);
    // What launching does to the world; the program's own by default.
    void SetLaunchEffects(LaunchEffects& effects);
    // The program's own effects, for a test that replaces only some of them.
    LaunchEffects& SystemEffects() { return *systemEffects_; }
    // The effects in use (the program's own or a test's).
    LaunchEffects& Effects() { return launcher_->Effects(); }
    Scheduler& GetScheduler() { return *scheduler_; }

    // ---- state ----
    EventList& Events() { return events_; }
    Event& DefaultEvent() { return settings_.defaultEvent; }
    DesktopSettings& Settings() { return settings_; }
    ScheduleFile& File() { return file_; }
    SchedulerFrame& Frame() { return frame_; }
    TSchWindowLayout& Client() { return client_; }
    const RecentFiles& Recent() const { return recent_; }
    HFONT ListFont() const { return listFont_.Get(); }
    // The DPI the main window is drawn at.
    int Dpi() const;
    // The main window moves to a screen of another scale: the list font and
    // the label bar are made anew for it.
    void DpiChanged(int dpi);
    bool Restoring() const { return restoring_; }
    bool ControlBarShown() const { return settings_.controlBarShown; }
    bool SchedulingDisabled() const { return settings_.schedulingDisabled; }
    void SetSchedulingDisabled(bool on) { settings_.schedulingDisabled = on; }

    // ---- status bar ----
    void ClearStatusBar();
    void SetStatusText(const std::string& text);
    void SetClockText(const std::string& text);

    // ---- close ----
    bool CanClose();

    // ---- list view ----
    void ClearEventList();
    void FillEventList();
    void SortEventList();
    int GetSelEvent();
    int SavedSelection() const { return savedSelection_; }
    void SetSavedSelection(int index) { savedSelection_ = index; }

    // ---- schedule files and recent files ----
    bool OpenFile(const std::string& fileName);
    // The scheduler's reload of the open schedule that another program
    // changed; a file that does not read whole leaves everything as it is.
    bool ReloadFile();
    bool QuickOpen(const std::string& fileName);
    bool CheckSave();
    bool SaveFileNameToMenu();
    void AddFileNamesToMenu();
    void SetMainWindowCaption();
    bool SaveEventFile(const std::string& fileName);

    // ---- desktop ----
    RECT GetDesktopSize();
    void RestoreDesktop();
    void SetDefaultDesktop();
    void SaveDesktop();

    // ---- system options and log files ----
    // Adopts the options at once: the settings, the list's columns.
    void SetSystemOptions(const SystemOptions& options);
    // The log files that exist, in the order they are offered; true when
    // there is at least one.
    bool BuildLogFileList(std::vector<std::string>& names);

    // ---- results of started programs ----
    // The last result of the event's program in words ("None" when none).
    std::string LastResultText(const Event& event) const;
    // The results beside the open schedule ("name.skd.results"): read when a
    // schedule opens, written whenever one changes.
    void LoadRunResults();
    void SaveRunResults();

    // ---- drops ----
    void EvDropFiles(HDROP drop);
    void AddFiles(const std::vector<TFileDrop>& files);

    // ErrorReporter: a stop-icon box captioned "Tempra"; a notice in the
    // status bar, gone from there when it has passed.
    void Error(const std::string& message) override;
    void Notice(const std::string& text) override;

    // A launch waits in message loops (its prompt, the key delay) that serve
    // the main window: no command may delete or replace the event meanwhile.
    // A command given then gets the default beep; the status bar says why.
    bool HoldsCommands() const override { return launching_ > 0; }
    void CommandDropped(UINT id) override;

    // The tick handler: WM_TIMER of the main window, whose timer every modal
    // loop (message boxes, common dialogs, the program's dialogs) dispatches,
    // so the clock runs and checks happen while they are open.
    LRESULT EvTimer(WPARAM, LPARAM);
    // WM_TIMECHANGE, WM_SETTINGCHANGE, resume from sleep (`slept`): the zone
    // rules are read again, the list shows its times under them, and the
    // schedule is checked at once.
    void ClockChanged(bool slept);
    // Browsing in a file dialog moves the current folder: while one is open
    // (`folder` the current folder before it; empty when it closes) the
    // checks run in that folder, so that events neither start nor log in the
    // one being browsed.
    void SetFolderForChecks(const std::string& folder) { folderForChecks_ = folder; }
    // Where the zone rules are read from; the platform's by default.
    void SetZoneRulesReader(std::function<LocalTimeRules()> reader) {
        readZoneRules_ = std::move(reader);
    }

    // ---- commands (public so that every one can be reached the same way) ----
    void CmFileNew();
    void CmFileClose();
    void CmFileOpen();
    void CmFileSave();
    void CmSaveAs();
    void CmOpenFile1();
    void CmOpenFile2();
    void CmOpenFile3();
    void CmOpenFile4();
    void CmExit();
    void CmEventAdd();
    void CmEventEdit();
    void CmEventCopy();
    void CmEnterKey();
    void CmEventDelete();
    void CmEventEnable();
    void CmEventInfo();
    void CmSetDefaultEvent();
    void CmEventLaunch();
    void CmEventAutoLaunch();
    void CmEventReSchedule();
    // Test in the event sheet: the action of the working copy, as Launch
    // runs it, while the sheet stays open.
    void TestLaunch(Event& event);
    void CmSortByDescription();
    void CmSortByFrequency();
    void CmSortByNextScheduled();
    void CmSelectFont();
    void CmToggleControl();
    void CmToggleStatus();
    void CmToggleLabel();
    void CmToggleBar();
    void CmSaveSettings();
    void CmSaveSettingsNow();
    void CmSystemOptions();
    void CmStartAtLogon();
    void CmViewLogFile();
    void CmHelpContents();
    void CmUsingHelp();
    void CmHelpAbout();

    void CeEventEnable(winlayer::CommandEnabler& ce);
    void CeSortByDescription(winlayer::CommandEnabler& ce);
    void CeSortByFrequency(winlayer::CommandEnabler& ce);
    void CeSortByNextScheduled(winlayer::CommandEnabler& ce);
    void CeToggleControl(winlayer::CommandEnabler& ce);
    void CeToggleStatus(winlayer::CommandEnabler& ce);
    void CeToggleLabel(winlayer::CommandEnabler& ce);
    void CeSaveSettings(winlayer::CommandEnabler& ce);
    void CeStartAtLogon(winlayer::CommandEnabler& ce);

  protected:
    void IdleAction() override;

  private:
    // The application as the scheduler sees it.
    class SchedulerLink : public SchedulerHost {
      public:
        explicit SchedulerLink(Tempra& app) : app_(app) {}
        unsigned ScheduleInterval() const override;
        bool SchedulingDisabled() const override;
        bool SaveSettingsOnExit() const override;
        bool FileExists(const std::string& fileName) override;
        void OpenFile(const std::string& fileName) override;
        bool FileHasBeenModified() override;
        std::string ScheduleFileName() const override;
        void SaveEventFile() override;
        void SaveDesktop() override;
        void RebuildList() override;
        void SetClockText(const std::string& text) override;
        void SetStatusText(const std::string& text) override;
        void MissedRunsChanged(unsigned count) override;

      private:
        Tempra& app_;
    };

    // "Launching <description>..." in the status bar while a launch runs;
    // afterwards the message area shows again what it showed before, unless
    // something else was put there meanwhile.
    class LaunchStatus : public LaunchObserver {
      public:
        explicit LaunchStatus(Tempra& app) : app_(app) {}
        void LaunchBegins(const Event& event) override;
        void LaunchEnds() override;
        void LogNotWritten(const std::string& fileName) override;
        void ResultsChanged(const std::string& note) override;

      private:
        Tempra& app_;
        std::string shown_, before_;
    };

    // Add, Copy, Edit and Set Event Defaults: the property sheet on a copy,
    // with scheduling held off while it is open. True when the user chose OK.
    bool EditCopy(Event& copy, const std::string& label, bool validateDescription);
    // Add and Copy: the new event joins the schedule when the sheet ends with OK.
    void AddEditedCopy(std::unique_ptr<Event> copy, const std::string& label);
    // After every change to the schedule: the list is rebuilt and the schedule marked modified.
    void ScheduleChanged();
    // Save and Save As; false only when a file was written and that failed
    // (a cancelled file dialog is no failure).
    bool SaveSchedule();
    bool SaveScheduleAs();
    // Whether this copy may make a file its schedule: it holds the file's
    // claim already, or `claim` takes it now. False, after saying so, when
    // another tempra has the file open.
    bool ClaimFor(const std::string& fileName, suite::InstanceClaim& claim);
    // Takes the claim of a schedule about to become the open one.
    bool ClaimSchedule(const std::string& fileName);
    // After a save that merged another program's changes: the list shows them.
    void ShowMerge();
    // The reload of a changed schedule file while the list has unsaved
    // changes: the file's changes join them, and the list stays unsaved.
    void ReloadKeepingChanges();
    // After either: when another program changed something, the list shows
    // it and the status bar says `said`.
    void ShowOtherProgramsChanges(const char* said);
    void SortBy(uint32_t key);
    void OpenRecent(unsigned k);
    void ApplyMenuChanges(const std::vector<RecentMenuChange>& changes);
    void SetListFont(const LOGFONTA& font);
    void ShowSplash();
    void ControlBarToSide();

    EventList events_;
    DesktopSettings settings_;
    ScheduleFile file_;
    RecentFiles recent_;
    SchedulerFrame frame_;
    TSchWindowLayout client_;
    winlayer::Font listFont_;
    int listFontDpi_ = 96; // the DPI the list font was made for
    SystemPrompts systemPrompts_{*this};
    TempraPrompts* prompts_ = &systemPrompts_;
    std::unique_ptr<winlayer::Window> splash_;
    SchedulerLink schedulerLink_{*this};
    LaunchStatus launchStatus_{*this};
    std::unique_ptr<Win32LaunchEffects> systemEffects_;
    std::unique_ptr<Launcher> launcher_;
    std::unique_ptr<Scheduler> scheduler_;

    suite::Win32RunKey systemRunKey_;
    suite::RunKey* runKey_ = &systemRunKey_;
    suite::InstanceClaim claim_;

    std::string startupFile_;
    std::string notice_; // the file's notice in the status bar
    int showCmd_;
    bool showSplash_ = true;
    bool restoring_ = true;
    int savedSelection_ = -1;
    int launching_ = 0; // launches (and checks that may launch) under way
    std::string folderForChecks_;
    unsigned missedRuns_ = 0; // shown in the message area when it has nothing else to say
    std::function<LocalTimeRules()> readZoneRules_ = [] { return PlatformLocalTimeRules(); };
    UINT_PTR timer_ = 0;
    HACCEL accelerators_ = nullptr;

    WL_MESSAGE_TABLE(Tempra, winlayer::Application);
};

// Holds the scheduling-disabled flag set for a scope and puts back the value
// it had; the scheduler's checks are held meanwhile, so that what falls due
// runs when the scope ends.
class SchedulingHold {
  public:
    explicit SchedulingHold(Tempra& app)
        : app_(app), previous_(app.SchedulingDisabled()), checks_(app.GetScheduler()) {
        app_.SetSchedulingDisabled(true);
    }
    ~SchedulingHold() { app_.SetSchedulingDisabled(previous_); }
    SchedulingHold(const SchedulingHold&) = delete;
    SchedulingHold& operator=(const SchedulingHold&) = delete;

  private:
    Tempra& app_;
    bool previous_;
    ScopedCheckHold checks_;
};

} // namespace tempra
