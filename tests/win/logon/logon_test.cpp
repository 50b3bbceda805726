// The programs as Windows starts them. Two tempra.exe on one schedule, one
// after the other or at the same moment: one runs it, the other brings it
// forward and ends, and a due event runs once. Each program started with its
// log-on command line: tempra minimized in the user's Documents, without its
// start-up picture, with its most recent schedule; Wakely with its icon only;
// Calico as always. A tempra without a schedule, or a second log-on start,
// beside a running copy. The Run values the programs' menus switch, and a value
// that names a program which moved, rewritten at the program's next start.
#include "common/build_path.h"
#include "desktop_file.h"
#include "schedule_file.h"
#include "win/common/started_programs.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace startedtest;

constexpr UINT kTempraStartAtLogon = 716; // tempra's CM_STARTATLOGON
constexpr UINT kTempraFileNew = 24331;    // tempra's CM_FILENEW
constexpr UINT kWakelyLogon = 40048;      // Wakely's system-menu CM_LOGON
constexpr UINT kCalicoLogon = 40036;      // Calico's tray-menu CM_LOGON

std::string RunValue(const char* name) {
    std::string value;
    return ReadRunValue(name, value) ? value : "<none>";
}

// tempra's main window once it shows this caption; nullptr after 30 seconds.
HWND TempraFrame(const Program& tempra, const std::string& caption) {
    HWND frame = nullptr;
    WaitFor([&] {
        for (HWND hwnd : WindowsOf(tempra.Id(), "WinlayerFrame"))
            if (Lower(CaptionOf(hwnd)) == Lower(caption))
                frame = hwnd;
        return frame != nullptr;
    });
    return frame;
}

BOOL CALLBACK FindStatusBar(HWND child, LPARAM found) {
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "msctls_statusbar32") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The message area of a main window's status bar, asked of its process
// (GetWindowText would answer from this one).
std::string StatusMessage(HWND frame) {
    HWND bar = nullptr;
    EnumChildWindows(frame, FindStatusBar, reinterpret_cast<LPARAM>(&bar));
    char text[512] = "";
    DWORD_PTR length = 0;
    if (!bar || !SendMessageTimeoutA(bar, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                                     SMTO_ABORTIFHUNG, 5000, &length))
        return std::string();
    return std::string(text, std::min<std::size_t>(length, sizeof text - 1));
}

