#pragma once
// What a screen reader hears from tempra's own controls: the role, name and
// value of the edits, their arrows and buttons, and the tab strip's tabs.
#include "win/accessible.h"

#include <memory>

namespace tempra {

class TControlEdit;
class TSpinner;
class TEditBtn;
class TPropertyTab;

// Editable text named by the edit's label; the value is the text shown.
std::unique_ptr<a11y::Facts> MakeEditFacts(const TControlEdit& edit);
// A spin button named like its edit, with its value, and the up and down
// arrows as parts that a reader can press.
std::unique_ptr<a11y::Facts> MakeSpinnerFacts(TSpinner& spinner);
// A push button named by what it does.
std::unique_ptr<a11y::Facts> MakeButtonFacts(TEditBtn& button);
// A page tab list whose parts are the tabs; the selected one is the value.
std::unique_ptr<a11y::Facts> MakeTabStripFacts(TPropertyTab& strip);

} // namespace tempra
