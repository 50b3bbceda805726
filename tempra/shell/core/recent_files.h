#pragma once
// The four most recently opened schedules and their "&File" menu items, the
// main window caption and the name rule of Save As.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tempra {

constexpr const char* kProgramCaption = "Tempra";
constexpr std::size_t kRecentFileCount = 4;
constexpr unsigned kFirstRecentFileCommand = 210; // item k has id 209 + k

// "&k " followed by the name (k from 1 to 4).
std::string RecentItemText(unsigned k, std::string_view name);
unsigned RecentItemId(unsigned k);

// One step of bringing the "&File" menu up to date.
struct RecentMenuChange {
    enum Kind { AppendSeparator, AppendItem, RelabelItem };
    Kind kind;
    unsigned id = 0;  // 210..213; 0 for the separator
    std::string text; // the item's label

    bool operator==(const RecentMenuChange& o) const {
        return kind == o.kind && id == o.id && text == o.text;
    }
};

class RecentFiles {
  public:
    using Names = std::array<std::string, kRecentFileCount>;

    RecentFiles() = default;
    explicit RecentFiles(const Names& names) : names_(names) {}

    const Names& GetNames() const { return names_; }
    // The k-th name, 1-based; empty when not yet filled.
    const std::string& Name(unsigned k) const { return names_.at(k - 1); }
    // How many recent items the menu holds (0 to 4).
    unsigned Shown() const { return shown_; }

    // Lowers `fileName` (the caller's name changes too). A name already in
    // the list changes nothing and gives false; otherwise the names move down
    // one place, the fourth is dropped, the new one goes first: true.
    bool Add(std::string& fileName);

    // The menu changes after Add returned true: relabel the shown items with
    // the new order and, while fewer than four are shown, append one more
    // (with a separator before the first).
    std::vector<RecentMenuChange> MenuChangesAfterAdd();

    // The items for names restored at start-up: a separator and one item per
    // name up to the first empty one; nothing when the first name is empty.
    std::vector<RecentMenuChange> MenuChangesAtStartup();

  private:
    Names names_;
    unsigned shown_ = 0;
};

// "Tempra", or "Tempra - [name in lower case]" for a titled schedule.
std::string MainWindowCaption(std::string_view fileName);

// The name Save As uses: ".skd" appended when the chosen name holds no "."
// anywhere, the folder part included.
std::string SaveAsFileName(std::string_view chosen);

} // namespace tempra