// The tempra.dsk of the user's Documents (made when missing), where tempra
// works at log-on; empty when the folder is not known.
std::string DocumentsDesktopFile() {
    char documents[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
        return std::string();
    CreateDirectoryA(documents, nullptr);
    return std::string(documents) + "\\tempra.dsk";
}

// Wakely's main dialog (shown or not) once it is made; nullptr after 30 seconds.
HWND WakelyDialog(const Program& wakely) {
    HWND dialog = nullptr;
    WaitFor([&] {
        for (HWND hwnd : WindowsOf(wakely.Id(), "#32770"))
            if (CaptionOf(hwnd) == "Main Wakely dialog")
                dialog = hwnd;
        return dialog != nullptr;
    });
    return dialog;
}

BOOL CALLBACK CollectFrame(HWND hwnd, LPARAM param) {
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    if (std::string(name) == "WinlayerFrame")
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

// The main windows of every tempra running.
std::vector<HWND> FramesOfAnyTempra() {
    std::vector<HWND> found;
    EnumWindows(CollectFrame, reinterpret_cast<LPARAM>(&found));
    return found;
}

class LogonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        dir_ = std::string(temp) + "tempra-logon-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir_.c_str(), nullptr);
    }
    void TearDown() override {
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((dir_ + "\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((dir_ + "\\" + found.cFileName).c_str());
            while (FindNextFileA(find, &found));
            FindClose(find);
        }
        RemoveDirectoryA(dir_.c_str());
    }

    std::string PathOf(const std::string& name) const { return dir_ + "\\" + name; }

    // A desktop file: checks every second, settings not written back on exit.
    void WriteDesktopFile(const std::string& path, const std::string& recent = "") {
        tempra::DesktopSettings desktop;
        desktop.nScheduleInterval = 1;
        desktop.saveSettingsOnExit = false;
        desktop.window = tempra::DesktopRect{100, 120, 500, 300};
        desktop.recentFiles[0] = recent;
        std::string error;
        ASSERT_TRUE(tempra::SaveDesktopFile(path, desktop, error)) << error;
    }
    // A schedule with one message event, logged to runs.log, due in `seconds`.
    std::string WriteSchedule(const std::string& name, int seconds) {
        tempra::EventList events;
        auto e = std::make_unique<tempra::Event>();
        e->description = "Tick";
        e->action = tempra::DisplayMessage;
        e->messageText = "Tick";
        e->enabled = 1;
        e->logToFile = 1;
        e->logFileName = "runs.log";
        e->nextScheduled = tempra::Time::Now() + seconds;
        events.push_back(std::move(e));
        const std::string path = PathOf(name);
        FILE* f = std::fopen(path.c_str(), "wb");
        const std::string bytes = tempra::WriteSchedule(events);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    int LogLines() {
        std::string log;
        if (!SavedFile::ReadAll(PathOf("runs.log"), log))
            return 0;
        int lines = 0;
        for (char c : log)
            lines += c == '\n';
        return lines;
    }
    bool EventRan(const std::string& schedule) {
        tempra::EventList events;
        return tempra::ReadScheduleFile(schedule, events).Complete() && events.size() == 1 &&
               events[0]->enabled == 0;
    }
    static void Close(Program& program, HWND window, UINT message = WM_CLOSE, WPARAM w = 0,
                      LPARAM l = 0) {
        PostMessageA(window, message, w, l);
        EXPECT_TRUE(program.Ended(30000));
    }

    std::string dir_;
    SavedRunValues runValues_; // none of the suite's starts with a test
};

TEST_F(LogonTest, ASecondTempraOnTheSameScheduleEndsAndTheEventRunsOnce) {
    WriteDesktopFile(PathOf("tempra.dsk"));
    const std::string schedule = WriteSchedule("Shared.skd", 6);
    const std::string tempra = "\"" + testpaths::BuildTreePath(TEMPRA_EXE) + "\" ";

    Program first(tempra + "\"" + schedule + "\"", dir_);
    const HWND frame = TempraFrame(first, "Tempra - [" + schedule + "]");
    ASSERT_NE(frame, nullptr) << "the first tempra runs the schedule";
    // The same file, spelt otherwise.
    Program second(tempra + "\"" + Lower(dir_) + "\\.\\SHARED.SKD\"", dir_);
    ASSERT_TRUE(second.Started());
    EXPECT_TRUE(second.Ended(30000)) << "the second one ends";
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == frame; }))
        << "after bringing the first forward";

    ASSERT_TRUE(WaitFor([&] { return EventRan(schedule); })) << "the event ran";
    EXPECT_TRUE(WaitFor([&] { return LogLines() >= 1; }));
    EXPECT_EQ(LogLines(), 1) << "once";

    // Another schedule runs beside it.
    const std::string other = WriteSchedule("Other.skd", 3600);
    Program beside(tempra + "\"" + other + "\"", dir_);
    const HWND otherFrame = TempraFrame(beside, "Tempra - [" + other + "]");
    EXPECT_NE(otherFrame, nullptr);
    Close(beside, otherFrame);
    Close(first, frame);
}

TEST_F(LogonTest, TwoTempraStartedAtOnceRunTheScheduleOnce) {
    WriteDesktopFile(PathOf("tempra.dsk"));
    const std::string schedule = WriteSchedule("Shared.skd", 8);
    const std::string line =
        "\"" + testpaths::BuildTreePath(TEMPRA_EXE) + "\" \"" + schedule + "\"";
    Program a(line, dir_), b(line, dir_);
    ASSERT_TRUE(a.Started() && b.Started());
    ASSERT_TRUE(WaitFor([&] { return a.Ended(0) || b.Ended(0); })) << "one of them ends";
    Program& survivor = a.Ended(0) ? b : a;
    Program& ended = a.Ended(0) ? a : b;
    EXPECT_EQ(ended.ExitCode(), 0u);
    const HWND frame = TempraFrame(survivor, "Tempra - [" + schedule + "]");
    ASSERT_NE(frame, nullptr) << "the other runs the schedule";
    ASSERT_TRUE(WaitFor([&] { return EventRan(schedule); }));
    EXPECT_TRUE(WaitFor([&] { return LogLines() >= 1; }));
    EXPECT_EQ(LogLines(), 1);
    Close(survivor, frame);
}

