/*
 * Builds schedule-file bytes by hand for tests and pins the clock and zone, so expected bytes do
 * not depend on the stream writer or on the real time. Bytes appends little-endian words,
 * length-prefixed strings and a file header. StoredEvent holds one event's stored fields with
 * their defaults and lays them out as a record for a chosen class version. Stored and ToEvent copy
 * fields between Event and StoredEvent, so an event the reader filled can be compared with the
 * fields its bytes came from, or turned back into an Event. GmtNoon keeps the fixed clock in place
 * while default times are read.
 */
#pragma once
// Schedule-file bytes assembled by hand, independent of the stream writer,
// and a fixed clock and zone so that default events are predictable.
#include "event.h"
#include "local_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tempra::testing {

// Noon, 12 December 2026, in a zone on GMT without daylight time.
inline TimeEnvironment FixedGmtEnvironment(const FixedClock& clock) {
    // env.clock points at the caller's clock, so that clock must outlive every use of the returned
    // environment.
    TimeEnvironment env;
    env.clock = &clock;
    env.rules = LocalTimeRules{};
    return env;
}

class GmtNoon {
  public:
    GmtNoon()
        : clock_(LocalDateTime{2026, 12, 12, 12, 0, 0}), scope_(FixedGmtEnvironment(clock_)) {}

  private:
    // Declared before scope_, so it is built first and destroyed last; scope_ is made from an
    // environment that points at it.
    FixedClock clock_;
    ScopedTimeEnvironment scope_;
};

// Seconds since 1901 of the instants a default event holds under GmtNoon.
constexpr uint32_t kNever1990 = 2808604800u;     // 1/1/1990 00:00:00
constexpr uint32_t kUntil1999 = 3092644800u;     // 1/1/1999 12:00:00
constexpr uint32_t kNoon20261212 = 3974529600u;  // 12/12/2026 12:00:00
constexpr uint64_t kChristmas2040 = 4417488000u; // 12/25/2040 08:00:00, past the 32-bit edge

struct Bytes {
    std::string s;

    Bytes& Byte(uint8_t b) {
        s.push_back(static_cast<char>(b));
        return *this;
    }
    // Little-endian: Word(257) appends the bytes 01 01 00 00.
    Bytes& Word(uint32_t w) {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(w >> (8 * i)));
        return *this;
    }
    // Eight bytes, the low word first: a time in a wide record.
    Bytes& Wide(uint64_t w) {
        // The low word goes first, then the high word, so Wide(x) for x below 2^32 equals Word(x)
        // followed by four zero bytes.
        return Word(static_cast<uint32_t>(w)).Word(static_cast<uint32_t>(w >> 32));
    }
    Bytes& Str(std::string_view text) {
        // A four-byte length, then the text with no terminator; an empty text gives just four zero
        // bytes.
        Word(static_cast<uint32_t>(text.size()));
        s.append(text);
        return *this;
    }
    Bytes& ShortStr(std::string_view text) {
        // The length takes a single byte, so this suits texts of at most 255 bytes.
        Byte(static_cast<uint8_t>(text.size()));
        s.append(text);
        return *this;
    }
    Bytes& Raw(std::string_view text) {
        s.append(text);
        return *this;
    }
    Bytes& Schedule(uint32_t fileVersion, uint32_t count, uint32_t streamVersion = 257) {
        // The header is 13 bytes: ':' then stream version, file version and count. The records are
        // not part of it; the caller appends exactly count of them after it.
        return Byte(':').Word(streamVersion).Word(fileVersion).Word(count);
    }
};

// The stored fields of one event, in stored order, with default values.
struct StoredEvent {
    std::string description, commandLine, workingDirectory, keysToSend;
    std::string logFileName = "tempra.log", messageText;
    uint32_t logToFile = 0, enabled = 0, audibleAlarm = 0, reserved = 0, executeIfPastDue = 0,
             rescheduleIfPastDue = 0, deleteAfterExecution = 0, disableAfterExecution = 0,
             promptBeforeExecution = 0, suspendSchedule = 0, sendKeys = 0, keysDelay = 0,
             frequency = 0, action = 0, runStyle = 5;
    uint64_t lastExecuted = kNever1990, lastScheduled = kNever1990, nextScheduled = kNoon20261212;
    uint32_t scheduleIndefinitely = 1, intervalCount = 1, intervalUnits = 0;
    uint64_t scheduleUntil = kUntil1999;
    uint32_t rescheduleFrom = 0;
    uint32_t ifRunning = 0, timeLimitMinutes = 0, wake = 0;

