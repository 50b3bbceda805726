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
    // What the scheduler's own reloads and saves meet while another program
    // holds or rewrites the file: said without a box (the application's
    // status bar), as it passes by itself. An empty text: it has passed.
    virtual void Notice(const std::string& text) { (void)text; }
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

    // The scheduler's reload of a file another program changed. When the
    // file reads whole, the list becomes its events, as at LoadEventFile. When
    // it does not (empty, damaged, unreadable, gone: another program may be
    // rewriting it), the list, the name and what is known of the file stay,
    // the reason goes to the reporter's Notice, and as the recorded status
    // stays, the next check tries again. False then.
    bool Reload(EventList& events);
    // A file that was there and can no longer be found is said as a Notice
    // (its events stay, and the next save after a launch makes it again);
    // once it is back, the notice goes.
    void NoteIfGone();
    // A reload of the schedule's own file that another program changed while
    // the list holds unsaved changes: the file's changes join the list by the
    // merge a save uses, the file as read becomes the base, and the list stays
    // unsaved. False when the file cannot be read as a whole schedule: the
    // list stays as it is, and a damaged file is read again only once it
    // changes (one that could not be opened, at the next call).
    bool ReloadKeepingChanges(EventList& events);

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
    // Merges `theirs` (read from `now`) into the list; `now` becomes the base.
    void MergeInto(EventList& events, std::string now, EventList& theirs, std::size_t theirCount);
    void ForgetBase();
    // A failure of the scheduler's own save that passes by itself (the
    // lock or the file held by another program, a damaged file, a folder
    // that cannot be written) is a Notice, tried again at each check; any
    // other failure, and every failure of the user's Save, an Error.
    void SaveFailed(std::string error, bool passing = false);
    void Notify(std::string text);
    void ClearNotice();

    ErrorReporter* reporter_;
    std::string fileName_;
    bool modified_ = false;
    bool damaged_ = false;
    bool pending_ = false;
    // A save is under way: a check while its error report is open (the
    // report's own message loop runs the scheduler's timer) saves nothing.
    bool saving_ = false;
    bool retrying_ = false;
    bool automatic_ = false; // the save under way is the scheduler's own
    std::string notice_;     // the notice last given, until it passed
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
