#pragma once
// Launch effects that touch nothing: no sound, no file, no program, no dialog
// and never the end of the session. Every prompt is answered OK. For running
// the scheduler where nothing may happen, such as a preview of due times.
#include "keystrings.h"
#include "launch_effects.h"

#include <cstdint>
#include <string>

namespace tempra {

class DryLaunchEffects : public LaunchEffects {
  public:
    void Beep() override {}
    bool AppendToFile(const std::string&, const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    std::string GetCurrentDir() override { return std::string(); }
    bool SetCurrentDir(const std::string&) override { return true; }
    // Nothing is started, so no keys are typed and no suspension waits.
    bool StartProcess(const std::string&, const std::string&, uint32_t, ProcessInfo&) override {
        return false;
    }
    void WaitForInputIdle(const ProcessInfo&, uint32_t) override {}
    ProcessWait WaitForProcess(uintptr_t, uint32_t) override { return ProcessWait::Ended; }
    void CloseProcessHandle(uintptr_t) override {}
    FrontWindow ForegroundWindow() override { return FrontWindow(); }
    uint32_t OwnProcessId() override { return 0; }
    KeySink& Keys() override { return keys_; }
    const KeyboardLayout& Layout() override { return layout_; }
    void ShowMessageDialog(const Event&) override {}
    void EndSession(uint32_t) override {}
    void ReportLastError() override {}
    void ErrorBox(const std::string&) override {}
    void ShowErrorText(const std::string&) override {}

  private:
    class NoKeys : public KeySink {
      public:
        void KeybdEvent(uint8_t, uint8_t, uint32_t) override {}
        void Pause(unsigned) override {}
    };
    class NoLayout : public KeyboardLayout {
      public:
        int16_t CharToKey(char) const override { return -1; }
        unsigned ScanCode(unsigned) const override { return 0; }
    };
    NoKeys keys_;
    NoLayout layout_;
};

} // namespace tempra
