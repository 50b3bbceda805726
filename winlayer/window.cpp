/*
 * Binds C++ window and dialog objects to system windows and turns their messages into virtual
 * calls. A window of a class registered here gets its object from the creation data at
 * WM_NCCREATE; a window of a system class is subclassed and found through the binding map. Both
 * routes reach Dispatch, which calls SetupWindow after a successful WM_CREATE and CleanupWindow
 * before WM_DESTROY, and unbinds at WM_NCDESTROY. Errors are parked for the message loop. Commands
 * travel along each handler's command targets, and dialogs have their own procedure, which tells
 * the dialog manager whether a message was handled.
 */
#include "window.h"

#include "errors.h"
#include "win/centre_dialog.h"

#include <exception>
#include <unordered_map>

namespace winlayer {

namespace {

// The object each window of the program is bound to. Kept here rather than in
// a window property: under Wine every property lookup is a round trip to the
// window server, and it was made for every message to a subclassed control.
std::unordered_map<HWND, Window*>& Bindings() {
    static std::unordered_map<HWND, Window*> bindings;
    return bindings;
}

// A pending error must not be lost when it is raised inside a window
// procedure: it cannot cross the system's frames, so it is parked here and
// raised again by the message loop.
LRESULT GuardedDispatch(Window* w, LRESULT (*call)(Window*, UINT, WPARAM, LPARAM), UINT msg,
                        WPARAM wParam, LPARAM lParam) {
    try {
        return call(w, msg, wParam, lParam);
    } catch (...) {
        StorePendingError(std::current_exception());
        // The failing message is answered with 0, and the error waits until RethrowPendingError
        // runs.
        return 0;
    }
}

} // namespace

HINSTANCE ModuleInstance() {
    return ::GetModuleHandleA(nullptr);
}

bool EventHandler::RouteCommand(UINT id) {
    // The first handler whose OnCommand takes the id stops the walk; false means no handler in the
    // chain took it.
    for (EventHandler* h = this; h; h = h->CommandTarget())
        if (h->OnCommand(id))
            return true;
    return false;
}

bool EventHandler::RouteCommandEnable(CommandEnabler& ce) {
    for (EventHandler* h = this; h; h = h->CommandTarget())
        if (h->OnCommandEnable(ce))
            return true;
    return false;
}

Window::~Window() {
    // The window goes with its object, so no binding outlives the object.
    Destroy();
}

void Window::Destroy() {
    if (hwnd_) {
        // The handle is copied because Detach and Unbind clear hwnd_. Unbinding first means the
        // messages that DestroyWindow sends no longer reach this object.
        HWND h = hwnd_;
        if (previousProc_)
            Detach();
        else
            Unbind();
        ::DestroyWindow(h);
    }
}

Window* Window::FromHandle(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    // Only bound windows are found; an unbound handle gives null.
    const auto it = Bindings().find(hwnd);
    return it == Bindings().end() ? nullptr : it->second;
}

void Window::RegisterClass(const char* className, UINT style, HBRUSH background, HICON icon,
                           HCURSOR cursor) {
    WNDCLASSEXA wc{};
    // An existing class is kept as it is, so the first registration's style, brush and icon hold
    // for every later window of that class.
    if (::GetClassInfoExA(ModuleInstance(), className, &wc))
        return;
    wc = WNDCLASSEXA{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = &Window::StaticWndProc;
    wc.hInstance = ModuleInstance();
    wc.hIcon = icon;
    wc.hCursor = cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    ::RegisterClassExA(&wc);
}

HWND Window::CreateWin(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                       int y, int w, int h, HWND parent, UINT_PTR idOrMenu) {
    // Only the classes of this layer know what to do with the object pointer.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // A class counts as ours only when its procedure is StaticWndProc; any other class gets no
    // object pointer as creation data.
    bool ours = ::GetClassInfoExA(ModuleInstance(), className, &wc) &&
                wc.lpfnWndProc == &Window::StaticWndProc;
    HWND hwnd = ::CreateWindowExA(exStyle, className, title, style, x, y, w, h, parent,
                                  reinterpret_cast<HMENU>(idOrMenu), ModuleInstance(),
                                  ours ? this : nullptr);
    if (hwnd && !ours) // a system class: bind by subclassing
        Attach(hwnd);
    return hwnd;
}

void Window::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    Bindings()[hwnd] = this;
    // The previous procedure is kept so that DefaultProc and Detach can hand messages back to the
    // control and restore it.
    previousProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::SubclassProc)));
    // A subclassed control already exists, so SetupWindow runs here rather than at WM_CREATE.
    SetupWindow();
}

