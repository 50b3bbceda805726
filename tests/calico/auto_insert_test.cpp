// Auto-Insert's rules: what one paste attempt does, and the Ctrl+V keystrokes.
#include "auto_insert.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

using namespace calico;

namespace {

// Renders each stroke as "+" for down or "-" for up, then the key code as two upper-case hex
// digits, then "e" when extended, each followed by a space, so a whole sequence compares as one
// string.
std::string Describe(const std::vector<KeyStroke>& strokes) {
    std::string text;
    for (const KeyStroke& k : strokes) {
        char item[16];
        std::snprintf(item, sizeof item, "%s%02X%s ", k.up ? "-" : "+", k.vk,
                      k.extended ? "e" : "");
        text += item;
    }
    return text;
}

// Left Ctrl goes down first, then each held key other than left Ctrl is released. The right-hand
// Ctrl and Alt and both Win keys go up as extended. The releases follow a fixed order (Shift, then
// Ctrl, then Alt, then Win), not the order of the held list. Then V goes down and up, and left
// Ctrl goes up last.
TEST(AutoInsert, CtrlVReleasesWhatTheUserStillHolds) {
    // +key down, -key up, e extended; A2 left Ctrl, 56 V.
    struct Case {
        std::vector<int> held;
        const char* strokes;
    } cases[] = {
        {{}, "+A2 +56 -56 -A2 "},
        // The hotkey's own Ctrl stays down through the V and goes up with it.
        {{vk::kLControl, vk::kLAlt}, "+A2 -A4 +56 -56 -A2 "},
        {{vk::kRControl, vk::kRAlt}, "+A2 -A3e -A5e +56 -56 -A2 "},
        {{vk::kLShift, vk::kRShift}, "+A2 -A0 -A1 +56 -56 -A2 "},
        {{vk::kLWin}, "+A2 -5Be +56 -56 -A2 "},
        {{vk::kRWin, vk::kLAlt, vk::kLControl, vk::kLShift}, "+A2 -A0 -A4 -5Ce +56 -56 -A2 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(CtrlVStrokes(c.held)), c.strokes);
}

TEST(AutoInsert, EachAttemptWaitsPastesOrTellsWhy) {
    // The tick at which waiting gives up. One tick earlier, an attempt still waits.
    constexpr int kLast = kPasteWaitTicks;
    struct Case {
        const char* what;
        PasteSituation s; // gone, reachable, Edit/Paste item, in front, keys held, tick
        PasteStep step;
    } cases[] = {
        {"in front, keys free", {false, true, false, true, false, 1}, PasteStep::TypeCtrlV},
        {"menu item", {false, true, true, true, true, 1}, PasteStep::PostCommand},
        {"menu item, behind", {false, true, true, false, false, 1}, PasteStep::PostCommand},
        {"gone", {true, true, true, true, false, 1}, PasteStep::Drop},
        {"gone, unreachable", {true, false, false, true, false, 1}, PasteStep::Drop},
        {"unreachable", {false, false, false, true, false, 1}, PasteStep::TellUnreachable},
        {"unreachable, menu item",
         {false, false, true, true, false, 1},
         PasteStep::TellUnreachable},
        {"not yet in front", {false, true, false, false, false, 1}, PasteStep::Wait},
        {"still behind", {false, true, false, false, false, kLast - 1}, PasteStep::Wait},
        {"never in front", {false, true, false, false, false, kLast}, PasteStep::TellNotInFront},
        {"keys held", {false, true, false, true, true, 1}, PasteStep::Wait},
        {"keys held too long", {false, true, false, true, true, kLast}, PasteStep::TypeCtrlV},
    };
    // The rows show the precedence. A gone target is dropped first, and an unreachable one is
    // reported next. A found Edit/Paste item is posted whether or not the window is in front or
    // keys are held. Otherwise the attempt waits until kPasteWaitTicks. At that tick a window
    // still behind is reported, while held keys no longer block typing Ctrl+V.
    for (const Case& c : cases)
        EXPECT_EQ(DecidePaste(c.s), c.step) << c.what;
}

} // namespace