    // The record as stored for a class version (1, 2 or 3; 4 with each time in
    // eight bytes; 5 as 4 with the job options after it).
    Bytes Record(uint32_t classVersion = 3) const {
        // With default fields, a version 3 record is 141 bytes. That is 14 for the bracket, name
        // and version, 34 for the six strings, 60 for the fifteen words, 12 for three times, 16
        // for the version-2 block, 4 for rescheduleFrom and 1 for the closing bracket. Version 4
        // widens the four times to reach 157 bytes, and version 5 adds 12 to reach 169.
        Bytes b;
        auto time = [&](uint64_t t) {
            // Below class version 4 the time is cut to its low 32 bits, so kChristmas2040
            // (4417488000) would be stored as 122520704.
            if (classVersion >= 4)
                b.Wide(t);
            else
                b.Word(static_cast<uint32_t>(t));
        };
        b.Byte('[').Str("Event").Word(classVersion);
        b.Str(description).Str(commandLine).Str(workingDirectory).Str(keysToSend);
        b.Str(logFileName).Str(messageText);
        // The words go in this fixed order; moving one shifts every field that the reader takes
        // after it.
        for (uint32_t w :
             {logToFile, enabled, audibleAlarm, reserved, executeIfPastDue, rescheduleIfPastDue,
              deleteAfterExecution, disableAfterExecution, promptBeforeExecution, suspendSchedule,
              sendKeys, keysDelay, frequency, action, runStyle})
            b.Word(w);
        time(lastExecuted);
        time(lastScheduled);
        time(nextScheduled);
        if (classVersion >= 2) {
            b.Word(scheduleIndefinitely).Word(intervalCount).Word(intervalUnits);
            time(scheduleUntil);
        }
        if (classVersion >= 3)
            b.Word(rescheduleFrom);
        // Only version 5 writes the job options, so ifRunning, timeLimitMinutes and wake are
        // absent from older records.
        if (classVersion >= 5)
            b.Word(ifRunning).Word(timeLimitMinutes).Word(wake);
        b.Byte(']');
        return b;
    }
};

// An enabled event of a frequency due at a time, with a `reserved` word.
inline StoredEvent DueEvent(const std::string& name, uint32_t frequency, uint32_t reserved,
                            uint64_t nextScheduled) {
    // The other fields keep the StoredEvent defaults, such as runStyle 5 and lastExecuted
    // kNever1990.
    StoredEvent e;
    e.description = name;
    e.enabled = 1;
    e.frequency = frequency;
    e.reserved = reserved;
    e.nextScheduled = nextScheduled;
    return e;
}

// An event with every stored field set to a value unlike its default.
inline StoredEvent BusyEvent(const std::string& name) {
    // Each time is below 2^32, so the record reads the same under every class version, including
    // those that store four-byte times.
    StoredEvent e;
    e.description = name;
    e.commandLine = "C:\\TOOLS\\BACKUP.EXE /all";
    e.workingDirectory = "C:\\TOOLS\\";
    e.keysToSend = "{ENTER}~";
    e.logFileName = "backup.log";
    e.messageText = "Caf\xE9 time";
    e.logToFile = e.enabled = e.audibleAlarm = e.reserved = 1;
    e.executeIfPastDue = e.rescheduleIfPastDue = e.deleteAfterExecution = 1;
    e.disableAfterExecution = e.promptBeforeExecution = e.suspendSchedule = e.sendKeys = 1;
    e.keysDelay = 2500;
    e.frequency = 11;
    e.action = 1;
    e.runStyle = 6;
    e.lastExecuted = 3900000000u;
    e.lastScheduled = 3900000600u;
    e.nextScheduled = 3900001200u;
    e.scheduleIndefinitely = 0;
    e.intervalCount = 45;
    e.intervalUnits = 2;
    e.scheduleUntil = 4000000000u;
    e.rescheduleFrom = 1;
    return e;
}

