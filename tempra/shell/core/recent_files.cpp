/*
 * Keeps the four recent schedule names, most recent first, and turns their changes into steps for
 * the File menu. shown_ counts the items those steps have appended, so each batch from
 * MenuChangesAtStartup or MenuChangesAfterAdd must be applied in the order given. Also builds the
 * main window caption and the Save As name.
 */
#include "recent_files.h"

#include "ascii_case.h"

#include <algorithm>

namespace tempra {

std::string RecentItemText(unsigned k, std::string_view name) {
    std::string text = "&";
    // Only one digit is written, so k must stay within 1 to 9; with k = 2 and "a.skd" the text is
    // "&2 a.skd".
    text += static_cast<char>('0' + k);
    text += ' ';
    text += name;
    return text;
}

unsigned RecentItemId(unsigned k) {
    // Item 1 gets 210 and item 4 gets 213.
    return kFirstRecentFileCommand - 1 + k;
}

bool RecentFiles::Add(std::string& fileName) {
    fileName = suite::AsciiLowered(fileName);
    if (std::find(names_.begin(), names_.end(), fileName) != names_.end())
        return false;
    // Shifts the first three names down one place, overwriting the fourth; the new name then fills
    // the freed first place.
    std::move_backward(names_.begin(), names_.end() - 1, names_.end());
    names_.front() = fileName;
    return true;
}

std::vector<RecentMenuChange> RecentFiles::MenuChangesAfterAdd() {
    std::vector<RecentMenuChange> changes;
    if (shown_ == 0) {
        changes.push_back({RecentMenuChange::AppendSeparator, 0, {}});
        changes.push_back(
            {RecentMenuChange::AppendItem, RecentItemId(1), RecentItemText(1, Name(1))});
        shown_ = 1;
        return changes;
    }
    changes.push_back({RecentMenuChange::RelabelItem, RecentItemId(1), RecentItemText(1, Name(1))});
    // Relabels each shown item, then appends the first unshown one and stops. With two shown,
    // items 1 and 2 are relabelled, item 3 is appended and shown_ becomes 3; with four shown, all
    // four are only relabelled.
    for (unsigned k = 2; k <= kRecentFileCount; ++k) {
        if (shown_ < k) {
            changes.push_back(
                {RecentMenuChange::AppendItem, RecentItemId(k), RecentItemText(k, Name(k))});
            ++shown_;
            break;
        }
        changes.push_back(
            {RecentMenuChange::RelabelItem, RecentItemId(k), RecentItemText(k, Name(k))});
    }
    return changes;
}

std::vector<RecentMenuChange> RecentFiles::MenuChangesAtStartup() {
    std::vector<RecentMenuChange> changes;
    if (shown_ != 0 || Name(1).empty())
        return changes;
    changes.push_back({RecentMenuChange::AppendSeparator, 0, {}});
    for (unsigned k = 1; k <= kRecentFileCount && !Name(k).empty(); ++k) {
        changes.push_back(
            {RecentMenuChange::AppendItem, RecentItemId(k), RecentItemText(k, Name(k))});
        shown_ = k;
    }
    return changes;
}

std::string MainWindowCaption(std::string_view fileName) {
    if (fileName.empty())
        return kProgramCaption;
    return std::string(kProgramCaption) + " - [" + suite::AsciiLowered(fileName) + "]";
}

std::string SaveAsFileName(std::string_view chosen) {
    std::string name(chosen);
    if (name.find('.') == std::string::npos)
        name += ".skd";
    return name;
}

} // namespace tempra
