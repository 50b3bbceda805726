#pragma once
// Everything a launch or a scheduler check does to the world outside the
// schedule: sounds, files, directories, processes, dialogs and ending the
// session. The Win32 implementation lives in win/; tests install a recorder,
// so no program starts and no logoff or shutdown ever happens in a test.
#include "event.h"
#include "time.h"

#include <cstdint>
#include <string>

namespace tempra {

class KeySink;
class KeyboardLayout;

// The window in front: its handle (0 when no window is in front), the
// process that owns it, and whether it is the desktop or the shell's own
// (its icons, the task bar), where the system puts the front when a window
// closes and where typed keys would open whatever icon is selected.
struct FrontWindow {
    uintptr_t handle = 0;
    uint32_t processId = 0;
    bool desktop = false;
};

// How a wait on a started program ended.
enum class ProcessWait {
    Ended,    // the program has ended, or the handle is no longer valid
    TimedOut, // it is still running
};

class LaunchEffects {
  public:
    virtual ~LaunchEffects() = default;

    // The exclamation beep of an audible alarm.
    virtual void Beep() = 0;
    // The system's default beep: a command the program cannot take now.
    // Silent unless an implementation makes the sound.
    virtual void DefaultBeep() {}
    // Appends text to a file, creating the file when missing and sharing it
    // for reading and writing; a name without a directory is relative to the
    // current directory. False when nothing could be written.
    virtual bool AppendToFile(const std::string& fileName, const std::string& text) = 0;
    // Asks an OK/Cancel question with the question icon; true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;

    virtual std::string GetCurrentDir() = 0;
    // Makes a directory current; false on failure, with the system's
    // last-error code left for ReportLastError.
    virtual bool SetCurrentDir(const std::string& dir) = 0;

    // Starts a command line as a new process whose window is first shown with
    // showState (passed through unchanged) in workingDir (empty: the caller's
    // directory). On success fills info and closes the thread handle at once;
    // on failure leaves info alone and the last-error code for ReportLastError.
    virtual bool StartProcess(const std::string& commandLine, const std::string& workingDir,
                              uint32_t showState, ProcessInfo& info) = 0;
    // Waits at most ms until the program waits for input.
    virtual void WaitForInputIdle(const ProcessInfo& info, uint32_t ms) = 0;
    // Waits at most ms for the process behind a handle to end.
    virtual ProcessWait WaitForProcess(uintptr_t processHandle, uint32_t ms) = 0;
    virtual void CloseProcessHandle(uintptr_t processHandle) = 0;
    // Watches a started program without blocking: once it has ended, the
    // implementation hands the handle and the exit code to the function given
    // to it (from this thread's message loop) and closes the handle, which it
    // owns from the call on. False when it cannot watch: the caller keeps the
    // handle. Implementations that watch nothing need not override these.
    virtual bool WatchProcess(uintptr_t /*processHandle*/) { return false; }
    // A second handle to the same process, closed on its own; 0 when none.
    virtual uintptr_t DuplicateProcessHandle(uintptr_t /*processHandle*/) { return 0; }
    // A program past its time limit: asks its top-level windows to close,
    // and later ends the process if it is still there.
    virtual void AskToClose(uint32_t /*processId*/) {}
    virtual void EndProcess(uintptr_t /*processHandle*/) {}
    // Keeps the timer that wakes a sleeping computer set for an instant; an
    // invalid Time cancels it.
    virtual void SetWakeTimer(Time /*at*/) {}
    // The words for the last-error code of the call that just failed.
    virtual std::string LastErrorText() { return std::string(); }

    // The window that typed keys would reach now, and this program's own
    // process: keys are typed only while the started program is in front.
    virtual FrontWindow ForegroundWindow() = 0;
    virtual uint32_t OwnProcessId() = 0;
    // Where typed keys go and the layout that maps characters to keys; the
    // sink's Pause also serves the key delay.
    virtual KeySink& Keys() = 0;
    virtual const KeyboardLayout& Layout() = 0;

    // Opens the modeless message dialog of a Display Message event.
    virtual void ShowMessageDialog(const Event& event) = 0;
    // Asks Windows to log off, restart or shut down for actions 2 to 7.
    virtual void EndSession(uint32_t action) = 0;

    // Reports the last-error code of the call that just failed ("File not
    // found", "Path not found", ...).
    virtual void ReportLastError() = 0;
    // A stop-icon box captioned "Tempra".
    virtual void ErrorBox(const std::string& text) = 0;
    // The text of an error raised while an action ran: no owner, caption
    // "Tempra", no icon.
    virtual void ShowErrorText(const std::string& text) = 0;
};

} // namespace tempra
