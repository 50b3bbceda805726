#include "safe_file.h"

#include "file_platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace suite {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason(const std::string& what, const std::string& path, int code = errno) {
    return what + " " + path + ": " + (code ? std::strerror(code) : "the system gave no reason");
}
} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = Reason("Cannot open", path);
        return false;
    }
    std::string data;
    // Room for what the file holds now, so the bytes are copied once (asked of
    // the open file: opening it again costs a server trip under Wine); a file
    // that grows meanwhile is still read to its end. The size is only a hint:
    // a folder opened by mistake reports any end it likes (on Linux, LONG_MAX),
    // and its read then fails below.
    constexpr long kMostReserved = 256L * 1024 * 1024;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(f.get());
        if (size > 0 && size <= kMostReserved)
            data.reserve(static_cast<std::size_t>(size));
        std::rewind(f.get());
    }
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
        data.append(buffer, n);
    if (std::ferror(f.get())) {
        error = Reason("Cannot read", path);
        return false;
    }
    bytes = std::move(data);
    return true;
}

std::string TemporaryFileFor(const std::string& path) {
    return path + ".~tmp";
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string temporary = TemporaryFileFor(path);
    FilePtr f(std::fopen(temporary.c_str(), "wb"));
    if (!f) {
        // Windows says access denied also for a folder in the way.
        const int code = errno;
        if ((code == EACCES || code == EROFS) && !ReadFileStamp(temporary))
            error = FolderNotWritable(FolderOf(path), std::strerror(code));
        else
            error = Reason("Cannot create", temporary, code);
        return false;
    }
    // Every step is checked: a full disk shows up in fwrite, fflush, the flush
    // to disk or fclose.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() &&
              std::fflush(f.get()) == 0 && FlushToDisk(f.get());
    if (ok)
        ok = std::fclose(f.release()) == 0;
    if (!ok) {
        error = Reason("Cannot write", temporary);
        f.reset();
        std::remove(temporary.c_str());
        return false;
    }
    if (!ReplaceFile(temporary, path, error)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace suite
