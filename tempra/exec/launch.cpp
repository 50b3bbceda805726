#include "launch.h"

#include "keystrings.h"

#include <cstdio>
#include <exception>

namespace tempra {

std::string FormatLogLine(const LocalDateTime& at, const std::string& description) {
    char stamp[80];
    // MM/DD/YY; the year in full where its two digits would read back as
    // another century.
    const unsigned year = Date::ShowsInTwoDigits(at.year) ? at.year % 100 : at.year;
    std::snprintf(stamp, sizeof stamp, "%02u/%02u/%02u %02u:%02u:%02u", at.month, at.day, year,
                  at.hour, at.minute, at.second);
    // The description is written whole, however long a stored one is.
    return std::string(stamp) + " " + description + "\r\n";
}

// Tells the observer of the outermost launch, however it ends.
class Launcher::Observed {
  public:
    Observed(Launcher& launcher, const Event& event) : launcher_(launcher) {
        if (launcher_.depth_++ == 0 && launcher_.observer_)
            launcher_.observer_->LaunchBegins(event);
    }
    ~Observed() {
        if (--launcher_.depth_ == 0 && launcher_.observer_)
            launcher_.observer_->LaunchEnds();
    }
    Observed(const Observed&) = delete;
    Observed& operator=(const Observed&) = delete;

  private:
    Launcher& launcher_;
};

bool Launcher::AutoLaunch(Event& event, bool force) {
    startedProgram_ = false;
    if (!event.enabled && !force)
        return true;
    Observed observed(*this, event);
    // Beep and log come before the prompt, so a cancelled launch still leaves its trace.
    if (event.audibleAlarm)
        fx_.Beep();
    if (event.logToFile)
        Log(event);
    const bool run =
        !event.promptBeforeExecution || fx_.AskOkCancel("Run " + event.description + "?");
    bool result = true;
    if (run) {
        event.lastExecuted = Time::Now();
        result = Launch(event);
        if (event.disableAfterExecution)
            event.enabled = 0;
    }
    event.ReSchedule();
    return result;
}

bool Launcher::Launch(Event& event) {
    Observed observed(*this, event);
    startedProgram_ = false;
    const std::string saved = fx_.GetCurrentDir();
    bool ok = true;
    if (!event.workingDirectory.empty() && !fx_.SetCurrentDir(event.workingDirectory)) {
        fx_.ReportLastError();
        ok = false;
    }
    if (ok) {
        try {
            RunAction(event, ok);
        } catch (const std::exception& e) {
            fx_.ShowErrorText(e.what());
        }
    }
    if (!fx_.SetCurrentDir(saved))
        fx_.ErrorBox("Error restoring program directory");
    return ok;
}

void Launcher::RunAction(Event& event, bool& ok) {
    switch (event.action) {
    case RunProgram:
        StartProgram(event, ok);
        break;
    case DisplayMessage:
        fx_.ShowMessageDialog(event);
        break;
    case ExitWindows:
    case RestartWindows:
    case RebootSystem:
    case ShutdownSystem:
    case LogOff:
    case PowerOff:
        fx_.EndSession(event.action);
        break;
    default: // unknown codes from a stored schedule only visit the directory
        break;
    }
}

void Launcher::StartProgram(Event& event, bool& ok) {
    ProcessInfo started = event.processInfo;
    if (!fx_.StartProcess(event.commandLine, event.workingDirectory, event.runStyle, started)) {
        fx_.ReportLastError();
        ok = false;
        return;
    }
    // A handle kept from an earlier launch that nobody waited on (Launch from
    // the menu of a suspending event) is released as the new one replaces it.
    if (event.processInfo.hProcess != 0 && event.processInfo.hProcess != started.hProcess)
        fx_.CloseProcessHandle(event.processInfo.hProcess);
    event.processInfo = started;
    startedProgram_ = true;
    if (event.sendKeys) {
        fx_.WaitForInputIdle(started, kInputIdleTimeoutMs);
        fx_.Keys().Pause(event.keysDelay);
        SendKeys(event.keysToSend, fx_.Keys(), fx_.Layout()); // its result changes nothing
    }
    if (!event.suspendSchedule) {
        // Nobody waits on this program: release it, and leave no stale handle behind.
        fx_.CloseProcessHandle(started.hProcess);
        event.processInfo.hProcess = 0;
    }
}

bool Launcher::Log(const Event& event) {
    if (event.logFileName.empty())
        return false;
    const LocalDateTime now = CurrentTimeEnvironment().clock->Now();
    return fx_.AppendToFile(event.logFileName, FormatLogLine(now, event.description));
}

} // namespace tempra
