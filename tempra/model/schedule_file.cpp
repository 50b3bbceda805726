#include "schedule_file.h"

#include "safe_file.h"

#include <algorithm>
#include <cctype>
#include <new>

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
    const bool wide = std::any_of(events.begin(), events.end(),
                                  [](const auto& event) { return NeedsWideTimes(*event); });
    out.WriteWord(wide ? kWideScheduleFileVersion : kScheduleFileVersion);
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
        result.fileVersion != kWideScheduleFileVersion) {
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

bool ScheduleFile::SaveEventFile(const EventList& events, const std::string& fileName) {
    if (fileName.empty())
        return false;
    std::string error;
    bool saved = false;
    try {
        saved = WriteFileSafely(fileName, WriteSchedule(events), error);
    } catch (const std::bad_alloc&) {
        error = "Out of memory";
    }
    if (!saved) {
        modified_ = true;
        reporter_->Error("Error saving file.\n\n" + error);
        return false;
    }
    fileName_ = fileName;
    modified_ = false;
    damaged_ = false;
    StoreFileInformation();
    return true;
}

bool ScheduleFile::SaveAfterLaunch(const EventList& events) {
    if (damaged_) {
        // The damage was reported at load; the user decides when to replace it.
        modified_ = true;
        return false;
    }
    return SaveEventFile(events, fileName_);
}

bool ScheduleFile::LoadEventFile(EventList& events) {
    // The status is taken before reading, so a change made while reading is
    // still seen as a change afterwards.
    stamp_ = ReadFileStamp(fileName_);
    const ScheduleReadResult result = ReadScheduleFile(fileName_, events);
    modified_ = false;
    damaged_ = false;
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
        detail[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(detail[0])));
        message += "\n\n" + detail + ".";
    }
    message += "\n\n" + Plural(events.size(), "event") +
               " before the failure were loaded. The file will not be saved automatically; "
               "Save or Save As writes the events shown.";
    reporter_->Error(message);
    return true;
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
