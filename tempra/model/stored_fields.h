#pragma once
// The stored fields of an event, one row each, in the order of its record.
// Equality, copying, the merge, reading and writing the record, skd's printed
// forms and its flags all walk this table: a new stored field is one row here
// (and the code that gives it a meaning). Run-time state (processInfo) has no
// row: it is never compared, copied or stored.
#include "event.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

namespace tempra {

// What a field is to the merge: a run record tells a changed event from a new
// one; a definition is what the user (or another program) edits.
enum class FieldRole { Definition, RunRecord };

// One stored field: a text (std::string), a word (uint32_t) or a time.
template <class T> struct StoredField {
    using Type = T;
    const char* name; // the member's name, as skd dump and its JSON print it
    T Event::*member;
    uint32_t since; // the first class version whose record holds it
    FieldRole role;
    const char* flag;  // skd's flag and text key (a switch's "on" form); nullptr: none
    const char* off;   // a switch's "off" form; nullptr: not a switch
    std::size_t limit; // a text's longest, as the Event sheet takes it
    std::size_t shown; // its place where skd prints every field (the declaration order)
};

// The class version that added the job options: words that are 0 unless a
// job uses them (Event::UsesJobOptions).
constexpr uint32_t kJobOptionsVersion = 5;

namespace stored_fields {

constexpr StoredField<std::string> Text(std::size_t shown, const char* name,
                                        std::string Event::*member, const char* flag,
                                        std::size_t limit) {
    return {name, member, 1, FieldRole::Definition, flag, nullptr, limit, shown};
}
constexpr StoredField<uint32_t> Word(std::size_t shown, const char* name, uint32_t Event::*member,
                                     uint32_t since, const char* flag = nullptr) {
    return {name, member, since, FieldRole::Definition, flag, nullptr, 0, shown};
}
constexpr StoredField<uint32_t> Switch(std::size_t shown, const char* name, uint32_t Event::*member,
                                       uint32_t since, const char* on, const char* off) {
    return {name, member, since, FieldRole::Definition, on, off, 0, shown};
}
constexpr StoredField<Time> When(std::size_t shown, const char* name, Time Event::*member,
                                 uint32_t since, FieldRole role = FieldRole::Definition) {
    return {name, member, since, role, nullptr, nullptr, 0, shown};
}

// A row: its place where skd prints every field, the member's name and
// pointer, the class version that first holds it, skd's flag (a switch's two)
// and a text's longest. A word's default is its declaration in event.h.
// Texts come first: a record holds its six strings, then its words and times.
// Class versions 1 and 2 hold a prefix; 4 is 3 with each time in eight bytes;
// 5 adds the job options.
inline constexpr auto kTable = std::make_tuple(
    Text(0, "description", &Event::description, "description", 40),
    Text(1, "commandLine", &Event::commandLine, "command", 200),
    Text(2, "workingDirectory", &Event::workingDirectory, "directory", 260),
    Text(3, "keysToSend", &Event::keysToSend, "keys", 768),
    Text(4, "logFileName", &Event::logFileName, "log-file", 128),
    Text(5, "messageText", &Event::messageText, "message", 300),
    Switch(6, "logToFile", &Event::logToFile, 1, "log", "no-log"),
    Switch(7, "enabled", &Event::enabled, 1, "enable", "disable"),
    Switch(8, "audibleAlarm", &Event::audibleAlarm, 1, "audible-alarm", "no-audible-alarm"),
    Word(9, "reserved", &Event::reserved, 1), // the month rules' choice
    Switch(10, "executeIfPastDue", &Event::executeIfPastDue, 1, "execute-if-past-due",
           "no-execute-if-past-due"),
    Switch(11, "rescheduleIfPastDue", &Event::rescheduleIfPastDue, 1, "reschedule-if-past-due",
           "no-reschedule-if-past-due"),
    Switch(12, "deleteAfterExecution", &Event::deleteAfterExecution, 1, "delete-after-execution",
           "no-delete-after-execution"),
    Switch(13, "disableAfterExecution", &Event::disableAfterExecution, 1, "disable-after-execution",
           "no-disable-after-execution"),
    Switch(14, "promptBeforeExecution", &Event::promptBeforeExecution, 1, "prompt", "no-prompt"),
    Switch(15, "suspendSchedule", &Event::suspendSchedule, 1, "suspend-schedule",
           "no-suspend-schedule"),
    Switch(16, "sendKeys", &Event::sendKeys, 1, "send-keys", "no-send-keys"),
    Word(18, "keysDelay", &Event::keysDelay, 1, "keys-delay"),
    Word(23, "frequency", &Event::frequency, 1, "frequency"),
    Word(24, "action", &Event::action, 1, "action"),
    Word(25, "runStyle", &Event::runStyle, 1, "run-style"),
    When(19, "lastExecuted", &Event::lastExecuted, 1, FieldRole::RunRecord),
    When(20, "lastScheduled", &Event::lastScheduled, 1, FieldRole::RunRecord),
    When(21, "nextScheduled", &Event::nextScheduled, 1),
    Switch(17, "scheduleIndefinitely", &Event::scheduleIndefinitely, 2, "indefinitely",
           "no-indefinitely"),
    Word(27, "intervalCount", &Event::intervalCount, 2, "interval"),
    Word(26, "intervalUnits", &Event::intervalUnits, 2, "units"),
    When(22, "scheduleUntil", &Event::scheduleUntil, 2),
    Word(28, "rescheduleFrom", &Event::rescheduleFrom, 3, "from"),
    Word(29, "ifRunning", &Event::ifRunning, kJobOptionsVersion, "if-running"),
    Word(30, "timeLimitMinutes", &Event::timeLimitMinutes, kJobOptionsVersion, "time-limit"),
    Switch(31, "wake", &Event::wake, kJobOptionsVersion, "wake", "no-wake"));

} // namespace stored_fields

// Calls f(row) for each stored field in record order; each row has its own
// type, so f is generic and `if constexpr` on the row's Type picks the code.
template <class F> constexpr void ForEachStoredField(F&& f) {
    std::apply([&](const auto&... row) { (f(row), ...); }, stored_fields::kTable);
}

constexpr std::size_t kStoredFieldCount = std::tuple_size_v<decltype(stored_fields::kTable)>;

template <class Row> using FieldType = typename std::decay_t<Row>::Type;

} // namespace tempra
