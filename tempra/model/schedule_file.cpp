#include "schedule_file.h"

#include "ascii_case.h"
#include "file_lock.h"
#include "safe_file.h"
#include "scoped_flag.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace tempra {

namespace {
// A default event record is 141 bytes; most are a little longer.
constexpr std::size_t kTypicalRecordSize = 160;

std::string Plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

ScheduleReadResult NotASchedule(std::string reason) {
    ScheduleReadResult result;
    result.status = ScheduleReadResult::NotASchedule;
    result.reason = std::move(reason);
    return result;
}
} // namespace

std::string ScheduleReadResult::Describe() const {
    if (status == NotASchedule || status == Intact)
        return reason;
    if (failedRecord == 0)
        return reason;
    const std::string where = " (byte " + std::to_string(failedOffset) + "): ";
    if (failedRecord > count)
        return "after the last of " + Plural(count, "record") + where + reason;
    return "record " + std::to_string(failedRecord) + " of " + std::to_string(count) + where +
           reason;
}

std::string WriteSchedule(const EventList& events) {
    ObjectOutStream out;
    out.Reserve(13 + events.size() * kTypicalRecordSize);
    out.WriteHeader();
    // The file version names the newest record in it, so that a reader of
    // old refuses the file as a whole rather than misread one record.
    uint32_t version = kScheduleFileVersion;
    for (const auto& event : events) {
        if (event->UsesJobOptions())
            version = kJobScheduleFileVersion;
        else if (NeedsWideTimes(*event) && version == kScheduleFileVersion)
            version = kWideScheduleFileVersion;
    }
    out.WriteWord(version);
    out.WriteWord(static_cast<uint32_t>(events.size()));
    for (const auto& event : events)
        writeRef(out, *event);
    return out.Bytes();
}

void LoadFile(ObjectInStream& in, EventList& events, ScheduleReadResult& result) {
    result.count = in.ReadWord();
    if (!in.Good()) {
        result.status = ScheduleReadResult::Damaged;
        result.reason = "the file ends before the event count";
        return;
    }
    // The count comes from the file: it bounds the loop but is never used to
    // reserve memory, and the loop ends at the first damaged record.
    // Each record is read into a default event; constructing one works out
    // local times, so every event starts as a copy of one made for the load.
    const Event defaults;
    for (uint32_t i = 0; i < result.count; ++i) {
        const std::size_t offset = in.Offset();
        try {
            auto event = std::make_unique<Event>(defaults);
            if (readRef(in, *event)) {
                events.push_back(std::move(event));
                continue;
            }
            result.status = ScheduleReadResult::Damaged;
            result.reason = in.Error();
        } catch (const std::bad_alloc&) {
            result.status = ScheduleReadResult::OutOfMemory;
            result.reason = "out of memory";
        }
        result.failedRecord = std::size_t(i) + 1;
        result.failedOffset = offset;
        return;
    }
    if (!in.AtEnd()) {
        result.status = ScheduleReadResult::Damaged;
        result.failedRecord = std::size_t(result.count) + 1;
        result.failedOffset = in.Offset();
        result.reason = "more data follows the last record";
        return;
    }
    result.status = ScheduleReadResult::Intact;
}

ScheduleReadResult ReadSchedule(std::string_view bytes, EventList& events) {
    events.clear();
    if (bytes.empty())
        return NotASchedule("The file is empty.");
    ObjectInStream in(bytes);
    if (!in.ReadHeader())
        return NotASchedule(in.Good() ? "The file does not start with a schedule header."
                                      : "The file ends inside its header.");
    ScheduleReadResult result;
    result.streamVersion = in.StreamVersion();
    result.fileVersion = in.ReadWord();
    if (!in.Good())
        return NotASchedule("The file ends before its schedule file version.");
    if (result.fileVersion != kScheduleFileVersion &&
        result.fileVersion != kOldScheduleFileVersion &&
        result.fileVersion != kWideScheduleFileVersion &&
        result.fileVersion != kJobScheduleFileVersion) {
        ScheduleReadResult bad =
            NotASchedule("The schedule file version " + std::to_string(result.fileVersion) +
                         " is not one this program reads.");
        bad.streamVersion = result.streamVersion;
        bad.fileVersion = result.fileVersion;
        return bad;
    }
    LoadFile(in, events, result);
    return result;
}

