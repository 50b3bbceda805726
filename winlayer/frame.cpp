/*
 * Lays out and runs a frame window with a client, a control bar and a status bar: the status bar
 * takes the bottom strip, the control bar a strip on its side, and the client the rest. Layout
 * runs on size changes, DPI changes and toggles. Menus are enabled through the command enablers as
 * they open, and menu items or hot toolbar buttons put their resource hint on the status bar. A
 * command carrying a bar's id toggles that bar unless a handler takes it, and tool tip texts come
 * from string resources.
 */
#include "frame.h"

#include "win/dpi.h"

#include "errors.h"

namespace winlayer {

namespace {

// Whether a decoration is switched on, whether or not the frame is on screen.
bool Shown(HWND bar) {
    return bar && (::GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Applies an enabler's answer to one menu item, found by command id.
class MenuEnabler : public CommandEnabler {
  public:
    MenuEnabler(HMENU menu, UINT id) : CommandEnabler(id), menu_(menu) {}
    void Enable(bool on) override {
        ::EnableMenuItem(menu_, Id(), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(bool on) override {
        ::CheckMenuItem(menu_, Id(), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    }

  private:
    HMENU menu_;
};

} // namespace

HWND DecoratedFrame::Create(const char* caption, const RECT& placement, HMENU menu, HICON icon,
                            Window* client, DWORD style, DWORD exStyle) {
    // The class is registered only on the first call; later calls find it and keep it unchanged.
    // The brush is the button-face colour index plus one, as a window class expects.
    RegisterClass(ClassName(), CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon);
    client_ = client;
    // Commands the frame does not handle go on to the client.
    if (client_)
        SetCommandTarget(client_);
    return CreateWin(exStyle, ClassName(), caption, style, placement.left, placement.top,
                     placement.right - placement.left, placement.bottom - placement.top, nullptr,
                     reinterpret_cast<UINT_PTR>(menu));
}

void DecoratedFrame::InsertControlBar(Side side) {
    side_ = side;
    // An unbound bar is not touched; side_ alone remembers the choice until the bar exists.
    if (controlBar_.IsBound())
        controlBar_.SetVertical(side != Top);
    Layout();
}

bool DecoratedFrame::IsDecorationShown(UINT id) const {
    HWND bar = ::GetDlgItem(hwnd_, static_cast<int>(id));
    return Shown(bar);
}

void DecoratedFrame::ToggleDecoration(UINT id) {
    HWND bar = ::GetDlgItem(hwnd_, static_cast<int>(id));
    if (!bar)
        return;
    ::ShowWindow(bar, Shown(bar) ? SW_HIDE : SW_SHOW);
    Layout();
}

void DecoratedFrame::Layout() {
    // A minimised frame has no useful client area, so nothing is moved then.
    if (!hwnd_ || ::IsIconic(hwnd_))
        return;
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    // The status bar comes first, so the control bar and client share what is above it. Example: a
    // 600-pixel client area with a 22-pixel status bar leaves rc.bottom at 578.
    if (statusBar_.IsBound() && Shown(statusBar_.Handle())) {
        const int h = statusBar_.PreferredHeight();
        ::MoveWindow(statusBar_.Handle(), 0, rc.bottom - h, rc.right, h, TRUE);
        statusBar_.Resize();
        rc.bottom -= h;
    }
    if (controlBar_.IsBound() && Shown(controlBar_.Handle())) {
        // A vertical bar gets the remaining height first, so NeededSize already counts any extra
        // columns.
        if (side_ != Top)
            controlBar_.FitHeight(rc.bottom - rc.top);
        SIZE need = controlBar_.NeededSize();
        switch (side_) {
        case Top:
            ::MoveWindow(controlBar_.Handle(), rc.left, rc.top, rc.right - rc.left, need.cy, TRUE);
            rc.top += need.cy;
            break;
        case Left:
            ::MoveWindow(controlBar_.Handle(), rc.left, rc.top, need.cx, rc.bottom - rc.top, TRUE);
            rc.left += need.cx;
            break;
        case Right:
            ::MoveWindow(controlBar_.Handle(), rc.right - need.cx, rc.top, need.cx,
                         rc.bottom - rc.top, TRUE);
            rc.right -= need.cx;
            break;
        }
    }
    // The client takes what remains, clamped at zero when the bars need more than the frame has.
    if (client_ && client_->IsBound())
        ::MoveWindow(client_->Handle(), rc.left, rc.top,
                     rc.right - rc.left > 0 ? rc.right - rc.left : 0,
                     rc.bottom - rc.top > 0 ? rc.bottom - rc.top : 0, TRUE);
}

void DecoratedFrame::IdleAction() {
    if (controlBar_.IsBound() && Shown(controlBar_.Handle()))
        controlBar_.UpdateButtons(*this);
}

void DecoratedFrame::EnableMenu(HMENU popup) {
    int n = ::GetMenuItemCount(popup);
    for (int i = 0; i < n; ++i) {
        UINT id = ::GetMenuItemID(popup, i);
        // Separators give id 0 and submenus give -1; they have no enabler.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        MenuEnabler ce(popup, id);
        RouteCommandEnable(ce);
    }
}

LRESULT DecoratedFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnMessage(msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            Layout();
        return 0;
    case WM_COMMAND:
        // Only menu or accelerator commands (lParam 0) and button clicks count; other control
        // notifications fall through.
        if (!lParam || HIWORD(wParam) == BN_CLICKED) {
            UINT id = LOWORD(wParam);
            if (id == static_cast<UINT>(::GetDlgCtrlID(controlBar_.Handle())) ||
                id == static_cast<UINT>(::GetDlgCtrlID(statusBar_.Handle()))) {
                // A handler that takes the bar's id wins; otherwise the id toggles the bar.
                if (!RunCommand(*this, id))
                    ToggleDecoration(id);
                return 0;
            }
        }
        break;
    case dpi::kChangedMessage: {
        // The bars and the client first, so that the new size lays them out.
        const int now = HIWORD(wParam);
        if (controlBar_.IsBound())
            controlBar_.SetDpi(now);
        if (statusBar_.IsBound())
            statusBar_.SetDpi(now);
        DpiChanged(now);
        // Layout runs after dpi::OnChanged, so the bars are placed at their new sizes in the
        // resulting client area.
        dpi::OnChanged(hwnd_, wParam, lParam);
        Layout();
        return 0;
    }
    case WM_INITMENUPOPUP:
        // A nonzero high word marks the window menu, which the enablers do not cover.
        if (!HIWORD(lParam))
            EnableMenu(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MENUSELECT:
        if (statusBar_.IsBound()) {
            UINT flags = HIWORD(wParam);
            // 0xFFFF with no menu handle means the menu closed, so the hint is cleared. A popup or
            // separator shows a blank hint, which still covers the message area. A command item
            // gets a trailing space, so even an empty resource hint stays non-empty and does not
            // clear.
            if (flags == 0xFFFF && !lParam)
                statusBar_.SetHint(std::string());
            else if (flags & (MF_POPUP | MF_SEPARATOR))
                statusBar_.SetHint(" ");
            else
                statusBar_.SetHint(HintText(LOWORD(wParam)) + " ");
        }
        return 0;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == TTN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            // Static because the tool tip reads lpszText after this handler returns, and a local
            // string would be gone by then.
            static std::string tip;
            tip = TipText(static_cast<UINT>(hdr->idFrom));
            info->lpszText = &tip[0];
            return 0;
        }
        if (hdr->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            std::string tip = TipText(static_cast<UINT>(hdr->idFrom));
            ::MultiByteToWideChar(CP_ACP, 0, tip.c_str(), -1, info->szText, 80);
            info->szText[79] = 0;
            info->lpszText = info->szText;
            return 0;
        }
        if (hdr->code == TBN_HOTITEMCHANGE && statusBar_.IsBound()) {
            auto* hot = reinterpret_cast<NMTBHOTITEM*>(lParam);
            // Leaving the bar clears the hint; moving onto a button shows that button's hint.
            if (hot->dwFlags & HICF_LEAVING)
                statusBar_.SetHint(std::string());
            else
                statusBar_.SetHint(HintText(static_cast<UINT>(hot->idNew)) + " ");
            return 0;
        }
        break;
    }
    case WM_SETFOCUS:
        // Focus given to the frame passes on to the client.
        if (client_ && client_->IsBound())
            ::SetFocus(client_->Handle());
        return 0;
    case WM_CLOSE:
        // Closing the frame ends the program's message loop.
        if (CanClose()) {
            Destroy();
            ::PostQuitMessage(0);
        }
        return 0;
    case WM_QUERYENDSESSION:
        // FALSE asks the system not to end the session.
        return CanClose() ? TRUE : FALSE;
    default:
        break;
    }
    // Everything not returned above goes through the base handler's child notification, command
    // routing and default processing.
    return Window::HandleMessage(msg, wParam, lParam);
}

} // namespace winlayer
