// tempra's application object running due events for real: its tick opens
// the start-up schedule, starts a recording program in its directory and
// types keys into it, suspends the schedule until that program ends, opens the
// modeless message dialog, writes the log and saves the rescheduled events.
// Only beeps and ending the session are recorded instead of carried out.
#include "ascii_case.h"
#include "gui_support.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>

using namespace guitest;

namespace {

// The application's own effects, except the two that must never run here.
class SessionSafeEffects : public tempra::LaunchEffects {
  public:
    explicit SessionSafeEffects(tempra::LaunchEffects& real) : real_(real) {}
    int beeps = 0;
    std::vector<uint32_t> sessionEnds;
    std::function<void()> onEndSession; // looks at the world as the session would end

    void Beep() override { ++beeps; }
    void EndSession(uint32_t action) override {
        sessionEnds.push_back(action);
        if (onEndSession)
            onEndSession();
    }

    bool AppendToFile(const std::string& name, const std::string& text) override {
        return real_.AppendToFile(name, text);
    }
    bool AskOkCancel(const std::string& text) override { return real_.AskOkCancel(text); }
    std::string GetCurrentDir() override { return real_.GetCurrentDir(); }
    bool SetCurrentDir(const std::string& dir) override { return real_.SetCurrentDir(dir); }
    bool StartProcess(const std::string& commandLine, const std::string& workingDir,
                      uint32_t showState, tempra::ProcessInfo& info) override {
        return real_.StartProcess(commandLine, workingDir, showState, info);
    }
    void WaitForInputIdle(const tempra::ProcessInfo& info, uint32_t ms) override {
        real_.WaitForInputIdle(info, ms);
    }
    tempra::ProcessWait WaitForProcess(uintptr_t process, uint32_t ms) override {
        return real_.WaitForProcess(process, ms);
    }
    void CloseProcessHandle(uintptr_t process) override { real_.CloseProcessHandle(process); }
    bool WatchProcess(uintptr_t process) override { return real_.WatchProcess(process); }
    uintptr_t DuplicateProcessHandle(uintptr_t process) override {
        return real_.DuplicateProcessHandle(process);
    }
    std::string LastErrorText() override { return real_.LastErrorText(); }
    void AskToClose(uint32_t processId) override { real_.AskToClose(processId); }
    void EndProcess(uintptr_t process) override { real_.EndProcess(process); }
    tempra::FrontWindow ForegroundWindow() override { return real_.ForegroundWindow(); }
    uint32_t OwnProcessId() override { return real_.OwnProcessId(); }
    tempra::KeySink& Keys() override { return real_.Keys(); }
    const tempra::KeyboardLayout& Layout() override { return real_.Layout(); }
    void ShowMessageDialog(const tempra::Event& event) override { real_.ShowMessageDialog(event); }
    void ReportLastError() override { real_.ReportLastError(); }
    void ErrorBox(const std::string& text) override { real_.ErrorBox(text); }
    void ShowErrorText(const std::string& text) override { real_.ShowErrorText(text); }

  private:
    tempra::LaunchEffects& real_;
};

std::string ExeDir() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of("\\/") + 1);
}

std::string CurrentDir() {
    char dir[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, dir);
    return dir;
}

// The open message dialogs of this thread, by their text.
struct MessageDialogs {
    std::vector<HWND> windows;
    std::vector<std::string> texts;
};

BOOL CALLBACK CollectMessageDialog(HWND hwnd, LPARAM out) {
    char cls[16] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    HWND text = ::GetDlgItem(hwnd, IDC_MESSAGE_TEXT);
    if (lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(hwnd) && text) {
        char buf[512] = "";
        ::GetWindowTextA(text, buf, sizeof buf);
        auto* found = reinterpret_cast<MessageDialogs*>(out);
        found->windows.push_back(hwnd);
        found->texts.push_back(buf);
    }
    return TRUE;
}

