#pragma once
// The real effects of a launch on Windows: processes, the log file, message
// boxes, typed keys and ending the session.
#include "keys_win32.h"
#include "launch_effects.h"
#include "process_watch.h"
#include "wake_timer.h"

#include <functional>

namespace tempra {

class Win32LaunchEffects : public LaunchEffects {
  public:
    // The modeless message dialog of Display Message events is the main
    // window's; until it is installed a plain message box shows the text.
    void SetMessageDialog(std::function<void(const Event&)> show) {
        messageDialog_ = std::move(show);
    }
    // Told when a watched program has ended (Launcher::ProgramEnded).
    void SetProcessEnded(ProcessWatch::Ended ended) { watch_.SetEnded(std::move(ended)); }
    std::size_t WatchedCount() const { return watch_.Count(); }

    void Beep() override;
    void DefaultBeep() override;
    bool AppendToFile(const std::string& fileName, const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    std::string GetCurrentDir() override;
    bool SetCurrentDir(const std::string& dir) override;
    bool StartProcess(const std::string& commandLine, const std::string& workingDir,
                      uint32_t showState, ProcessInfo& info) override;
    void WaitForInputIdle(const ProcessInfo& info, uint32_t ms) override;
    ProcessWait WaitForProcess(uintptr_t processHandle, uint32_t ms) override;
    void CloseProcessHandle(uintptr_t processHandle) override;
    bool WatchProcess(uintptr_t processHandle) override;
    uintptr_t DuplicateProcessHandle(uintptr_t processHandle) override;
    void AskToClose(uint32_t processId) override;
    void EndProcess(uintptr_t processHandle) override;
    void SetWakeTimer(Time at) override;
    // Whether the last SetWakeTimer reached the platform with an instant.
    bool WakeTimerSet() const { return wake_.IsSet(); }
    std::string LastErrorText() override;
    FrontWindow ForegroundWindow() override;
    uint32_t OwnProcessId() override;
    KeySink& Keys() override { return keys_; }
    const KeyboardLayout& Layout() override { return layout_; }
    void ShowMessageDialog(const Event& event) override;
    void EndSession(uint32_t action) override;
    void ReportLastError() override;
    void ErrorBox(const std::string& text) override;
    void ShowErrorText(const std::string& text) override;

  private:
    Win32KeySink keys_;
    Win32KeyboardLayout layout_;
    std::function<void(const Event&)> messageDialog_;
    ProcessWatch watch_;
    suite::WakeTimer wake_;
};

} // namespace tempra
