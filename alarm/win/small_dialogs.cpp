// The about box (104) and the exit question (106).
#include "resource.h"
#include "wakely.h"

#include <commctrl.h>

namespace wakely {

namespace {

// ---- exit question ----

INT_PTR CALLBACK ExitProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// ---- about box ----

// The tooltip of the open about box; a hook has no other way to reach it.
struct AboutTips {
    HWND box = nullptr;
    HWND tip = nullptr;
    HHOOK hook = nullptr;
    suite::Icon flag; // the flag, drawn for the box's DPI
};
AboutTips g_about;

// Mouse messages aimed at the box's controls go on to the tooltip.
LRESULT CALLBACK AboutHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_about.tip) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        switch (msg->message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            if (IsChild(g_about.box, msg->hwnd))
                SendMessageA(g_about.tip, TTM_RELAYEVENT, 0, lParam);
            break;
        }
    }
    return CallNextHookEx(g_about.hook, code, wParam, lParam);
}

void AddTip(HWND box, HWND tip, int control) {
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = box;
    info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(box, control));
    info.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

// The flag drawn for the box's DPI (the template's is the system's size).
void ShowFlag(HWND hwnd, int windowDpi) {
    const int size = dpi::IconSize(windowDpi);
    suite::Icon flag(static_cast<HICON>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_FLAG), IMAGE_ICON, size, size, 0)));
    SetControlIcon(hwnd, IDC_ABOUT_ICON, flag.Get());
    g_about.flag = std::move(flag);
}

void EndAbout(HWND hwnd) {
    if (g_about.hook)
        UnhookWindowsHookEx(g_about.hook);
    if (g_about.tip)
        DestroyWindow(g_about.tip);
    g_about = AboutTips(); // the flag goes with it
    EndDialog(hwnd, IDOK);
}

INT_PTR CALLBACK AboutProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetDlgItemTextA(hwnd, IDC_ABOUT_TEXT,
                        "Wakely alarm clock\r\nVersion 1.12\r\nAlarms kept in alarm.ini");
        g_about.box = hwnd;
        ShowFlag(hwnd, dpi::ForWindow(hwnd));
        g_about.tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      hwnd, nullptr, GetModuleHandleA(nullptr), nullptr);
        AddTip(hwnd, g_about.tip, IDC_ABOUT_ICON);
        AddTip(hwnd, g_about.tip, IDC_ABOUT_TEXT);
        g_about.hook = SetWindowsHookExA(WH_GETMESSAGE, AboutHook, nullptr, GetCurrentThreadId());
        return TRUE;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TTN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            const HWND control = reinterpret_cast<HWND>(header->idFrom);
            info->lpszText = const_cast<char*>(control == GetDlgItem(hwnd, IDC_ABOUT_ICON)
                                                   ? "This is my country flag"
                                                   : "Some text about program");
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndAbout(hwnd);
            return TRUE;
        }
        return FALSE;
    case dpi::kChangedMessage:
        // On a monitor of another scale: the flag drawn for it.
        ShowFlag(hwnd, dpi::OnChanged(hwnd, wParam, lParam));
        return FALSE; // the dialog manager scales the rest
    }
    return FALSE;
}

} // namespace

bool AskExit(Wakely& app, HWND owner) {
    return DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_EXIT), owner, ExitProc, 0) == IDOK;
}

void RunAboutBox(Wakely& app, HWND owner) {
    if (g_about.box) { // already open
        SetForegroundWindow(g_about.box);
        return;
    }
    DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutProc, 0);
}

} // namespace wakely
