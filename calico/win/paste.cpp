// Auto-Insert: the date on the clipboard goes into the target application,
// through its Edit/Paste menu item where it has one, or else as a Ctrl+V typed
// once the target is in front again and the user's keys are free.
#include "auto_insert.h"
#include "calico.h"
#include "paste_menu.h"
#include "resource.h"
#include "text_cut.h"

#include <algorithm>
#include <cstring>

namespace calico {

namespace {

// PasteIntoTarget runs on each TIMER_PASTE tick at this period, so a tick count of 5 means about
// 500 ms since StartPaste.
constexpr UINT kPasteTickMs = 100;
// The longest caption, in characters, that a notice quotes before it adds "...".
constexpr std::size_t kTitleChars = 60;

// Menus of another program read by position.
class Win32MenuReader : public MenuReader {
  public:
    bool ItemExists(MenuHandle menu, int position) override {
        // GetMenuState returns (UINT)-1 when no item exists at that position.
        return ::GetMenuState(Handle(menu), position, MF_BYPOSITION) != static_cast<UINT>(-1);
    }
    MenuHandle SubMenu(MenuHandle menu, int position) override {
        return reinterpret_cast<MenuHandle>(::GetSubMenu(Handle(menu), position));
    }
    std::string ItemText(MenuHandle menu, int position, std::size_t maxChars) override {
        char text[kMenuTextMaxChars + 1] = "";
        // The size is capped at the local buffer, so a caller asking for more than
        // kMenuTextMaxChars gets at most that many characters.
        int size = static_cast<int>(std::min(maxChars + 1, sizeof text));
        int n = ::GetMenuStringA(Handle(menu), position, text, size, MF_BYPOSITION);
        // Returns an empty string when nothing was copied or the call failed.
        return n > 0 ? std::string(text, std::strlen(text)) : std::string();
    }
    unsigned ItemId(MenuHandle menu, int position) override {
        return ::GetMenuItemID(Handle(menu), position);
    }

  private:
    static HMENU Handle(MenuHandle menu) { return reinterpret_cast<HMENU>(menu); }
};

// The window's caption as the notices name it.
std::string Named(HWND window) {
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof text);
    std::string title = CutText(text, kTitleChars, AnsiLeadByte);
    if (title.empty())
        return "that window";
    // The ellipsis shows only when CutText kept less than the caption that was read.
    return "\"" + title + (title.size() < std::strlen(text) ? "...\"" : "\"");
}

// Every failure notice ends with this, so the user can still paste by hand.
const char kClipboardStill[] = " The date is on the clipboard: press Ctrl+V there.";

std::vector<int> HeldModifiers() {
    std::vector<int> held;
    // A non-empty result counts as keys held, and CtrlVStrokes takes the list into account.
    for (int key : kModifierKeys) {
        if (Calico().keyboard->IsDown(key))
            held.push_back(key);
    }
    return held;
}

void EndPaste() {
    CalicoState& s = Calico();
    // The timer stops and the record resets, so a later tick finds no target and counts as gone.
    s.platform->StopTimer(s.window, TIMER_PASTE);
    s.paste = PendingPaste();
}

} // namespace

void StartPaste(HWND target, int heldKey) {
    CalicoState& s = Calico();
    // Replaces any paste under way and restarts the count at 0.
    s.paste = PendingPaste{target, 0, heldKey};
    s.platform->StartTimer(s.window, TIMER_PASTE, kPasteTickMs);
}

void PasteIntoTarget() {
    CalicoState& s = Calico();
    PendingPaste& paste = s.paste;
    HWND target = paste.target;
    PasteSituation now;
    // The tick count includes this call, so the first tick is 1.
    now.ticks = ++paste.ticks;
    // Gone covers a closed, minimised or own window, and none of the other fields are read then.
    now.gone = !target || !::IsWindow(target) || ::IsIconic(target) || IsOwnWindow(target);
    std::optional<unsigned> command;
    std::vector<int> held;
    if (!now.gone) {
        now.reachable = s.keyboard->CanReach(target);
        Win32MenuReader reader;
        command = FindPasteCommand(reader, reinterpret_cast<MenuHandle>(::GetMenu(target)));
        now.hasPasteItem = command.has_value();
        now.inFront = s.platform->ForegroundWindow() == target;
        held = HeldModifiers();
        // A heldKey of 0 means only the modifiers are waited for.
        now.keysHeld = !held.empty() || (paste.heldKey && s.keyboard->IsDown(paste.heldKey));
    }
    PasteStep step = DecidePaste(now);
    // The timer keeps running, so the next tick looks again.
    if (step == PasteStep::Wait)
        return;
    // Every other step ends the paste first, so each paste gives at most one command, keystroke
    // series or notice. target and command were copied into locals before this line because
    // EndPaste resets the record.
    EndPaste();
    switch (step) {
    case PasteStep::PostCommand:
        // The menu item's id arrives as WM_COMMAND, as if the user had chosen Edit/Paste.
        if (!::PostMessageA(target, WM_COMMAND, MAKEWPARAM(*command, 0), 0))
            ShowNotice("Windows did not let Calico paste into " + Named(target) + "." +
                       kClipboardStill);
        return;
    case PasteStep::TypeCtrlV: {
        std::vector<KeyStroke> strokes = CtrlVStrokes(held);
        // Send reports how many strokes went out, and fewer than all counts as failure.
        if (s.keyboard->Send(strokes) < strokes.size())
            ShowNotice("Windows did not let Calico type Ctrl+V into " + Named(target) + "." +
                       kClipboardStill);
        return;
    }
    case PasteStep::TellNotInFront:
        ShowNotice("Calico pasted nothing: " + Named(target) +
                   " was not in front when the date was ready." + kClipboardStill);
        return;
    case PasteStep::TellUnreachable:
        ShowNotice("Calico cannot paste into " + Named(target) +
                   ": that program runs as administrator." + kClipboardStill);
        return;
    default:
        return; // gone, minimised or our own: the date stays on the clipboard
    }
}

} // namespace calico
