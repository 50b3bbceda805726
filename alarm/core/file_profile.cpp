#include "file_profile.h"

#include "safe_file.h"

namespace wakely {

bool FileProfile::Load() {
    const auto stamp = tempra::ReadFileStamp(path_);
    if (!stamp) { // no file (yet, or any more)
        ini_ = IniProfile();
        stamp_.reset();
        return true;
    }
    // A file that cannot be read now (locked for a moment) leaves what we
    // hold as it is: starting from nothing would write over the alarms.
    std::string bytes;
    if (!tempra::ReadWholeFile(path_, bytes, error_))
        return false;
    ini_.Parse(bytes);
    stamp_ = stamp;
    return true;
}

// Another copy of the program may have written the file since: start from
// what is on disk, as the profile functions would.
void FileProfile::TakeOutsideChanges() {
    if (tempra::ReadFileStamp(path_) != stamp_)
        Load();
}

void FileProfile::BeginBatch() {
    if (batch_++ == 0)
        TakeOutsideChanges();
}

bool FileProfile::EndBatch() {
    if (batch_ == 0 || --batch_ > 0 || !dirty_)
        return true;
    return Flush();
}

// Writes the file when no batch is open.
bool FileProfile::Changed() {
    dirty_ = true;
    return batch_ > 0 || Flush();
}

bool FileProfile::Flush() {
    dirty_ = false;
    if (!tempra::WriteFileSafely(path_, ini_.Text(), error_))
        return false;
    if (const auto stamp = tempra::ReadFileStamp(path_))
        stamp_ = stamp;
    return true;
}

bool FileProfile::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (batch_ == 0)
        TakeOutsideChanges();
    ini_.Set(section, key, value);
    return Changed();
}

bool FileProfile::Remove(std::string_view section, std::string_view key) {
    if (batch_ == 0)
        TakeOutsideChanges();
    ini_.Remove(section, key);
    return Changed();
}

bool FileProfile::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
    if (batch_ == 0)
        TakeOutsideChanges();
    ini_.ReplaceSection(section, lines);
    return Changed();
}

bool FileProfile::RemoveSection(std::string_view section) {
    if (batch_ == 0)
        TakeOutsideChanges();
    ini_.RemoveSection(section);
    return Changed();
}

} // namespace wakely
