#pragma once
// A LaunchEffects that performs nothing and writes every effect, in order,
// into a journal of short lines that tests compare.
#include "keystrings.h"
#include "launch_effects.h"

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tempra {
namespace launch_testing {

using Journal = std::vector<std::string>;

// Letters and digits as on a United States keyboard; scan code = vk + 1.
class PlainLayout : public KeyboardLayout {
  public:
    int16_t CharToKey(char c) const override {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::islower(u))
            return static_cast<int16_t>(std::toupper(u));
        if (std::isupper(u))
            return static_cast<int16_t>(u | 0x100);
        if (std::isdigit(u) || u == ' ')
            return static_cast<int16_t>(u);
        return -1;
    }
    unsigned ScanCode(unsigned vk) const override { return vk + 1; }
};

class RecordingSink : public KeySink {
  public:
    explicit RecordingSink(Journal& journal) : journal_(journal) {}
    void KeybdEvent(uint8_t vk, uint8_t scan, uint32_t flags) override {
        journal_.push_back((flags & kKeyEventKeyUp ? "up " : "down ") + std::to_string(vk) + "/" +
                           std::to_string(scan));
    }
    void Pause(unsigned ms) override {
        if (ms != 1) // the pause between key items says nothing here
            journal_.push_back("pause " + std::to_string(ms));
    }

  private:
    Journal& journal_;
};

class LaunchRecorder : public LaunchEffects {
  public:
    // Behaviour the test chooses.
    bool answerOk = true;
    bool startSucceeds = true;
    std::set<std::string> unreachableDirs;
    std::string currentDir = "C:\\TEMPRA";
    uintptr_t nextHandle = 100;
    std::vector<ProcessWait> waits;           // answers of WaitForProcess, in turn; then Ended
    std::function<void()> onStart;            // runs inside StartProcess (e.g. moves the clock)
    std::function<void()> onMessage;          // runs inside ShowMessageDialog (may throw)
    std::map<std::string, std::string> files; // what AppendToFile wrote
    std::set<std::string> unwritableFiles;    // AppendToFile fails for these
    Journal journal;
    // The window in front: the user's own (1, of process 1) until a started
    // program's window (900, of its process 4242) comes to the front, unless
    // the program opens behind. `front`, when set, answers instead.
    FrontWindow frontWindow{1, 1};
    bool comesToFront = true;
    std::function<FrontWindow()> front;
    static constexpr uint32_t kOwnProcess = 77;

    void Beep() override { journal.push_back("beep"); }
    void DefaultBeep() override { journal.push_back("default beep"); }
    bool AppendToFile(const std::string& fileName, const std::string& text) override {
        journal.push_back("log " + fileName);
        if (unwritableFiles.count(fileName))
            return false;
        files[fileName] += text;
        return true;
    }
    bool AskOkCancel(const std::string& text) override {
        journal.push_back("ask " + text);
        return answerOk;
    }
    std::string GetCurrentDir() override { return currentDir; }
    bool SetCurrentDir(const std::string& dir) override {
        if (unreachableDirs.count(dir)) {
            journal.push_back("cd failed " + dir);
            return false;
        }
        currentDir = dir;
        journal.push_back("cd " + dir);
        return true;
    }
    bool StartProcess(const std::string& commandLine, const std::string& workingDir,
                      uint32_t showState, ProcessInfo& info) override {
        journal.push_back("start " + commandLine + " in '" + workingDir + "' show " +
                          std::to_string(showState));
        if (onStart)
            onStart();
        if (!startSucceeds)
            return false;
        info.hProcess = nextHandle++;
        info.hThread = 0;
        info.dwProcessId = 4242;
        if (comesToFront)
            frontWindow = {900, 4242};
        return true;
    }
    void WaitForInputIdle(const ProcessInfo& info, uint32_t ms) override {
        journal.push_back("idle " + std::to_string(info.hProcess) + " " + std::to_string(ms));
    }
    ProcessWait WaitForProcess(uintptr_t handle, uint32_t ms) override {
        journal.push_back("wait " + std::to_string(handle) + " " + std::to_string(ms));
        if (waits.empty())
            return ProcessWait::Ended;
        const ProcessWait w = waits.front();
        waits.erase(waits.begin());
        return w;
    }
    void CloseProcessHandle(uintptr_t handle) override {
        journal.push_back("close " + std::to_string(handle));
    }
    FrontWindow ForegroundWindow() override { return front ? front() : frontWindow; }
    uint32_t OwnProcessId() override { return kOwnProcess; }
    KeySink& Keys() override { return sink_; }
    const KeyboardLayout& Layout() override { return layout_; }
    void ShowMessageDialog(const Event& event) override {
        journal.push_back("message " + event.messageText);
        if (onMessage)
            onMessage();
    }
    void EndSession(uint32_t action) override {
        journal.push_back("end session " + std::to_string(action));
    }
    void ReportLastError() override { journal.push_back("last error"); }
    void ErrorBox(const std::string& text) override { journal.push_back("error " + text); }
    void ShowErrorText(const std::string& text) override {
        journal.push_back("error text " + text);
    }

    // Journal lines that start with a prefix.
    Journal Lines(const std::string& prefix) const {
        Journal out;
        for (const std::string& line : journal)
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line);
        return out;
    }

  private:
    RecordingSink sink_{journal};
    PlainLayout layout_;
};

} // namespace launch_testing
} // namespace tempra