// A tempra started without a schedule (from the Start menu) while another
// runs one brings that one forward and ends; a log-on start that meets its
// schedule, or any tempra when it has no schedule, ends and leaves the running
// one as it is (minimized here). File > New there opens a second window.
TEST_F(LogonTest, ATempraWithoutAScheduleGivesWayToTheRunningOne) {
    const std::string documentsDesktop = DocumentsDesktopFile();
    ASSERT_FALSE(documentsDesktop.empty());
    SavedFile saved(documentsDesktop);
    DeleteFileA(documentsDesktop.c_str()); // no recent schedule at log-on
    WriteDesktopFile(PathOf("tempra.dsk"));
    const std::string schedule = WriteSchedule("Running.skd", 3600);
    const std::string tempra = "\"" + testpaths::BuildTreePath(TEMPRA_EXE) + "\"";

    Program running(tempra + " \"" + schedule + "\"", dir_);
    const HWND frame = TempraFrame(running, "Tempra - [" + schedule + "]");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(WaitForInputIdle(running.Process(), 30000), 0u);

    const std::string quiet[] = {" /logon \"" + schedule + "\"", " /logon"};
    for (const std::string& arguments : quiet) {
        ShowWindow(frame, SW_MINIMIZE);
        ASSERT_TRUE(WaitFor([&] { return IsIconic(frame) != FALSE; }));
        Program logon(tempra + arguments, dir_);
        ASSERT_TRUE(logon.Started());
        EXPECT_TRUE(logon.Ended(30000)) << arguments << ": the log-on start ends";
        EXPECT_EQ(logon.ExitCode(), 0u);
        EXPECT_TRUE(IsIconic(frame)) << arguments << ": the running tempra stays minimized";
    }

    Program plain(tempra, dir_);
    ASSERT_TRUE(plain.Started());
    EXPECT_TRUE(plain.Ended(30000)) << "the tempra without a schedule ends";
    EXPECT_EQ(plain.ExitCode(), 0u);
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(frame) && GetForegroundWindow() == frame; }))
        << "after bringing the running one forward";

    // File > New there opens a second window, of another tempra, which stays.
    PostMessageA(frame, WM_COMMAND, kTempraFileNew, 0);
    HWND second = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (HWND hwnd : FramesOfAnyTempra())
            if (hwnd != frame && CaptionOf(hwnd) == "Tempra")
                second = hwnd;
        return second != nullptr;
    })) << "File > New opens a window of its own";
    DWORD secondId = 0;
    GetWindowThreadProcessId(second, &secondId);
    EXPECT_NE(secondId, running.Id());
    HANDLE secondProcess = OpenProcess(SYNCHRONIZE, FALSE, secondId);
    PostMessageA(second, WM_CLOSE, 0, 0);
    if (secondProcess) {
        EXPECT_EQ(WaitForSingleObject(secondProcess, 30000), WAIT_OBJECT_0);
        CloseHandle(secondProcess);
    }
    Close(running, frame);
}

// A second log-on start of Wakely ends and leaves the running one hidden.
TEST_F(LogonTest, ASecondWakelyAtLogonLeavesTheRunningOneHidden) {
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    SavedFile savedIni(std::string(windows) + "\\alarm.ini");
    const std::string line = "\"" + testpaths::BuildTreePath(ALARM_EXE) + "\" /logon";
    Program wakely(line, dir_);
    const HWND dialog = WakelyDialog(wakely);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WaitForInputIdle(wakely.Process(), 30000), 0u);
    Program again(line, dir_);
    ASSERT_TRUE(again.Started());
    EXPECT_TRUE(again.Ended(30000));
    EXPECT_EQ(again.ExitCode(), 0u);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "only the icon shows, as before";
    Close(wakely, dialog, WM_ENDSESSION, TRUE, 0);
}

// At log-on tempra works in the user's Documents, as its Start-menu shortcut
// starts it: the tempra.dsk there gives the window and the most recent schedule.
TEST_F(LogonTest, TempraAtLogonStartsMinimizedWithItsMostRecentSchedule) {
    const std::string desktop = DocumentsDesktopFile();
    ASSERT_FALSE(desktop.empty());
    SavedFile saved(desktop);
    const std::string recent = WriteSchedule("Recent.skd", 3600);
    const std::string named = WriteSchedule("Named.skd", 3600);
    WriteDesktopFile(desktop, Lower(recent));

    const std::string tempra = "\"" + testpaths::BuildTreePath(TEMPRA_EXE) + "\" ";
    const struct {
        std::string arguments, opened;
    } starts[] = {{"/logon", recent}, {"/LOGON \"" + named + "\"", named}};
    for (const auto& start : starts) {
        Program program(tempra + start.arguments, dir_); // the current folder is another
        const HWND frame = TempraFrame(program, "Tempra - [" + start.opened + "]");
        ASSERT_NE(frame, nullptr) << start.arguments;
        EXPECT_EQ(WaitForInputIdle(program.Process(), 30000), 0u);
        EXPECT_TRUE(IsIconic(frame)) << start.arguments << ": minimized";
        EXPECT_TRUE(WindowsOf(program.Id(), "SplashClass").empty())
            << start.arguments << ": no start-up picture";
        ShowWindow(frame, SW_RESTORE);
        RECT r{};
        GetWindowRect(frame, &r);
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.top, 120);
        EXPECT_EQ(r.right - r.left, 500) << "the window of the tempra.dsk in Documents";
        EXPECT_EQ(r.bottom - r.top, 300);
        Close(program, frame);
    }
}

