/*
 * Implements edits that hold date and time text to a picture. TPictureEdit routes typed characters
 * and pastes through Field(), applies the result or beeps, and turns Page Up/Down, Home and the
 * keypad's + and - into KeyPressed. TDateEdit and TTimeEdit keep the last value and re-read the
 * text before a key moves it. MultiLineEdit turns Escape into a cancel of its dialog.
 */
#include "dateedit.h"
#include "variable_font.h"

namespace tempra {

// clang-format off
WL_BEGIN_TABLE(TPictureEdit)
    WL_EV(WM_KEYDOWN, EvKeyDown),
    WL_EV(WM_CHAR, EvChar),
    WL_EV(WM_PASTE, EvPaste),
WL_END_TABLE
// clang-format on

void TPictureEdit::SetupWindow() {
    // The base setup runs first; it sets the text limit and creates companions.
    TControlEdit::SetupWindow();
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(VariableFontFor(hwnd_)), TRUE);
}

bool TPictureEdit::IsValid(bool report) {
    // A missing window, a disabled edit and valid text all pass.
    if (!hwnd_ || !::IsWindowEnabled(hwnd_) || Field().IsValid(GetText()))
        return true;
    if (report)
        ReportInvalid();
    return false;
}

void TPictureEdit::ReportInvalid() {
    ::MessageBoxA(MessageOwner(hwnd_), ErrorText(), "Tempra",
                  MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    ::SetFocus(hwnd_);
    // Runs after the focus moves so the whole text is selected for retyping.
    SelectAll();
}

LRESULT TPictureEdit::EvKeyDown(WPARAM key, LPARAM lParam) {
    // Only these five keys are taken; returning 0 keeps the edit from acting on them.
    switch (key) {
    case VK_PRIOR:
        KeyPressed(FieldKey::PageUp);
        return 0;
    case VK_NEXT:
        KeyPressed(FieldKey::PageDown);
        return 0;
    case VK_HOME:
        KeyPressed(FieldKey::Home);
        return 0;
    case VK_ADD:
        KeyPressed(FieldKey::KeypadPlus);
        return 0;
    case VK_SUBTRACT:
        KeyPressed(FieldKey::KeypadMinus);
        return 0;
    default:
        return DefaultProc(WM_KEYDOWN, key, lParam);
    }
}

void TPictureEdit::Apply(const TypedText& typed) {
    // A refused keystroke beeps and leaves the text and caret as they were.
    if (typed.result == Keystroke::Refused) {
        ControlBeep();
        return;
    }
    SetText(typed.text);
    // Both ends at the caret, so nothing stays selected.
    Send(EM_SETSEL, typed.caret, typed.caret);
}

// Every printable character goes through the picture; "+" and "-" belong to
// the keypad's keys and are never typed.
LRESULT TPictureEdit::EvChar(WPARAM ch, LPARAM lParam) {
    if (ch == '+' || ch == '-')
        return 0;
    // Control characters such as Backspace, and codes above 0xFF, get the edit's own handling.
    if (ch < ' ' || ch > 0xFF)
        return DefaultProc(WM_CHAR, ch, lParam);
    DWORD start = 0, end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    Apply(Field().Type(GetText(), start, end, static_cast<char>(ch)));
    return 0;
}

// A pasted text must fit the picture as a whole.
LRESULT TPictureEdit::EvPaste(WPARAM, LPARAM) {
    std::string pasted;
    // If the clipboard has no text or cannot be opened, Insert still runs with an empty string.
    if (::IsClipboardFormatAvailable(CF_TEXT) && ::OpenClipboard(hwnd_)) {
        if (HANDLE data = ::GetClipboardData(CF_TEXT))
            if (const char* text = static_cast<const char*>(::GlobalLock(data))) {
                // Copied before GlobalUnlock, because the pointer is not used after unlocking.
                pasted = text;
                ::GlobalUnlock(data);
            }
        ::CloseClipboard();
    }
    DWORD start = 0, end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    Apply(Field().Insert(GetText(), start, end, pasted));
    return 0;
}

// ---- TDateEdit ----

TDateEdit::TDateEdit(int id, unsigned textLimit)
    : TPictureEdit(id, textLimit), date_(Date::Today()) {}

void TDateEdit::SetupWindow() {
    TPictureEdit::SetupWindow();
    // Shows the date from the constructor, today's date, unless SetDate was called earlier.
    SetText(DateFieldText(date_));
}

void TDateEdit::SetDate(const Date& date) {
    date_ = date;
    // Before the window exists the date is only stored, and SetupWindow shows it later.
    if (hwnd_)
        SetText(DateFieldText(date_));
}

bool TDateEdit::SetDate(const std::string& text) {
    Date d;
    // An unreadable text leaves date_ and the edit unchanged.
    if (!ReadDateField(text, d))
        return false;
    SetDate(d);
    return true;
}

Date TDateEdit::GetDate() {
    if (hwnd_)
        ReadDateField(GetText(), date_);
    return date_;
}

void TDateEdit::KeyPressed(FieldKey key) {
    // GetDate first picks up what was typed, so the key moves the value on screen; today's date
    // goes to DateAfterKey as well.
    SetDate(DateAfterKey(GetDate(), key, Date::Today()));
    SelectAll();
}

// ---- TTimeEdit ----

TTimeEdit::TTimeEdit(int id, unsigned textLimit)
    : TPictureEdit(id, textLimit), time_(Time::Now()) {}

void TTimeEdit::SetupWindow() {
    TPictureEdit::SetupWindow();
    SetText(TimeFieldText(time_));
}

void TTimeEdit::SetTime(const Time& time) {
    time_ = time;
    if (hwnd_)
        SetText(TimeFieldText(time_));
}

bool TTimeEdit::SetTime(const std::string& text) {
    Time t;
    if (!StringToTime(text, t))
        return false;
    SetTime(t);
    return true;
}

Time TTimeEdit::GetTime() {
    Time t;
    // Reads into a temporary, so time_ changes only when the text is a valid time.
    if (hwnd_ && StringToTime(GetText(), t))
        time_ = t;
    return time_;
}

void TTimeEdit::KeyPressed(FieldKey key) {
    SetTime(TimeAfterKey(GetTime(), key, Time::Now()));
    SelectAll();
}

// ---- MultiLineEdit ----

// clang-format off
WL_BEGIN_TABLE(MultiLineEdit)
    WL_EV(WM_KEYDOWN, EvKeyDown),
    WL_EV(WM_CHAR, EvChar),
WL_END_TABLE
// clang-format on

// Posted: the dialog may go away with this edit in it.
LRESULT MultiLineEdit::EvKeyDown(WPARAM key, LPARAM lParam) {
    if (key != VK_ESCAPE)
        return DefaultProc(WM_KEYDOWN, key, lParam);
    ::PostMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
}

LRESULT MultiLineEdit::EvChar(WPARAM ch, LPARAM lParam) {
    // The Escape character is swallowed, so the edit's default handling never sees it.
    return ch == VK_ESCAPE ? 0 : DefaultProc(WM_CHAR, ch, lParam);
}

} // namespace tempra