void Window::Detach() {
    if (!hwnd_)
        return;
    if (previousProc_)
        ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    previousProc_ = nullptr;
    Unbind();
}

void Window::Unbind() {
    if (hwnd_) {
        const auto it = Bindings().find(hwnd_);
        // The entry is erased only if it still names this object, so a handle that another object
        // has bound keeps that binding.
        if (it != Bindings().end() && it->second == this)
            Bindings().erase(it);
    }
    hwnd_ = nullptr;
}

std::string Window::GetText() const {
    int n = ::GetWindowTextLengthA(hwnd_);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    n = ::GetWindowTextA(hwnd_, &text[0], n + 1);
    // The text is cut to the count actually copied, which can be shorter than the length, or to
    // empty on failure.
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

LRESULT Window::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (previousProc_)
        return ::CallWindowProcA(previousProc_, hwnd_, msg, wParam, lParam);
    return ::DefWindowProcA(hwnd_, msg, wParam, lParam);
}

// Tables first; then the layer's own routing of commands and owner drawing;
// then the default processing.
LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnMessage(msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_COMMAND: {
        UINT id = LOWORD(wParam);
        UINT code = HIWORD(wParam);
        HWND from = reinterpret_cast<HWND>(lParam);
        // A control's notification goes first to the control's own object, unless the sender is
        // this window.
        if (Window* child = from && from != hwnd_ ? FromHandle(from) : nullptr)
            if (child->ChildNotify(code))
                return 0;
        // Next it goes to this window's notification handler; only menus, accelerators and button
        // clicks then reach command routing.
        if (lParam && OnNotify(id, code))
            return 0;
        if ((!lParam || code == BN_CLICKED) && RunCommand(*this, id))
            return 0;
        break;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Owner-drawn menus have no control window, so they are left to the tables and default
        // processing.
        if (dis->CtlType != ODT_MENU)
            if (Window* child = FromHandle(dis->hwndItem)) {
                child->DrawItem(*dis);
                return TRUE;
            }
        break;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis->CtlType != ODT_MENU)
            if (Window* child = FromHandle(::GetDlgItem(hwnd_, static_cast<int>(mis->CtlID)))) {
                child->MeasureItem(*mis);
                return TRUE;
            }
        break;
    }
    default:
        break;
    }
    return DefaultProc(msg, wParam, lParam);
}

LRESULT Window::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = hwnd_;
    LRESULT result;
    if (msg == WM_CREATE) {
        result = HandleMessage(msg, wParam, lParam);
        // A creation refused with -1 gets no SetupWindow.
        if (result != -1)
            SetupWindow();
    } else if (msg == WM_DESTROY) {
        // CleanupWindow runs before the handler, while the child windows still exist.
        CleanupWindow();
        result = HandleMessage(msg, wParam, lParam);
    } else {
        result = HandleMessage(msg, wParam, lParam);
    }
    // The binding is removed only if handling did not already unbind or rebind the object.
    if (msg == WM_NCDESTROY && hwnd_ == hwnd) {
        if (previousProc_)
            Detach();
        else
            Unbind();
    }
    return result;
}

LRESULT CALLBACK Window::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* self = static_cast<Window*>(cs->lpCreateParams);
        if (self) {
            // Bound this early so that WM_NCCREATE and the messages before WM_CREATE already reach
            // the object.
            self->hwnd_ = hwnd;
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            Bindings()[hwnd] = self;
        }
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE, or after the object gave up this handle, get default
    // processing.
    if (!self || self->hwnd_ != hwnd)
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    LRESULT r = GuardedDispatch(
        self, [](Window* w, UINT m, WPARAM wp, LPARAM lp) { return w->Dispatch(m, wp, lp); }, msg,
        wParam, lParam);
    if (msg == WM_NCDESTROY)
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return r;
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = FromHandle(hwnd);
    if (!self)
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    return GuardedDispatch(
        self, [](Window* w, UINT m, WPARAM wp, LPARAM lp) { return w->Dispatch(m, wp, lp); }, msg,
        wParam, lParam);
}

// ---- dialogs ----