// The stored fields of an event as the reader filled them.
inline StoredEvent Stored(const Event& e) {
    // Times come out through Seconds(), so they can be compared with the kNever1990 and
    // kNoon20261212 defaults directly.
    StoredEvent s;
    s.description = e.description;
    s.commandLine = e.commandLine;
    s.workingDirectory = e.workingDirectory;
    s.keysToSend = e.keysToSend;
    s.logFileName = e.logFileName;
    s.messageText = e.messageText;
    s.logToFile = e.logToFile;
    s.enabled = e.enabled;
    s.audibleAlarm = e.audibleAlarm;
    s.reserved = e.reserved;
    s.executeIfPastDue = e.executeIfPastDue;
    s.rescheduleIfPastDue = e.rescheduleIfPastDue;
    s.deleteAfterExecution = e.deleteAfterExecution;
    s.disableAfterExecution = e.disableAfterExecution;
    s.promptBeforeExecution = e.promptBeforeExecution;
    s.suspendSchedule = e.suspendSchedule;
    s.sendKeys = e.sendKeys;
    s.keysDelay = e.keysDelay;
    s.frequency = e.frequency;
    s.action = e.action;
    s.runStyle = e.runStyle;
    s.lastExecuted = e.lastExecuted.Seconds();
    s.lastScheduled = e.lastScheduled.Seconds();
    s.nextScheduled = e.nextScheduled.Seconds();
    s.scheduleIndefinitely = e.scheduleIndefinitely;
    s.intervalCount = e.intervalCount;
    s.intervalUnits = e.intervalUnits;
    s.scheduleUntil = e.scheduleUntil.Seconds();
    s.rescheduleFrom = e.rescheduleFrom;
    return s;
}

// Makes an event hold the stored fields.
inline Event ToEvent(const StoredEvent& s) {
    Event e;
    e.description = s.description;
    e.commandLine = s.commandLine;
    e.workingDirectory = s.workingDirectory;
    e.keysToSend = s.keysToSend;
    e.logFileName = s.logFileName;
    e.messageText = s.messageText;
    e.logToFile = s.logToFile;
    e.enabled = s.enabled;
    e.audibleAlarm = s.audibleAlarm;
    e.reserved = s.reserved;
    e.executeIfPastDue = s.executeIfPastDue;
    e.rescheduleIfPastDue = s.rescheduleIfPastDue;
    e.deleteAfterExecution = s.deleteAfterExecution;
    e.disableAfterExecution = s.disableAfterExecution;
    e.promptBeforeExecution = s.promptBeforeExecution;
    e.suspendSchedule = s.suspendSchedule;
    e.sendKeys = s.sendKeys;
    e.keysDelay = s.keysDelay;
    e.frequency = s.frequency;
    e.action = s.action;
    e.runStyle = s.runStyle;
    // The signed cast keeps every value used here unchanged, since even kChristmas2040 is far
    // below the int64 limit.
    e.lastExecuted = Time::FromSeconds(static_cast<int64_t>(s.lastExecuted));
    e.lastScheduled = Time::FromSeconds(static_cast<int64_t>(s.lastScheduled));
    e.nextScheduled = Time::FromSeconds(static_cast<int64_t>(s.nextScheduled));
    e.scheduleIndefinitely = s.scheduleIndefinitely;
    e.intervalCount = s.intervalCount;
    e.intervalUnits = s.intervalUnits;
    e.scheduleUntil = Time::FromSeconds(static_cast<int64_t>(s.scheduleUntil));
    e.rescheduleFrom = s.rescheduleFrom;
    e.ifRunning = s.ifRunning;
    e.timeLimitMinutes = s.timeLimitMinutes;
    e.wake = s.wake;
    return e;
}

} // namespace tempra::testing
