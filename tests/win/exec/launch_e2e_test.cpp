// The scheduler with the real Win32 effects (all but ending the session and
// the boxes that would wait for a user): a schedule file whose events are due
// now starts a recording program in its directory with its show state, types
// a key string into it, waits for it to end, shows a message, writes the log
// and saves the rescheduled events.
#include "ascii_case.h"
#include "schedule_file.h"
#include "scheduler.h"
#include "win32_launch_effects.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace tempra {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string ExeDir() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of("\\/") + 1);
}

std::string CurrentDir() {
    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, dir);
    return dir;
}

// Real processes, files and keys; only what would wait for a person or end
// the session is recorded instead.
class TestEffects : public Win32LaunchEffects {
  public:
    std::vector<std::string> messages, reports;
    std::vector<uint32_t> sessionEnds;

    bool AskOkCancel(const std::string& text) override {
        reports.push_back("asked " + text);
        return true;
    }
    void ShowMessageDialog(const Event& event) override { messages.push_back(event.messageText); }
    void EndSession(uint32_t action) override { sessionEnds.push_back(action); }
    void ReportLastError() override {
        reports.push_back("last error " + std::to_string(GetLastError()));
    }
    void ErrorBox(const std::string& text) override { reports.push_back(text); }
    void ShowErrorText(const std::string& text) override { reports.push_back(text); }
};

// The application's side: a real schedule file.
class FileHost : public SchedulerHost, public ErrorReporter {
  public:
    explicit FileHost(EventList& events) : events_(events) {}
    std::vector<std::string> errors;
    int rebuilds = 0;
    std::string status;

    unsigned ScheduleInterval() const override { return 1; }
    bool SchedulingDisabled() const override { return false; }
    bool SaveSettingsOnExit() const override { return false; }
    bool FileExists(const std::string& name) override {
        return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    void OpenFile(const std::string& name) override {
        file_.SetFileName(name);
        file_.LoadEventFile(events_);
    }
    bool FileHasBeenModified() override { return file_.FileHasBeenModified(true); }
    std::string ScheduleFileName() const override { return file_.FileName(); }
    void SaveEventFile() override { file_.SaveAfterLaunch(events_); }
    void SaveDesktop() override {}
    void RebuildList() override { ++rebuilds; }
    void SetClockText(const std::string&) override {}
    void SetStatusText(const std::string& text) override { status = text; }
    void Error(const std::string& message) override { errors.push_back(message); }

  private:
    EventList& events_;
    ScheduleFile file_{*this};
};

class LaunchEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, temp);
        dir = std::string(temp) + "tempra_exec_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        CreateDirectoryA((dir + "work").c_str(), nullptr);
        scheduleFile = dir + "today.skd";
        logFile = dir + "events.log";
    }
    void TearDown() override {
        for (const char* name : {"today.skd", "events.log", "record.txt", "users.txt"})
            DeleteFileA((dir + name).c_str());
        RemoveDirectoryA((dir + "work").c_str());
        RemoveDirectoryA(dir.c_str());
    }

    Event DueNow(const std::string& description) {
        Event e;
        e.description = description;
        e.enabled = 1;
        e.frequency = Daily;
        e.logToFile = 1;
        e.logFileName = logFile;
        e.nextScheduled = Time::Now();
        return e;
    }
    void WriteScheduleFile(const EventList& events) {
        std::ofstream out(scheduleFile, std::ios::binary);
        out << WriteSchedule(events);
    }
    // Ticks until the predicate holds or 30 s have passed.
    template <typename Done> void TickUntil(Scheduler& scheduler, Done done) {
        const DWORD start = GetTickCount();
        while (!done() && GetTickCount() - start < 30000) {
            scheduler.EvTimer();
            Sleep(100);
        }
    }

    std::string dir, scheduleFile, logFile;
};

