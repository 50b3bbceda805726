// A standard control answered for by facts of the program's: a subclass
// that takes WM_GETOBJECT and lets everything else through.
#include "accessible.h"

#include <commctrl.h>

namespace a11y {

namespace {

constexpr UINT_PTR kSubclassId = 0x5A11;

LRESULT CALLBACK Answering(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
    auto* facts = reinterpret_cast<Facts*>(data);
    switch (message) {
    case WM_GETOBJECT:
        if (const LRESULT answer = AnswerGetObject(hwnd, wParam, lParam, *facts))
            return answer;
        break;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(hwnd, Answering, kSubclassId);
        delete facts;
        break;
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

void AnswerFor(HWND control, std::unique_ptr<Facts> facts) {
    if (control && ::SetWindowSubclass(control, Answering, kSubclassId,
                                       reinterpret_cast<DWORD_PTR>(facts.get())))
        facts.release();
}

} // namespace a11y
