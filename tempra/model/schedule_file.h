#pragma once
// The schedule file (*.skd): the stream header, the schedule file version, the
// event count and one event record per event. Loading keeps what is intact
// and says what is damaged; saving replaces the old file only once the new
// one is completely written.
#include "event.h"
#include "file_lock.h"
#include "file_platform.h"
#include "object_stream.h"
#include "schedule_merge.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempra {

constexpr uint32_t kScheduleFileVersion = 103;     // written
constexpr uint32_t kOldScheduleFileVersion = 102;  // still read
constexpr uint32_t kWideScheduleFileVersion = 104; // written when a record is wide
constexpr uint32_t kJobScheduleFileVersion = 105;  // written when a record has job options

// Where the user learns about a failed load or save. The application shows a
// stop-icon message box captioned "Tempra"; tests record the messages.
class ErrorReporter {
  public:
    virtual ~ErrorReporter() = default;
    virtual void Error(const std::string& message) = 0;
};

// What reading a schedule found.
struct ScheduleReadResult {
    enum Status {
        Intact,
        Damaged,      // the events before the first damaged record were read
        OutOfMemory,  // the events before the record that ran out were read
        NotASchedule, // unreadable, no header, or an unknown file version
    };
    Status status = NotASchedule;
    uint32_t streamVersion = 0;
    uint32_t fileVersion = 0;
    uint32_t count = 0;           // events the file says it holds
    std::size_t failedRecord = 0; // 1-based; count + 1 for data after the last record
    std::size_t failedOffset = 0; // byte where the failed record starts
    std::string reason;

    bool Complete() const { return status == Intact; }
    // "record 3 of 5 (byte 295): missing ']' at the end of the record", or the
    // reason alone when the file is not a schedule.
    std::string Describe() const;
};

// The bytes of a schedule file holding the events, in the current format:
// file version 103 with records of class version 3, byte for byte as ever,
// unless an event holds a time past 6 February 2037; that event is written
// as a wide record (class version 4) and the file version is then 104, which
// readers of old refuse as a whole rather than misread.
std::string WriteSchedule(const EventList& events);

// Reads the count and the records of a stream positioned after the schedule
// file version, appending each intact event. Stops at the first damaged record.
void LoadFile(ObjectInStream& in, EventList& events, ScheduleReadResult& result);

// Reads a whole schedule file image into `events` (emptied first).
ScheduleReadResult ReadSchedule(std::string_view bytes, EventList& events);

// Reads the named file into `events` (emptied first).
ScheduleReadResult ReadScheduleFile(const std::string& fileName, EventList& events);

// The schedule file of the application: its name, whether the list has unsaved
// changes, the file status recorded at the last load or save, and whether the
// file was found damaged.
//
// Every save takes the file's lock (file_lock.h) for its compare and replace.
// A save to the schedule's own file also keeps what another program (skd, a
// script) wrote since this one last read or wrote the file: under the lock it
// compares the file with that version (the base) and, when they differ,
// merges the other program's changes into the list (schedule_merge.h) before
// it writes. Which event of the list grew from which event of the base is
// known by the event objects themselves, so an edit changes an event in place.
class ScheduleFile {
  public:
    explicit ScheduleFile(ErrorReporter& reporter) : reporter_(&reporter) {}

    const std::string& FileName() const { return fileName_; }
    // Another file than the current one forgets the base.
    void SetFileName(const std::string& name);
    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }
    // The list holds less than the file: a save that nobody asked for must
    // not overwrite the file.
    bool IsDamaged() const { return damaged_; }

    // Writes the list as it is to the named file: Save As, the first save of
    // a new schedule. Does nothing (false) for an empty name. On success the
    // name becomes the schedule's, the schedule is unmodified and the file
    // status is recorded; on failure (the lock not had within kLockWait
    // included) the old file stays untouched, the error is reported and
    // nothing else changes.
    bool SaveEventFile(const EventList& events, const std::string& fileName);
    // The user's Save of the schedule's own file: the same, but what another
    // program wrote since the last read or write is merged into `events`
    // first (the merge stays in the list also when the write then fails). A
    // file that another program left unreadable is overwritten, as the user
    // asked.
    bool SaveSchedule(EventList& events);
    // The scheduler's save after launching events: as SaveSchedule, but never
    // over a file that was loaded damaged or that another program left so.
    bool SaveAfterLaunch(EventList& events);
    // A save of the schedule's own file failed (its lock stayed taken, a
    // full disk): the list holds changes the file lacks, and the next check
    // must save them (merging what changed meanwhile) rather than reload.
    bool SavePending() const { return pending_; }
    // The next check's try at what a failed save left (SaveAfterLaunch). A
    // failure the same as the one already reported is not reported again, so
    // a full disk does not raise a box at every check.
    bool RetryPendingSave(EventList& events);
    // What the last save merged; all zero when the file was as last seen.
    const MergeReport& LastMerge() const { return lastMerge_; }
    // How long a save waits for the file's lock (kLockWait).
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    // An event leaves the list for good (deleted by the user): a new event
    // made later at its address is not taken for it.
    void Forget(const Event* event);

    // Empties the list and reads the current file into it. False, with the
    // error reported and the list empty, when the file is unreadable or not a
    // schedule. A damaged file gives true with the intact events, the damage
    // reported and IsDamaged set.
    bool LoadEventFile(EventList& events);

    void StoreFileInformation();
    // Whether another program changed the file since it was last loaded or
    // saved. A file that can no longer be examined counts as unchanged: the
    // events in memory stay, and nothing is reloaded from a file that is gone.
    bool FileHasBeenModified(bool autoLoadChanges) const;

  private:
    bool Save(EventList& events, bool automatic);
    bool SaveAs(const EventList& events, const std::string& fileName);
    bool Lock(FileLock& lock, const std::string& fileName);
    bool Write(const EventList& events, const std::string& fileName, const std::string& bytes);
    void SetBase(std::string bytes, const EventList& events);
    void ForgetBase();
    void SaveFailed(std::string error);

    ErrorReporter* reporter_;
    std::string fileName_;
    bool modified_ = false;
    bool damaged_ = false;
    bool pending_ = false;
    // A save is under way: a check while its error report is open (the
    // report's own message loop runs the scheduler's timer) saves nothing.
    bool saving_ = false;
    bool retrying_ = false;
    std::string reported_; // the failure last reported, until a save succeeds
    std::chrono::milliseconds lockWait_ = kLockWait;
    std::optional<FileStamp> stamp_;
    // The file as last read or written, and the event of the list each of its
    // records became (nullptr: deleted since).
    bool hasBase_ = false;
    std::string baseBytes_;
    std::vector<const Event*> baseEvents_;
    // Events the last merge took out of the list: a launch may still hold one.
    EventList removed_;
    MergeReport lastMerge_;
};

} // namespace tempra