INT_PTR DlgBase::Execute(HWND owner) {
    // modal_ decides whether CloseDialog ends the dialog box or destroys the window.
    modal_ = true;
    INT_PTR r = ::DialogBoxParamA(instance_, MAKEINTRESOURCEA(templateId_), owner,
                                  &DlgBase::StaticDlgProc, reinterpret_cast<LPARAM>(this));
    // An error parked during the modal loop is raised once DialogBoxParamA has returned.
    RethrowPendingError();
    return r;
}

HWND DlgBase::CreateModeless(HWND owner) {
    modal_ = false;
    return ::CreateDialogParamA(instance_, MAKEINTRESOURCEA(templateId_), owner,
                                &DlgBase::StaticDlgProc, reinterpret_cast<LPARAM>(this));
}

void DlgBase::CloseDialog(INT_PTR result) {
    if (modal_)
        ::EndDialog(hwnd_, result);
    else
        ::DestroyWindow(hwnd_);
}

void DlgBase::CmOk() {
    if (CanClose())
        CloseDialog(IDOK);
}

void DlgBase::CmCancel() {
    CloseDialog(IDCANCEL);
}

std::string DlgBase::GetItemText(int id) const {
    HWND item = Item(id);
    int n = ::GetWindowTextLengthA(item);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    n = ::GetWindowTextA(item, &text[0], n + 1);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

void DlgBase::Center() {
    // Over a visible owner, otherwise in the work area of the owner's monitor.
    HWND owner = ::GetWindow(hwnd_, GW_OWNER);
    RECT over;
    const bool overOwner =
        owner && ::IsWindowVisible(owner) && !::IsIconic(owner) && ::GetWindowRect(owner, &over);
    suite::CentreDialog(hwnd_, overOwner ? &over : nullptr);
}

// A dialog has no default window procedure to call: "not handled" is told to
// the dialog manager by returning FALSE from the dialog procedure.
LRESULT DlgBase::DefaultProc(UINT, WPARAM, LPARAM) {
    unhandled_ = true;
    return 0;
}

LRESULT DlgBase::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // OK and Cancel reach the tables first; untaken, they end the dialog.
    LRESULT r = Window::HandleMessage(msg, wParam, lParam);
    // unhandled_ is true when DefaultProc was reached, meaning no table or routing took the
    // message.
    if (unhandled_ && msg == WM_COMMAND) {
        UINT id = LOWORD(wParam);
        if (id == IDOK) {
            unhandled_ = false;
            CmOk();
        } else if (id == IDCANCEL) {
            unhandled_ = false;
            CmCancel();
        }
    }
    return r;
}

INT_PTR CALLBACK DlgBase::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DlgBase* self;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<DlgBase*>(lParam);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        // The binding map lets FromHandle find dialog objects as well.
        Bindings()[hwnd] = self;
        try {
            self->SetupWindow();
        } catch (...) {
            StorePendingError(std::current_exception());
        }
        // TRUE lets the dialog manager set the default focus.
        return TRUE;
    }
    self = reinterpret_cast<DlgBase*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!self || self->hwnd_ != hwnd)
        return FALSE;
    // A message sent to the dialog while another is handled must not change
    // what the outer one reports.
    const bool outer = self->unhandled_;
    self->unhandled_ = false;
    LRESULT r = GuardedDispatch(
        self, [](Window* w, UINT m, WPARAM wp, LPARAM lp) { return w->Dispatch(m, wp, lp); }, msg,
        wParam, lParam);
    // After WM_NCDESTROY the object is released from the handle and told. OnDestroyed may free the
    // object, so nothing touches it afterwards.
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        self->OnDestroyed();
        return FALSE;
    }
    // The message closed the dialog (OK of a modeless one): the object may
    // have freed itself on the way, so it is not touched again.
    if (::GetWindowLongPtrA(hwnd, DWLP_USER) != reinterpret_cast<LONG_PTR>(self))
        return TRUE;
    bool handled = !self->unhandled_;
    // Example: a message sent while an unhandled outer one runs leaves outer true, which is
    // restored so that the outer one still returns FALSE.
    self->unhandled_ = outer;
    if (!handled)
        return FALSE;
    // These messages return their result straight from the dialog procedure; any other handled
    // result goes through DWLP_MSGRESULT, and TRUE is returned.
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return static_cast<INT_PTR>(r);
    default:
        ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, r);
        return TRUE;
    }
}

} // namespace winlayer
