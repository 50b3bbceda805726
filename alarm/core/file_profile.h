#pragma once
// alarm.ini on disk: read once, changed in memory, and written whole and
// safely after each change (a temporary file replaces the old one, so a
// crash or a full disk never leaves half a file). Each change (or batch of
// changes) takes the file's lock (alarm.ini.lock beside it) for its read of
// what another program wrote, the change and the write: a file changed since
// it was last read or written is read again, and the change made on it.
// Changes not yet written (the lock stayed taken, the disk was full) are
// kept and made again on every new read until a write succeeds.
#include "core/file_lock.h"
#include "core/file_platform.h"
#include "profile.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wakely {

class FileProfile : public ProfileStore {
  public:
    explicit FileProfile(std::string path) : path_(std::move(path)) {}

    // Reads the file; a missing file is an empty profile. False (and the
    // profile empty) when the file exists but cannot be read.
    bool Load();
    const std::string& Path() const { return path_; }
    // Why the last read or write failed.
    const std::string& Error() const { return error_; }

    std::string Get(std::string_view section, std::string_view key, std::string_view def,
                    std::size_t maxChars) const override {
        return ini_.Get(section, key, def, maxChars);
    }
    std::vector<std::string> Keys(std::string_view section) const override {
        return ini_.Keys(section);
    }
    std::vector<std::string> SectionLines(std::string_view section,
                                          std::size_t maxBytes) const override {
        return ini_.SectionLines(section, maxBytes);
    }
    bool Set(std::string_view section, std::string_view key, std::string_view value) override;
    bool Remove(std::string_view section, std::string_view key) override;
    bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines) override;
    bool RemoveSection(std::string_view section) override;
    void BeginBatch() override;
    bool EndBatch() override;
    bool Change(const std::function<void(ProfileStore&)>& change) override;

  private:
    using Edit = std::function<void(IniProfile&)>;
    void TakeOutsideChanges();
    bool Lock();
    bool Apply(Edit edit);
    bool Flush();

    std::string path_;
    IniProfile ini_;
    std::string error_;
    int batch_ = 0;
    bool dirty_ = false;
    std::vector<Edit> unwritten_; // in order, until a write succeeds
    suite::FileLock lock_;        // held for one change, or for a whole batch
    // The version of the file last read or written; nothing when there was none.
    std::optional<suite::FileStamp> stamp_;
};

} // namespace wakely
