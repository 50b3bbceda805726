/*
 * Decides what a paste attempt does at each timer tick, and builds the Ctrl+V strokes that
 * DecidePaste's TypeCtrlV calls for while modifiers may still be down.
 */
#include "auto_insert.h"

#include <algorithm>

namespace calico {

bool IsExtendedKey(int key) {
    return key == vk::kRControl || key == vk::kRAlt || key == vk::kLWin || key == vk::kRWin;
}

std::vector<KeyStroke> CtrlVStrokes(const std::vector<int>& heldModifiers) {
    std::vector<KeyStroke> strokes;
    auto add = [&](int key, bool up) { strokes.push_back({key, up, IsExtendedKey(key)}); };
    add(vk::kLControl, false);
    // Releases follow kModifierKeys' order, not the caller's, and left Ctrl is skipped since it
    // was just pressed: held {kLAlt, kRShift} gives LCtrl down, RShift up, LAlt up, V down, V up,
    // LCtrl up.
    for (int key : kModifierKeys) {
        bool held =
            std::find(heldModifiers.begin(), heldModifiers.end(), key) != heldModifiers.end();
        if (held && key != vk::kLControl)
            add(key, true);
    }
    add(vk::kV, false);
    add(vk::kV, true);
    add(vk::kLControl, true);
    return strokes;
}

PasteStep DecidePaste(const PasteSituation& s) {
    if (s.gone)
        return PasteStep::Drop;
    if (!s.reachable)
        return PasteStep::TellUnreachable;
    // The program's own command needs neither the focus nor free keys.
    if (s.hasPasteItem)
        return PasteStep::PostCommand;
    if (!s.inFront)
        return s.ticks < kPasteWaitTicks ? PasteStep::Wait : PasteStep::TellNotInFront;
    // Held keys only delay typing: from tick kPasteWaitTicks on, Ctrl+V is typed anyway and
    // CtrlVStrokes releases them.
    if (s.keysHeld && s.ticks < kPasteWaitTicks)
        return PasteStep::Wait;
    return PasteStep::TypeCtrlV;
}

} // namespace calico
