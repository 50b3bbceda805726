#pragma once
// Finding the paste command in another program's menu bar: its "Edit" pop-up
// and in it the "Paste" item (an accelerator text after a tab is allowed).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace calico {

using MenuHandle = std::uintptr_t;

// Read access to a menu tree by position.
class MenuReader {
  public:
    virtual ~MenuReader() = default;
    virtual bool ItemExists(MenuHandle menu, int position) = 0;
    // The pop-up the item opens, or 0.
    virtual MenuHandle SubMenu(MenuHandle menu, int position) = 0;
    // The item's text, at most maxChars bytes; empty for separators.
    virtual std::string ItemText(MenuHandle menu, int position, std::size_t maxChars) = 0;
    virtual unsigned ItemId(MenuHandle menu, int position) = 0;
};

constexpr std::size_t kMenuTextMaxChars = 34;

// An item text up to a tab or backspace found at index 5 or else 6 (so
// "&Paste\tCtrl+V" reads "&Paste"); otherwise the text unchanged.
std::string CutAtAccelerator(const std::string& text);

// The command id of the Paste item of the bar's Edit pop-up. The bar is
// walked while its items open pop-ups; the first titled "Edit" or "&Edit"
// (case matters) is searched for an item reading "Paste" or "&Paste".
std::optional<unsigned> FindPasteCommand(MenuReader& reader, MenuHandle bar);

} // namespace calico
