#pragma once
// Auto-Insert's rules: what a paste attempt does with the target as it finds
// it, and the keystrokes of a Ctrl+V that no held key can spoil.
#include <optional>
#include <vector>

namespace calico {

// Virtual-key codes (the platform's numbers).
namespace vk {
constexpr int kLShift = 0xA0;
constexpr int kRShift = 0xA1;
constexpr int kLControl = 0xA2;
constexpr int kRControl = 0xA3;
constexpr int kLAlt = 0xA4;
constexpr int kRAlt = 0xA5;
constexpr int kLWin = 0x5B;
constexpr int kRWin = 0x5C;
constexpr int kD = 0x44;
constexpr int kV = 0x56;
} // namespace vk

// The keys that change what a V means, left and right apart.
constexpr int kModifierKeys[] = {vk::kLShift, vk::kRShift, vk::kLControl, vk::kRControl,
                                 vk::kLAlt,   vk::kRAlt,   vk::kLWin,     vk::kRWin};

struct KeyStroke {
    int vk;
    bool up;
    bool extended; // right Ctrl and Alt and the Windows keys
    bool operator==(const KeyStroke& other) const {
        return vk == other.vk && up == other.up && extended == other.extended;
    }
};

bool IsExtendedKey(int vk);

// Ctrl+V while the modifier keys held are down. Ctrl goes down first: the
// press stands between a held Alt or Windows key and its release, so the
// release opens neither the target's menu nor the Start menu. Then every other
// held modifier is released, V typed, and Ctrl released. Nothing held is
// pressed again afterwards: a key the user lets go of later only sends a
// release that changes nothing.
std::vector<KeyStroke> CtrlVStrokes(const std::vector<int>& heldModifiers);

// Timer ticks a paste waits for the target to come to the front and for the
// user's keys to be let go, before it gives up or releases them.
constexpr int kPasteWaitTicks = 10;

// What the paste finds at one tick.
struct PasteSituation {
    bool gone = false;         // closed, minimised or calico's own
    bool reachable = true;     // input may reach it (not a program with higher rights)
    bool hasPasteItem = false; // its menu bar has Edit/Paste
    bool inFront = false;      // it is the foreground window
    bool keysHeld = false;     // a modifier or the hotkey's key is down
    int ticks = 1;             // this tick's number, from 1
};

enum class PasteStep {
    Wait,           // look again at the next tick
    Drop,           // nothing to paste into: leave the date on the clipboard
    PostCommand,    // post the Edit/Paste command
    TypeCtrlV,      // type Ctrl+V (releasing held modifiers)
    TellNotInFront, // the target did not come (or stay) to the front
    TellUnreachable // the target runs with higher rights
};

PasteStep DecidePaste(const PasteSituation& s);

} // namespace calico