MessageDialogs OpenMessageDialogs() {
    MessageDialogs found;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectMessageDialog,
                        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Everything the key recorder wrote, by kind.
struct Record {
    std::string cwd, show, chars;
};

Record ReadRecord(const std::string& file) {
    std::istringstream in(ReadFileBytes(file));
    Record r;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cwd ", 0) == 0)
            r.cwd = line.substr(4);
        else if (line.rfind("show ", 0) == 0)
            r.show = line.substr(5);
        else if (line.rfind("char ", 0) == 0)
            r.chars += static_cast<char>(std::stoi(line.substr(5)));
    }
    return r;
}

// Notes whether the message box open on this thread shows the stop icon; it
// looks before the answerer (which polls every 50 ms) presses a button.
class StopIconSpy {
  public:
    StopIconSpy() {
        spy_ = this;
        timer_ = ::SetTimer(nullptr, 0, 10, &StopIconSpy::Tick);
    }
    ~StopIconSpy() {
        ::KillTimer(nullptr, timer_);
        spy_ = nullptr;
    }
    StopIconSpy(const StopIconSpy&) = delete;
    StopIconSpy& operator=(const StopIconSpy&) = delete;
    bool SawBox() const { return sawBox_; }
    bool SawStopIcon() const { return sawStopIcon_; }

  private:
    static BOOL CALLBACK FindIcon(HWND child, LPARAM self) {
        char cls[16] = "";
        ::GetClassNameA(child, cls, sizeof cls);
        const HICON stop = ::LoadIconA(nullptr, IDI_HAND);
        if (lstrcmpiA(cls, "Static") == 0 &&
            reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0)) == stop)
            reinterpret_cast<StopIconSpy*>(self)->sawStopIcon_ = true;
        return TRUE;
    }
    static BOOL CALLBACK FindBox(HWND hwnd, LPARAM self) {
        char cls[16] = "";
        ::GetClassNameA(hwnd, cls, sizeof cls);
        if (lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(hwnd)) {
            reinterpret_cast<StopIconSpy*>(self)->sawBox_ = true;
            ::EnumChildWindows(hwnd, &FindIcon, self);
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (spy_)
            ::EnumThreadWindows(::GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(spy_));
    }
    static StopIconSpy* spy_;
    UINT_PTR timer_ = 0;
    bool sawBox_ = false;
    bool sawStopIcon_ = false;
};
StopIconSpy* StopIconSpy::spy_ = nullptr;

class AppExecution : public ::testing::Test {
  protected:
    ScratchDir dir; // the schedule, the log and the record live here
    const tempra::Time due{tempra::Date(15, 6, 2030), 10, 0, 5};
    const tempra::Time tomorrow{tempra::Date(16, 6, 2030), 10, 0, 5};

    tempra::Event DueEvent(const std::string& description) {
        tempra::Event e;
        e.description = description;
        e.enabled = 1;
        e.frequency = tempra::Daily;
        e.nextScheduled = due;
        return e;
    }
    void Write(const std::string& file, const std::vector<tempra::Event>& events) {
        tempra::EventList list;
        for (const tempra::Event& e : events)
            list.push_back(std::make_unique<tempra::Event>(e));
        WriteFileBytes(file, tempra::WriteSchedule(list));
    }
    tempra::EventList Saved(const std::string& file) {
        tempra::EventList saved;
        EXPECT_TRUE(tempra::ReadScheduleFile(file, saved).Complete());
        return saved;
    }
    // One timer message through the application's own loop, at a moment of 6/15/30.
    void TickAt(AppUnderTest& ui, unsigned hour, unsigned minute, unsigned second) {
        ui.Clock().Set(tempra::LocalDateTime{2030, 6, 15, hour, minute, second});
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
        ui.Pump();
    }
};