// The Run value names a schedule that has gone since, or whose name is now a
// folder's: tempra comes up and says which one its status bar, without a box
// that would hold its clock, and the value stays as the user set it.
TEST_F(LogonTest, TempraAtLogonSaysWhichScheduleWasNotFound) {
    for (const char* name : {"Gone Jobs.skd", "Folder Jobs.skd"}) {
        const std::string missing = PathOf(name);
        const bool folder = name[0] == 'F';
        if (folder) {
            ASSERT_TRUE(CreateDirectoryA(missing.c_str(), nullptr));
        }
        const std::string value =
            "\"" + testpaths::BuildTreePath(TEMPRA_EXE) + "\" /logon \"" + missing + "\"";
        WriteRunValue("Tempra", value);
        Program program(value, dir_);
        const HWND frame = TempraFrame(program, "Tempra");
        ASSERT_NE(frame, nullptr) << name;
        std::string said;
        EXPECT_TRUE(WaitFor([&] {
            said = StatusMessage(frame);
            return said.find(name) != std::string::npos;
        })) << said;
        EXPECT_EQ(said, "Schedule not found: " + missing);
        EXPECT_TRUE(WindowsOf(program.Id(), "#32770").empty()) << name << ": no box";
        EXPECT_EQ(RunValue("Tempra"), value);
        Close(program, frame);
        if (folder)
            RemoveDirectoryA(missing.c_str());
    }
}

// Another program empties the schedule for 15 s (a copy over it, a sync
// tool) and then puts it back: the running tempra keeps its caption and list
// meanwhile, says why in its status bar, and runs the next event on time, once.
TEST_F(LogonTest, AScheduleEmptiedForAWhileKeepsItsListAndItsNextEventRuns) {
    WriteDesktopFile(PathOf("tempra.dsk"));
    const std::string schedule = WriteSchedule("Rewritten.skd", 30);
    const tempra::Time due = tempra::Time::Now() + 30;
    std::string whole;
    ASSERT_TRUE(SavedFile::ReadAll(schedule, whole));
    const std::string tempra = "\"" + testpaths::BuildTreePath(TEMPRA_EXE) + "\" ";
    Program program(tempra + "\"" + schedule + "\"", dir_);
    const std::string caption = "Tempra - [" + schedule + "]";
    const HWND frame = TempraFrame(program, caption);
    ASSERT_NE(frame, nullptr);

    const auto put = [&](const std::string& bytes) {
        FILE* f = std::fopen(schedule.c_str(), "wb"); // in place, as a copy over it does
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    put("");
    std::string said;
    EXPECT_TRUE(WaitFor([&] {
        said = StatusMessage(frame);
        return said.rfind("Schedule not reloaded, the file is empty", 0) == 0;
    })) << said;
    Sleep(15000);
    EXPECT_EQ(Lower(CaptionOf(frame)), Lower(caption));
    EXPECT_TRUE(WindowsOf(program.Id(), "#32770").empty()) << "no box";
    std::string during;
    ASSERT_TRUE(SavedFile::ReadAll(schedule, during));
    EXPECT_EQ(during, "") << "never written over";
    put(whole);

    ASSERT_TRUE(WaitFor([&] { return StatusMessage(frame).empty(); })) << "read again";
    ASSERT_GT(due, tempra::Time::Now()) << "the machine was too slow to tell";
    ASSERT_TRUE(WaitFor([&] { return EventRan(schedule); })) << "the event ran";
    EXPECT_LE(tempra::Time::Now(), due + 5) << "on time";
    EXPECT_TRUE(WaitFor([&] { return LogLines() >= 1; }));
    EXPECT_EQ(LogLines(), 1) << "once";
    Close(program, frame);
}

TEST_F(LogonTest, WakelyAndCalicoAtLogon) {
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    SavedFile savedIni(std::string(windows) + "\\alarm.ini");
    Program wakely("\"" + testpaths::BuildTreePath(ALARM_EXE) + "\" /logon", dir_);
    const HWND dialog = WakelyDialog(wakely);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WaitForInputIdle(wakely.Process(), 30000), 0u);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "only the icon shows";

    Program calico("\"" + testpaths::BuildTreePath(CALICO_EXE) + "\" /logon", dir_);
    HWND hidden = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<HWND> found = WindowsOf(calico.Id(), "Calico");
        hidden = found.empty() ? nullptr : found[0];
        return hidden != nullptr;
    })) << "Calico runs as always";
    EXPECT_FALSE(IsWindowVisible(hidden));

    Close(wakely, dialog, WM_ENDSESSION, TRUE, 0);
    Close(calico, hidden);
}

