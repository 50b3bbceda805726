#include "event.h"

#include "ascii_case.h"

namespace tempra {

namespace {

const char* const kFrequencyNames[] = {"One Time", "Hourly",    "Hours",       "Daily",
                                       "Weekly",   "Week Days", "Month Dates", "Month Days",
                                       "Monthly",  "Yearly",    "Week Ends",   "Interval"};

} // namespace

Time NeverTime() {
    return Time::AtClock(Date(1, 1, 1990), 0, 0, 0);
}

Event::Event() : logFileName("tempra.log") {
    const Time now = Time::Now();
    lastExecuted = lastScheduled = nextScheduled = scheduleUntil = now;
    Clear();
}

Event::Event(const Event& other) {
    CopyFields(other);
}

Event& Event::operator=(const Event& other) {
    if (this != &other)
        CopyFields(other); // the running program stays with the original
    return *this;
}

void Event::CopyFields(const Event& o) {
    description = o.description;
    commandLine = o.commandLine;
    workingDirectory = o.workingDirectory;
    keysToSend = o.keysToSend;
    logFileName = o.logFileName;
    messageText = o.messageText;
    logToFile = o.logToFile;
    enabled = o.enabled;
    audibleAlarm = o.audibleAlarm;
    reserved = o.reserved;
    executeIfPastDue = o.executeIfPastDue;
    rescheduleIfPastDue = o.rescheduleIfPastDue;
    deleteAfterExecution = o.deleteAfterExecution;
    disableAfterExecution = o.disableAfterExecution;
    promptBeforeExecution = o.promptBeforeExecution;
    suspendSchedule = o.suspendSchedule;
    sendKeys = o.sendKeys;
    scheduleIndefinitely = o.scheduleIndefinitely;
    keysDelay = o.keysDelay;
    lastExecuted = o.lastExecuted;
    lastScheduled = o.lastScheduled;
    nextScheduled = o.nextScheduled;
    scheduleUntil = o.scheduleUntil;
    frequency = o.frequency;
    action = o.action;
    runStyle = o.runStyle;
    intervalUnits = o.intervalUnits;
    intervalCount = o.intervalCount;
    rescheduleFrom = o.rescheduleFrom;
    ifRunning = o.ifRunning;
    timeLimitMinutes = o.timeLimitMinutes;
    wake = o.wake;
}

void Event::Clear() {
    logToFile = enabled = audibleAlarm = reserved = 0;
    executeIfPastDue = rescheduleIfPastDue = deleteAfterExecution = 0;
    disableAfterExecution = promptBeforeExecution = suspendSchedule = sendKeys = 0;
    scheduleIndefinitely = 1;
    keysDelay = 0;
    intervalCount = 1;
    frequency = OneTime;
    action = RunProgram;
    runStyle = 5;
    intervalUnits = IntervalMinutes;
    rescheduleFrom = CompletedTime;
    ifRunning = StartAnother;
    timeLimitMinutes = wake = 0;
    lastExecuted = lastScheduled = NeverTime();
    scheduleUntil = Time::AtClock(Date(1, 1, 1999), 12, 0, 0);
}

bool Event::operator==(const Event& o) const {
    return description == o.description && commandLine == o.commandLine &&
           workingDirectory == o.workingDirectory && keysToSend == o.keysToSend &&
           logFileName == o.logFileName && messageText == o.messageText &&
           logToFile == o.logToFile && enabled == o.enabled && audibleAlarm == o.audibleAlarm &&
           reserved == o.reserved && executeIfPastDue == o.executeIfPastDue &&
           rescheduleIfPastDue == o.rescheduleIfPastDue &&
           deleteAfterExecution == o.deleteAfterExecution &&
           disableAfterExecution == o.disableAfterExecution &&
           promptBeforeExecution == o.promptBeforeExecution &&
           suspendSchedule == o.suspendSchedule && sendKeys == o.sendKeys &&
           scheduleIndefinitely == o.scheduleIndefinitely && keysDelay == o.keysDelay &&
           lastExecuted == o.lastExecuted && lastScheduled == o.lastScheduled &&
           nextScheduled == o.nextScheduled && scheduleUntil == o.scheduleUntil &&
           frequency == o.frequency && action == o.action && runStyle == o.runStyle &&
           intervalUnits == o.intervalUnits && intervalCount == o.intervalCount &&
           rescheduleFrom == o.rescheduleFrom && ifRunning == o.ifRunning &&
           timeLimitMinutes == o.timeLimitMinutes && wake == o.wake;
}

std::string Event::GetFrequencyString() const {
    return frequency < 12 ? kFrequencyNames[frequency] : "";
}

void Event::SetFrequency(const std::string& name) {
    // Only the names the editor offers; "Hours" has no rule.
    static const struct {
        const char* name;
        FrequencyType code;
    } kEditorNames[] = {
        {"One Time", OneTime}, {"Hourly", Hourly},        {"Daily", Daily},
        {"Weekly", Weekly},    {"Week Days", WeekDays},   {"Week Ends", WeekEnds},
        {"Monthly", Monthly},  {"Month Days", MonthDays}, {"Month Dates", MonthDates},
        {"Yearly", Yearly},    {"Interval", Interval}};
    for (const auto& entry : kEditorNames)
        if (name == entry.name) {
            frequency = entry.code;
            return;
        }
}

void Event::SetEventFromFileName(const std::string& path) {
    // Split as drive ("C:"), directory (up to the last separator), file name and extension.
    const size_t driveLength = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    const size_t lastSeparator = path.find_last_of("\\/");
    const size_t nameStart = lastSeparator == std::string::npos || lastSeparator < driveLength
                                 ? driveLength
                                 : lastSeparator + 1;
    const std::string fileAndExtension = path.substr(nameStart);
    const size_t dot = fileAndExtension.find_last_of('.');
    std::string name = suite::AsciiLowered(fileAndExtension.substr(0, dot));
    if (!name.empty())
        name[0] = suite::AsciiUpper(name[0]);

    description = name;
    commandLine = path;
    workingDirectory = path.substr(0, nameStart);
}

} // namespace tempra
