#pragma once
// The alarm list and alarm.ini: loading at start, saving and deleting one alarm.
#include "alarm_record.h"
#include "profile.h"

#include <cstddef>
#include <list>
#include <vector>

namespace wakely {

// The store holds at most this many alarms.
constexpr std::size_t kMaxAlarms = 1000;

// Alarms newest first: a new record goes to the head, so after loading they
// stand in descending number order. Records stay where they are while they
// live (the list view rows point at them).
class AlarmList {
  public:
    using iterator = std::list<AlarmRecord>::iterator;
    using const_iterator = std::list<AlarmRecord>::const_iterator;

    bool Full() const { return records_.size() >= kMaxAlarms; }
    std::size_t Size() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    // Nullptr when the store is full.
    AlarmRecord* PushFront(const AlarmRecord& record);
    void Remove(const AlarmRecord* record);
    AlarmRecord* FindById(uint32_t id);
    void Clear() { records_.clear(); }

    iterator begin() { return records_.begin(); }
    iterator end() { return records_.end(); }
    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.end(); }

  private:
    std::list<AlarmRecord> records_;
};

constexpr const char* kEventsSection = "Events";
constexpr const char* kWakeKey = "WakeComputer";

struct LoadResult {
    // Alarms that fell due while the program was not running and have no
    // further occurrence: they stay in the list with their past instant.
    std::vector<uint32_t> missed;
    // Alarms present in the file beyond what the store holds.
    std::size_t notLoaded = 0;
    bool writeFailed = false;
};

// Reads every alarm (at most "Number", and no further than the highest
// number present), moves repeating alarms that have passed to their next
// occurrence and writes those back.
LoadResult LoadAlarms(ProfileStore& store, AlarmList& list, int64_t now,
                      const LocalTimeRules& rules);
// Reads one alarm's keys and subject into `record` (whose id is set); the
// clock as written, which only counts where it stands for the due.
void ReadAlarm(const ProfileStore& store, AlarmRecord& record);

// Writes an alarm; id 0 takes the lowest free number and counts it in
// "Number". Returns the number used; `written` tells whether the store
// could keep it.
// "Clock<N>" is written only beside a due an hour on from a skipped clock
// time (the rules tell which), and "Snooze<N>" only beside a snoozed alarm,
// so other alarms' keys are as they always were.
// With `before`, the alarm as this program last read or wrote it, only the
// keys this change changes are written, so what another program (a hand
// edit) wrote to the alarm's other keys stays; and when the file's alarm N is
// no longer that alarm (removed, or another one in its place) nothing is
// written and 0 returned. The write is one change of the store's: made again
// as a whole, by these rules, when the store must read the file again first.
uint32_t SaveAlarm(ProfileStore& store, uint32_t id, const AlarmRecord& record,
                   const LocalTimeRules& rules, bool* written = nullptr,
                   const AlarmRecord* before = nullptr);
// Removes an alarm's keys and subject from the file and the record from the
// list (the record is gone afterwards). An alarm the file no longer holds
// (another program removed it, or put another in its place) leaves the file
// as it is. False when the file would not write.
bool DeleteAlarm(ProfileStore& store, AlarmList& list, const AlarmRecord* record);
// Whether the store's alarm N (N = known.id) is the alarm this program knows
// as `known`: there, with the same name, the same due and repeat, or the same
// note (another program may have changed some of them, not all).
bool SameAlarm(const ProfileStore& store, const AlarmRecord& known);

bool ReadWakeOption(const ProfileStore& store);
bool WriteWakeOption(ProfileStore& store, bool on);

} // namespace wakely
