/*
 * Builds, copies, compares and resets events by walking the stored-field list through
 * ForEachStoredField, so copy, equality, reset and the job-option check all cover the same fields.
 * Clear restores only the uint32_t words, taken from a static event built without a clock, then
 * sets the times. The rest names frequency codes and fills an event from a program path.
 */
#include "event.h"

#include "ascii_case.h"
#include "stored_fields.h"

#include <iterator>
#include <type_traits>

namespace tempra {

namespace {

// Indexed by FrequencyType code, so the order must match the enum: entry 6 is "Month Dates", 11 is
// "Interval".
const char* const kFrequencyNames[] = {"One Time", "Hourly",    "Hours",       "Daily",
                                       "Weekly",   "Week Days", "Month Dates", "Month Days",
                                       "Monthly",  "Yearly",    "Week Ends",   "Interval"};

} // namespace

Time NeverTime() {
    return Time::AtClock(Date(1, 1, 1990), 0, 0, 0);
}

Event::Event() : logFileName("tempra.log") {
    const Time now = Time::Now();
    // All four times start at now; Clear then overwrites all but nextScheduled, so a new event is
    // due when it is made.
    lastExecuted = lastScheduled = nextScheduled = scheduleUntil = now;
    Clear();
}

Event::Event(const Event& other) {
    // Members outside the stored list, such as processInfo, keep their declared initial values.
    CopyFields(other);
}

Event& Event::operator=(const Event& other) {
    if (this != &other)
        CopyFields(other); // the running program stays with the original
    return *this;
}

void Event::CopyFields(const Event& o) {
    ForEachStoredField([&](const auto& field) { this->*field.member = o.*field.member; });
}

void Event::Clear() {
    // Every word as its declaration starts it.
    static const Event initial{Initial{}};
    // Only uint32_t words are restored; strings such as description and commandLine keep their
    // text.
    ForEachStoredField([&](const auto& field) {
        if constexpr (std::is_same_v<FieldType<decltype(field)>, uint32_t>)
            this->*field.member = initial.*field.member;
    });
    lastExecuted = lastScheduled = NeverTime();
    scheduleUntil = Time::AtClock(Date(1, 1, 1999), 12, 0, 0);
}

bool Event::UsesJobOptions() const {
    bool uses = false;
    // True once any uint32_t field whose since is at or after kJobOptionsVersion is non-zero;
    // ifRunning set to SkipRun is enough.
    ForEachStoredField([&](const auto& field) {
        if constexpr (std::is_same_v<FieldType<decltype(field)>, uint32_t>)
            uses = uses || (field.since >= kJobOptionsVersion && this->*field.member != 0);
    });
    return uses;
}

bool Event::operator==(const Event& o) const {
    bool same = true;
    ForEachStoredField(
        [&](const auto& field) { same = same && this->*field.member == o.*field.member; });
    return same;
}

const char* FrequencyCaption(uint32_t frequency) {
    // Codes 0 to 11 name an entry; 12 and above give nullptr, which GetFrequencyString turns into
    // an empty string.
    return frequency < std::size(kFrequencyNames) ? kFrequencyNames[frequency] : nullptr;
}

std::string Event::GetFrequencyString() const {
    const char* caption = FrequencyCaption(frequency);
    return caption ? caption : "";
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
    // A name not in the table, "Hours" included, leaves frequency as it was.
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
    // Example: "C:\Tools\backup.EXE" has driveLength 2 and its last separator at 8, so nameStart
    // is 9, the description is "Backup" and workingDirectory is "C:\Tools\" with the separator
    // kept; "C:run.bat" has no separator, so its name starts after the drive.
    const size_t nameStart = lastSeparator == std::string::npos || lastSeparator < driveLength
                                 ? driveLength
                                 : lastSeparator + 1;
    const std::string fileAndExtension = path.substr(nameStart);
    // Without a dot, npos makes the substr below keep the whole name.
    const size_t dot = fileAndExtension.find_last_of('.');
    std::string name = suite::AsciiLowered(fileAndExtension.substr(0, dot));
    if (!name.empty())
        name[0] = suite::AsciiUpper(name[0]);

    description = name;
    commandLine = path;
    workingDirectory = path.substr(0, nameStart);
}

} // namespace tempra
