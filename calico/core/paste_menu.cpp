/*
 * Searches another program's menu through a MenuReader for the Edit pop-up and its Paste command:
 * FindEditMenu picks the pop-up from the bar, then FindPasteCommand scans it item by item,
 * trimming accelerator text with CutAtAccelerator before comparing.
 */
#include "paste_menu.h"

namespace calico {

namespace {

bool IsEditTitle(const std::string& text) {
    return text == "Edit" || text == "&Edit";
}

bool IsPasteText(const std::string& text) {
    return text == "Paste" || text == "&Paste";
}

std::optional<MenuHandle> FindEditMenu(MenuReader& reader, MenuHandle bar) {
    for (int pos = 0; reader.ItemExists(bar, pos); ++pos) {
        MenuHandle popup = reader.SubMenu(bar, pos);
        if (!popup)
            return std::nullopt; // the walk ends at the first plain item
        if (IsEditTitle(reader.ItemText(bar, pos, kMenuTextMaxChars)))
            return popup;
    }
    return std::nullopt;
}

} // namespace

std::string CutAtAccelerator(const std::string& text) {
    // Only the lengths of "Paste" and "&Paste" are tried: "Paste\tCtrl+V" is cut at index 5 and
    // "&Paste\tCtrl+V" at 6, while a longer title keeps its tab and so matches neither name.
    for (std::size_t index : {std::size_t{5}, std::size_t{6}}) {
        if (index < text.size() && (text[index] == '\t' || text[index] == '\b'))
            return text.substr(0, index);
    }
    return text;
}

std::optional<unsigned> FindPasteCommand(MenuReader& reader, MenuHandle bar) {
    if (!bar)
        return std::nullopt;
    std::optional<MenuHandle> edit = FindEditMenu(reader, bar);
    if (!edit)
        return std::nullopt;
    for (int pos = 0; reader.ItemExists(*edit, pos); ++pos) {
        // A pop-up has no command of its own to post.
        if (reader.SubMenu(*edit, pos))
            continue;
        std::string text = reader.ItemText(*edit, pos, kMenuTextMaxChars);
        // Separators read empty and are passed over; the first matching item's id is returned.
        if (!text.empty() && IsPasteText(CutAtAccelerator(text)))
            return reader.ItemId(*edit, pos);
    }
    return std::nullopt;
}

} // namespace calico
