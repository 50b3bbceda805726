/*
 * A date edit with a companion button that opens a pop-up month calendar under or over the edit. A
 * click on the button creates the pop-up, which reads the edit's text for its starting date and
 * writes every day picked with the mouse back through SetDate. The pop-up closes itself whenever
 * it loses the focus. It keeps the shown date in date_ and the framed cell in lastFocus_, so
 * picking a day redraws two frames while a month change repaints everything.
 */
#include "calendar.h"

#include "art.h"
#include "resource.h"
#include "win/dpi.h"

#include <sstream>

namespace tempra {

namespace {

// The pop-up is drawn as a raised panel in the system's 3-D colours, so that
// a high-contrast scheme reaches it too.
COLORREF Face() {
    return ::GetSysColor(COLOR_BTNFACE);
}
COLORREF Shadow() {
    return ::GetSysColor(COLOR_BTNSHADOW);
}
COLORREF Highlight() {
    return ::GetSysColor(COLOR_BTNHIGHLIGHT);
}
// At most this many characters of the edit's text are parsed.
constexpr int kEditTextChars = 29;

POINT PointOf(LPARAM lParam) {
    // The coordinates are signed 16-bit halves; casting through short keeps negative values, such
    // as a point left of the window while the mouse is captured.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

RECT ToRect(const CalendarRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

// Top and left in one colour, right and bottom in the other.
void Edges(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    winlayer::Pen light(::CreatePen(PS_SOLID, 1, topLeft));
    winlayer::Pen dark(::CreatePen(PS_SOLID, 1, bottomRight));
    {
        winlayer::SelectObj use(dc, light.Get());
        Line(dc, r.left, r.bottom - 1, r.left, r.top);
        Line(dc, r.left, r.top, r.right - 1, r.top);
    }
    winlayer::SelectObj use(dc, dark.Get());
    Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1);
    // The right and bottom lines lie inside the rectangle at right-1 and bottom-1; the last one
    // ends at left-1 because LineTo leaves out its end point, so the corner pixel at left is
    // drawn.
    Line(dc, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1);
}

void CenteredText(HDC dc, const std::string& text, RECT r) {
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

// ---- TPopupCalWin ----

// clang-format off
WL_BEGIN_TABLE(TPopupCalWin)
    WL_EV(WM_PAINT, EvPaint),
    WL_EV(WM_ERASEBKGND, EvEraseBkgnd),
    WL_EV(WM_LBUTTONDOWN, EvLButtonDown),
    WL_EV(WM_MOUSEMOVE, EvMouseMove),
    WL_EV(WM_LBUTTONUP, EvLButtonUp),
    WL_EV(WM_KILLFOCUS, EvKillFocus),
    WL_EV(WM_KEYDOWN, EvKeyDown),
WL_END_TABLE
// clang-format on

TPopupCalWin::TPopupCalWin(TCalendarEdit& edit, TCalendarBtn& button)
    : edit_(edit), button_(button) {}

bool TPopupCalWin::Open() {
    // The edit's text, read as a date typed in any form; today when it is no
    // day a Time can fall on.
    std::istringstream in(edit_.GetText().substr(0, kEditTextChars));
    date_ = Date::ParseFrom(in);
    if (!date_.IsValid() || date_ < Date::First() || date_ > Date::Last())
        date_ = Date::Today();

    // Everything below grows with the font, which grows with the DPI.
    dpi_ = dpi::ForWindow(edit_.Handle());
    font_.Reset(::CreateFontA(dpi::Scale(8, dpi_), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    {
        // The window does not exist yet, so the text is measured on a screen DC with the pop-up's
        // font selected, and the extent of "Abc" sizes the geometry.
        winlayer::WindowDC dc(nullptr);
        winlayer::SelectObj use(dc, font_.Get());
        SIZE abc{};
        ::GetTextExtentPoint32A(dc, "Abc", 3, &abc);
        geometry_ = CalendarGeometry(abc.cx, abc.cy);
    }
    prev_.Reset(LoadSchemeArt(IDB_PREVMONTH, dpi_));
    next_.Reset(LoadSchemeArt(IDB_NEXTMONTH, dpi_));
    PlaceArrows();

    // One pixel below the edit, its left edges lined up; above it when the
    // screen ends first.
    RECT frame{0, 0, geometry_.Width(), geometry_.Height()};
    const DWORD style = WS_POPUP | WS_BORDER;
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT edit;
    ::GetWindowRect(edit_.Handle(), &edit);
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int x = edit.left, y = edit.bottom + 1;
    // Example: with the edit's bottom at 700, a height of 200 and the work area ending at 768, y =
    // 701 gives 901, which overflows, so the pop-up goes above at edit.top - 201, but only when
    // that still starts inside the work area; otherwise it stays below.
    if (y + height > work.bottom && edit.top - 1 - height >= work.top)
        y = edit.top - 1 - height;
    // The left edge moves in until the right edge fits, then it is clamped to the work area's
    // left, which wins when the pop-up is wider than the work area.
    if (x + width > work.right)
        x = work.right - width;
    if (x < work.left)
        x = work.left;

    RegisterClass(kClassName, 0);
    // It is owned by the edit's dialog; when creation fails, Open returns false and the button
    // drops the pop-up.
    if (!CreateWin(WS_EX_TOOLWINDOW, kClassName, "", style, x, y, width, height, edit_.Dialog(), 0))
        return false;
    ::ShowWindow(hwnd_, SW_SHOW);
    ::SetFocus(hwnd_);
    return true;
}

void TPopupCalWin::PlaceArrows() {
    BITMAP bm{};
    if (prev_)
        ::GetObjectA(prev_.Get(), sizeof bm, &bm);
    const int in = dpi::Scale(2, dpi_);
    // A missing bitmap leaves bm zeroed, so its rectangle is empty and PtInRect never hits it.
    prevRect_ = RECT{in, in, in + bm.bmWidth, in + bm.bmHeight};
    bm = BITMAP{};
    if (next_)
        ::GetObjectA(next_.Get(), sizeof bm, &bm);
    const int right = geometry_.Width() - 2 * in;
    nextRect_ = RECT{right - bm.bmWidth, in, right, in + bm.bmHeight};
}

RECT TPopupCalWin::CellOf(const Date& date) const {
    int column, row;
    MonthGrid(date).CellOfDay(date.DayOfMonth(), column, row);
    RECT r = ToRect(geometry_.Cell(column, row));
    return r;
}

LRESULT TPopupCalWin::EvEraseBkgnd(WPARAM, LPARAM) {
    return 1; // WM_PAINT fills everything
}

LRESULT TPopupCalWin::EvPaint(WPARAM, LPARAM) {
    winlayer::PaintDC dc(hwnd_);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    Edges(dc, client, Highlight(), Shadow());

    // The memory DC holds each arrow bitmap only while it is copied; each SelectObj scope puts the
    // previous bitmap back before the next arrow.
    winlayer::MemoryDC mem(dc);
    for (auto [bitmap, r] : {std::pair{prev_.Get(), prevRect_}, std::pair{next_.Get(), nextRect_}})
        if (bitmap) {
            winlayer::SelectObj use(mem, bitmap);
            ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, SRCCOPY);
        }

    winlayer::SelectObj useFont(dc, font_.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const MonthGrid month(date_);
    CenteredText(dc, month.Title(), ToRect(geometry_.TitleRow()));
    const CalendarRect headings = geometry_.HeadingRow();
    for (int c = 0; c < 7; ++c) {
        const CalendarRect cell = geometry_.Cell(c, 0);
        CenteredText(dc, DayHeading(c), RECT{cell.left, headings.top, cell.right, headings.bottom});
    }
    {
        winlayer::Pen pen(::CreatePen(PS_SOLID, 1, Shadow()));
        winlayer::SelectObj use(dc, pen.Get());
        Line(dc, headings.left, headings.bottom + 1, headings.right, headings.bottom + 1);
    }
    for (unsigned day = 1; day <= month.Days(); ++day) {
        int column, row;
        month.CellOfDay(day, column, row);
        CenteredText(dc, std::to_string(day), ToRect(geometry_.Cell(column, row)));
    }
    // Each full paint records the frame it drew, so that Select later erases the frame actually on
    // screen.
    lastFocus_ = CellOf(date_);
    DrawFrame(dc, lastFocus_, true);
    return 0;
}

// A sunken frame around a cell, or its erasure in the background colour.
void TPopupCalWin::DrawFrame(HDC dc, const RECT& cell, bool sunken) const {
    if (sunken)
        Edges(dc, cell, Shadow(), Highlight());
    else
        Edges(dc, cell, Face(), Face());
}

unsigned TPopupCalWin::DayAt(int x, int y) const {
    int column, row;
    if (!geometry_.CellAt(x, y, column, row))
        return 0;
    return MonthGrid(date_).DayAt(column, row);
}

void TPopupCalWin::Select(unsigned day) {
    // When DateOf gives an invalid date, nothing changes.
    const Date chosen = MonthGrid(date_).DateOf(day);
    if (!chosen.IsValid())
        return;
    date_ = chosen;
    {
        // Only the old frame and the new one are redrawn, on a window DC, rather than the whole
        // month.
        winlayer::WindowDC dc(hwnd_);
        DrawFrame(dc, lastFocus_, false);
        lastFocus_ = CellOf(date_);
        DrawFrame(dc, lastFocus_, true);
    }
    edit_.SetDate(date_);
}

void TPopupCalWin::ShowMonth(const Date& date) {
    date_ = date;
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT TPopupCalWin::EvLButtonDown(WPARAM, LPARAM lParam) {
    ::SetCapture(hwnd_);
    const POINT p = PointOf(lParam);
    int column, row;
    // tracking_ is set only when the press lands in the grid, so a press elsewhere neither drags
    // nor picks a day on release.
    tracking_ = geometry_.CellAt(p.x, p.y, column, row);
    if (const unsigned day = DayAt(p.x, p.y))
        Select(day);
    return 0;
}

LRESULT TPopupCalWin::EvMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!tracking_ || !(wParam & MK_LBUTTON))
        return 0;
    const POINT p = PointOf(lParam);
    const unsigned day = DayAt(p.x, p.y);
    if (day && day != date_.DayOfMonth())
        Select(day);
    return 0;
}

LRESULT TPopupCalWin::EvLButtonUp(WPARAM, LPARAM lParam) {
    // It is copied before the reset, because the outcome of the release depends on how the press
    // began.
    const bool tracking = tracking_;
    tracking_ = false;
    if (::GetCapture() == hwnd_)
        ::ReleaseCapture();
    const POINT p = PointOf(lParam);
    // The arrows act on release, wherever the press began, and change only the shown month, not
    // the edit.
    if (::PtInRect(&prevRect_, p)) {
        ShowMonth(CalendarPreviousMonth(date_));
    } else if (::PtInRect(&nextRect_, p)) {
        ShowMonth(CalendarNextMonth(date_));
    } else if (const unsigned day = tracking ? DayAt(p.x, p.y) : 0) {
        Select(day);
        // The edit takes the focus, and this popup closes.
        ::SetFocus(edit_.Handle());
    }
    return 0;
}

LRESULT TPopupCalWin::EvKeyDown(WPARAM key, LPARAM lParam) {
    if (key == VK_ESCAPE) {
        ::SetFocus(edit_.Handle());
        return 0;
    }
    return DefaultProc(WM_KEYDOWN, key, lParam);
}

// Closing is posted: the focus is still on its way.
LRESULT TPopupCalWin::EvKillFocus(WPARAM wParam, LPARAM) {
    // When the focus goes to the calendar button, the button is told, so that its coming click
    // closes the pop-up rather than opening it again.
    if (button_.IsBound() && reinterpret_cast<HWND>(wParam) == button_.Handle())
        button_.PopupClosedByButton();
    ::PostMessageA(hwnd_, WM_CLOSE, 0, 0);
    return 0;
}

// ---- TCalendarBtn ----

TCalendarBtn::TCalendarBtn(TCalendarEdit& edit)
    : TEditBtn(edit, IDB_CALENDAR, IDB_CALENDARPRESSED), calendarEdit_(edit) {}

TCalendarBtn::~TCalendarBtn() = default;

std::string TCalendarBtn::AccessibleName() const {
    const std::string label = Edit().AccessibleName();
    return label.empty() ? "Calendar" : "Calendar for " + label;
}

TPopupCalWin* TCalendarBtn::Popup() const {
    // The object of a closed pop-up stays until the next click replaces it; IsBound tells a live
    // one apart.
    return popup_ && popup_->IsBound() ? popup_.get() : nullptr;
}

void TCalendarBtn::Clicked() {
    // The click that took the focus from an open pop-up only returns the focus to the edit, so
    // clicking the button toggles the pop-up.
    if (closedByButton_) {
        closedByButton_ = false;
        ::SetFocus(calendarEdit_.Handle());
        return;
    }
    if (Popup())
        return;
    popup_ = std::make_unique<TPopupCalWin>(calendarEdit_, *this);
    if (!popup_->Open())
        popup_.reset();
}

// ---- TCalendarEdit ----

TCalendarEdit::~TCalendarEdit() = default;

void TCalendarEdit::CreateCompanions() {
    button_ = std::make_unique<TCalendarBtn>(*this);
    button_->Create();
}

bool TCalendarEdit::ShowWindow(int show) {
    if (!hwnd_)
        return false;
    ::ShowWindow(hwnd_, show);
    // The button follows the edit's visibility, and the result says whether a button exists.
    if (button_ && button_->IsBound())
        ::ShowWindow(button_->Handle(), show);
    return button_ && button_->IsBound();
}

void TCalendarEdit::EnableWindow(bool enable) {
    ::EnableWindow(hwnd_, enable);
    if (button_ && button_->IsBound() && (::IsWindowEnabled(button_->Handle()) != FALSE) != enable)
        ::EnableWindow(button_->Handle(), enable);
}

} // namespace tempra
