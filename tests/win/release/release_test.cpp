// The installer as a user gets it: run silently, it installs the programs, the
// Start-menu shortcuts, the entry in the list of installed programs and the
// Run values that start the programs at log-on (none with /NOSTART); the
// installed programs start and run; the uninstaller, run silently while Wakely
// and Calico still run, closes them and leaves nothing of what was installed,
// but the settings that are the user's (alarm.ini, Calico's registry key).
#include "win/common/started_programs.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <commctrl.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace startedtest;

const char* const kWineOverrides = "Software\\Wine\\DllOverrides";
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tempra";

std::string FolderPath(int csidl) {
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs a command line and waits for it; the exit code, or -1 when it did not start.
long RunAndWait(std::string commandLine, const std::string& directory = "") {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &si, &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, 120000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<long>(code);
}

// A value of the uninstall entry; nothing when the entry or the value is missing.
bool ReadEntry(const char* name, std::string& value) {
    char buffer[1024];
    DWORD size = sizeof buffer;
    if (RegGetValueA(HKEY_CURRENT_USER, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return false;
    value = buffer;
    return true;
}

bool EntryExists() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Target and start-in folder of a shortcut.
struct Shortcut {
    std::string target, directory;
};
Shortcut ReadShortcut(const std::string& path) {
    Shortcut result;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return result;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        std::wstring wide(path.begin(), path.end());
        if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
            char buffer[MAX_PATH] = "";
            link->GetPath(buffer, MAX_PATH, nullptr, 0);
            result.target = buffer;
            buffer[0] = '\0';
            link->GetWorkingDirectory(buffer, MAX_PATH);
            result.directory = buffer;
        }
        file->Release();
    }
    link->Release();
    return result;
}

bool KeyExists(HKEY root, const char* path) {
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Calico's settings key under both roots: the ones the test's run made are
// removed at the end.
class CalicoKeys {
  public:
    CalicoKeys()
        : machine_(KeyExists(HKEY_LOCAL_MACHINE, kVendor)),
          user_(KeyExists(HKEY_CURRENT_USER, kVendor)) {}
    ~CalicoKeys() {
        if (!machine_)
            Remove(HKEY_LOCAL_MACHINE);
        if (!user_)
            Remove(HKEY_CURRENT_USER);
    }
    static bool AnyExists() {
        return KeyExists(HKEY_LOCAL_MACHINE, kKey) || KeyExists(HKEY_CURRENT_USER, kKey);
    }

  private:
    static void Remove(HKEY root) {
        RegDeleteKeyA(root, kKey);
        RegDeleteKeyA(root, kVendor);
    }
    static constexpr const char* kVendor = "Software\\Orvane";
    static constexpr const char* kKey = "Software\\Orvane\\Calico";
    bool machine_, user_;
};

// The first window of a process with this class and caption, waiting for it
// up to 30 seconds; visible ones only when asked.
HWND WaitForWindow(DWORD processId, const char* className, const char* caption, bool visible) {
    for (int i = 0; i < 300; ++i) {
        HWND hwnd = nullptr;
        while ((hwnd = FindWindowExA(nullptr, hwnd, className, caption))) {
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == processId && (!visible || IsWindowVisible(hwnd)))
                return hwnd;
        }
        Sleep(100);
    }
    return nullptr;
}

class InstallerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Under Wine, shortcuts would also be copied into the host's menus by
        // winemenubuilder: it is switched off while the test runs.
        HKEY overrides;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kWineOverrides, 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &overrides, nullptr) == ERROR_SUCCESS) {
            RegSetValueExA(overrides, "winemenubuilder.exe", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(""), 1);
            RegCloseKey(overrides);
        }
        CoInitialize(nullptr);
        installDir_ = FolderPath(CSIDL_LOCAL_APPDATA) + "\\Programs\\Tempra";
        menuDir_ = FolderPath(CSIDL_PROGRAMS) + "\\Tempra";
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        workDir_ = std::string(temp) + "tempra-release-test";
        CreateDirectoryA(workDir_.c_str(), nullptr);
        // A run that failed half-way may have left an installation behind.
        if (Exists(installDir_ + "\\uninstall.exe"))
            UninstallAndWait();
    }
    void TearDown() override {
        // A failed test still leaves the prefix without the installation.
        if (Exists(installDir_ + "\\uninstall.exe"))
            UninstallAndWait();
        HKEY overrides;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kWineOverrides, 0, KEY_SET_VALUE, &overrides) ==
            ERROR_SUCCESS) {
            RegDeleteValueA(overrides, "winemenubuilder.exe");
            RegCloseKey(overrides);
        }
        CoUninitialize();
    }

    // The uninstaller copies itself away and returns at once; the copy removes
    // the installation and, last, the entry of the installed programs.
    void UninstallAndWait() {
        RunAndWait("\"" + installDir_ + "\\uninstall.exe\" /S");
        for (int i = 0; i < 600 && (EntryExists() || Exists(installDir_)); ++i)
            Sleep(100);
    }

    // The Run values, by name, that start the installed programs at log-on.
    std::vector<std::string> InstalledRunValues() {
        std::vector<std::string> found;
        for (const char* name : kRunValues) {
            std::string value;
            if (ReadRunValue(name, value))
                found.push_back(std::string(name) + " = " + Lower(value));
        }
        return found;
    }
    std::vector<std::string> ExpectedRunValues() {
        const std::string dir = Lower(installDir_);
        return {"Tempra = \"" + dir + "\\tempra.exe\" /logon",
                "Wakely = \"" + dir + "\\alarm.exe\" /logon",
                "Calico = \"" + dir + "\\calico.exe\" /logon"};
    }

    std::string installDir_, menuDir_, workDir_;
    SavedRunValues runValues_; // the user's own are put back at the end
};

