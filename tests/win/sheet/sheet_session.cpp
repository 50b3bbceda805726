/*
 * Runs a test's script inside the modal loop of the application's "Event" property sheet, and
 * answers other dialogs that open meanwhile. WithSheet puts a Session in a global and starts a 10
 * ms thread timer. That timer fires from whatever loop dispatches messages while `open` runs, so
 * Poll can find the sheet from inside its own modal loop, wrap it in a SheetView and run the
 * script. Boxes registers itself in another global, and its 20 ms timer clicks a button on any
 * dialog without the tab strip. Each SheetView input ends with Settle, so the script reads
 * controls only after the queued messages are handled.
 */
#include "sheet_session.h"

#include "gui_helpers.h"
#include "property_tab_strip.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace sheettest {

// ---- the view ----

SheetView::SheetView(tempra::Tempra& app, HWND dialog) : app_(app), dialog_(dialog) {
    // The cast gives null when the window wrapped for the tab strip control is not a TPropertyTab.
    // In that case no view can be built, so the constructor throws.
    auto* tab = dynamic_cast<tempra::TPropertyTab*>(
        winlayer::Window::FromHandle(::GetDlgItem(dialog, IDC_PROPERTYTAB)));
    if (!tab)
        throw std::runtime_error("The sheet has no tab strip.");
    // The view keeps a pointer into the tab strip's dialog, so it must not be used after the sheet
    // is destroyed.
    sheet_ = &tab->Dialog();
}

HWND SheetView::Page(int index) const {
    return sheet_->GetPageRef(index).Handle();
}

// The control's own WS_VISIBLE style is read instead of calling IsWindowVisible, which also looks
// at parents. This lets controls on a page that is not selected still read as switched on.
bool SheetView::Active(int page, int id) const {
    HWND control = Item(page, id);
    return ::IsWindowEnabled(control) && (::GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE);
}

// Only BST_CHECKED counts, so an indeterminate check box reads as false.
bool SheetView::Checked(int page, int id) const {
    return ::IsDlgButtonChecked(Page(page), id) == BST_CHECKED;
}

// Text longer than 1023 characters comes back cut short.
std::string SheetView::Text(int page, int id) const {
    char buffer[1024] = "";
    ::GetWindowTextA(Item(page, id), buffer, sizeof buffer);
    return buffer;
}

