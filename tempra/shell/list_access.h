#pragma once
// What a screen reader hears from the event list: a list named "Events"
// whose items are the lines as they are shown, column after column.
#include "win/accessible.h"

#include <memory>
#include <string>

namespace tempra {

class TMainListBox;
class TLabelBar;

std::unique_ptr<a11y::Facts> MakeListFacts(TMainListBox& list);
// The column titles above the list, as a header's: each sorts the list.
std::unique_ptr<a11y::Facts> MakeLabelBarFacts(TLabelBar& bar);
// A shown line for the ear: its columns parted by ", " in place of tabs.
std::string SpokenLine(const std::string& shown);

} // namespace tempra
