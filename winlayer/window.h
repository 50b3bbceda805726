#pragma once
// The window base of the program: an object bound to its HWND, with a message
// table that maps messages and command ids to member functions.
//
// How to declare a window with its table:
//
//   // mywindow.h
//   class TMyWindow : public winlayer::Window {
//     public:
//       TMyWindow();
//       HWND Create(HWND parent);
//     private:
//       LRESULT EvSize(WPARAM wParam, LPARAM lParam);   // a message: Ev
//       void CmSortByFrequency();                        // a command: Cm
//       void CeSortByFrequency(winlayer::CommandEnabler& ce);  // its enabler: Ce
//       void EvListDblClk();                             // a child's notification
//       WL_MESSAGE_TABLE(TMyWindow, winlayer::Window);
//   };
//
//   // mywindow.cpp (clang-format off keeps one entry per line)
//   // clang-format off
//   WL_BEGIN_TABLE(TMyWindow)
//       WL_EV(WM_SIZE, EvSize),
//       WL_CM(706, CmSortByFrequency),
//       WL_CE(706, CeSortByFrequency),
//       WL_NOTIFY(701, LBN_DBLCLK, EvListDblClk),
//   WL_END_TABLE
//   // clang-format on
//
//   HWND TMyWindow::Create(HWND parent) {
//       return CreateWin(0, "TMyWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 0);
//   }
//
// An Ev handler returns the message's result; a message it does not handle goes
// on to the base class's table and then to the default window procedure. A
// command not handled by a window goes to the handler set with SetCommandTarget
// (the frame passes commands on to its client and the application this way).
// A control of the system (list box, edit) is bound with Attach: the object
// then sees the control's messages first (subclassing).
#include "windefs.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace winlayer {

// Enables, greys or checks one command's menu item or button.
class CommandEnabler {
  public:
    explicit CommandEnabler(UINT id) : id_(id) {}
    virtual ~CommandEnabler() = default;
    UINT Id() const { return id_; }
    virtual void Enable(bool on) = 0;
    virtual void SetCheck(bool on) = 0;
    bool Handled() const { return handled_; }
    void MarkHandled() { handled_ = true; }

  private:
    UINT id_;
    bool handled_ = false;
};

// Something that receives messages, commands and enabling requests through its
// table. Windows, dialogs and the application object are handlers.
class EventHandler {
  public:
    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    virtual ~EventHandler() = default;

    // Each returns true when the table had an entry for it.
    virtual bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    virtual bool OnCommand(UINT) { return false; }
    virtual bool OnNotify(UINT, UINT) { return false; }
    virtual bool OnCommandEnable(CommandEnabler&) { return false; }

    // True while this handler is in the middle of work that a command could
    // undo; every command routed through it is then dropped, and the handler
    // is told of each one it dropped (to let the user know).
    virtual bool HoldsCommands() const { return false; }
    virtual void CommandDropped(UINT) {}

    // Where commands go that this handler does not take; may be null.
    void SetCommandTarget(EventHandler* target) { commandTarget_ = target; }
    EventHandler* CommandTarget() const { return commandTarget_; }

    // This handler's table first, then along the command targets.
    bool RouteCommand(UINT id);
    bool RouteCommandEnable(CommandEnabler& ce);

  private:
    EventHandler* commandTarget_ = nullptr;
};

// One line of a message table.
template <class T> struct TableEntry {
    enum Kind { Message, Command, Notify, Enabler };
    Kind kind;
    UINT id;
    UINT code;
    LRESULT (T::*ev)(WPARAM, LPARAM);
    void (T::*cm)();
    void (T::*ce)(CommandEnabler&);
};

template <class T> class MessageTable {
  public:
    MessageTable(std::initializer_list<TableEntry<T>> entries) : entries_(entries) {}

    bool Message(T& self, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) const {
        for (const auto& e : entries_)
            if (e.kind == TableEntry<T>::Message && e.id == msg) {
                result = (self.*e.ev)(wParam, lParam);
                return true;
            }
        return false;
    }
    bool Command(T& self, UINT id) const {
        for (const auto& e : entries_)
            if (e.kind == TableEntry<T>::Command && e.id == id) {
                (self.*e.cm)();
                return true;
            }
        return false;
    }
    bool Notify(T& self, UINT id, UINT code) const {
        for (const auto& e : entries_)
            if (e.kind == TableEntry<T>::Notify && e.id == id && e.code == code) {
                (self.*e.cm)();
                return true;
            }
        return false;
    }
    bool Enable(T& self, CommandEnabler& ce) const {
        for (const auto& e : entries_)
            if (e.kind == TableEntry<T>::Enabler && e.id == ce.Id()) {
                (self.*e.ce)(ce);
                ce.MarkHandled();
                return true;
            }
        return false;
    }

  private:
    std::vector<TableEntry<T>> entries_;
};

// Declares the table of Class (inside the class body) and the overrides that
// consult it before the base class's table.
#define WL_MESSAGE_TABLE(Class, Base)                                                              \
  public:                                                                                          \
    bool OnMessage(UINT m, WPARAM w, LPARAM l, LRESULT& r) override {                              \
        return Table().Message(*this, m, w, l, r) || Base::OnMessage(m, w, l, r);                  \
    }                                                                                              \
    bool OnCommand(UINT id) override {                                                             \
        return Table().Command(*this, id) || Base::OnCommand(id);                                  \
    }                                                                                              \
    bool OnNotify(UINT id, UINT code) override {                                                   \
        return Table().Notify(*this, id, code) || Base::OnNotify(id, code);                        \
    }                                                                                              \
    bool OnCommandEnable(::winlayer::CommandEnabler& ce) override {                                \
        return Table().Enable(*this, ce) || Base::OnCommandEnable(ce);                             \
    }                                                                                              \
                                                                                                   \
  private:                                                                                         \
    using TableSelf = Class;                                                                       \
    static const ::winlayer::MessageTable<Class>& Table()

