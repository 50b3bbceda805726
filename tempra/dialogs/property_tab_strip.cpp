/*
 * Keeps the entries (caption, page, enabled flag) of a property dialog and draws them as stacked
 * rows of tabs above a framed page area, with the page windows as its children. The constructor
 * reads the system colours. Creating the window runs SetupWindow, which makes the fonts, creates
 * every page's window and lays out the rows. Open then picks the first usable tab. SelectTab, the
 * mouse, the arrow keys and Step hide the old page, bring the new tab's row to the front and show
 * the new page. Painting goes through an off-screen bitmap. The destructor takes the strip off the
 * keyboard hook's list before anything else.
 */
#include "property_tab_strip.h"
#include "control_access.h"
#include "variable_font.h"

#include "property_sheet.h"
#include "property_sheet_keys.h"

#include <algorithm>
#include <stdexcept>

namespace tempra {

namespace {

// The window class registered in Create and passed to CreateWin under the same name.
const char kClassName[] = "TPropertyTab";
const char kSampleText[] = "(|&y#"; // tall and deep characters: the caption height

// Copies the layout's box field for field, with right and bottom exclusive as in any RECT.
RECT ToRect(const TabBox& box) {
    return RECT{box.left, box.top, box.right, box.bottom};
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

// ExtTextOutA with ETO_OPAQUE and no text paints the rectangle in the background colour, which
// fills it without a brush; an empty or inverted rectangle paints nothing.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    if (right <= left || bottom <= top)
        return;
    const RECT r{left, top, right, bottom};
    ::SetBkColor(dc, color);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

} // namespace

// clang-format off
WL_BEGIN_TABLE(TPropertyTab)
    WL_EV(WM_PAINT, EvPaint),
    WL_EV(WM_ERASEBKGND, EvEraseBkgnd),
    WL_EV(WM_SIZE, EvSize),
    WL_EV(WM_LBUTTONDOWN, EvLButtonDown),
    WL_EV(WM_KEYDOWN, EvKeyDown),
    WL_EV(WM_GETDLGCODE, EvGetDlgCode),
    WL_EV(WM_SETFOCUS, EvSetFocus),
    WL_EV(WM_KILLFOCUS, EvKillFocus),
    WL_EV(WM_SYSCOLORCHANGE, EvSysColorChange),
    WL_EV(WM_GETOBJECT, EvGetObject),
WL_END_TABLE
// clang-format on

TPropertyTab::TPropertyTab(TPropertyDialog& dialog, int style)
    : dialog_(dialog), style_(style), reader_(MakeTabStripFacts(*this)) {
    ReadColors();
}

TPropertyTab::~TPropertyTab() {
    // Unregistered first, so the keyboard hook no longer finds this strip while it is torn down;
    // removing the last strip also removes the hook.
    UnregisterPropertyTab(this);
    // The pages go before the strip they live in.
    for (TPropertyEntry& entry : entries_)
        entry.page.reset();
    Destroy();
}

// Null until the window exists; the strip's parent window is the dialog.
HWND TPropertyTab::DialogHandle() const {
    return hwnd_ ? ::GetParent(hwnd_) : nullptr;
}

// The strip is a tab-stop child of the dialog with control id kControlId.
HWND TPropertyTab::Create(HWND dialog, const RECT& area) {
    RegisterClass(kClassName, 0, nullptr);
    return CreateWin(
        0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
        area.left, area.top, area.right - area.left, area.bottom - area.top, dialog, kControlId);
}

// Only appends: it creates no page window and does no relayout.
void TPropertyTab::Add(const std::string& caption, std::unique_ptr<TPropertyPage> page,
                       bool enabled) {
    TPropertyEntry entry;
    entry.caption = caption;
    entry.page = std::move(page);
    entry.enabled = enabled;
    entries_.push_back(std::move(entry));
}

// The fonts come first because Relayout measures with the bold font and uses tabHeight_. The pages
// are created before Relayout so that PlacePages can move them. A page that already has a window
// is skipped, and a page that fails aborts set-up with an error naming its caption.
void TPropertyTab::SetupWindow() {
    MakeFonts();
    for (TPropertyEntry& entry : entries_)
        if (entry.page && !entry.page->IsBound() && !entry.page->Create(hwnd_))
            throw std::runtime_error("The page \"" + entry.caption +
                                     "\" of the dialog could not be created.");
    Relayout();
}

// The bold variant copies the normal font's LOGFONT and changes only the weight; the row height is
// taken from the bold extent because the selected caption is drawn bold.
void TPropertyTab::MakeFonts() {
    normalFont_ = VariableFontFor(hwnd_);
    LOGFONTA lf{};
    ::GetObjectA(normalFont_, sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    boldFont_.Reset(::CreateFontIndirectA(&lf));
    winlayer::WindowDC dc(hwnd_);
    winlayer::SelectObj font(dc, boldFont_.Get());
    // The sample's length leaves out the terminating null (sizeof less one).
    SIZE size{};
    ::GetTextExtentPoint32A(dc, kSampleText, sizeof kSampleText - 1, &size);
    tabHeight_ = TabRowHeight(size.cy);
}

void TPropertyTab::ReadColors() {
    highlight_ = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    face_ = ::GetSysColor(COLOR_BTNFACE);
    shadow_ = ::GetSysColor(COLOR_BTNSHADOW);
    frame_ = ::GetSysColor(COLOR_WINDOWFRAME);
}

// Every caption is measured in bold, its widest form, and the layout spreads the tabs over the
// client width. The widths are copied back into the entries, the selected tab's row is moved to
// the front and the pages are fitted to the new page area.
void TPropertyTab::Relayout() {
    if (!hwnd_)
        return;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    winlayer::WindowDC dc(hwnd_);
    winlayer::SelectObj font(dc, boldFont_.Get());
    layout_.Compute(
        Count(),
        [&](int tab) {
            RECT r{0, 0, 0, 0};
            ::DrawTextA(dc, entries_[tab].caption.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
            return static_cast<int>(r.right - r.left);
        },
        client.right, tabHeight_);
    for (int tab = 0; tab < Count(); ++tab)
        entries_[tab].width = layout_.Widths()[tab];
    layout_.BringToFront(selected_);
    PlacePages();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// Only pages that have a window are moved; the page area is recomputed from the current client
// size.
void TPropertyTab::PlacePages() {
    const RECT page = PageRect();
    for (TPropertyEntry& entry : entries_)
        if (entry.page && entry.page->IsBound())
            ::MoveWindow(entry.page->Handle(), page.left, page.top, page.right - page.left,
                         page.bottom - page.top, TRUE);
}

RECT TPropertyTab::TabRect(int index) const {
    return ToRect(layout_.TabArea(index));
}

RECT TPropertyTab::PageRect() const {
    RECT client{0, 0, 0, 0};
    if (hwnd_)
        ::GetClientRect(hwnd_, &client);
    return ToRect(layout_.PageArea(client.right, client.bottom));
}

// A linear search over the entries; a null handle gives null at once.
TPropertyPage* TPropertyTab::PageOf(HWND window) const {
    if (!window)
        return nullptr;
    for (const TPropertyEntry& entry : entries_)
        if (entry.page && entry.page->Handle() == window)
            return entry.page.get();
    return nullptr;
}

bool TPropertyTab::IsTabEnabled(int index) const {
    return index >= 0 && index < Count() && entries_[index].enabled;
}

// An enabled entry whose page is null or has no window is not usable.
bool TPropertyTab::IsUsable(int index) const {
    return IsTabEnabled(index) && entries_[index].page && entries_[index].page->IsBound();
}

void TPropertyTab::EnableTab(int index, bool enable) {
    // An index out of range, or a state that is already set, returns without repainting.
    if (index < 0 || index >= Count() || entries_[index].enabled == enable)
        return;
    entries_[index].enabled = enable;
    InvalidateTab(index);
}

// ---- selection ----

void TPropertyTab::Open() {
    // FirstUsableTab gets one flag per tab; when it finds none (negative), selected_ keeps its
    // value and no page is shown. Otherwise the page is non-null, because it is usable, so the
    // AfterSelected calls below are reached only with a page.
    std::vector<bool> usable;
    for (int tab = 0; tab < Count(); ++tab)
        usable.push_back(IsUsable(tab));
    const int first = FirstUsableTab(usable);
    if (first < 0)
        return;
    selected_ = first;
    layout_.BringToFront(first);
    ShowSelectedPage();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    dialog_.AfterSelected(first);
    entries_[first].page->AfterSelected();
}

void TPropertyTab::SelectTab(int index) {
    // Rejects -1 and every other out-of-range index. Callers such as the mouse and Step check
    // IsUsable first; this method does not.
    if (index < 0 || index >= Count())
        return;
    if (index == selected_) {
        if (hwnd_ && ::GetFocus() != hwnd_)
            ::SetFocus(hwnd_);
        return;
    }
    // Painting is held while the pages change places (turning it back on
    // would also show a strip that was hidden, so only a shown one is held).
    const bool hold = hwnd_ && (::GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE);
    if (hold)
        Send(WM_SETREDRAW, FALSE);
    // The old page is hidden only if it has a window.
    if (hwnd_ && selected_ >= 0 && selected_ < Count() && entries_[selected_].page &&
        entries_[selected_].page->IsBound())
        ::ShowWindow(entries_[selected_].page->Handle(), SW_HIDE);
    selected_ = index;
    // Moving the new tab's row to the front can reorder every row, which is why the whole strip is
    // invalidated below.
    layout_.BringToFront(index);
    if (hold)
        Send(WM_SETREDRAW, TRUE);
    if (hwnd_) {
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        ShowSelectedPage();
        // A reader hears the tab now chosen (a part's id is its index + 1).
        a11y::SelectionChanged(hwnd_, index + 1);
        // SetFocus on a window that already has the focus sends no WM_SETFOCUS, so in that case
        // the focus change is announced here directly.
        if (::IsWindowVisible(hwnd_) && ::GetFocus() != hwnd_)
            ::SetFocus(hwnd_);
        else if (::GetFocus() == hwnd_)
            a11y::FocusChanged(hwnd_, index + 1);
    }
    // The dialog's hook runs first, then the page's own; the page can be null here.
    dialog_.AfterSelected(index);
    if (TPropertyPage* page = entries_[index].page.get())
        page->AfterSelected();
}

void TPropertyTab::ShowSelectedPage() {
    // Expects selected_ to index an entry; Open and SelectTab call this only right after setting
    // it.
    TPropertyPage* page = entries_[selected_].page.get();
    if (page && page->IsBound())
        ::ShowWindow(page->Handle(), SW_SHOW);
}

void TPropertyTab::Step(int step) {
    std::vector<bool> usable;
    for (int tab = 0; tab < Count(); ++tab)
        usable.push_back(IsUsable(tab));
    // When StepToUsableTab returns the current index, there is nothing to select. UpdateWindow
    // then paints the change at once instead of waiting for the queue.
    const int next = StepToUsableTab(usable, selected_, step);
    if (next == selected_)
        return;
    SelectTab(next);
    if (hwnd_)
        ::UpdateWindow(hwnd_);
}

void TPropertyTab::InvalidateTab(int index) {
    // No window or a bad index means there is nothing to repaint.
    if (!hwnd_ || index < 0 || index >= Count())
        return;
    RECT r = TabRect(index);
    ::InflateRect(&r, 2, 2); // the selected tab's larger outline
    ::InvalidateRect(hwnd_, &r, FALSE);
}

// ---- messages ----

LRESULT TPropertyTab::EvSize(WPARAM, LPARAM) {
    Relayout();
    return 0;
}

LRESULT TPropertyTab::EvLButtonDown(WPARAM, LPARAM lParam) {
    // Coordinates are cast to short so that positions left of or above the strip stay negative; a
    // miss fails IsUsable's range check.
    const int tab =
        layout_.HitTest(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (IsUsable(tab))
        SelectTab(tab);
    return 0;
}

LRESULT TPropertyTab::EvKeyDown(WPARAM wParam, LPARAM lParam) {
    // While Ctrl is held these keys go to default processing; Ctrl+Page Down and Ctrl+Page Up are
    // handled by the keyboard hook instead.
    if (::GetKeyState(VK_CONTROL) >= 0) {
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
        case VK_PRIOR:
            Step(-1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
        case VK_NEXT:
            Step(+1);
            return 0;
        default:
            break;
        }
    }
    return DefaultProc(WM_KEYDOWN, wParam, lParam);
}

LRESULT TPropertyTab::EvGetDlgCode(WPARAM, LPARAM) {
    // Asks the dialog manager to deliver arrow keys to the strip instead of moving the focus
    // between controls; Tab still navigates.
    return DLGC_WANTARROWS;
}

LRESULT TPropertyTab::EvSetFocus(WPARAM, LPARAM) {
    // The focus rectangle is drawn only while the strip has the focus, so the selected tab is
    // repainted both when the focus is gained and when it is lost.
    InvalidateTab(selected_);
    a11y::FocusChanged(hwnd_, selected_ + 1);
    return 0;
}

LRESULT TPropertyTab::EvKillFocus(WPARAM, LPARAM) {
    InvalidateTab(selected_);
    return 0;
}

LRESULT TPropertyTab::EvGetObject(WPARAM wParam, LPARAM lParam) {
    // A zero answer means the accessibility layer did not handle the request, so default
    // processing gets it.
    if (const LRESULT answer = a11y::AnswerGetObject(hwnd_, wParam, lParam, *reader_))
        return answer;
    return DefaultProc(WM_GETOBJECT, wParam, lParam);
}

LRESULT TPropertyTab::EvSysColorChange(WPARAM, LPARAM) {
    ReadColors();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    return 0;
}

LRESULT TPropertyTab::EvEraseBkgnd(WPARAM, LPARAM) {
    return 1; // the whole strip is painted at once, off screen
}

LRESULT TPropertyTab::EvPaint(WPARAM, LPARAM) {
    winlayer::PaintDC dc(hwnd_);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    // A zero-sized client would give a bitmap with no pixels, so nothing is painted.
    if (client.right <= 0 || client.bottom <= 0)
        return 0;
    winlayer::MemoryDC memory(dc);
    winlayer::Bitmap bitmap(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    winlayer::SelectObj keep(memory, bitmap.Get());
    // The whole strip is drawn off screen, but only the update rectangle is copied, which avoids
    // flicker.
    Draw(memory, client);
    const RECT& r = dc.Info().rcPaint;
    ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
    return 0;
}

// ---- drawing ----

void TPropertyTab::Draw(HDC dc, const RECT& client) {
    Fill(dc, 0, 0, client.right, client.bottom, face_);
    DrawPageFrame(dc, client);
    ::SetBkMode(dc, TRANSPARENT);
    // Front row first, then the rows behind it; the selected tab last, as it
    // overlaps its neighbours and the page's edge.
    for (int position = 0; position < layout_.RowCount(); ++position)
        for (int tab = 0; tab < Count(); ++tab)
            if (tab != selected_ && layout_.PositionOfTab(tab) == position)
                DrawTab(dc, tab, false);
    if (selected_ >= 0 && selected_ < Count())
        DrawTab(dc, selected_, true);
}

void TPropertyTab::DrawPageFrame(HDC dc, const RECT& client) {
    const int w = client.right, h = client.bottom;
    // The page frame starts below all rows; for example, 2 rows of 20 pixels put its top line at y
    // = 40.
    const int top = tabHeight_ * layout_.RowCount();
    winlayer::Pen light(::CreatePen(PS_SOLID, 1, highlight_));
    winlayer::Pen shade(::CreatePen(PS_SOLID, 1, shadow_));
    winlayer::Pen dark(::CreatePen(PS_SOLID, 1, frame_));
    {
        winlayer::SelectObj pen(dc, light.Get());
        Line(dc, 0, h - 1, 0, top);
        Line(dc, 0, top, w - 1, top);
    }
    {
        winlayer::SelectObj pen(dc, shade.Get());
        Line(dc, w - 2, top + 1, w - 2, h - 2);
        Line(dc, 1, h - 2, w - 1, h - 2);
    }
    winlayer::SelectObj pen(dc, dark.Get());
    Line(dc, w - 1, top, w - 1, h);
    Line(dc, 0, h - 1, w, h - 1);
}

void TPropertyTab::DrawTab(HDC dc, int index, bool selected) {
    const TabBox box = layout_.TabArea(index);
    const int pageTop = tabHeight_ * layout_.RowCount();
    // Inclusive pixel bounds of the outline.
    int left = box.left;
    int right = box.right - 1;
    // Unselected tabs start kTabBodyInset lower, so the selected one stands taller.
    int top = box.top + (selected ? 0 : kTabBodyInset);
    int bottom = box.bottom - 1;
    if (selected) {
        // The selected tab widens one pixel to the left (never below 0) and reaches pageTop,
        // covering the page frame's top line there.
        left = std::max(0, left - 1);
        bottom = pageTop; // over the page's top edge: the tab joins its page
    }
    // The bounds are inclusive, so the interior runs from left+1 up to the exclusive right-1 and
    // down to bottom+1.
    Fill(dc, left + 1, top + 1, right - 1, bottom + 1, face_);

    winlayer::Pen light(::CreatePen(PS_SOLID, 1, highlight_));
    winlayer::Pen shade(::CreatePen(PS_SOLID, 1, shadow_));
    winlayer::Pen dark(::CreatePen(PS_SOLID, 1, frame_));
    {
        winlayer::SelectObj pen(dc, light.Get());
        Line(dc, left, bottom, left, top + 1);   // left edge
        Line(dc, left, top + 2, left + 2, top);  // cut corner
        Line(dc, left + 2, top, right - 1, top); // top edge
    }
    {
        winlayer::SelectObj pen(dc, shade.Get());
        Line(dc, right - 1, top + 1, right - 1, bottom + 1);
    }
    {
        winlayer::SelectObj pen(dc, dark.Get());
        Line(dc, right - 1, top, right + 1, top + 2); // cut corner
        Line(dc, right, top + 2, right, bottom + 1);
    }

    // The caption, centred on one line; bold on the selected tab.
    const TPropertyEntry& entry = entries_[index];
    RECT text{box.left, top, box.right, box.bottom};
    winlayer::SelectObj font(dc, selected ? boldFont_.Get() : normalFont_);
    ::SetTextColor(dc, ::GetSysColor(entry.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    ::DrawTextA(dc, entry.caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (selected && hwnd_ && ::GetFocus() == hwnd_) {
        RECT measure{0, 0, 0, 0};
        ::DrawTextA(dc, entry.caption.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
        const int w = measure.right, h = measure.bottom;
        // The measured caption is centred in the text rectangle, then padded by 2 pixels on each
        // side and 1 pixel above and below; a box 100 wide with a caption 40 wide gives left =
        // box.left + 28 and a width of 44.
        RECT focus{text.left + (text.right - text.left - w) / 2 - 2,
                   text.top + (text.bottom - text.top - h) / 2 - 1, 0, 0};
        focus.right = focus.left + w + 4;
        focus.bottom = focus.top + h + 2;
        ::DrawFocusRect(dc, &focus);
    }
}

} // namespace tempra