TEST_F(AppExecution, DueEventsRunFromTheStartupScheduleAndAreSavedRescheduled) {
    const std::string workDir = dir.Path() + "\\work";
    ASSERT_TRUE(::CreateDirectoryA(workDir.c_str(), nullptr));
    const std::string logFile = dir.Path() + "\\events.log";
    const std::string recordFile = dir.Path() + "\\record.txt";

    tempra::Event recorder = DueEvent("Keys");
    recorder.commandLine = "\"" + ExeDir() + "keyrecorder.exe\" \"" + recordFile + "\"";
    recorder.workingDirectory = workDir;
    recorder.runStyle = SW_MAXIMIZE;
    recorder.sendKeys = 1;
    recorder.keysDelay = 300;
    recorder.keysToSend = "+abc{tab 2}{enter}";
    recorder.suspendSchedule = 1; // the message waits until the recorder has ended
    recorder.logToFile = 1;
    recorder.logFileName = logFile;
    tempra::Event note = DueEvent("Note");
    note.action = tempra::DisplayMessage;
    note.messageText = "Backup finished";
    note.audibleAlarm = 1;
    note.logToFile = 1;
    note.logFileName = logFile;
    tempra::Event later = DueEvent("Later");
    later.nextScheduled = tempra::Time(tempra::Date(15, 6, 2030), 11, 0, 0);
    // The list keeps them sorted by description: the recorder comes first.
    Write("today.skd", {note, later, recorder});

    AppUnderTest ui(dir.Path() + "\\today.skd");
    SessionSafeEffects effects(ui.App().SystemEffects());
    ui.App().SetLaunchEffects(effects);

    ASSERT_EQ(ui.Lines().size(), 3u); // open as the window was shown
    TickAt(ui, 10, 0, 6);             // no check second: nothing happens
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "");

    TickAt(ui, 10, 0, 10); // starts the recorder and types the keys; the rest waits for it
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "Scheduling suspended");
    EXPECT_TRUE(OpenMessageDialogs().windows.empty());
    EXPECT_EQ(CurrentDir(), dir.Path());

    // The note, due since the suspended check began, runs once the recorder has ended.
    const DWORD start = ::GetTickCount();
    while (OpenMessageDialogs().windows.empty() && ::GetTickCount() - start < 30000) {
        TickAt(ui, 10, 0, 20);
        ::Sleep(100);
    }
    const MessageDialogs shown = OpenMessageDialogs();
    ASSERT_EQ(shown.texts, std::vector<std::string>{"Backup finished"});
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "");
    EXPECT_EQ(effects.beeps, 1);
    EXPECT_TRUE(effects.sessionEnds.empty());

    // The dialog is modeless: the launch returned while it stays open until its OK.
    ::PostMessageA(shown.windows[0], WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ui.Pump();
    EXPECT_TRUE(OpenMessageDialogs().windows.empty());

    const Record record = ReadRecord(recordFile);
    EXPECT_EQ(suite::AsciiUppered(record.cwd), suite::AsciiUppered(workDir));
    EXPECT_EQ(record.show, "3 3");
    EXPECT_EQ(record.chars, "Abc\t\t\r");

    // The recorder's end is told by the message loop, before or after the note ran.
    const std::string log = ReadFileBytes(logFile);
    EXPECT_EQ(log.rfind("06/15/30 10:00:10 Keys\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("06/15/30 10:00:20 Note\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Keys ended: exit code 0 after 0:00:"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;

    // Both ran once and moved to tomorrow, in memory, in the list and on disk.
    const tempra::EventList saved = Saved("today.skd");
    ASSERT_EQ(saved.size(), 3u);
    for (const auto& e : saved) {
        SCOPED_TRACE(e->description);
        const bool ran = e->description != "Later";
        EXPECT_EQ(e->nextScheduled, ran ? tomorrow : later.nextScheduled);
        EXPECT_EQ(e->lastExecuted != tempra::NeverTime(), ran);
    }
    for (const auto& e : ui.App().Events())
        EXPECT_NE(e->nextScheduled, due) << e->description;
    int showingTomorrow = 0;
    for (const std::string& line : ui.Lines())
        showingTomorrow += line.find(tomorrow.AsString(true)) != std::string::npos;
    EXPECT_EQ(showingTomorrow, 2);
    EXPECT_FALSE(ui.App().File().IsModified());
}

// The program's end comes through the message loop: the log gets its exit
// code, the status bar tells a failed run, the result stays beside the
// schedule for the Information dialog and skd.
TEST_F(AppExecution, AProgramsExitCodeIsLoggedShownAndKeptBesideTheSchedule) {
    const std::string logFile = dir.Path() + "\\jobs.log";
    tempra::Event exit3 = DueEvent("Exit three");
    exit3.commandLine = "cmd /c exit 3";
    exit3.runStyle = SW_HIDE;
    exit3.logToFile = 1;
    exit3.logFileName = logFile;
    tempra::Event missing = DueEvent("Missing");
    missing.commandLine = "no-such-program-here.exe";
    missing.logToFile = 1;
    missing.logFileName = logFile;
    Write("jobs.skd", {exit3, missing});

    AppUnderTest ui(dir.Path() + "\\jobs.skd");
    SessionSafeEffects effects(ui.App().SystemEffects());
    ui.App().SetLaunchEffects(effects);
    BoxAnswerer answers({IDOK}); // "File not found" of the program that is not there
    TickAt(ui, 10, 0, 10);

    const tempra::Event& started = *ui.App().Events()[0];
    ASSERT_EQ(started.description, "Exit three");
    const DWORD start = ::GetTickCount();
    while (ReadFileBytes(logFile).find("ended") == std::string::npos &&
           ::GetTickCount() - start < 30000) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        ui.Clock().Set(tempra::LocalDateTime{2030, 6, 15, 10, 0, 12});
        ui.Pump();
    }
    const std::string log = ReadFileBytes(logFile);
    EXPECT_NE(log.find("06/15/30 10:00:10 Exit three\r\n"), std::string::npos) << log;
    // Told by the message loop as soon as cmd has ended: at 10:00:10 or 10:00:12.
    EXPECT_NE(log.find(" Exit three ended: exit code 3 after 0:00:0"), std::string::npos) << log;
    EXPECT_NE(log.find("Missing: could not start: File not found\r\n"), std::string::npos) << log;
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "Exit three ended: exit code 3");
    const std::string shown = ui.App().LastResultText(started);
    EXPECT_EQ(shown.rfind("Exit code 3 after 0:00:0", 0), 0u) << shown;

    const tempra::RunResults kept =
        tempra::RunResults::Read(ReadFileBytes(dir.Path() + "\\jobs.skd.results"));
    ASSERT_NE(kept.Find(exit3), nullptr);
    EXPECT_EQ(kept.Find(exit3)->exitCode, 3u);
    ASSERT_NE(kept.Find(missing), nullptr);
    EXPECT_EQ(kept.Find(missing)->state, tempra::RunResult::State::Failed);
}