TEST_F(LaunchEndToEndTest, DueEventsRunTypeKeysLogAndAreSavedRescheduled) {
    EventList schedule;
    Event recorder = DueNow("Recorder");
    recorder.commandLine = "\"" + ExeDir() + "keyrecorder.exe\" \"" + dir + "record.txt\"";
    recorder.workingDirectory = dir + "work";
    recorder.runStyle = 3;
    recorder.sendKeys = 1;
    recorder.keysDelay = 300;
    recorder.keysToSend = "+abc{tab 2}{enter}";
    recorder.suspendSchedule = 1; // the message waits until the recorder has ended
    schedule.push_back(std::make_unique<Event>(recorder));
    Event note = DueNow("Note");
    note.action = DisplayMessage;
    note.messageText = "Backup finished";
    schedule.push_back(std::make_unique<Event>(note));
    WriteScheduleFile(schedule);
    const Time due = schedule[0]->nextScheduled;

    EventList events;
    FileHost host(events);
    TestEffects fx;
    Launcher launcher(fx);
    Scheduler scheduler(events, host, launcher);
    scheduler.SetStartupFile(scheduleFile);
    const std::string ownDir = CurrentDir();

    scheduler.EvTimer(); // opens the file
    ASSERT_EQ(events.size(), 2u);
    TickUntil(scheduler, [&] { return !fx.messages.empty(); });

    EXPECT_EQ(fx.messages, std::vector<std::string>{"Backup finished"});
    EXPECT_TRUE(fx.reports.empty()) << fx.reports.front();
    EXPECT_TRUE(host.errors.empty());
    EXPECT_FALSE(scheduler.Suspended());
    EXPECT_EQ(CurrentDir(), ownDir);

    // What the started program saw.
    std::istringstream record(ReadAll(dir + "record.txt"));
    std::string line, cwd, show, chars;
    while (std::getline(record, line)) {
        if (line.rfind("cwd ", 0) == 0)
            cwd = line.substr(4);
        else if (line.rfind("show ", 0) == 0)
            show = line.substr(5);
        else if (line.rfind("char ", 0) == 0)
            chars += static_cast<char>(std::stoi(line.substr(5)));
    }
    EXPECT_EQ(suite::AsciiUppered(cwd), suite::AsciiUppered(dir + "work"));
    EXPECT_EQ(show, "3 3");
    EXPECT_EQ(chars, "Abc\t\t\r") << ReadAll(dir + "record.txt");

    // One log line per launched event, in launch order.
    const std::regex logLines("\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d Recorder\r\n"
                              "\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d Note\r\n");
    EXPECT_TRUE(std::regex_match(ReadAll(logFile), logLines)) << ReadAll(logFile);

    // The file on disk holds both events moved to tomorrow.
    EventList saved;
    ASSERT_TRUE(ReadScheduleFile(scheduleFile, saved).Complete());
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& e : saved) {
        SCOPED_TRACE(e->description);
        EXPECT_EQ(Date(e->nextScheduled), Date(due) + 1);
        EXPECT_EQ(e->nextScheduled.Hour(), due.Hour());
        EXPECT_EQ(e->nextScheduled.Minute(), due.Minute());
        EXPECT_NE(e->lastExecuted, NeverTime());
    }
}

// Waits up to 20 s for a condition.
template <typename Done> bool WaitFor(Done done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 20000)
            return false;
        Sleep(20);
    }
    return true;
}

HWND RecorderWindow(const char* title) {
    return FindWindowA("TempraKeyRecorder", title);
}