ScheduleReadResult ReadScheduleFile(const std::string& fileName, EventList& events) {
    events.clear();
    std::string bytes;
    std::string error;
    try {
        if (!ReadWholeFile(fileName, bytes, error))
            return NotASchedule(error + ".");
    } catch (const std::bad_alloc&) {
        ScheduleReadResult result;
        result.status = ScheduleReadResult::OutOfMemory;
        result.reason = "out of memory";
        return result;
    }
    return ReadSchedule(bytes, events);
}

// --- The application's schedule file ----------------------------------------

void ScheduleFile::SetFileName(const std::string& name) {
    // The same file under another spelling (the lower-case name of the recent
    // files) keeps what is known of it.
    if (name != fileName_ &&
        (name.empty() || fileName_.empty() || FileKey(name) != FileKey(fileName_))) {
        ForgetBase();
        ClearNotice();
    }
    fileName_ = name;
}

void ScheduleFile::ForgetBase() {
    pending_ = false;
    hasBase_ = false;
    baseBytes_.clear();
    baseEvents_.clear();
}

void ScheduleFile::SetBase(std::string bytes, const EventList& events) {
    hasBase_ = true;
    baseBytes_ = std::move(bytes);
    baseEvents_.clear();
    baseEvents_.reserve(events.size());
    for (const auto& event : events)
        baseEvents_.push_back(event.get());
}

void ScheduleFile::Forget(const Event* event) {
    for (const Event*& e : baseEvents_)
        if (e == event)
            e = nullptr;
}

void ScheduleFile::Notify(std::string text) {
    if (text == notice_)
        return;
    notice_ = std::move(text);
    reporter_->Notice(notice_);
}

void ScheduleFile::ClearNotice() {
    if (notice_.empty())
        return;
    notice_.clear();
    reporter_->Notice(std::string());
}

void ScheduleFile::SaveFailed(std::string error, bool passing) {
    modified_ = true;
    if (automatic_ && passing) {
        if (!error.empty() && error.back() == '.')
            error.pop_back();
        Notify("Schedule not saved, " + error +
               "; the run records are kept in memory and saved at a later check");
        return;
    }
    if (!error.empty())
        error[0] = suite::AsciiUpper(error[0]);
    const std::string text = "Error saving file.\n\n" + error;
    if (retrying_ && text == reported_)
        return;
    reported_ = text;
    reporter_->Error(text);
}

// The file's lock for a save; false, with the failure reported, when the
// lock stays taken or cannot be had.
bool ScheduleFile::Lock(FileLock& lock, const std::string& fileName) {
    std::string error;
    if (lock.Acquire(fileName, lockWait_, error) == FileLock::Locked)
        return true;
    SaveFailed(error, true);
    return false;
}

// Writes under a lock the caller holds.
bool ScheduleFile::Write(const EventList& events, const std::string& fileName,
                         const std::string& bytes) {
    std::string error;
    if (!WriteFileSafely(fileName, bytes, error)) {
        // A file another program still reads cannot be replaced on Windows.
        SaveFailed(error, IsFolderNotWritable(error) || error.rfind("Cannot replace", 0) == 0);
        return false;
    }
    fileName_ = fileName;
    modified_ = false;
    damaged_ = false;
    pending_ = false;
    reported_.clear();
    ClearNotice();
    SetBase(bytes, events);
    StoreFileInformation(); // before the lock goes: no other writer's change is taken for ours
    return true;
}

bool ScheduleFile::SaveEventFile(const EventList& events, const std::string& fileName) {
    if (saving_)
        return false;
    const suite::ScopedFlag scope(saving_);
    return SaveAs(events, fileName);
}

bool ScheduleFile::SaveAs(const EventList& events, const std::string& fileName) {
    if (fileName.empty())
        return false;
    lastMerge_ = MergeReport();
    try {
        FileLock lock;
        if (!Lock(lock, fileName))
            return false;
        if (fileName_.empty() || FileKey(fileName) != FileKey(fileName_))
            ForgetBase();
        return Write(events, fileName, WriteSchedule(events));
    } catch (const std::bad_alloc&) {
        SaveFailed("Out of memory");
        return false;
    }
}

bool ScheduleFile::SaveSchedule(EventList& events) {
    if (saving_)
        return false;
    const suite::ScopedFlag scope(saving_);
    return Save(events, false);
}

