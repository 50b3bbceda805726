#include "file_profile.h"

#include "core/safe_file.h"

namespace wakely {

bool FileProfile::Load() {
    const auto stamp = suite::ReadFileStamp(path_);
    if (!stamp) { // no file (yet, or any more)
        ini_ = IniProfile();
        stamp_.reset();
    } else {
        // A file that cannot be read now (locked for a moment) leaves what we
        // hold as it is: starting from nothing would write over the alarms.
        std::string bytes;
        if (!suite::ReadWholeFile(path_, bytes, error_))
            return false;
        ini_.Parse(bytes);
        stamp_ = stamp;
    }
    // What is not written yet is made again on what was read.
    for (const Edit& edit : unwritten_)
        edit(ini_);
    return true;
}

// Another copy of the program may have written the file since: start from
// what is on disk, as the profile functions would.
void FileProfile::TakeOutsideChanges() {
    if (suite::ReadFileStamp(path_) != stamp_)
        Load();
}

// The lock for a change; when it cannot be had, the change stays in memory
// and the write is reported as failed, as a full disk would be.
bool FileProfile::Lock() {
    return lock_.Held() ||
           lock_.Acquire(path_, suite::kLockWait, error_) == suite::FileLock::Locked;
}

void FileProfile::BeginBatch() {
    if (batch_++ == 0 && Lock())
        TakeOutsideChanges();
}

bool FileProfile::EndBatch() {
    if (batch_ == 0 || --batch_ > 0)
        return true;
    const bool written = !dirty_ || (lock_.Held() && Flush());
    lock_.Release();
    return written;
}

// One change: alone, read what another program wrote, change and write, all
// under the lock; within a batch, in memory until the batch ends.
bool FileProfile::Apply(Edit edit) {
    const bool alone = batch_ == 0;
    const bool locked = !alone || Lock();
    if (alone && locked)
        TakeOutsideChanges();
    edit(ini_);
    unwritten_.push_back(std::move(edit));
    dirty_ = true;
    if (!alone)
        return true;
    const bool written = locked && Flush();
    lock_.Release();
    return written;
}

bool FileProfile::Flush() {
    dirty_ = false;
    if (!suite::WriteFileSafely(path_, ini_.Text(), error_))
        return false;
    unwritten_.clear();
    if (const auto stamp = suite::ReadFileStamp(path_))
        stamp_ = stamp;
    return true;
}

bool FileProfile::Set(std::string_view section, std::string_view key, std::string_view value) {
    return Apply([section = std::string(section), key = std::string(key),
                  value = std::string(value)](IniProfile& ini) { ini.Set(section, key, value); });
}

bool FileProfile::Remove(std::string_view section, std::string_view key) {
    return Apply([section = std::string(section), key = std::string(key)](IniProfile& ini) {
        ini.Remove(section, key);
    });
}

bool FileProfile::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
    return Apply([section = std::string(section), lines](IniProfile& ini) {
        ini.ReplaceSection(section, lines);
    });
}

bool FileProfile::RemoveSection(std::string_view section) {
    return Apply([section = std::string(section)](IniProfile& ini) { ini.RemoveSection(section); });
}

bool FileProfile::Change(const std::function<void(ProfileStore&)>& change) {
    return Apply([change](IniProfile& ini) { change(ini); });
}

} // namespace wakely