// A window of the user's own in front, as the key recorder makes it: it
// records what it receives, and with keepFront takes the front back whenever
// another window takes it.
class UsersWindow {
  public:
    UsersWindow(const std::string& record, bool keepFront) : record_(record) {
        std::string command = "\"" + ExeDir() + "keyrecorder.exe\" " +
                              (keepFront ? "--keep-front" : "--front") + " \"" + record + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        started_ = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &si, &process_) != 0;
    }
    ~UsersWindow() {
        if (!started_)
            return;
        if (HWND w = RecorderWindow("User's window"))
            PostMessageA(w, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool InFront() const {
        return WaitFor([] {
            HWND w = RecorderWindow("User's window");
            return w && GetForegroundWindow() == w;
        });
    }
    // Whether it took the front back from another window.
    bool TookTheFrontBack() const {
        return ReadAll(record_).find("took the front back\n") != std::string::npos;
    }
    // Every key or character it received.
    std::string Received() const {
        std::istringstream record(ReadAll(record_));
        std::string line, keys;
        while (std::getline(record, line))
            if (line.rfind("key ", 0) == 0 || line.rfind("char ", 0) == 0)
                keys += line + ";";
        return keys;
    }

  private:
    std::string record_;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// The characters a recorder received, once it has ended.
std::string RecordedChars(const std::string& text) {
    std::istringstream record(text);
    std::string line, chars;
    while (std::getline(record, line))
        if (line.rfind("char ", 0) == 0)
            chars += static_cast<char>(std::stoi(line.substr(5)));
    return chars;
}

// Keys go to the started program (or to the program a launcher handed over
// to), never to the user's window that is in front instead: then nothing is
// typed and the log file says so.
TEST_F(LaunchEndToEndTest, KeysGoOnlyToTheStartedProgramNeverToTheWindowInFront) {
    const std::string recorder = "\"" + ExeDir() + "keyrecorder.exe\" \"" + dir + "record.txt\"";
    const struct {
        const char* name;
        std::string commandLine;
        uint32_t runStyle;
        bool keepFront, typed;
    } cases[] = {
        {"it comes to the front", recorder, SW_SHOWNORMAL, false, true},
        {"a launcher hands over to it", "cmd /c start \"\" " + recorder, SW_SHOWNORMAL, false,
         true},
        {"it opens behind the window in front", recorder, SW_SHOWNOACTIVATE, false, false},
        {"the window in front takes the front back", recorder, SW_SHOWNORMAL, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"record.txt", "users.txt", "events.log"})
            DeleteFileA((dir + name).c_str());
        UsersWindow users(dir + "users.txt", c.keepFront);
        ASSERT_TRUE(users.InFront());

        Event e = DueNow("Keys");
        e.commandLine = c.commandLine;
        e.runStyle = c.runStyle;
        e.sendKeys = 1;
        e.keysDelay = 500;
        e.keysToSend = "abc{enter}";
        e.logToFile = 0; // the note is written all the same
        TestEffects fx;
        Launcher launcher(fx);
        EXPECT_TRUE(launcher.Launch(e));
        EXPECT_TRUE(fx.reports.empty());

        // Typed, the Enter ends the recorder; otherwise it is closed here.
        if (!c.typed) {
            ASSERT_TRUE(WaitFor([] { return RecorderWindow("Key recorder") != nullptr; }));
            PostMessageA(RecorderWindow("Key recorder"), WM_CLOSE, 0, 0);
        }
        ASSERT_TRUE(WaitFor([&] {
            return ReadAll(dir + "record.txt").find("end\n") != std::string::npos;
        })) << ReadAll(dir + "record.txt");
        EXPECT_EQ(RecordedChars(ReadAll(dir + "record.txt")), c.typed ? "abc\r" : "");
        EXPECT_EQ(users.Received(), "");
        EXPECT_EQ(users.TookTheFrontBack(), c.keepFront);
        if (c.typed) {
            EXPECT_EQ(ReadAll(logFile), "");
        } else {
            const std::regex note(
                "\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d Keys: keys not sent, the "
                "program did not come to the front\r\n");
            EXPECT_TRUE(std::regex_match(ReadAll(logFile), note)) << ReadAll(logFile);
        }
    }
}

TEST_F(LaunchEndToEndTest, ProgramThatCannotStartIsReportedAndStillRescheduled) {
    EventList events;
    Event missing = DueNow("Missing");
    missing.commandLine = dir + "no_such_program.exe";
    missing.sendKeys = 1;
    missing.keysToSend = "abc";
    missing.logFileName = dir + "no_such_dir\\events.log"; // nothing logged, nothing said
    events.push_back(std::make_unique<Event>(missing));
    const Time due = events[0]->nextScheduled;

    FileHost host(events);
    TestEffects fx;
    Launcher launcher(fx);
    Scheduler scheduler(events, host, launcher);
    EXPECT_TRUE(scheduler.CheckAndLaunchEvent(0, true));

    EXPECT_EQ(fx.reports, std::vector<std::string>{"last error 2"});
    EXPECT_EQ(Date(events[0]->nextScheduled), Date(due) + 1);
    EXPECT_EQ(GetFileAttributesA((dir + "no_such_dir").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The wake timer reaches the platform (waking itself cannot be shown here),
// and an invalid time cancels it.
TEST(WakeTimerTest, TheEffectsSetAndCancelTheWaitableTimer) {
    Win32LaunchEffects effects;
    effects.SetWakeTimer(Time::Now() + 3600);
    EXPECT_TRUE(effects.WakeTimerSet());
    effects.SetWakeTimer(Time());
    EXPECT_FALSE(effects.WakeTimerSet());
}

} // namespace
} // namespace tempra
