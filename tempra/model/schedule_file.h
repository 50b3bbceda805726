#pragma once
// The schedule file (*.skd): the stream header, the schedule file version, the
// event count and one event record per event. Loading keeps what is intact
// and says what is damaged; saving replaces the old file only once the new
// one is completely written.
#include "event.h"
#include "file_platform.h"
#include "object_stream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tempra {

constexpr uint32_t kScheduleFileVersion = 103;     // written
constexpr uint32_t kOldScheduleFileVersion = 102;  // still read
constexpr uint32_t kWideScheduleFileVersion = 104; // written when a record is wide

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
class ScheduleFile {
  public:
    explicit ScheduleFile(ErrorReporter& reporter) : reporter_(&reporter) {}

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }
    // The list holds less than the file: a save that nobody asked for must
    // not overwrite the file.
    bool IsDamaged() const { return damaged_; }

    // The user's Save or Save As. Does nothing (false) for an empty name. On
    // success the name becomes the schedule's, the schedule is unmodified and
    // the file status is recorded; on failure the old file stays untouched,
    // the error is reported and nothing else changes.
    bool SaveEventFile(const EventList& events, const std::string& fileName);
    // The scheduler's save after launching events: the same, to the current
    // file, but never over a file that was loaded damaged.
    bool SaveAfterLaunch(const EventList& events);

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
    ErrorReporter* reporter_;
    std::string fileName_;
    bool modified_ = false;
    bool damaged_ = false;
    std::optional<FileStamp> stamp_;
};

} // namespace tempra