// The menu items switch the Run values in the registry; a value that names a
// program that moved follows it at the program's next start.
TEST_F(LogonTest, RunValuesSwitchedByTheProgramsAndFollowingAMove) {
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    SavedFile savedIni(std::string(windows) + "\\alarm.ini");
    WriteDesktopFile(PathOf("tempra.dsk"));
    const std::string schedule = WriteSchedule("My Jobs.skd", 3600);
    const std::string tempraExe = testpaths::BuildTreePath(TEMPRA_EXE),
                      alarmExe = testpaths::BuildTreePath(ALARM_EXE),
                      calicoExe = testpaths::BuildTreePath(CALICO_EXE);
    // Moved programs: what their values named before.
    WriteRunValue("Tempra", "\"C:\\Moved Away\\tempra.exe\" /logon \"C:\\Docs\\daily jobs.skd\"");
    WriteRunValue("Wakely", "\"C:\\Moved Away\\alarm.exe\" /logon");
    WriteRunValue("Calico", "C:\\Gone\\calico.exe /logon");

    Program tempra("\"" + tempraExe + "\" \"" + schedule + "\"", dir_);
    Program wakely("\"" + alarmExe + "\" /logon", dir_);
    Program calico("\"" + calicoExe + "\" /logon", dir_);
    const HWND frame = TempraFrame(tempra, "Tempra - [" + schedule + "]");
    ASSERT_NE(frame, nullptr);
    HWND dialog = nullptr, hidden = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (HWND hwnd : WindowsOf(wakely.Id(), "#32770"))
            if (CaptionOf(hwnd) == "Main Wakely dialog")
                dialog = hwnd;
        const std::vector<HWND> found = WindowsOf(calico.Id(), "Calico");
        hidden = found.empty() ? nullptr : found[0];
        return dialog && hidden;
    }));
    EXPECT_EQ(Lower(RunValue("Tempra")),
              Lower("\"" + tempraExe + "\" /logon \"C:\\Docs\\daily jobs.skd\""));
    EXPECT_EQ(Lower(RunValue("Wakely")), Lower("\"" + alarmExe + "\" /logon"));
    EXPECT_EQ(Lower(RunValue("Calico")), Lower("\"" + calicoExe + "\" /logon"));

    // Each menu item switches its program's value off, and on again.
    const struct {
        const char* name;
        HWND window;
        UINT message, id;
        std::string on;
    } items[] = {
        {"Tempra", frame, WM_COMMAND, kTempraStartAtLogon,
         "\"" + tempraExe + "\" /logon \"" + schedule + "\""},
        {"Wakely", dialog, WM_SYSCOMMAND, kWakelyLogon, "\"" + alarmExe + "\" /logon"},
        {"Calico", hidden, WM_COMMAND, kCalicoLogon, "\"" + calicoExe + "\" /logon"},
    };
    for (const auto& item : items) {
        PostMessageA(item.window, item.message, item.id, 0);
        EXPECT_TRUE(WaitFor([&] { return RunValue(item.name) == "<none>"; })) << item.name;
        PostMessageA(item.window, item.message, item.id, 0);
        EXPECT_TRUE(WaitFor([&] { return Lower(RunValue(item.name)) == Lower(item.on); }))
            << item.name << ": " << RunValue(item.name);
    }
    Close(tempra, frame);
    Close(wakely, dialog, WM_ENDSESSION, TRUE, 0);
    Close(calico, hidden);
}

} // namespace
