#include "launch.h"

#include "keystrings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>

namespace tempra {

namespace {

// Where typed keys may go: a window of the started program, or one that came
// to the front after the start and is not the window that was in front
// before it (a launcher may hand over to another process); never a window of
// this program, nor the desktop or the task bar.
class KeysTarget {
  public:
    KeysTarget(LaunchEffects& fx, uint32_t program, const FrontWindow& before)
        : fx_(fx), program_(program), before_(before), own_(fx.OwnProcessId()) {}

    bool InFront() const {
        const FrontWindow front = fx_.ForegroundWindow();
        if (front.handle == 0 || front.desktop || front.processId == own_)
            return false;
        return front.processId == program_ || front.handle != before_.handle;
    }
    // False when it did not come to the front in time.
    bool WaitForFront(KeySink& keys) const {
        for (uint32_t waited = 0; !InFront(); waited += kFrontPollMs) {
            if (waited >= kFrontWaitMs)
                return false;
            keys.Pause(kFrontPollMs);
        }
        return true;
    }

  private:
    LaunchEffects& fx_;
    uint32_t program_;
    FrontWindow before_;
    uint32_t own_;
};

// Passes the keys on while the target stays in front. Once another window
// has come to the front nothing more is pressed, but every key still down is
// released, so that no modifier stays held.
class GuardedKeys : public KeySink {
  public:
    GuardedKeys(KeySink& sink, const KeysTarget& target) : sink_(sink), target_(target) {}

    void KeybdEvent(uint8_t vk, uint8_t scan, uint32_t flags) override {
        if (flags & kKeyEventKeyUp) {
            if (down_[vk] > 0) {
                --down_[vk];
                sink_.KeybdEvent(vk, scan, flags);
            }
            return;
        }
        if (!stopped_ && !target_.InFront())
            stopped_ = true;
        if (stopped_)
            return;
        ++down_[vk];
        sink_.KeybdEvent(vk, scan, flags);
    }
    void Pause(unsigned ms) override { sink_.Pause(ms); }
    bool Stopped() const { return stopped_; }

  private:
    KeySink& sink_;
    const KeysTarget& target_;
    std::array<unsigned, 256> down_{};
    bool stopped_ = false;
};

} // namespace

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
    skipped_ = false;
    if (!event.enabled && !force)
        return true;
    if (SkipsWhileRunning(event))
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
    // The window in front before the start: typed keys never go to it.
    const FrontWindow before = event.sendKeys ? fx_.ForegroundWindow() : FrontWindow();
    const Time startedAt = Time::Now();
    if (!fx_.StartProcess(event.commandLine, event.workingDirectory, event.runStyle, started)) {
        const std::string reason = fx_.LastErrorText(); // before the box can change it
        fx_.ReportLastError();
        NoteFailedStart(event, reason);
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
        TypeKeys(event, started.dwProcessId, before);
    }
    Watch(event, started, startedAt);
}

// The run is skipped as a whole, without beep, prompt or start, and the event
// moves on to its next time as if it had run.
bool Launcher::SkipsWhileRunning(Event& event) {
    if (event.action != RunProgram || event.ifRunning != SkipRun)
        return false;
    const std::string key = RunResults::KeyOf(event);
    const RunningProgram* running = nullptr;
    // A program whose end is not yet told (its message still waits, as when a
    // suspension it held ended first) is asked directly, without waiting.
    for (const RunningProgram& p : running_)
        if (p.key == key && (!running || p.startedAt > running->startedAt) &&
            fx_.WaitForProcess(p.handle, 0) == ProcessWait::TimedOut)
            running = &p;
    if (!running)
        return false;
    skipped_ = true;
    if (event.logToFile)
        LogNote(event, "skipped: still running since " + running->startedAt.AsString(true));
    event.ReSchedule();
    return true;
}

void Launcher::Watch(Event& event, const ProcessInfo& started, Time startedAt) {
    const uintptr_t handle = started.hProcess;
    // A suspension waits on the event's own handle; the watch gets a second one.
    const uintptr_t watched = event.suspendSchedule ? fx_.DuplicateProcessHandle(handle) : handle;
    const bool watching = watched != 0 && fx_.WatchProcess(watched);
    if (!watching && event.suspendSchedule && watched != 0)
        fx_.CloseProcessHandle(watched);
    if (!event.suspendSchedule) {
        // Nobody here waits on this program: release it (unless the watch
        // owns it now), and leave no stale handle behind.
        if (!watching)
            fx_.CloseProcessHandle(handle);
        event.processInfo.hProcess = 0;
    }
    if (!watching)
        return;
    RunningProgram p;
    p.handle = watched;
    p.key = RunResults::KeyOf(event);
    p.description = event.description;
    p.logFileName = event.logFileName;
    p.logs = event.logToFile != 0;
    p.startedAt = startedAt;
    p.processId = started.dwProcessId;
    p.timeLimitMinutes = event.timeLimitMinutes;
    p.schedule = schedule_;
    running_.push_back(p);
    RunResult r;
    r.state = RunResult::State::Running;
    r.startedAt = startedAt;
    results_.Set(p.key, r);
    TellResults(std::string());
}