bool ScheduleFile::SaveAfterLaunch(EventList& events) {
    if (damaged_) {
        // The damage was reported at load; the user decides when to replace it.
        modified_ = true;
        return false;
    }
    if (saving_)
        return false;
    const suite::ScopedFlag scope(saving_);
    const suite::ScopedFlag automatic(automatic_);
    return Save(events, true);
}

bool ScheduleFile::RetryPendingSave(EventList& events) {
    if (!pending_ || saving_)
        return false;
    const suite::ScopedFlag retrying(retrying_);
    return SaveAfterLaunch(events);
}

bool ScheduleFile::Save(EventList& events, bool automatic) {
    if (fileName_.empty())
        return false;
    // Until a save succeeds, the list holds changes the file has not.
    pending_ = true;
    if (!hasBase_) // nothing read or written here yet: the list is the schedule
        return SaveAs(events, fileName_);
    lastMerge_ = MergeReport();
    removed_.clear(); // what the last merge removed is no longer held
    try {
        FileLock lock;
        if (!Lock(lock, fileName_))
            return false;
        std::string error;
        // A file that is gone is made again; one that cannot be read now is
        // left alone, since what it holds is not known.
        if (!ReadFileStamp(fileName_))
            return Write(events, fileName_, WriteSchedule(events));
        std::string now;
        if (!ReadWholeFile(fileName_, now, error)) {
            SaveFailed(error, true);
            return false;
        }
        if (now == baseBytes_)
            return Write(events, fileName_, WriteSchedule(events));

        // Another program wrote the file since: its changes join the list.
        EventList theirs;
        const ScheduleReadResult read = ReadSchedule(now, theirs);
        if (!read.Complete()) {
            if (!automatic)
                return Write(events, fileName_, WriteSchedule(events));
            // Perhaps another program is rewriting it: never written over,
            // tried again at each check, merged once it reads whole again.
            std::string reason = read.Describe();
            if (!reason.empty() && reason.back() == '.')
                reason.pop_back();
            if (!reason.empty())
                reason[0] = suite::AsciiLower(reason[0]);
            SaveFailed("another program left the file damaged (" + reason +
                           "); Save or Save As writes the events shown",
                       true);
            return false;
        }
        // The file as it is becomes the base: a write that fails leaves the
        // list merged, and the next save does not merge the same changes again.
        MergeInto(events, std::move(now), theirs, read.count);
        return Write(events, fileName_, WriteSchedule(events));
    } catch (const std::bad_alloc&) {
        SaveFailed("Out of memory");
        return false;
    }
}

bool ScheduleFile::LoadEventFile(EventList& events) {
    // The status is taken before reading, so a change made while reading is
    // still seen as a change afterwards.
    stamp_ = ReadFileStamp(fileName_);
    removed_.clear();
    ForgetBase();
    ClearNotice();
    std::string bytes, error;
    ScheduleReadResult result;
    events.clear();
    try {
        if (!ReadWholeFile(fileName_, bytes, error)) {
            result.status = ScheduleReadResult::NotASchedule;
            result.reason = error + ".";
        } else {
            result = ReadSchedule(bytes, events);
        }
    } catch (const std::bad_alloc&) {
        result.status = ScheduleReadResult::OutOfMemory;
        result.reason = "out of memory";
    }
    modified_ = false;
    damaged_ = false;
    if (result.status != ScheduleReadResult::NotASchedule)
        SetBase(std::move(bytes), events);
    switch (result.status) {
    case ScheduleReadResult::Intact:
        return true;
    case ScheduleReadResult::NotASchedule:
        reporter_->Error("Error loading file.\n\n" + result.reason);
        return false;
    case ScheduleReadResult::Damaged:
    case ScheduleReadResult::OutOfMemory:
        break;
    }
    damaged_ = true;
    std::string message =
        result.status == ScheduleReadResult::OutOfMemory ? "Out of memory" : "Error loading file";
    std::string detail = result.failedRecord || result.status == ScheduleReadResult::Damaged
                             ? result.Describe()
                             : std::string();
    if (!detail.empty()) {
        detail[0] = suite::AsciiUpper(detail[0]);
        message += "\n\n" + detail + ".";
    }
    message += "\n\n" + Plural(events.size(), "event") +
               " before the failure were loaded. The file will not be saved automatically; "
               "Save or Save As writes the events shown.";
    reporter_->Error(message);
    return true;
}