// A program that would run for minutes is stopped at its time limit of one
// minute: asked to close, ended a little later if it does not.
TEST_F(AppExecution, ATimeLimitStopsALongProgram) {
    const std::string logFile = dir.Path() + "\\limit.log";
    tempra::Event slow = DueEvent("Slow");
    slow.commandLine = "\"" + ExeDir() + "keyrecorder.exe\" \"" + dir.Path() + "\\rec.txt\"";
    slow.runStyle = SW_SHOWNOACTIVATE;
    slow.timeLimitMinutes = 1;
    slow.logToFile = 1;
    slow.logFileName = logFile;
    Write("limit.skd", {slow});

    AppUnderTest ui(dir.Path() + "\\limit.skd");
    SessionSafeEffects effects(ui.App().SystemEffects());
    ui.App().SetLaunchEffects(effects);
    TickAt(ui, 10, 0, 10);
    ASSERT_NE(ReadFileBytes(logFile).find("Slow"), std::string::npos);
    // Its window may take a moment to show: until it does, WM_CLOSE reaches
    // nothing and the process is ended after the grace.
    const DWORD start = ::GetTickCount();
    unsigned second = 10;
    while (ReadFileBytes(logFile).find("stopped") == std::string::npos &&
           ::GetTickCount() - start < 30000) {
        TickAt(ui, 10, 1, second < 59 ? second++ : second);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        ui.Pump();
    }
    const std::string log = ReadFileBytes(logFile);
    EXPECT_NE(log.find(" Slow stopped after 1 minute: exit code "), std::string::npos) << log;
    EXPECT_EQ(ui.App().LastResultText(*ui.App().Events()[0]).rfind("Stopped after 0:0", 0),
              0u);
}

