/*
 * Builds the IAccessible object a self-drawn control gives screen readers on WM_GETOBJECT.
 * AnswerGetObject wraps the system's standard client object in a ClientObject that takes role,
 * name, value, state and parts from Facts, and sends the control's own place, parent, shortcut and
 * navigation to the standard object. Facts owns a shared pointer to itself, the anchor, which its
 * destructor sets to null. Each ClientObject checks the anchor and IsWindow before it answers, and
 * returns RPC_E_DISCONNECTED once either is gone. The helpers turn text into BSTRs, find a
 * control's label, strip mnemonics and raise the WinEvents that readers listen for.
 */
#include "accessible.h"

#include <objbase.h>
#include <oleacc.h>

namespace a11y {

namespace {

// Converts from the ANSI code page in two passes: the first call measures the UTF-16 length and
// the second fills a buffer of exactly that size. Empty input returns before the API is called; a
// failed measure (0) gives an empty string.
std::wstring Wide(const std::string& text) {
    if (text.empty())
        return {};
    const int n =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

// A text for the caller, S_FALSE (and no text) when there is none.
HRESULT GiveText(const std::string& text, BSTR* out) {
    // The caller's pointer is cleared before any other check, so every failure past E_POINTER
    // leaves it null rather than stale.
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Empty text gives S_FALSE and no BSTR, so a reader hears no name at all instead of an empty
    // one.
    if (text.empty())
        return S_FALSE;
    const std::wstring wide = Wide(text);
    *out = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    // The BSTR now belongs to the caller, who frees it.
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The client-area object of one window, answering from its Facts while the
// control lives and from the system's standard object for the rest.
class ClientObject final : public IAccessible {
  public:
    // Takes over one reference to `standard`, which the destructor releases. refs_ starts at 1,
    // the creator's reference.
    ClientObject(HWND hwnd, std::shared_ptr<Facts*> anchor, IAccessible* standard)
        : hwnd_(hwnd), anchor_(std::move(anchor)), standard_(standard) {}
    ClientObject(const ClientObject&) = delete;
    ClientObject& operator=(const ClientObject&) = delete;

    // ---- IUnknown ----
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        // All three interfaces map to the same pointer, because IAccessible derives from
        // IDispatch, which derives from IUnknown.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied before a possible delete, so the return never reads a freed member.
        const LONG left = --refs_;
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // ---- IDispatch: readers use the IAccessible members directly ----
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // No type information is offered, and the late-bound members below return E_NOTIMPL.
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // ---- IAccessible ----
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return Alive() ? standard_->get_accParent(parent) : Gone();
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        Facts* f = Alive();
        if (!f)
            return Gone();
        if (!count)
            return E_POINTER;
        *count = f->ChildCount();
        return S_OK;
    }
    // The parts are simple elements, not objects of their own.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        long id = 0;
        if (!Alive())
            return Gone();
        // Any valid id, 0 included, gets S_FALSE with *out null: the caller then addresses the
        // part by its child id through this same object.
        return Child(child, id) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return Text(child, name, [](Facts& f, long id) { return f.Name(id); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return Text(child, value, [](Facts& f, long id) { return f.Value(id); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
        if (text)
            *text = nullptr;
        return Alive() ? S_FALSE : Gone();
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return Number(child, role, [](Facts& f, long id) { return f.Role(id); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // For the control itself, the standard object's state bits (focusable, unavailable and the
        // like) are ORed with the bits from Facts. If the standard call fails or returns a type
        // other than VT_I4, only the Facts bits count. For a part, Facts gives the whole state.
        return Number(child, state, [this](Facts& f, long id) {
            if (id != CHILDID_SELF)
                return f.State(id);
            VARIANT self;
            ::VariantInit(&self);
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            VARIANT base;
            ::VariantInit(&base);
            long bits = 0;
            if (SUCCEEDED(standard_->get_accState(self, &base)) && base.vt == VT_I4)
                bits = base.lVal;
            return bits | f.State(id);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help)
            *help = nullptr;
        return Alive() ? S_FALSE : Gone();
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return Alive() ? S_FALSE : Gone();
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        long id = 0;
        if (keys)
            *keys = nullptr;
        if (!Alive())
            return Gone();
        if (!Child(child, id))
            return E_INVALIDARG;
        // Only the control has a shortcut, and it comes from the standard object; parts get
        // S_FALSE.
        return id == CHILDID_SELF ? standard_->get_accKeyboardShortcut(child, keys) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        Facts* f = Alive();
        if (!f)
            return Gone();
        if (!focus)
            return E_POINTER;
        ::VariantInit(focus);
        // Focus is reported only while this window holds the keyboard focus. It is then the
        // selected part, or the control itself when there are no parts. For example, 3 parts with
        // part 2 selected gives lVal 2.
        if (::GetFocus() != hwnd_)
            return S_FALSE;
        focus->vt = VT_I4;
        focus->lVal = f->ChildCount() > 0 ? f->Selected() : CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        Facts* f = Alive();
        if (!f)
            return Gone();
        if (!selection)
            return E_POINTER;
        ::VariantInit(selection);
        const long selected = f->Selected();
        // A selection of 0 or below means none: S_FALSE with the VARIANT left empty.
        if (selected <= 0)
            return S_FALSE;
        selection->vt = VT_I4;
        selection->lVal = selected;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Text(child, action, [](Facts& f, long id) { return f.DefaultAction(id); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        Facts* f = Alive();
        long id = 0;
        if (!f)
            return Gone();
        if (!Child(child, id))
            return E_INVALIDARG;
        if (id == CHILDID_SELF)
            return standard_->accSelect(flags, child);
        // For a part, TAKEFOCUS focuses the window, not the part, and TAKESELECTION selects by
        // running the part's default action. Flags without either bit succeed and do nothing.
        if (flags & SELFLAG_TAKEFOCUS)
            ::SetFocus(hwnd_);
        if ((flags & SELFLAG_TAKESELECTION) && !f->DoDefaultAction(id))
            return DISP_E_MEMBERNOTFOUND;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        Facts* f = Alive();
        long id = 0;
        if (!f)
            return Gone();
        if (!Child(child, id))
            return E_INVALIDARG;
        if (id == CHILDID_SELF)
            return standard_->accLocation(left, top, width, height, child);
        // Converts the part's screen rectangle to a corner and a size. For example,
        // (100,50)-(180,70) gives left 100, top 50, width 80, height 20. With no rectangle the
        // outputs stay untouched and the result is S_FALSE.
        RECT r{};
        if (!f->ChildRect(id, r))
            return S_FALSE;
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        long id = 0;
        if (!Alive())
            return Gone();
        if (!Child(start, id))
            return E_INVALIDARG;
        if (id == CHILDID_SELF)
            return standard_->accNavigate(direction, start, end);
        // Parts cannot be navigated between; only the control's own navigation is answered, by the
        // standard object.
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        Facts* f = Alive();
        if (!f)
            return Gone();
        const HRESULT hr = standard_->accHitTest(x, y, hit);
        // The standard object decides whether the point lies in the client area at all. Any answer
        // other than "the control itself" is passed back unchanged.
        if (hr != S_OK || hit->vt != VT_I4 || hit->lVal != CHILDID_SELF)
            return hr;
        // Parts are tried from id 1 upward and the first rectangle holding the point wins, so
        // where parts overlap the lowest id is chosen. With no match the answer stays the control
        // itself.
        for (long id = 1; id <= f->ChildCount(); ++id) {
            RECT r{};
            if (f->ChildRect(id, r) && ::PtInRect(&r, POINT{x, y})) {
                hit->lVal = id;
                break;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        Facts* f = Alive();
        long id = 0;
        if (!f)
            return Gone();
        if (!Child(child, id))
            return E_INVALIDARG;
        // Child 0 also reaches Facts, as CHILDID_SELF, so the control's own default action is the
        // one Facts gives.
        return f->DoDefaultAction(id) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    // Names and values are read-only to readers.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    // Private, so the object is destroyed only through Release; it drops the standard object's
    // reference.
    ~ClientObject() { standard_->Release(); }

    // Called at the start of every member, since a reader may keep the object after the control is
    // gone. The shared_ptr itself stays valid after Facts is destroyed; only the Facts pointer it
    // holds turns null.
    Facts* Alive() const { return ::IsWindow(hwnd_) ? *anchor_ : nullptr; }
    static HRESULT Gone() { return RPC_E_DISCONNECTED; }

    // Only VT_I4 ids are accepted, in the range 0..ChildCount(), where 0 is the control. With 3
    // parts, ids 0 to 3 pass and -1 or 4 fail.
    bool Child(const VARIANT& child, long& id) const {
        if (child.vt != VT_I4)
            return false;
        id = child.lVal;
        Facts* f = Alive();
        return f && id >= 0 && id <= f->ChildCount();
    }

    // The shared path for name, value and default action: clear the output, check that the control
    // lives, check the id, then read the text and hand it over.
    template <class Read> HRESULT Text(const VARIANT& child, BSTR* out, Read read) {
        if (out)
            *out = nullptr;
        Facts* f = Alive();
        long id = 0;
        if (!f)
            return Gone();
        if (!Child(child, id))
            return E_INVALIDARG;
        return GiveText(read(*f, id), out);
    }

    // VariantInit comes first, so the output is VT_EMPTY on every failure after the pointer check.
    template <class Read> HRESULT Number(const VARIANT& child, VARIANT* out, Read read) {
        if (!out)
            return E_POINTER;
        ::VariantInit(out);
        Facts* f = Alive();
        long id = 0;
        if (!f)
            return Gone();
        if (!Child(child, id))
            return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = read(*f, id);
        return S_OK;
    }

    // The creator's reference. AnswerGetObject drops it once LresultFromObject has taken its own.
    LONG refs_ = 1;
    HWND hwnd_;
    std::shared_ptr<Facts*> anchor_;
    IAccessible* standard_;
};

// The object is handed over through COM, which the thread may not have
// started yet (the programs have no other use for it).
void EnsureCom() {
    // Kept per thread because COM starts per thread. It is set whatever CoInitializeEx returns, so
    // each thread tries only once.
    static thread_local bool started = false;
    if (!started) {
        started = true;
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
}

// A label is a Static of a text style only; icons, frames and pictures do not count. The class
// name is compared case-insensitively, and a name longer than the buffer is cut short and does not
// match.
bool IsTextStatic(HWND hwnd) {
    char cls[16] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (::lstrcmpiA(cls, "Static") != 0)
        return false;
    switch (::GetWindowLongA(hwnd, GWL_STYLE) & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

} // namespace

// The anchor points at this object; every ClientObject made for it holds a copy of the shared_ptr.
Facts::Facts() : anchor_(std::make_shared<Facts*>(this)) {}

// Only the pointer inside the anchor is cleared. The copies held by ClientObjects keep the
// shared_ptr alive, and their Alive() then reads null.
Facts::~Facts() {
    *anchor_ = nullptr;
}

LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam, Facts& facts) {
    // The object id is compared as a 32-bit signed LONG, because OBJID_CLIENT is negative and
    // LPARAM is wider on 64-bit systems.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT)
        return 0;
    EnsureCom();
    IAccessible* standard = nullptr;
    if (FAILED(::CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible,
                                           reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    // The new object takes over `standard`. LresultFromObject adds its own reference, and the
    // Release below drops the creator's, so the object lives as long as the reader holds it. When
    // marshalling fails, that Release deletes it and 0 lets the system answer.
    auto* object = new ClientObject(hwnd, facts.Anchor(), standard);
    const LRESULT result = ::LresultFromObject(IID_IAccessible, wParam, object);
    object->Release();
    return FAILED(static_cast<HRESULT>(result)) ? 0 : result;
}

// Each single '&' is dropped, "&&" becomes one '&', and a trailing lone '&' is dropped. For
// example, "Save &As" gives "Save As" and "R&&D" gives "R&D".
std::string WithoutMnemonic(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string LabelOf(HWND control) {
    // The label is the window just before the control in z-order, which in a dialog is the control
    // that comes before it in the template.
    HWND before = ::GetWindow(control, GW_HWNDPREV);
    if (!before || !IsTextStatic(before))
        return {};
    // At most 255 characters of the label are read.
    char text[256] = "";
    ::GetWindowTextA(before, text, sizeof text);
    std::string label = WithoutMnemonic(text);
    // Trailing colons and spaces are trimmed, so "&Name: " becomes "Name".
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    return label;
}

// A value change is always raised for the control itself. Selection and focus events carry the
// part's id, or 0 for the control.
void ValueChanged(HWND hwnd) {
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

void SelectionChanged(HWND hwnd, long child) {
    ::NotifyWinEvent(EVENT_OBJECT_SELECTION, hwnd, OBJID_CLIENT, child);
}

void FocusChanged(HWND hwnd, long child) {
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, child);
}

} // namespace a11y
