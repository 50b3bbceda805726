#pragma once
// One scheduled event: what it does, its options, its schedule and when it ran.
#include "date.h"
#include "time.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tempra {

enum FrequencyType : uint32_t {
    OneTime = 0,
    Hourly = 1,
    Hours = 2,
    Daily = 3,
    Weekly = 4,
    WeekDays = 5,
    MonthDates = 6,
    MonthDays = 7,
    Monthly = 8,
    Yearly = 9,
    WeekEnds = 10,
    Interval = 11,
};

enum ActionType : uint32_t {
    RunProgram = 0,
    DisplayMessage = 1,
    ExitWindows = 2,
    RestartWindows = 3,
    RebootSystem = 4,
    ShutdownSystem = 5,
    LogOff = 6,
    PowerOff = 7,
};

enum IntervalUnits : uint32_t { IntervalMinutes = 0, IntervalHours = 1, IntervalDays = 2 };
enum RescheduleFrom : uint32_t { CompletedTime = 0, ScheduledTime = 1 };
// What a Run Program launch does while the program of its last run still runs.
enum IfRunning : uint32_t { StartAnother = 0, SkipRun = 1 };

// The program started by the latest Run Program launch (handles and ids).
struct ProcessInfo {
    uintptr_t hProcess = 0;
    uintptr_t hThread = 0;
    uint32_t dwProcessId = 0;
    uint32_t dwThreadId = 0;
};

// Local midnight at the start of 1 January 1990, in the current zone.
Time NeverTime();

// "One Time" .. "Interval"; nullptr for a code past the last frequency.
const char* FrequencyCaption(uint32_t frequency);

class Event {
  public:
    Event();
    Event(const Event& other);
    Event& operator=(const Event& other);

    // Restores every option, code and the three times other than nextScheduled.
    void Clear();
    bool operator==(const Event& other) const;
    bool operator!=(const Event& other) const { return !(*this == other); }

    std::string GetFrequencyString() const;
    void SetFrequency(const std::string& name);
    void SetEventFromFileName(const std::string& path);
    // Whether any job option differs from its default.
    bool UsesJobOptions() const;

    void ReSchedule();
    void ReScheduleInterval();
    bool HasRunToday() const;
    bool HasRunThisHour() const;

    // Reads and writes the stored fields through the object stream.
    class Streamer;

    // The program of the latest launch: run-time state, never copied or stored.
    ProcessInfo processInfo;
    // The stored fields; stored_fields.h lists them in the record's order.
    std::string description;
    std::string commandLine;
    std::string workingDirectory;
    std::string keysToSend;
    std::string logFileName;
    std::string messageText;
    uint32_t logToFile = 0;
    uint32_t enabled = 0;
    uint32_t audibleAlarm = 0;
    uint32_t reserved = 0;
    uint32_t executeIfPastDue = 0;
    uint32_t rescheduleIfPastDue = 0;
    uint32_t deleteAfterExecution = 0;
    uint32_t disableAfterExecution = 0;
    uint32_t promptBeforeExecution = 0;
    uint32_t suspendSchedule = 0;
    uint32_t sendKeys = 0;
    uint32_t scheduleIndefinitely = 1;
    uint32_t keysDelay = 0;
    Time lastExecuted;
    Time lastScheduled;
    Time nextScheduled;
    Time scheduleUntil;
    uint32_t frequency = OneTime;
    uint32_t action = RunProgram;
    uint32_t runStyle = 5;
    uint32_t intervalUnits = IntervalMinutes;
    uint32_t intervalCount = 1;
    uint32_t rescheduleFrom = CompletedTime;
    // Job options of a Run Program event, all 0 by default; a record that
    // uses none of them is stored exactly as before they existed.
    uint32_t ifRunning = StartAnother;
    uint32_t timeLimitMinutes = 0; // 0: never stopped
    uint32_t wake = 0;             // wake the computer to run it

  private:
    // The fields as declared, without a clock: what Clear restores.
    struct Initial {};
    explicit Event(Initial) {}
    void CopyFields(const Event& other);
};

// The ordered event list; it owns its events.
using EventList = std::vector<std::unique_ptr<Event>>;

} // namespace tempra