TEST_F(AppExecution, AScheduleChangedByAnotherProgramIsReloadedIntoTheList) {
    tempra::Event first = DueEvent("First");
    first.nextScheduled = tempra::Time(tempra::Date(15, 6, 2030), 11, 0, 0);
    Write("shared.skd", {first});
    AppUnderTest ui(dir.Path() + "\\shared.skd");
    TickAt(ui, 10, 0, 6);
    ASSERT_EQ(ui.Lines().size(), 1u);

    // Another program adds an event to the file.
    tempra::Event second = first;
    second.description = "Second";
    Write("shared.skd", {first, second});
    TickAt(ui, 10, 0, 9); // not a check second: nothing is looked at
    EXPECT_EQ(ui.Lines().size(), 1u);
    TickAt(ui, 10, 0, 10);
    const std::vector<std::string> lines = ui.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Second"), std::string::npos) << lines[1];
}

// Logging off may end the program: the schedule and the desktop are on disk first.
TEST_F(AppExecution, AnEventThatEndsTheSessionLeavesEverythingSaved) {
    tempra::Event logOff = DueEvent("Log off");
    logOff.action = tempra::ExitWindows;
    Write("evening.skd", {logOff});
    AppUnderTest ui(dir.Path() + "\\evening.skd");
    SessionSafeEffects effects(ui.App().SystemEffects());
    ui.App().SetLaunchEffects(effects);
    TickAt(ui, 10, 0, 6);
    ASSERT_EQ(ui.Lines().size(), 1u);
    ASSERT_FALSE(Exists("tempra.dsk"));

    tempra::Time savedNext;
    bool desktopSaved = false;
    effects.onEndSession = [&] {
        const tempra::EventList saved = Saved("evening.skd");
        savedNext = saved.empty() ? tempra::Time() : saved[0]->nextScheduled;
        desktopSaved = Exists("tempra.dsk");
    };
    TickAt(ui, 10, 0, 10);
    EXPECT_EQ(effects.sessionEnds, std::vector<uint32_t>{tempra::ExitWindows});
    EXPECT_EQ(savedNext, tomorrow);
    EXPECT_TRUE(desktopSaved);
}

// The schedule file's errors reach the user in the program's own box.
TEST_F(AppExecution, ASaveThatFailsAfterACheckIsReported) {
    tempra::Event late = DueEvent("Late");
    late.nextScheduled = tempra::Time(tempra::Date(15, 6, 2030), 9, 0, 0);
    late.rescheduleIfPastDue = 1; // moved on by the check without running
    Write("locked.skd", {late});
    AppUnderTest ui(dir.Path() + "\\locked.skd");
    TickAt(ui, 10, 0, 6);
    ASSERT_EQ(ui.Lines().size(), 1u);
    // The save writes beside the file first; a folder in that place stops it.
    const std::string blocker = dir.Path() + "\\locked.skd.~tmp";
    ASSERT_TRUE(::CreateDirectoryA(blocker.c_str(), nullptr));

    {
        StopIconSpy icon;
        BoxAnswerer answers({IDOK});
        TickAt(ui, 10, 0, 10);
        EXPECT_TRUE(icon.SawBox());
        EXPECT_TRUE(icon.SawStopIcon());
        ASSERT_EQ(answers.Seen().size(), 1u);
        EXPECT_EQ(answers.Seen()[0].caption, "Tempra");
        EXPECT_EQ(answers.Seen()[0].text.rfind("Error saving file.", 0), 0u)
            << answers.Seen()[0].text;
    }
    EXPECT_TRUE(ui.App().File().IsModified()); // the change is kept for a later save
    EXPECT_EQ(ui.App().Events()[0]->nextScheduled,
              tempra::Time(tempra::Date(16, 6, 2030), 9, 0, 0));
    ::RemoveDirectoryA(blocker.c_str());
}

} // namespace
