// Crash safety under Windows semantics: a saving process is ended with
// TerminateProcess after delays spread over several whole saves; the file must
// always be exactly the old or the new version, and the next save leaves no
// temporary file. Every save holds the file's lock: it must be free the moment
// the terminated saver is gone.
#include "crash/alarm_versions.h"
#include "crash/versions.h"
#include "file_lock.h"
#include "safe_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>

namespace tempra {
namespace {

// Each of the three files is killed this many times while being saved.
constexpr int kKills = 100;

std::string TempFolder() {
    char path[MAX_PATH];
    // The path GetTempPathA returns ends with a backslash, so the folder name can be appended
    // directly. The result of CreateDirectoryA is ignored, so a folder left by an earlier run is
    // reused.
    GetTempPathA(MAX_PATH, path);
    std::string folder = std::string(path) + "tempra-kill-test";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Kills the saver kKills times; every image on disk must be one of the two.
void KillWhileSaving(const std::string& path, const char* kind, const std::string images[2],
                     const std::function<void(int)>& save) {
    // One save before timing makes sure the file exists. The five timed saves alternate versions,
    // and oneSaveMs is their average.
    save(0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        save(i % 2);
    const double oneSaveMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        5;
    // A fixed seed gives the same delays on every run. The delays range over three average saves,
    // so kills land anywhere in a save and between saves.
    std::mt19937 random(13);
    std::uniform_real_distribution<double> delay(0, 3 * oneSaveMs);
    // A named, manual-reset event. The saver gets its name on the command line; it is reset before
    // each start so that a signal from the previous saver does not count.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "TempraKillTestSaverReady");
    ASSERT_NE(ready, nullptr);

    int seen[2] = {0, 0}, temporaryLeft = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        ResetEvent(ready);
        // The saver is told the file, the kind of file, the version to write (alternating with
        // each kill) and the event's name.
        std::string commandLine = "\"" SAVER_EXE "\" \"" + path + "\" " + kind + " " +
                                  std::to_string(kill % 2) + " TempraKillTestSaverReady";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &si, &pi));
        HANDLE both[] = {ready, pi.hProcess};
        // Waits for the event or for the process to exit. WAIT_OBJECT_0 means the event came
        // first; if the saver exited before it was ready, the result is WAIT_OBJECT_0 + 1 and the
        // check fails.
        EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 30000), WAIT_OBJECT_0)
            << "the saver started";
        Sleep(static_cast<DWORD>(delay(random)));
        TerminateProcess(pi.hProcess, 9);
        // Waits until the process has gone before reading, so the file and the lock are checked
        // only after the saver's process has ended.
        WaitForSingleObject(pi.hProcess, INFINITE);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);

        std::string bytes, error;
        EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
        if (bytes == images[0])
            ++seen[0];
        else if (bytes == images[1])
            ++seen[1];
        else
            ADD_FAILURE() << "kill " << kill << " left " << bytes.size()
                          << " bytes that are neither version";
        // A temporary file left by a kill is only counted and printed; the final save must remove
        // it.
        if (Exists(TemporaryFileFor(path)))
            ++temporaryLeft;
        FileLock lock;
        std::string lockError;
        // A zero timeout means the lock must be free at once, with no waiting for it to be
        // released.
        EXPECT_EQ(lock.Acquire(path, std::chrono::milliseconds(0), lockError), FileLock::Locked)
            << "kill " << kill << " left the lock taken: " << lockError;
    }
    CloseHandle(ready);
    std::printf("%d kills, one save %.2f ms: old/new version %d/%d, killed with the temporary "
                "file present %d\n",
                kKills, oneSaveMs, seen[0], seen[1], temporaryLeft);
    // Seeing both versions shows that the kills landed across whole saves and not always on the
    // same side of one.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    save(0);
    EXPECT_FALSE(Exists(TemporaryFileFor(path))) << "the next save leaves no temporary file";
}

TEST(KillUnderWindows, ScheduleAndDesktopFileAreAlwaysTheOldOrTheNewVersion) {
    crash::GmtNoon noon;
    const std::string folder = TempFolder();

    const EventList schedules[] = {crash::ScheduleVersion(0), crash::ScheduleVersion(1)};
    const std::string scheduleImages[] = {WriteSchedule(schedules[0]), WriteSchedule(schedules[1])};
    crash::NoReporter reporter;
    ScheduleFile file(reporter);
    const std::string schedulePath = folder + "\\kill.skd";
    KillWhileSaving(schedulePath, "schedule", scheduleImages,
                    [&](int v) { ASSERT_TRUE(file.SaveEventFile(schedules[v], schedulePath)); });

    const DesktopSettings desktops[] = {crash::DesktopVersion(0), crash::DesktopVersion(1)};
    const std::string desktopImages[] = {WriteDesktop(desktops[0]), WriteDesktop(desktops[1])};
    const std::string desktopPath = folder + "\\tempra.dsk";
    KillWhileSaving(desktopPath, "desktop", desktopImages, [&](int v) {
        std::string error;
        ASSERT_TRUE(SaveDesktopFile(desktopPath, desktops[v], error)) << error;
    });

    DeleteFileA(schedulePath.c_str());
    DeleteFileA((schedulePath + ".lock").c_str());
    DeleteFileA(desktopPath.c_str());
    RemoveDirectoryA(folder.c_str());
}

// Wakely deletes an alarm and adds it again, each a whole write of alarm.ini.
TEST(KillUnderWindows, AlarmFileIsAlwaysTheOldOrTheNewVersion) {
    using namespace wakely::crash;
    const std::string folder = TempFolder();
    const std::string images[] = {AlarmFileVersion(0), AlarmFileVersion(1)};
    const std::string path = folder + "\\alarm.ini";
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, images[0], error)) << error;
    // The toggler stops when Holds() equals v == 0, so version 0 is the file that holds the alarm
    // and version 1 the one without it.
    KillWhileSaving(path, "alarm", images, [&](int v) { // at least one write, ending with v
        AlarmToggler toggler(path);
        do
            ASSERT_TRUE(toggler.Toggle());
        while (toggler.Holds() != (v == 0));
    });
    DeleteFileA(path.c_str());
    DeleteFileA((path + ".lock").c_str());
    RemoveDirectoryA(folder.c_str());
}

} // namespace
} // namespace tempra