TEST_F(InstallerTest, InstallsRunsAndUninstallsWithoutTrace) {
    ASSERT_EQ(RunAndWait("\"" TEMPRA_INSTALLER "\" /S"), 0);

    // Files, the uninstall entry and the shortcuts.
    for (const char* file : {"tempra.exe", "skd.exe", "alarm.exe", "calico.exe", "LICENSE.txt",
                             "user-guide.txt", "uninstall.exe"})
        EXPECT_TRUE(Exists(installDir_ + "\\" + file)) << file;
    std::string value;
    EXPECT_TRUE(ReadEntry("DisplayName", value) && value == "Tempra " TEMPRA_VERSION) << value;
    EXPECT_TRUE(ReadEntry("DisplayVersion", value) && value == TEMPRA_VERSION) << value;
    EXPECT_TRUE(ReadEntry("Publisher", value) && value == "The Tempra Developers") << value;
    EXPECT_TRUE(ReadEntry("UninstallString", value) &&
                Lower(value) == Lower("\"" + installDir_ + "\\uninstall.exe\""))
        << value;
    EXPECT_TRUE(ReadEntry("InstallLocation", value) && Lower(value) == Lower(installDir_)) << value;

    const Shortcut tempra = ReadShortcut(menuDir_ + "\\Tempra.lnk");
    EXPECT_EQ(Lower(tempra.target), Lower(installDir_ + "\\tempra.exe"));
    EXPECT_EQ(Lower(tempra.directory), Lower(FolderPath(CSIDL_PERSONAL)));
    for (const auto& [link, exe] :
         {std::pair<const char*, const char*>{"Wakely", "alarm.exe"}, {"Calico", "calico.exe"}}) {
        const Shortcut shortcut = ReadShortcut(menuDir_ + "\\" + link + ".lnk");
        EXPECT_EQ(Lower(shortcut.target), Lower(installDir_ + "\\" + exe)) << link;
        EXPECT_EQ(Lower(shortcut.directory), Lower(FolderPath(CSIDL_PERSONAL))) << link;
    }
    EXPECT_EQ(Lower(ReadShortcut(menuDir_ + "\\User Guide.lnk").target),
              Lower(installDir_ + "\\user-guide.txt"));
    EXPECT_FALSE(Exists(menuDir_ + "\\skd.lnk")) << "a console tool gets no shortcut";
    EXPECT_EQ(InstalledRunValues(), ExpectedRunValues()) << "each program starts at log-on";

    // The installed programs run: skd writes and checks a schedule, tempra
    // opens it and shows its window until it is closed.
    const std::string schedule = workDir_ + "\\demo.skd";
    EXPECT_EQ(RunAndWait("\"" + installDir_ + "\\skd.exe\" demo \"" + schedule + "\""), 0);
    EXPECT_EQ(RunAndWait("\"" + installDir_ + "\\skd.exe\" check \"" + schedule + "\""), 0);

    {
        Program tempraRun("\"" + installDir_ + "\\tempra.exe\" \"" + schedule + "\"", workDir_);
        ASSERT_TRUE(tempraRun.Started());
        EXPECT_EQ(WaitForInputIdle(tempraRun.Process(), 30000), 0u) << "tempra reached its loop";
        // The schedule named on the command line is opened on the first timer tick.
        const std::string wanted = Lower("Tempra - [" + schedule + "]");
        HWND frame = nullptr;
        for (int i = 0; i < 300 && !frame; ++i) {
            for (HWND hwnd : WindowsOf(tempraRun.Id()))
                if (IsWindowVisible(hwnd) && Lower(CaptionOf(hwnd)) == wanted)
                    frame = hwnd;
            if (!frame)
                Sleep(100);
        }
        ASSERT_NE(frame, nullptr) << "tempra shows its main window with the schedule";
        PostMessageA(frame, WM_CLOSE, 0, 0);
        EXPECT_TRUE(tempraRun.Ended(30000)) << "tempra closes";
    }

    // Wakely reads its alarm from alarm.ini in the Windows folder and shows
    // its window; Calico makes its settings key and its hidden window.
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string alarmIni = std::string(windows) + "\\alarm.ini";
    SavedFile savedIni(alarmIni);
    const std::string alarms = "[Events]\r\nNumber=1\r\nEvent1=Installed\r\nTime1=" +
                               std::to_string(time(nullptr) + 86400 * 365) + "\r\n";
    SavedFile::WriteAll(alarmIni, alarms);
    CalicoKeys calicoKeys;

    // Wakely as it starts at log-on: its window stays hidden; a second copy
    // on the same alarm.ini brings it forward and ends.
    Program wakely("\"" + installDir_ + "\\alarm.exe\" /logon", workDir_);
    Program calico("\"" + installDir_ + "\\calico.exe\"", workDir_);
    ASSERT_TRUE(wakely.Started() && calico.Started());
    const HWND wakelyWindow = WaitForWindow(wakely.Id(), "#32770", "Main Wakely dialog", false);
    ASSERT_NE(wakelyWindow, nullptr) << "Wakely makes its window";
    EXPECT_EQ(WaitForInputIdle(wakely.Process(), 30000), 0u);
    EXPECT_FALSE(IsWindowVisible(wakelyWindow)) << "only its icon shows";
    Program wakely2("\"" + installDir_ + "\\alarm.exe\"", workDir_);
    ASSERT_TRUE(wakely2.Started());
    EXPECT_TRUE(wakely2.Ended(30000) && wakely2.ExitCode() == 0) << "the second copy ends";
    EXPECT_NE(WaitForWindow(wakely.Id(), "#32770", "Main Wakely dialog", true), nullptr)
        << "and the first comes forward";
    const HWND alarmList = FindWindowExA(wakelyWindow, nullptr, "SysListView32", nullptr);
    EXPECT_EQ(SendMessageA(alarmList, LVM_GETITEMCOUNT, 0, 0), 1) << "with the alarm of alarm.ini";
    ASSERT_NE(WaitForWindow(calico.Id(), "Calico", "Calico", false), nullptr)
        << "Calico runs its hidden window";
    EXPECT_TRUE(CalicoKeys::AnyExists()) << "Calico keeps its settings";

    // Uninstalling while they run closes them (not by force), then removes all.
    UninstallAndWait();
    EXPECT_TRUE(wakely.Ended(30000) && wakely.ExitCode() == 0) << "Wakely was closed";
    EXPECT_TRUE(calico.Ended(30000) && calico.ExitCode() == 0) << "Calico was closed";
    EXPECT_FALSE(EntryExists());
    EXPECT_TRUE(InstalledRunValues().empty()) << "nothing starts at log-on any more";
    EXPECT_FALSE(Exists(installDir_)) << "the installation folder is gone";
    EXPECT_FALSE(Exists(menuDir_)) << "the Start-menu folder is gone";
    EXPECT_TRUE(Exists(schedule)) << "the user's own files stay";
    std::string kept;
    EXPECT_TRUE(SavedFile::ReadAll(alarmIni, kept) && kept == alarms) << "alarm.ini stays";
    EXPECT_TRUE(CalicoKeys::AnyExists()) << "Calico's settings stay";
}

// /NOSTART leaves every box of the log-on page empty; the uninstaller leaves
// a Run value that starts a copy of a program elsewhere.
TEST_F(InstallerTest, NoStartInstallsNothingThatStartsAtLogon) {
    const std::string elsewhere = "\"C:\\Portable\\calico.exe\" /logon";
    WriteRunValue("Calico", elsewhere);
    ASSERT_EQ(RunAndWait("\"" TEMPRA_INSTALLER "\" /S /NOSTART"), 0);
    ASSERT_TRUE(Exists(installDir_ + "\\tempra.exe"));
    EXPECT_EQ(InstalledRunValues(), std::vector<std::string>{"Calico = " + Lower(elsewhere)});

    // Installed again with the defaults: the values are made, the copy's
    // value is replaced by this installation's.
    ASSERT_EQ(RunAndWait("\"" TEMPRA_INSTALLER "\" /S"), 0);
    EXPECT_EQ(InstalledRunValues(), ExpectedRunValues());
    WriteRunValue("Calico", elsewhere);
    UninstallAndWait();
    EXPECT_EQ(InstalledRunValues(), std::vector<std::string>{"Calico = " + Lower(elsewhere)});
}

} // namespace
