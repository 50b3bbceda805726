#pragma once
// The keyboard of tabbed dialogs, which a dialog nested in a dialog would
// otherwise lack: a keyboard hook on this thread, installed while any tab
// strip of a property dialog is alive.
//   Ctrl+Page Down / Ctrl+Page Up   next / previous tab;
//   Tab / Shift+Tab on the last / first tab stop of a page or of the dialog
//                                   crosses between the strip and the page;
//   Alt+letter                      a tab with that mnemonic, else a control
//                                   of the current page (a label stands for
//                                   the next tab stop after it).
#include "windefs.h"

namespace tempra {

class TPropertyTab;

// The process-wide list of live tab strips; the hook is installed with the
// first and removed with the last.
void RegisterPropertyTab(TPropertyTab* tab);
void UnregisterPropertyTab(TPropertyTab* tab);
bool PropdlgHookInstalled();

LRESULT CALLBACK PropdlgKbdProc(int code, WPARAM wParam, LPARAM lParam);

} // namespace tempra