namespace {
// "The file is empty." as it reads inside a sentence: "the file is empty".
std::string InSentence(std::string reason) {
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
        std::islower(static_cast<unsigned char>(reason[1])))
        reason[0] = suite::AsciiLower(reason[0]);
    return reason;
}
const char* const kKeptWithChanges =
    "; the events shown and their unsaved changes are kept and it is read again at the next check";
} // namespace

bool ScheduleFile::Reload(EventList& events) {
    const std::optional<FileStamp> stamp = ReadFileStamp(fileName_);
    std::string bytes, error;
    EventList read;
    ScheduleReadResult result;
    try {
        if (!stamp)
            result.reason = "the file cannot be found";
        else if (!ReadWholeFile(fileName_, bytes, error))
            result.reason = error;
        else
            result = ReadSchedule(bytes, read);
    } catch (const std::bad_alloc&) {
        result.status = ScheduleReadResult::OutOfMemory;
        result.reason = "out of memory";
    }
    if (!result.Complete()) {
        Notify("Schedule not reloaded, " + InSentence(result.Describe()) +
               "; the events shown are kept and it is read again at the next check");
        return false;
    }
    // The file reads whole: it becomes the schedule, as at any load.
    stamp_ = stamp;
    removed_.clear();
    ForgetBase();
    events = std::move(read);
    modified_ = false;
    damaged_ = false;
    SetBase(std::move(bytes), events);
    ClearNotice();
    return true;
}

void ScheduleFile::NoteIfGone() {
    if (fileName_.empty() || !stamp_)
        return;
    if (ReadFileStamp(fileName_)) {
        if (notice_.rfind("Schedule not found", 0) == 0)
            ClearNotice();
        return;
    }
    Notify("Schedule not found, " + fileName_ +
           "; the events shown are kept and saved there again after the next run");
}

void ScheduleFile::MergeInto(EventList& events, std::string now, EventList& theirs,
                             std::size_t theirCount) {
    EventList base;
    ReadSchedule(baseBytes_, base);
    std::unordered_map<const Event*, std::size_t> baseIndex;
    for (std::size_t b = 0; b < baseEvents_.size() && b < base.size(); ++b)
        if (baseEvents_[b])
            baseIndex.emplace(baseEvents_[b], b);
    std::vector<std::size_t> baseOf;
    baseOf.reserve(events.size());
    for (const auto& event : events) {
        const auto found = baseIndex.find(event.get());
        baseOf.push_back(found == baseIndex.end() ? kAddedEvent : found->second);
    }
    std::vector<std::size_t> inTheirs;
    lastMerge_ = MergeSchedule(base, baseOf, events, theirs, removed_, inTheirs);
    baseBytes_ = std::move(now);
    baseEvents_.assign(theirCount, nullptr);
    for (std::size_t i = 0; i < events.size(); ++i)
        if (inTheirs[i] != kAddedEvent && inTheirs[i] < baseEvents_.size())
            baseEvents_[inTheirs[i]] = events[i].get();
}

bool ScheduleFile::ReloadKeepingChanges(EventList& events) {
    // The status is taken before reading, as for a load.
    const std::optional<FileStamp> before = stamp_;
    stamp_ = ReadFileStamp(fileName_);
    lastMerge_ = MergeReport();
    if (!hasBase_ || saving_)
        return false;
    try {
        std::string now, error;
        if (!ReadWholeFile(fileName_, now, error)) {
            stamp_ = before; // busy for a moment: tried again at the next check
            Notify("Schedule not reloaded, " + InSentence(error) + kKeptWithChanges);
            return false;
        }
        if (now == baseBytes_) {
            ClearNotice();
            return true;
        }
        EventList theirs;
        const ScheduleReadResult read = ReadSchedule(now, theirs);
        if (!read.Complete()) {
            // Perhaps another program is rewriting it: the list stays, and the
            // file is read again at each check until it reads whole.
            stamp_ = before;
            Notify("Schedule not reloaded, " + InSentence(read.Describe()) + kKeptWithChanges);
            return false;
        }
        removed_.clear();
        MergeInto(events, std::move(now), theirs, read.count);
        modified_ = true;
        ClearNotice();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void ScheduleFile::StoreFileInformation() {
    stamp_ = ReadFileStamp(fileName_);
}

bool ScheduleFile::FileHasBeenModified(bool autoLoadChanges) const {
    if (!autoLoadChanges || fileName_.empty())
        return false;
    const std::optional<FileStamp> now = ReadFileStamp(fileName_);
    if (!now)
        return false;
    return !stamp_ || *now != *stamp_;
}

} // namespace tempra