void Launcher::NoteFailedStart(const Event& event, const std::string& reason) {
    RunResult r;
    r.state = RunResult::State::Failed;
    r.startedAt = Time::Now();
    r.reason = reason.empty() ? "unknown error" : reason;
    for (char& c : r.reason) // "Error occured\n<code>" reads on one line
        if (c == '\r' || c == '\n')
            c = ' ';
    results_.Set(RunResults::KeyOf(event), r);
    if (event.logToFile)
        LogNote(event, "could not start: " + r.reason);
    TellResults(std::string());
}

void Launcher::AdoptResults(RunResults results) {
    results_ = std::move(results);
    ++schedule_;
}

bool Launcher::IsRunning(const Event& event) const {
    const std::string key = RunResults::KeyOf(event);
    for (const RunningProgram& p : running_)
        if (p.key == key)
            return true;
    return false;
}

void Launcher::ProgramEnded(uintptr_t processHandle, uint32_t exitCode) {
    auto it = running_.begin();
    while (it != running_.end() && it->handle != processHandle)
        ++it;
    if (it == running_.end())
        return;
    const RunningProgram p = *it;
    running_.erase(it);
    const Time now = Time::Now();
    RunResult r;
    r.state = RunResult::State::Ended;
    r.startedAt = p.startedAt;
    r.exitCode = exitCode;
    const int64_t ran = now.Seconds() - p.startedAt.Seconds();
    r.seconds = ran < 0 ? 0 : ran > int64_t(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(ran);
    // A later start of the same event (another copy) may have written its
    // result since: an end replaces only what its own start wrote, or an end.
    const bool stopped = p.askedAt.IsValid();
    if (stopped)
        r.state = RunResult::State::Stopped;
    const RunResult* current = results_.FindKey(p.key);
    if (p.schedule == schedule_ && (!current || current->startedAt <= p.startedAt))
        results_.Set(p.key, r);
    const std::string how =
        stopped ? " stopped after " + MinutesText(p.timeLimitMinutes) + ":" : " ended:";
    const std::string ended = p.description + how + " exit code " + std::to_string(exitCode) +
                              " after " + DurationText(r.seconds);
    if (p.logs && !p.logFileName.empty()) {
        const LocalDateTime at = CurrentTimeEnvironment().clock->Now();
        AppendLogLine(p.logFileName, FormatLogLine(at, ended));
    }
    TellResults(stopped || exitCode != 0
                    ? p.description + how + " exit code " + std::to_string(exitCode)
                    : std::string());
}

void Launcher::CheckTimeLimits() {
    const Time now = Time::Now();
    for (RunningProgram& p : running_) {
        if (p.timeLimitMinutes == 0)
            continue;
        if (!p.askedAt.IsValid()) {
            if (now.Seconds() - p.startedAt.Seconds() >= int64_t(p.timeLimitMinutes) * 60) {
                p.askedAt = now;
                fx_.AskToClose(p.processId);
            }
        } else if (!p.endedByForce && now.Seconds() - p.askedAt.Seconds() >= kStopGraceSeconds) {
            p.endedByForce = true;
            fx_.EndProcess(p.handle);
        }
    }
}

void Launcher::TellResults(const std::string& note) {
    if (observer_)
        observer_->ResultsChanged(note);
}

// Keys typed into whatever window is in front could land in the user's own
// work (a chat, a question, a password field): they go only to the started
// program, and the log file tells when they did not.
void Launcher::TypeKeys(const Event& event, uint32_t program, const FrontWindow& before) {
    if (event.keysToSend.empty())
        return;
    const KeysTarget target(fx_, program, before);
    if (!target.WaitForFront(fx_.Keys())) {
        LogNote(event, "keys not sent, the program did not come to the front");
        return;
    }
    GuardedKeys keys(fx_.Keys(), target);
    SendKeys(event.keysToSend, keys, fx_.Layout()); // its result changes nothing
    if (keys.Stopped())
        LogNote(event, "keys stopped, another window came to the front");
}

void Launcher::LogNote(const Event& event, const std::string& note) {
    if (event.logFileName.empty())
        return;
    const LocalDateTime now = CurrentTimeEnvironment().clock->Now();
    AppendLogLine(event.logFileName, FormatLogLine(now, event.description + ": " + note));
}

bool Launcher::AppendLogLine(const std::string& fileName, const std::string& line) {
    const bool written = fx_.AppendToFile(fileName, line);
    const auto told = std::find(unwritableLogs_.begin(), unwritableLogs_.end(), fileName);
    if (written) {
        if (told != unwritableLogs_.end())
            unwritableLogs_.erase(told);
    } else if (told == unwritableLogs_.end()) {
        unwritableLogs_.push_back(fileName);
        if (observer_)
            observer_->LogNotWritten(fileName);
    }
    return written;
}

void Launcher::LogMissed(const Event& event, Time due) {
    if (event.logToFile)
        LogNote(event, "missed, it was due " + due.AsString(true));
}

bool Launcher::Log(const Event& event) {
    if (event.logFileName.empty())
        return false;
    const LocalDateTime now = CurrentTimeEnvironment().clock->Now();
    return AppendLogLine(event.logFileName, FormatLogLine(now, event.description));
}

} // namespace tempra
