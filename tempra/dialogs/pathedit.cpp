/*
 * Companion buttons for path edits. Each TEditBtn is an owner-drawn button placed over its edit's
 * right end; it is drawn from two scheme bitmaps and gives screen readers a name taken from the
 * edit's label. A TBaseEdit owns up to two such buttons, which each edit type's CreateCompanions
 * adds through AddButton, and it passes show, enable and text changes on to them. Clicks arrive
 * through ChildNotify and go to the subclass's Clicked: the browse buttons put a chosen path into
 * the edit, and TEditorBtn starts an editor through LaunchEffects.
 */
#include "pathedit.h"

#include "art.h"
#include "ascii_case.h"
#include "browse.h"
#include "control_access.h"
#include "editor_rule.h"
#include "program_start.h"
#include "resource.h"
#include "win/accessible.h"
#include "win/dpi.h"

namespace tempra {

// ---- TEditBtn ----

// clang-format off
WL_BEGIN_TABLE(TEditBtn)
    WL_EV(WM_GETOBJECT, EvGetObject),
WL_END_TABLE
// clang-format on

TEditBtn::TEditBtn(TControlEdit& edit, UINT releasedBitmap, UINT pressedBitmap)
    : edit_(edit), releasedId_(releasedBitmap), pressedId_(pressedBitmap),
      reader_(MakeButtonFacts(*this)) {}

// An empty label gives "Browse"; a label "Directory" gives "Browse for Directory".
std::string TEditBtn::AccessibleName() const {
    const std::string label = edit_.AccessibleName();
    return label.empty() ? "Browse" : "Browse for " + label;
}

// An answer of zero means the helper gave none, and then default handling runs.
LRESULT TEditBtn::EvGetObject(WPARAM wParam, LPARAM lParam) {
    if (reader_)
        if (const LRESULT answer = a11y::AnswerGetObject(hwnd_, wParam, lParam, *reader_))
            return answer;
    return DefaultProc(WM_GETOBJECT, wParam, lParam);
}

void TEditBtn::Create() {
    // The faces drawn for the dialog's DPI; their greys become the system's
    // button colours, their black its button text.
    const int dpi = dpi::ForWindow(edit_.Dialog());
    released_.Reset(LoadSchemeArt(releasedId_, dpi));
    pressed_.Reset(LoadSchemeArt(pressedId_, dpi));
    BITMAP bm{};
    if (released_)
        ::GetObjectA(released_.Get(), sizeof bm, &bm);
    // The bitmap's width decides how much room the edit gives up; with no released bitmap, 16
    // pixels are used.
    const RECT r = edit_.MakeRoomFor(bm.bmWidth > 0 ? bm.bmWidth : 16);
    CreateWin(0, "BUTTON", "", WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, r.left, r.top,
              r.right - r.left, r.bottom - r.top, edit_.Dialog(), IDC_COMPANIONBUTTON);
    edit_.AdoptCompanion(hwnd_);
}

bool TEditBtn::ChildNotify(UINT code) {
    if (code != BN_CLICKED)
        return false;
    Clicked();
    return true;
}

// The bitmap at (1, 1) (centred when the button is taller), then a
// one-pixel well: shadow along the top and left, white along the right and
// bottom.
void TEditBtn::DrawItem(DRAWITEMSTRUCT& dis) {
    HDC dc = dis.hDC;
    const RECT& r = dis.rcItem;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    const bool down = (dis.itemState & ODS_SELECTED) != 0;
    HBITMAP face = down && pressed_ ? pressed_.Get() : released_.Get();
    if (face) {
        BITMAP bm{};
        ::GetObjectA(face, sizeof bm, &bm);
        winlayer::MemoryDC mem(dc);
        winlayer::SelectObj use(mem, face);
        const int height = r.bottom - r.top;
        // Example with a button 20 tall: a 14-pixel bitmap gives y 3 and a 16-pixel one gives y 2,
        // but an 18-pixel one fails 20 > 20 and falls back to 1.
        const int y = height > bm.bmHeight + 2 ? (height - bm.bmHeight) / 2 : 1;
        ::BitBlt(dc, r.left + 1, r.top + y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    }
    winlayer::Pen shadow(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
    winlayer::Pen white(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT)));
    {
        winlayer::SelectObj use(dc, shadow.Get());
        ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        ::LineTo(dc, r.left, r.top);
        ::LineTo(dc, r.right, r.top);
    }
    {
        winlayer::SelectObj use(dc, white.Get());
        ::MoveToEx(dc, r.right - 1, r.top + 1, nullptr);
        ::LineTo(dc, r.right - 1, r.bottom - 1);
        ::LineTo(dc, r.left, r.bottom - 1);
    }
    if (dis.itemState & ODS_FOCUS) {
        RECT focus = r;
        const int in = dpi::Scale(3, dpi::ForWindow(hwnd_));
        ::InflateRect(&focus, -in, -in);
        ::DrawFocusRect(dc, &focus);
    }
}

// ---- TBaseEdit ----

bool TBaseEdit::ShowWindow(int show) {
    // The result is false when the edit has no window or any existing button is unbound, yet every
    // window that does exist is still shown or hidden.
    bool ok = hwnd_ != nullptr;
    if (ok)
        ::ShowWindow(hwnd_, show);
    for (TEditBtn* b : {button_.get(), second_.get()})
        if (b) {
            ok = ok && b->IsBound();
            if (b->IsBound())
                ::ShowWindow(b->Handle(), show);
        }
    return ok;
}

// A button is touched only when its state differs from the one asked for; comparing with FALSE
// turns the BOOL into a bool first.
void TBaseEdit::EnableWindow(bool enable) {
    ::EnableWindow(hwnd_, enable);
    for (TEditBtn* b : {button_.get(), second_.get()})
        if (b && b->IsBound() && (::IsWindowEnabled(b->Handle()) != FALSE) != enable)
            ::EnableWindow(b->Handle(), enable);
}

void TBaseEdit::SetText(const std::string& text) {
    Window::SetText(text);
    for (TEditBtn* b : {button_.get(), second_.get()})
        if (b && b->IsBound())
            ::InvalidateRect(b->Handle(), nullptr, TRUE);
}

// Create runs before the move, so the button takes its room from the edit at once. The first
// button added fills button_ and the second fills second_.
void TBaseEdit::AddButton(std::unique_ptr<TEditBtn> button) {
    button->Create();
    (button_ ? second_ : button_) = std::move(button);
}

// ---- browse buttons ----

namespace {

constexpr char kProgramFilter[] = "Programs |*.exe;*.com;*.pif;*.bat|";
constexpr char kEditorFilter[] = "Text Editors |*.exe;*.com;*.pif;*.bat|";

// A chosen path goes into the edit, which gets the focus.
void Take(TBaseEdit& edit, const std::string& path) {
    edit.SetText(path);
    ::SetFocus(edit.Handle());
}

} // namespace

TDirectoryBtn::TDirectoryBtn(TBaseEdit& edit)
    : TEditBtn(edit, IDB_BROWSE, IDB_BROWSEPRESSED), path_(edit) {}

void TDirectoryBtn::Clicked() {
    std::string chosen;
    if (BrowseDirectory(path_.Dialog(), path_.GetText(), chosen))
        Take(path_, chosen);
}

TCommandLineBtn::TCommandLineBtn(TBaseEdit& edit)
    : TEditBtn(edit, IDB_BROWSE, IDB_BROWSEPRESSED), path_(edit) {}

void TCommandLineBtn::Clicked() {
    std::string chosen;
    if (BrowseProgram(path_.Dialog(), nullptr, kProgramFilter, chosen))
        Take(path_, chosen);
}

TSelectEditorBtn::TSelectEditorBtn(TBaseEdit& edit)
    : TEditBtn(edit, IDB_BROWSE, IDB_BROWSEPRESSED), path_(edit) {}

void TSelectEditorBtn::Clicked() {
    std::string chosen;
    if (BrowseProgram(path_.Dialog(), "Select Editor", kEditorFilter, chosen))
        Take(path_, chosen);
}

// ---- the edit button ----

namespace {

// GetWindowsDirectory returns 0 on failure and more than the buffer size when the buffer is too
// small, so both give false. A backslash is added only when missing, and a directory with that
// name does not count.
bool PifEditorFound() {
    char dir[MAX_PATH];
    const UINT n = ::GetWindowsDirectoryA(dir, sizeof dir);
    if (n == 0 || n >= sizeof dir)
        return false;
    std::string path(dir, n);
    if (path.back() != '\\')
        path += '\\';
    path += "pifedit.exe";
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Lowering ignores case, so "APP.PIF" counts.
bool MentionsPif(std::string_view text) {
    return suite::AsciiLowered(text).find(".pif") != std::string::npos;
}

} // namespace

TEditorBtn::TEditorBtn(TBaseEdit& edit, EditorContext context)
    : TEditBtn(edit, IDB_EDITRELEASED, IDB_EDITPRESSED), path_(edit), context_(std::move(context)) {
}

std::string TEditorBtn::AccessibleName() const {
    return "Edit Batch File";
}

// The command line is cut to kEditorCommandChars. With no batch editor setting, notepad.exe is
// used, and the pif editor is offered only when the text mentions .pif and pifedit.exe exists. A
// non-empty error from ChooseEditor is shown instead of starting anything.
void TEditorBtn::Clicked() {
    LaunchEffects& effects = context_.effects ? *context_.effects : SystemHelperEffects();
    const std::string commandLine = path_.GetText().substr(0, kEditorCommandChars);
    const std::string batchEditor =
        context_.batchFileEditor ? context_.batchFileEditor() : std::string("notepad.exe");
    const EditorCommand choice =
        ChooseEditor(commandLine, batchEditor, MentionsPif(commandLine) && PifEditorFound());
    if (!choice.error.empty())
        effects.ErrorBox(choice.error);
    else
        StartHelperProgram(effects, choice.commandLine);
}

// ---- the edits ----

void TDirectoryEdit::CreateCompanions() {
    AddButton(std::make_unique<TDirectoryBtn>(*this));
}

TCommandLineEdit::TCommandLineEdit(int id, unsigned textLimit, EditorContext context)
    : TBaseEdit(id, textLimit), context_(std::move(context)) {}

// In this order the browse button is the rightmost, and the editor button lands in second_, which
// EditorButton returns.
void TCommandLineEdit::CreateCompanions() {
    AddButton(std::make_unique<TCommandLineBtn>(*this));
    AddButton(std::make_unique<TEditorBtn>(*this, context_));
}

void TEditorEdit::CreateCompanions() {
    AddButton(std::make_unique<TSelectEditorBtn>(*this));
}

} // namespace tempra