#define WL_BEGIN_TABLE(Class)                                                                      \
    const ::winlayer::MessageTable<Class>& Class::Table() {                                        \
        static const ::winlayer::MessageTable<Class> table {
#define WL_END_TABLE                                                                               \
    }                                                                                              \
    ;                                                                                              \
    return table;                                                                                  \
    }
#define WL_EV(msg, fn)                                                                             \
    { ::winlayer::TableEntry<TableSelf>::Message, (msg), 0, &TableSelf::fn, nullptr, nullptr }
#define WL_CM(id, fn)                                                                              \
    { ::winlayer::TableEntry<TableSelf>::Command, (id), 0, nullptr, &TableSelf::fn, nullptr }
#define WL_NOTIFY(id, code, fn)                                                                    \
    { ::winlayer::TableEntry<TableSelf>::Notify, (id), (code), nullptr, &TableSelf::fn, nullptr }
#define WL_CE(id, fn)                                                                              \
    { ::winlayer::TableEntry<TableSelf>::Enabler, (id), 0, nullptr, nullptr, &TableSelf::fn }

// A window object bound to its HWND for the window's lifetime. Destroying the
// object destroys the window; a window destroyed by the system leaves the
// object unbound.
class Window : public EventHandler {
  public:
    Window() = default;
    ~Window() override;

    HWND Handle() const { return hwnd_; }
    bool IsBound() const { return hwnd_ != nullptr; }

    // The object bound to hwnd, or null.
    static Window* FromHandle(HWND hwnd);

    // Registers a window class of this layer (once per name); the class's
    // procedure binds the object passed to CreateWin.
    static void RegisterClass(const char* className, UINT style = CS_DBLCLKS,
                              HBRUSH background = nullptr, HICON icon = nullptr,
                              HCURSOR cursor = nullptr);

    // Binds this object to a control created by the system (subclassing).
    void Attach(HWND hwnd);
    void Detach();
    void Destroy();

    // Sends a message to this window.
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessage(hwnd_, msg, wParam, lParam);
    }
    void SetText(const std::string& text) const { ::SetWindowTextA(hwnd_, text.c_str()); }
    std::string GetText() const;

  protected:
    // Creates a window of a class registered with RegisterClass, bound from
    // WM_NCCREATE on; or of a system class (then Attach follows).
    HWND CreateWin(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                   int y, int w, int h, HWND parent, UINT_PTR idOrMenu);

    // Called once the window exists (WM_CREATE, after Attach, WM_INITDIALOG).
    virtual void SetupWindow() {}
    // Called while the window is being destroyed (WM_DESTROY).
    virtual void CleanupWindow() {}
    // Owner-drawn controls receive their parent's drawing messages here.
    virtual void DrawItem(DRAWITEMSTRUCT&) {}
    virtual void MeasureItem(MEASUREITEMSTRUCT&) {}
    // A control of this layer hears its own notifications (the WM_COMMAND it
    // sends its parent) before the parent's table does; true when it took one.
    // Controls that share an id (companion buttons) can only be told apart so.
    virtual bool ChildNotify(UINT code) {
        (void)code;
        return false;
    }

    // The processing of a message that no table takes.
    virtual LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The whole handling of a message: tables, then the default processing.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;

  private:
    static LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    void Unbind();

    WNDPROC previousProc_ = nullptr;
    friend class DlgBase;
};

// A dialog built from a resource template, modal (Execute) or modeless
// (CreateModeless). IDOK and IDCANCEL end it unless the table takes them.
class DlgBase : public Window {
  public:
    DlgBase(HINSTANCE instance, UINT templateId) : instance_(instance), templateId_(templateId) {}

    // Runs the dialog modally; returns the id it was ended with, or -1.
    INT_PTR Execute(HWND owner);
    HWND CreateModeless(HWND owner);
    // Ends a modal dialog or destroys a modeless one.
    void CloseDialog(INT_PTR result);

    // Centres the dialog over its visible owner, or in the work area when it
    // has none, keeping it inside the work area of the owner's monitor.
    void Center();

    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
    void SetItemText(int id, const std::string& text) const {
        ::SetDlgItemTextA(hwnd_, id, text.c_str());
    }
    std::string GetItemText(int id) const;
    bool IsModal() const { return modal_; }

  protected:
    // OK and Cancel; overridable. OK ends the dialog only when CanClose agrees.
    virtual void CmOk();
    virtual void CmCancel();
    virtual bool CanClose() { return true; }
    // Called once the dialog's window is gone (a modeless dialog may free itself here).
    virtual void OnDestroyed() {}
    LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    static INT_PTR CALLBACK StaticDlgProc(HWND, UINT, WPARAM, LPARAM);
    HINSTANCE instance_;
    UINT templateId_;
    bool modal_ = false;
    bool unhandled_ = false;
};

// The module the program runs from.
HINSTANCE ModuleInstance();

} // namespace winlayer
