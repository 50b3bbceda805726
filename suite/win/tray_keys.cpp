#include "tray_keys.h"

namespace suite {

namespace {

constexpr UINT kVersion4 = 4;            // NOTIFYICON_VERSION_4
constexpr UINT kSelect = WM_USER;        // NIN_SELECT
constexpr UINT kKeySelect = WM_USER + 1; // NIN_KEYSELECT

} // namespace

NOTIFYICONDATAA VersionRecord(HWND owner, UINT id) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V2_SIZE; // the first form that carries a version
    data.hWnd = owner;
    data.uID = id;
    data.uVersion = kVersion4;
    return data;
}

TrayCallback ReadTrayCallback(UINT id, WPARAM wParam, LPARAM lParam) {
    TrayCallback read;
    // The id is never 0, so the two forms cannot be mistaken: the first has
    // nothing in lParam's high word.
    if (HIWORD(lParam) == id && id != 0) {
        read.ours = true;
        read.anchored = true;
        read.anchor = POINT{static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam))};
        switch (LOWORD(lParam)) {
        case kKeySelect:
            read.mouse = WM_LBUTTONDBLCLK;
            break;
        case WM_CONTEXTMENU:
            read.mouse = WM_RBUTTONDOWN;
            break;
        case WM_RBUTTONDOWN:
        case kSelect:
            read.mouse = 0;
            break;
        default:
            read.mouse = LOWORD(lParam);
            break;
        }
        return read;
    }
    read.ours = wParam == id;
    read.mouse = static_cast<UINT>(lParam);
    return read;
}

} // namespace suite
