/*
 * Builds a numeric spin edit from two windows: an edit (TSpinEdit) and a child arrow window
 * (TSpinner) placed beside it in the same dialog. The spinner tracks a mouse press with capture
 * and two timers. Each step it makes calls back into the edit's SpinUp or SpinDown. After keys,
 * characters or a change of enabled state, the edit re-reads its value in AssessArrows and tells
 * the spinner which arrows are usable. TSpinEdit only beeps on a spin; TRangeSpinEdit keeps a
 * value within its TSpinAttr range, writes stepped values as text, sends the dialog EN_CHANGE and
 * offers a popup menu of values. Arrow updates are skipped until CreateCompanions has made the
 * spinner.
 */
#include "spinedit.h"

#include "control_access.h"
#include "gdi.h"
#include "handle.h"
#include "resource.h"
#include "win/accessible.h"
#include "win/dpi.h"

#include <algorithm>

namespace tempra {

namespace {

// The high bit of GetKeyState makes the SHORT negative while the key is down; it gives the key
// state as of the message being handled.
bool KeyDown(int vk) {
    return ::GetKeyState(vk) < 0;
}

// Mouse messages pack signed client coordinates into the low and high words; the cast through
// short keeps negatives, so a point left of the window reads as x = -3 rather than 65533.
POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The keyboard's repeat settings of the user's win.ini.
UINT RepeatDelay() {
    // A missing entry reads as 2, which gives 2 * 3 + 250 = 256 ms before the first repeat; each
    // unit of the setting adds 3 ms.
    return static_cast<UINT>(::GetProfileIntA("Windows", "KeyboardDelay", 2)) * 3 + 250;
}

UINT RepeatPeriod() {
    const int speed = static_cast<int>(::GetProfileIntA("Windows", "KeyboardSpeed", 31));
    // The default speed 31 gives 500 - 465 = 35 ms between steps; speed 33 would give 5, so the
    // period is held at 10 ms at least.
    return static_cast<UINT>(std::max(10, 500 - speed * 15));
}

} // namespace

// ---- TSpinner ----

// clang-format off
WL_BEGIN_TABLE(TSpinner)
    WL_EV(WM_PAINT, EvPaint),
    WL_EV(WM_PRINTCLIENT, EvPrintClient),
    WL_EV(WM_LBUTTONDOWN, EvLButtonDown),
    WL_EV(WM_MOUSEMOVE, EvMouseMove),
    WL_EV(WM_LBUTTONUP, EvLButtonUp),
    WL_EV(WM_TIMER, EvTimer),
    WL_EV(WM_CAPTURECHANGED, EvCaptureChanged),
    WL_EV(WM_RBUTTONDOWN, EvRightButton),
    WL_EV(WM_RBUTTONUP, EvRButtonUp),
    WL_EV(WM_CONTEXTMENU, EvContextMenu),
    WL_EV(WM_GETOBJECT, EvGetObject),
WL_END_TABLE
// clang-format on

TSpinner::TSpinner(TSpinEdit& edit) : edit_(edit), reader_(MakeSpinnerFacts(*this)) {}

RECT TSpinner::ArrowOnScreen(int arrow) const {
    // The rectangle's two corners are mapped as two points, and a null target window means screen
    // coordinates.
    RECT r = ArrowRect(arrow);
    ::MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

LRESULT TSpinner::EvGetObject(WPARAM wParam, LPARAM lParam) {
    // A nonzero answer means the accessibility helper served the request from reader_; zero falls
    // back to the default window procedure.
    if (const LRESULT answer = a11y::AnswerGetObject(hwnd_, wParam, lParam, *reader_))
        return answer;
    return DefaultProc(WM_GETOBJECT, wParam, lParam);
}

void TSpinner::Create() {
    RegisterClass(kClassName, 0);
    const int dpi = dpi::ForWindow(edit_.Dialog());
    // The edit gives up room for the arrows, 15 pixels at 100 % and scaled to the dialog's DPI.
    // The spinner is created in that rectangle as a child of the dialog, not of the edit, and
    // without WS_VISIBLE.
    const RECT r = edit_.MakeRoomFor(dpi::Scale(kArrowWidth, dpi));
    CreateWin(0, kClassName, "", WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
              edit_.Dialog(), IDC_SPINNER);
    edit_.AdoptCompanion(hwnd_);
}

void TSpinner::SetArrows(bool upEnabled, bool downEnabled) {
    // This returns early when nothing changed, so the assessments that follow every key cost no
    // repaint.
    if (upEnabled == upEnabled_ && downEnabled == downEnabled_)
        return;
    upEnabled_ = upEnabled;
    downEnabled_ = downEnabled;
    // A held arrow that reaches the end of the range lets go.
    if ((pressed_ == 0 && !upEnabled_) || (pressed_ == 1 && !downEnabled_))
        EndPress(false);
    Redraw();
}

RECT TSpinner::ArrowRect(int arrow) const {
    RECT r;
    ::GetClientRect(hwnd_, &r);
    // The client area is split at its midpoint. With a height of 21, middle is top + 10, so the up
    // arrow gets rows 0-9 and the down arrow rows 10-20.
    const int middle = r.top + (r.bottom - r.top) / 2;
    if (arrow == 0)
        r.bottom = middle;
    else
        r.top = middle;
    return r;
}

int TSpinner::ArrowAt(int x, int y) const {
    // The up arrow is tested first. The halves share no row, so at most one matches, and a point
    // outside the client area gives -1.
    for (int arrow = 0; arrow < 2; ++arrow) {
        const RECT r = ArrowRect(arrow);
        const POINT p{x, y};
        if (::PtInRect(&r, p))
            return arrow;
    }
    return -1;
}

void TSpinner::Redraw() {
    // The area is not erased because Paint covers the whole client area with the two button faces.
    // A spinner not yet created is skipped.
    if (hwnd_)
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT TSpinner::EvPaint(WPARAM, LPARAM) {
    winlayer::PaintDC dc(hwnd_);
    Paint(dc);
    return 0;
}

LRESULT TSpinner::EvPrintClient(WPARAM wParam, LPARAM) {
    // WM_PRINTCLIENT supplies the target DC in wParam, so the same painting serves drawing into
    // another device context.
    Paint(reinterpret_cast<HDC>(wParam));
    return 0;
}

// Each arrow is a push button's face with a triangle in proportion to it (the
// system's scroll arrows keep a small glyph at any size): half the button's
// width, and half as high as wide.
void TSpinner::Paint(HDC dc) {
    for (int arrow = 0; arrow < 2; ++arrow) {
        RECT r = ArrowRect(arrow);
        const bool enabled = arrow == 0 ? upEnabled_ : downEnabled_;
        // An arrow looks pushed only while it is held and the cursor is still over it, so sliding
        // off shows it raised.
        const bool pushed = pressed_ == arrow && over_;
        ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        const int width = r.right - r.left, height = r.bottom - r.top;
        // The base is half the width, limited so the triangle fits the height less 4 pixels, and
        // at least 3. For width 15 and height 10: min(7, 11) = 7, so base 7 and high 4.
        int base = std::max(3, std::min(width / 2, (height - 4) * 2 - 1));
        base -= (base % 2 == 0) ? 1 : 0; // odd: a pointed tip
        const int high = (base + 1) / 2;
        const int shift = pushed ? 1 : 0;
        // The triangle is centred and moves one pixel right and down when pushed, together with
        // the sunken button face.
        const int left = r.left + (width - base) / 2 + shift;
        const int top = r.top + (height - high) / 2 + shift;
        auto triangle = [&](int dx, int dy, int color) {
            const HBRUSH brush = ::GetSysColorBrush(color);
            // One row at a time, so that both halves come out alike at any size.
            for (int row = 0; row < high; ++row) {
                // For the up arrow the inset shrinks row by row, so the top row is the one-pixel
                // tip; the down arrow starts with its widest row. With base 7 the rows are 1, 3, 5
                // and 7 pixels wide.
                const int inset = arrow == 0 ? high - 1 - row : row;
                RECT line{left + dx + inset, top + dy + row, left + dx + base - inset,
                          top + dy + row + 1};
                ::FillRect(dc, &line, brush);
            }
        };
        if (enabled) {
            triangle(0, 0, COLOR_BTNTEXT);
        } else {
            triangle(1, 1, COLOR_BTNHIGHLIGHT); // etched, as a greyed button's text
            triangle(0, 0, COLOR_BTNSHADOW);
        }
    }
}

LRESULT TSpinner::EvLButtonDown(WPARAM wParam, LPARAM lParam) {
    const POINT p = PointOf(lParam);
    const int arrow = ArrowAt(p.x, p.y);
    // A press is ignored outside the arrows, on a disabled arrow, or while another press is still
    // held.
    if (arrow < 0 || !(arrow == 0 ? upEnabled_ : downEnabled_) || pressed_ >= 0)
        return 0;
    // The step is fixed at the press from the modifiers in wParam, so letting go of Ctrl during a
    // repeat keeps the large step.
    step_ = edit_.StepFor((wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
    pressed_ = arrow;
    over_ = true;
    ::SetCapture(hwnd_);
    Redraw();
    ::SetFocus(edit_.Handle());
    timer_ = ::SetTimer(hwnd_, kDelayTimer, RepeatDelay(), nullptr);
    return 0;
}

LRESULT TSpinner::EvMouseMove(WPARAM, LPARAM lParam) {
    // This only tracks whether the cursor is over the held arrow and repaints on each change; the
    // press lasts until release or loss of capture.
    if (pressed_ < 0)
        return 0;
    const POINT p = PointOf(lParam);
    const bool over = ArrowAt(p.x, p.y) == pressed_;
    if (over != over_) {
        over_ = over;
        Redraw();
    }
    return 0;
}

LRESULT TSpinner::EvLButtonUp(WPARAM, LPARAM lParam) {
    if (pressed_ < 0)
        return 0;
    const POINT p = PointOf(lParam);
    // A release adds one more step only over the arrow that was pressed, so dragging off and
    // letting go cancels the press without a step.
    EndPress(ArrowAt(p.x, p.y) == pressed_);
    return 0;
}

// This clears all press state: the timer, the capture and the pushed look. It returns early when
// no press is held, so the release, range-end and capture-loss paths can each call it.
void TSpinner::EndPress(bool spinOnce) {
    if (pressed_ < 0)
        return;
    if (spinOnce)
        Spin();
    if (timer_) {
        ::KillTimer(hwnd_, timer_);
        timer_ = 0;
    }
    // pressed_ is reset before the capture is released, so the WM_CAPTURECHANGED that
    // ReleaseCapture sends finds no press and does nothing.
    pressed_ = -1;
    over_ = false;
    // Capture is released only while this window still holds it, so a capture another window has
    // taken stays with that window.
    if (::GetCapture() == hwnd_)
        ::ReleaseCapture();
    Redraw();
}

void TSpinner::Spin() {
    // The held arrow and the step chosen at the press go to the edit; nothing happens when no
    // arrow is held.
    if (pressed_ == 0)
        edit_.SpinUp(step_);
    else if (pressed_ == 1)
        edit_.SpinDown(step_);
}

LRESULT TSpinner::EvTimer(WPARAM id, LPARAM) {
    if (pressed_ < 0)
        return 0;
    // The delay timer fires once: it is killed and replaced by the repeat timer, whose id then
    // sits in timer_ for EndPress to kill.
    if (id == kDelayTimer) {
        ::KillTimer(hwnd_, kDelayTimer);
        timer_ = ::SetTimer(hwnd_, kRepeatTimer, RepeatPeriod(), nullptr);
    } else if (id == kRepeatTimer && over_) {
        Spin();
    }
    return 0;
}

// Another window took the mouse (a message box): the press ends without a step.
LRESULT TSpinner::EvCaptureChanged(WPARAM, LPARAM lParam) {
    // lParam names the window gaining the capture; when that is this window itself, the press goes
    // on.
    if (reinterpret_cast<HWND>(lParam) != hwnd_)
        EndPress(false);
    return 0;
}

LRESULT TSpinner::PassToEdit(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Right-button messages move from spinner to edit client coordinates, so the edit sees the
    // click at the same place on the screen.
    POINT p = PointOf(lParam);
    ::MapWindowPoints(hwnd_, edit_.Handle(), &p, 1);
    return ::SendMessageA(edit_.Handle(), msg, wParam, MAKELPARAM(p.x, p.y));
}

LRESULT TSpinner::EvRightButton(WPARAM wParam, LPARAM lParam) {
    return PassToEdit(WM_RBUTTONDOWN, wParam, lParam);
}

LRESULT TSpinner::EvRButtonUp(WPARAM wParam, LPARAM lParam) {
    return PassToEdit(WM_RBUTTONUP, wParam, lParam);
}

LRESULT TSpinner::EvContextMenu(WPARAM, LPARAM lParam) {
    // The menu request is passed on as if it came from the edit: wParam names the edit, and the
    // screen position, or -1 for a keyboard request, is unchanged.
    return ::SendMessageA(edit_.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_.Handle()),
                          lParam);
}

// ---- TSpinEdit ----

// clang-format off
WL_BEGIN_TABLE(TSpinEdit)
    WL_EV(WM_KEYDOWN, EvKeyDown),
    WL_EV(WM_CHAR, EvChar),
    WL_EV(WM_KEYUP, EvKeyUp),
    WL_EV(WM_ENABLE, EvEnable),
WL_END_TABLE
// clang-format on

TSpinEdit::TSpinEdit(int id, unsigned textLimit) : TControlEdit(id, textLimit) {}

TSpinEdit::~TSpinEdit() = default;

// AssessArrows is virtual and the object is fully built here, so a range edit's version runs and
// the new arrows match the value already in the text.
void TSpinEdit::CreateCompanions() {
    spinner_ = std::make_unique<TSpinner>(*this);
    spinner_->Create();
    AssessArrows();
}

double TSpinEdit::StepFor(bool ctrl, bool shift) const {
    // Shift alone changes nothing and gives the plain increment; only together with Ctrl does it
    // select the maximum as the step.
    if (ctrl && shift)
        return attr_.Maximum();
    return ctrl ? attr_.LargeIncrement() : attr_.Increment();
}

// The arrows show the edit's value: a reader hears it change on both.
void TSpinEdit::ValueShown() {
    TControlEdit::ValueShown();
    // The notification waits until the spinner window exists.
    if (spinner_ && spinner_->IsBound())
        a11y::ValueChanged(spinner_->Handle());
}

void TSpinEdit::SpinUp(double) {
    ControlBeep();
}

void TSpinEdit::SpinDown(double) {
    ControlBeep();
}

void TSpinEdit::AssessArrows() {
    // Both arrows follow only whether the edit is enabled; an edit without a window counts as
    // disabled.
    const bool enabled = hwnd_ && ::IsWindowEnabled(hwnd_);
    if (spinner_)
        spinner_->SetArrows(enabled, enabled);
}

bool TSpinEdit::ShowWindow(int show) {
    if (!hwnd_)
        return false;
    ::ShowWindow(hwnd_, show);
    if (spinner_ && spinner_->IsBound())
        ::ShowWindow(spinner_->Handle(), show);
    // The result tells whether a spinner window was there to follow, not the windows' earlier
    // visibility that ::ShowWindow reports.
    return spinner_ && spinner_->IsBound();
}

void TSpinEdit::EnableWindow(bool enable) {
    ::EnableWindow(hwnd_, enable); // WM_ENABLE re-assesses the arrows
    // The spinner is a sibling of the edit, not a child, so it has to be enabled on its own.
    if (spinner_ && spinner_->IsBound())
        ::EnableWindow(spinner_->Handle(), enable);
}

LRESULT TSpinEdit::EvKeyDown(WPARAM key, LPARAM lParam) {
    // Up and Down never reach the edit's default procedure: they spin with the modifiers read from
    // the key state and then refresh the arrows.
    if (key == VK_UP || key == VK_DOWN) {
        const double step = StepFor(KeyDown(VK_CONTROL), KeyDown(VK_SHIFT));
        if (key == VK_UP)
            SpinUp(step);
        else
            SpinDown(step);
        AssessArrows();
        return 0;
    }
    // Other keys are handled normally, and the arrows are assessed afterwards because editing keys
    // such as Delete can change the number.
    const LRESULT r = DefaultProc(WM_KEYDOWN, key, lParam);
    AssessArrows();
    return r;
}

LRESULT TSpinEdit::EvChar(WPARAM ch, LPARAM lParam) {
    // Each typed character may change the number, so the arrows are assessed after the edit has
    // applied it.
    const LRESULT r = DefaultProc(WM_CHAR, ch, lParam);
    AssessArrows();
    return r;
}

LRESULT TSpinEdit::EvKeyUp(WPARAM key, LPARAM lParam) {
    const LRESULT r = DefaultProc(WM_KEYUP, key, lParam);
    AssessArrows();
    return r;
}

LRESULT TSpinEdit::EvEnable(WPARAM wParam, LPARAM lParam) {
    // Enabling or disabling the edit by any route arrives here, so the arrows follow the edit's
    // state.
    const LRESULT r = DefaultProc(WM_ENABLE, wParam, lParam);
    AssessArrows();
    return r;
}

// ---- TRangeSpinEdit ----

// clang-format off
WL_BEGIN_TABLE(TRangeSpinEdit)
    WL_EV(WM_KILLFOCUS, EvKillFocus),
    WL_EV(WM_RBUTTONDOWN, EvRButtonDown),
    WL_EV(WM_CONTEXTMENU, EvContextMenu),
WL_END_TABLE
// clang-format on

TRangeSpinEdit::TRangeSpinEdit(int id, unsigned textLimit, double minimum, double maximum)
    : TSpinEdit(id, textLimit) {
    Attr().SetRange(minimum, maximum);
    // The value menu is on for every range edit; with popupOnRightClick cleared, the right button
    // reaches the edit's default handling again.
    Attr().popupOnRightClick = true;
}

void TRangeSpinEdit::SetValue(double value, bool select, bool notify) {
    Attr().value = value;
    SetText(Attr().ValueText(value));
    if (select)
        SelectAll();
    AssessArrows();
    // EN_CHANGE is sent by hand with this control's id and handle. Without a window, the value is
    // still stored but no one is told.
    if (notify && hwnd_)
        ::SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(Id(), EN_CHANGE),
                       reinterpret_cast<LPARAM>(hwnd_));
}

double TRangeSpinEdit::GetCurrentValue(bool* inRange) const {
    // Without a window the stored value's own text is parsed, so both cases go through the same
    // reading.
    return Attr().ReadValue(hwnd_ ? GetText() : Attr().ValueText(Attr().value), inRange);
}

void TRangeSpinEdit::SpinUp(double step) {
    const double current = GetCurrentValue();
    // When no step up is allowed, only the arrows are refreshed. That disables the up arrow, and a
    // held up arrow lets go.
    if (!Attr().CanStepUp(current))
        AssessArrows();
    else
        SetValue(Attr().SteppedUp(current, step), true, true);
}

void TRangeSpinEdit::SpinDown(double step) {
    // This mirrors SpinUp for the lower end of the range.
    const double current = GetCurrentValue();
    if (!Attr().CanStepDown(current))
        AssessArrows();
    else
        SetValue(Attr().SteppedDown(current, step), true, true);
}

void TRangeSpinEdit::AssessArrows() {
    if (!hwnd_)
        return;
    // The text is read each time, so after every assessment Attr().value follows what is typed,
    // even before the focus leaves.
    const double v = GetCurrentValue();
    Attr().value = v;
    const bool enabled = ::IsWindowEnabled(hwnd_) != FALSE;
    if (Spinner())
        Spinner()->SetArrows(enabled && Attr().CanStepUp(v), enabled && Attr().CanStepDown(v));
}

// Leaving pulls the value into the range; text that is no number becomes the minimum.
LRESULT TRangeSpinEdit::EvKillFocus(WPARAM wParam, LPARAM lParam) {
    const LRESULT r = DefaultProc(WM_KILLFOCUS, wParam, lParam);
    if (Attr().clampOnLeaving) {
        const double clamped = Attr().Clamp(GetCurrentValue());
        // The text is rewritten only when it differs from the clamped value's text. For example,
        // "150" in 0-100 becomes "100", while text already in that form is left alone and sends no
        // EN_CHANGE.
        if (GetText() != Attr().ValueText(clamped))
            SetValue(clamped, true, true);
    }
    return r;
}

LRESULT TRangeSpinEdit::EvRButtonDown(WPARAM wParam, LPARAM lParam) {
    if (!Attr().popupOnRightClick)
        return DefaultProc(WM_RBUTTONDOWN, wParam, lParam);
    // The menu opens at the click's screen point, and the press is not passed to the edit's
    // default handling.
    POINT p = PointOf(lParam);
    ::ClientToScreen(hwnd_, &p);
    PopupValueMenu(p);
    return 0;
}

// The mouse's menu opens on the press; the menu key and Shift+F10 open it here.
LRESULT TRangeSpinEdit::EvContextMenu(WPARAM wParam, LPARAM lParam) {
    if (!Attr().popupOnRightClick)
        return DefaultProc(WM_CONTEXTMENU, wParam, lParam);
    // lParam of -1 marks a keyboard request, and the menu is centred on the edit; a request with
    // mouse coordinates is dropped without a menu.
    if (lParam == -1) {
        RECT r;
        ::GetWindowRect(hwnd_, &r);
        PopupValueMenu(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    return 0;
}

namespace {

// How many columns of values fit side by side on the screen.
int ColumnsOnScreen(HWND hwnd, const TSpinAttr& attr) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    winlayer::Font font;
    // Labels are measured in the menu font because they appear in a menu; if the metrics can't be
    // read, no menu font is made.
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font.Reset(::CreateFontIndirectA(&metrics.lfMenuFont));
    winlayer::WindowDC dc(hwnd);
    winlayer::SelectObj use(dc, font.Get());
    int widest = 0;
    // Only the two ends of the range are measured, and the longer label stands for every value,
    // for example "100" rather than "0".
    for (double v : {attr.Minimum(), attr.Maximum()}) {
        const std::string label = attr.ValueText(v);
        SIZE size{};
        ::GetTextExtentPoint32A(dc, label.c_str(), static_cast<int>(label.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    // A column holds a check mark's width on both sides plus 16 pixels. Widest 30 and check width
    // 15 give 76, so a 1920-pixel screen holds 25 columns, and at least one is returned.
    const int column = widest + 2 * ::GetSystemMetrics(SM_CXMENUCHECK) + 16;
    return std::max(1, ::GetSystemMetrics(SM_CXSCREEN) / column);
}

} // namespace

void TRangeSpinEdit::PopupValueMenu(POINT at) {
    SpinMenuRoom room;
    // Rows per column are the screen height in caption heights, for example 1080 / 23 = 46; both
    // operands are guarded against a zero metric.
    room.rowsPerColumn = std::max(1, ::GetSystemMetrics(SM_CYSCREEN) /
                                         std::max(1, ::GetSystemMetrics(SM_CYCAPTION)));
    room.columns = ColumnsOnScreen(hwnd_, Attr());
    const std::vector<SpinMenuEntry> entries = BuildSpinMenu(Attr(), GetCurrentValue(), room);
    const suite::Menu menu(::CreatePopupMenu());
    // Nothing is shown when the menu can't be created or no entries come back.
    if (!menu.Get() || entries.empty())
        return;
    for (const SpinMenuEntry& e : entries)
        ::AppendMenuA(menu.Get(),
                      MF_STRING | (e.checked ? MF_CHECKED : 0) |
                          (e.columnBreak ? MF_MENUBARBREAK : 0),
                      e.id, e.label.c_str());
    // With TPM_RETURNCMD the chosen id comes back as the result, 0 when the menu is dismissed;
    // TPM_NONOTIFY keeps WM_COMMAND away from the edit.
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        menu.Get(), TPM_CENTERALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0,
        hwnd_, nullptr));
    // A dismissal or any id outside the entries ends here; the offset from kSpinMenuFirstId
    // indexes the entries in the order they were appended.
    if (chosen < kSpinMenuFirstId || chosen - kSpinMenuFirstId >= entries.size())
        return;
    const double value = entries[chosen - kSpinMenuFirstId].value;
    // A chosen value is set only when it lies within the range.
    if (value >= Attr().Minimum() && value <= Attr().Maximum())
        SetValue(value, true, true);
}

} // namespace tempra
