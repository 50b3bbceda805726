/*
 * Holds the portable part of the file layer. ReplaceFile retries the platform's one-step replace,
 * or the function a test set, while the target is in use. FolderOf splits off a path's folder.
 * FolderNotWritable builds an error text that IsFolderNotWritable later recognises by its fixed
 * pieces.
 */
#include "file_platform.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace suite {

namespace {
ReplaceOnceFunction replaceOnce = nullptr;
int replaceWaitMs = kReplaceWaitMs;
} // namespace

void SetReplaceOnceForTests(ReplaceOnceFunction replace, int waitMs) {
    replaceOnce = replace;
    // A negative wait puts back kReplaceWaitMs, and a wait of 0 allows exactly one try.
    replaceWaitMs = waitMs < 0 ? kReplaceWaitMs : waitMs;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(replaceWaitMs);
    // Short pauses first: a reader such as a virus scanner lets go within
    // milliseconds; a backup may take a few seconds.
    std::chrono::milliseconds pause{10};
    for (;;) {
        const ReplaceTry result =
            replaceOnce ? replaceOnce(from, to, error) : ReplaceFileOnce(from, to, error);
        if (result == ReplaceTry::Replaced)
            return true;
        const Clock::time_point now = Clock::now();
        // Only InUse is tried again, and Failed returns at once. Pauses go 10, 20, 40, 80, 160,
        // 250 ms, each cut to the time left.
        if (result != ReplaceTry::InUse || now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{250});
    }
}

std::string FolderOf(const std::string& path) {
#ifdef _WIN32
    const auto slash = path.find_last_of("/\\");
#else
    const auto slash = path.find_last_of('/');
#endif
    if (slash == std::string::npos)
        return ".";
    // "/a" gives "/" and "a/b" gives "a"; on Windows "C:\x" gives "C:".
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

namespace {
const char kFolderNotWritable[] = " cannot be written (";
}

std::string FolderNotWritable(const std::string& folder, const std::string& reason) {
    return "the folder " + folder + kFolderNotWritable + reason + ")";
}

bool IsFolderNotWritable(const std::string& error) {
    return error.rfind("the folder ", 0) == 0 &&
           error.find(kFolderNotWritable) != std::string::npos;
}

} // namespace suite