// CB_GETCURSEL answers CB_ERR when nothing is selected, which becomes an empty string.
std::string SheetView::Selection(int page, int id) const {
    const LRESULT index = ::SendMessageA(Item(page, id), CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return std::string();
    char buffer[256] = "";
    ::SendMessageA(Item(page, id), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// The real mouse is clicked at the centre of the tab's rectangle, so the tab strip handles the
// click as a user's.
void SheetView::ClickTab(int index) {
    tempra::TPropertyTab& tab = sheet_->Tab();
    viewtest::ClickAt(tab.Handle(), viewtest::Centre(tab.TabRect(index)));
    Settle();
}

// BM_CLICK makes the button click itself, so its parent gets the same notification a mouse click
// would send.
void SheetView::Click(int page, int id) {
    ::SendMessageA(Item(page, id), BM_CLICK, 0, 0);
    Settle();
}

// CB_FINDSTRINGEXACT with a start of -1 searches the whole list. CB_SETCURSEL does not notify the
// parent, so the page is sent CBN_SELCHANGE by hand, as a user's choice would send it.
void SheetView::Choose(int page, int id, const std::string& entry) {
    HWND list = Item(page, id);
    const LRESULT index = ::SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(entry.c_str()));
    if (index == CB_ERR)
        throw std::runtime_error("No entry " + entry);
    ::SetFocus(list);
    ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(Page(page), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    Settle();
}

// Selecting all first makes the first character replace the old text. For example, "90" typed over
// "0" ends as "90", not "090". Each char is cast to unsigned char so that bytes above 127 are not
// sign-extended.
void SheetView::Type(int page, int id, const std::string& chars) {
    HWND edit = Item(page, id);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : chars)
        ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    Settle();
}

// In the key-up lParam, 0xC0000001 sets the repeat count to 1, the previous-state bit and the
// transition bit, as a real release would.
void SheetView::Key(int page, int id, UINT vk) {
    HWND control = Item(page, id);
    ::SendMessageA(control, WM_KEYDOWN, vk, 1);
    ::SendMessageA(control, WM_KEYUP, vk, 0xC0000001);
    Settle();
}

// This input goes through the system queue, so it reaches whichever window has the focus, and
// mnemonics and dialog keys apply.
void SheetView::Press(WORD vk, std::initializer_list<WORD> modifiers) {
    viewtest::SendKeys(vk, modifiers);
    Settle();
}

// The page is sent the companion button's BN_CLICKED as if it had been clicked. The function
// throws when the control is not a calendar edit or has no button.
tempra::TPopupCalWin* SheetView::OpenCalendar(int page, int id) {
    auto* edit = dynamic_cast<tempra::TCalendarEdit*>(winlayer::Window::FromHandle(Item(page, id)));
    if (!edit || !edit->Button())
        throw std::runtime_error("No calendar edit " + std::to_string(id));
    ::SendMessageA(Page(page), WM_COMMAND, MAKEWPARAM(IDC_COMPANIONBUTTON, BN_CLICKED),
                   reinterpret_cast<LPARAM>(edit->Button()->Handle()));
    Settle();
    return edit->Button()->Popup();
}

void SheetView::ClickCalendar(tempra::TPopupCalWin& popup, POINT p) {
    viewtest::ClickAt(popup.Handle(), p);
    Settle();
}

// The application's pump is handed to viewtest, which runs it until the queue is quiet.
void SheetView::Settle() {
    viewtest::Settle([this] { app_.PumpWaitingMessages(); });
}

// ---- the session ----

namespace {

// Points at the Boxes that is alive, if any. WithSheet checks it to decide whether to make its
// own.
Boxes* g_boxes = nullptr;

// Holds pointers to WithSheet's locals. They are valid only while g_session points at this
// Session.
struct Session {
    guitest::AppUnderTest* ui;
    const std::function<void(SheetView&)>* script;
    SheetRun* run;
    // This is set before the script runs, so a Poll dispatched by a pump inside the script returns
    // at once.
    bool started;
};
Session* g_session = nullptr;

bool IsSheet(HWND hwnd) {
    return ::GetDlgItem(hwnd, IDC_PROPERTYTAB) != nullptr;
}

void CALLBACK Poll(HWND, UINT, UINT_PTR id, DWORD) {
    Session* session = g_session;
    if (!session || session->started)
        return;
    HWND sheet = guitest::FindDialog(
        [](HWND hwnd) { return viewtest::WindowText(hwnd) == "Event" && IsSheet(hwnd); });
    if (!sheet)
        return;
    ::KillTimer(nullptr, id);
    session->started = true;
    session->run->opened = true;
    // The sheet is brought to the foreground so that Press's system input lands in it.
    SheetView view(session->ui->App(), sheet);
    ::SetForegroundWindow(sheet);
    view.Settle();
    (*session->script)(view);
    // A sheet still shown after the script is recorded and cancelled, so the loop that `open`
    // entered can end.
    if (::IsWindow(sheet) && ::IsWindowVisible(sheet)) {
        session->run->leftOpen = true;
        view.Sheet().CmCancel();
    }
}

} // namespace

SheetRun WithSheet(guitest::AppUnderTest& ui, UINT command,
                   const std::function<void(SheetView&)>& script) {
    return WithSheet(
        ui, [&] { ui.Command(command); }, script);
}

// A test that made its own Boxes gets its answers. Otherwise a temporary Boxes answers OK, and
// each box it saw becomes a failure.
SheetRun WithSheet(guitest::AppUnderTest& ui, const std::function<void()>& open,
                   const std::function<void(SheetView&)>& script) {
    SheetRun run;
    // A box nobody expected would wait for ever: it is answered, and named.
    std::unique_ptr<Boxes> unexpected;
    if (!g_boxes)
        unexpected = std::make_unique<Boxes>();
    Session session{&ui, &script, &run, false};
    g_session = &session;
    // A thread timer with no window, so any message loop on this thread dispatches Poll.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &Poll);
    open();
    ::KillTimer(nullptr, timer);
    // Cleared so that a late tick finds no session. `opened` stays false if Poll never found the
    // sheet.
    g_session = nullptr;
    if (unexpected)
        for (const Boxes::Box& box : unexpected->Seen())
            ADD_FAILURE() << "a box " << box.caption << ": " << box.text;
    return run;
}

// ---- message boxes ----

Boxes::Boxes(std::map<std::string, int> answers) : answers_(std::move(answers)) {
    // Registers this Boxes for Tick, which reaches the object only through this global.
    g_boxes = this;
    timer_ = ::SetTimer(nullptr, 0, 20, &Boxes::Tick);
}

Boxes::~Boxes() {
    ::KillTimer(nullptr, timer_);
    g_boxes = nullptr;
}

void CALLBACK Boxes::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_boxes)
        g_boxes->Poll();
}

void Boxes::Poll() {
    // Any dialog but the sheet.
    HWND box = guitest::FindDialog([](HWND hwnd) { return !IsSheet(hwnd); });
    // answered_ stops the same box from being clicked again while the posted click is still
    // pending. A new box has a new handle and is answered.
    if (!box || box == answered_)
        return;
    answered_ = box;
    const Box seen = guitest::ReadBox(box);
    seen_.push_back(seen);
    const auto answer = answers_.find(seen.text);
    // Answers are looked up by the box's exact text. Text that is not listed gets IDOK.
    const int button = answer == answers_.end() ? IDOK : answer->second;
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
}

// ---- prompts ----

bool SheetPrompts::EditEvent(HWND owner, tempra::Event& event, const std::string& label,
                             bool validateDescription) {
    // The call is recorded, then handed to the system prompts of the real application.
    RecordEdit(label, validateDescription);
    return system_.EditEvent(owner, event, label, validateDescription);
}

} // namespace sheettest
