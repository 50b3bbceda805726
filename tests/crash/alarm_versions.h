#pragma once
// The two versions of alarm.ini that the kill tests save over each other, as
// Wakely changes the file: one alarm deleted, then added again.
#include "alarm_list.h"
#include "file_profile.h"

#include <string>

namespace wakely::crash {

constexpr int64_t kNow = 1797076800; // noon, 12 December 2026 GMT
constexpr uint32_t kToggled = 500;   // the alarm deleted and added again
const LocalTimeRules kGmt{};

// 1,000 alarms with subjects, all due after kNow, so loading moves none.
inline AlarmRecord Alarm(int n) {
    AlarmRecord r;
    r.name = "Alarm " + std::to_string(n);
    r.due = kNow + 600 * n;
    r.flags = n % 3 == 0 ? kMonthlyFlags : kDailyFlags;
    r.iconNumber = n % kBuiltinIconCount;
    r.subject = {"Subject of alarm " + std::to_string(n), "Second line"};
    return r;
}

// Version 0 holds every alarm, version 1 all but alarm 500: the texts Wakely
// writes when it deletes that alarm and adds it again, round after round.
inline std::string AlarmFileVersion(int version) {
    std::string text = "[Events]\r\nNumber=1000\r\n";
    for (int n = 1; n <= 1000; ++n) {
        const AlarmRecord r = Alarm(n);
        const std::string k = std::to_string(n);
        text += "Event" + k + "=" + r.name + "\r\nTime" + k + "=" + std::to_string(r.due) +
                "\r\nIconNumber" + k + "=" + std::to_string(r.iconNumber) + "\r\nFlag" + k + "=" +
                std::to_string(r.flags) + "\r\nDayFlag" + k + "=-1\r\n";
    }
    for (int n = 1; n <= 1000; ++n) {
        text += "\r\n[Event" + std::to_string(n) + "]\r\n";
        for (const std::string& line : Alarm(n).subject)
            text += line + "\r\n";
    }
    IniProfile ini(text);
    AlarmList list;
    LoadAlarms(ini, list, kNow, kGmt);
    DeleteAlarm(ini, list, list.FindById(kToggled));
    if (version == 0)
        SaveAlarm(ini, 0, Alarm(kToggled), kGmt);
    return ini.Text();
}

// Takes the file one step on: deletes the alarm when present, else adds it.
// One write of the whole file either way.
class AlarmToggler {
  public:
    explicit AlarmToggler(const std::string& path) : file_(path) {
        file_.Load();
        LoadAlarms(file_, list_, kNow, kGmt);
    }
    bool Holds() { return list_.FindById(kToggled) != nullptr; }
    bool Toggle() {
        if (AlarmRecord* r = list_.FindById(kToggled))
            return DeleteAlarm(file_, list_, r);
        bool written = false;
        AlarmRecord added = Alarm(kToggled);
        added.id = SaveAlarm(file_, 0, added, kGmt, &written);
        list_.PushFront(added);
        return written;
    }
    // Saves until the process is killed.
    [[noreturn]] void ToggleForever() {
        for (;;)
            Toggle();
    }

  private:
    FileProfile file_;
    AlarmList list_;
};

} // namespace wakely::crash
