#include "event_list_window.h"

#include "list_text.h"
#include "resource.h"

#include <algorithm>

namespace tempra {

namespace {

const char kLayoutClass[] = "TSchWindowLayout";
// Horizontal scrolling moves this many pixels per arrow click.
constexpr int kScrollLine = 8;

} // namespace

// clang-format off
WL_BEGIN_TABLE(TSchWindowLayout)
    WL_EV(WM_SIZE, EvSize),
    WL_EV(WM_HSCROLL, EvHScroll),
    WL_EV(WM_SETFONT, EvSetFont),
    WL_EV(WM_DROPFILES, EvDropFiles),
    WL_EV(WM_SETFOCUS, EvSetFocus),
    WL_EV(WM_RESIZEGADGETS, CmResizeGadgets),
    WL_NOTIFY(IDW_EVENTLIST, LBN_DBLCLK, EvListDblClk),
WL_END_TABLE
// clang-format on

TSchWindowLayout::TSchWindowLayout() = default;

HWND TSchWindowLayout::Create(HWND parent) {
    RegisterClass(kLayoutClass, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // Never drawn: the name a reader gives the list's area.
    return CreateWin(0, kLayoutClass, "Schedule",
                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL, 0, 0, 200, 200, parent,
                     0);
}

void TSchWindowLayout::SetupWindow() {
    labels_.Create(hwnd_, IDW_LABELBAR);
    list_.Create(hwnd_, IDW_EVENTLIST);
    list_.SetColumns(frequencyShown_, nextScheduledShown_);
    CheckShow();
    Relayout();
    ::DragAcceptFiles(hwnd_, TRUE);
}

HFONT TSchWindowLayout::GetListFont() const {
    return list_.GetFont();
}

void TSchWindowLayout::Fill(const EventList& events, unsigned scheduleResolution, int selection) {
    std::vector<std::string> lines = lineCache_.Lines(events, Time::Now(), scheduleResolution);
    {
        // The box redraws itself and its scroll bar once, when the lines and
        // the selection are all in.
        struct RedrawOff {
            HWND list;
            explicit RedrawOff(HWND h) : list(h) { ::SendMessageA(list, WM_SETREDRAW, FALSE, 0); }
            ~RedrawOff() { ::SendMessageA(list, WM_SETREDRAW, TRUE, 0); }
        } redrawOff(list_.Handle());
        list_.AddLines(std::move(lines));
        if (selection >= 0 && selection < list_.Count() && !list_.SetSel(selection))
            list_.SetSel(0);
    }
    UpdateHorizontalScroll();
    AdjustScroller();
}

void TSchWindowLayout::ToggleLabel(bool on) {
    labelShown_ = on;
    ::ShowWindow(labels_.Handle(), on ? SW_SHOWNA : SW_HIDE);
    Layout();
}

void TSchWindowLayout::UpdateDisplay() {
    list_.SetColumns(frequencyShown_, nextScheduledShown_);
    CheckShow();
    Relayout();
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void TSchWindowLayout::CheckShow() {
    labels_.SetLabelText(TLabelBar::DescriptionLabel, "");
    labels_.SetLabelText(TLabelBar::FrequencyLabel, "");
    labels_.SetLabelText(TLabelBar::NextScheduledLabel, "");
    labels_.SetLabelText(TLabelBar::DescriptionLabel, "Description"); // always shown
    if (frequencyShown_)
        labels_.SetLabelText(TLabelBar::FrequencyLabel, "Frequency");
    if (nextScheduledShown_)
        labels_.SetLabelText(TLabelBar::NextScheduledLabel, "Next Scheduled");
}

// The columns, the scrolling width and the children's places, after a change
// to the columns shown, the font or the longest description.
void TSchWindowLayout::Relayout() {
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
}

int TSchWindowLayout::MeasureText(const std::string& text) {
    return list_.TextWidth(text);
}

void TSchWindowLayout::CalculateTabs() {
    const ListColumns columns =
        tempra::CalculateTabs(list_.MinDescriptionWidth(), list_.LongestDescriptionWidth(),
                              frequencyShown_, MeasureText(kFrequencyColumnText));
    descriptionWidth_ = columns.descriptionWidth;
    frequencyWidth_ = columns.frequencyWidth;
    list_.SetTabStops(columns.firstTab, columns.secondTab);
    labels_.SetLabelWidth(TLabelBar::DescriptionLabel, descriptionWidth_);
    labels_.SetLabelWidth(TLabelBar::FrequencyLabel, frequencyWidth_);
    labels_.SetLabelWidth(TLabelBar::NextScheduledLabel,
                          labels_.MeasureLabel(TLabelBar::NextScheduledLabel));
}

void TSchWindowLayout::UpdateHorizontalScroll() {
    // The widest of all lines: the line with the longest description need not
    // be the widest, and its index goes stale when the list is re-sorted.
    const bool empty = list_.Count() == 0;
    totalWidth_ = TotalTextWidth(empty, empty ? 0 : list_.WidestLineExtent(), list_.XWidth());
}

int TSchWindowLayout::ClientWidth() const {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    return client.right;
}

void TSchWindowLayout::AdjustScroller() {
    const HorizontalExtent extent = tempra::AdjustScroller(totalWidth_, ClientWidth());
    listWidth_ = extent.listWidth;
    scrollRange_ = extent.scrollRange;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS; // no range: the bar goes away
    si.nMin = 0;
    si.nMax = scrollRange_ > 0 ? listWidth_ - 1 : 0;
    si.nPage = scrollRange_ > 0 ? static_cast<UINT>(ClientWidth()) : 0;
    si.nPos = 0;
    // Set only when it changes (every rebuild comes here).
    if (!scrollBarSet_ || si.nMax != scrollBar_.nMax || si.nPage != scrollBar_.nPage ||
        scrollPos_ != 0) {
        ::SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
        scrollBar_ = si;
        scrollBarSet_ = true;
    }
    scrollPos_ = 0;
    Layout();
    if (!::GetUpdateRect(hwnd_, nullptr, FALSE))
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TSchWindowLayout::Layout() {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    const int width = std::max(listWidth_, static_cast<int>(client.right));
    const int labelHeight = labelShown_ ? labels_.PreferredHeight() : 0;
    const RECT labels{-scrollPos_, 0, width, labelHeight};
    // The list stays in the window, so that its vertical scroll bar stands
    // at the window's right edge: its lines are drawn moved sideways instead.
    const RECT list{0, labelHeight, client.right,
                    std::max(0, static_cast<int>(client.bottom) - labelHeight)};
    list_.SetHorizontalOffset(scrollPos_);
    // Moved only when they change (every rebuild lays out anew).
    if (!::EqualRect(&labels, &labelsPlace_) || !::EqualRect(&list, &listPlace_)) {
        ::MoveWindow(labels_.Handle(), labels.left, labels.top, labels.right, labels.bottom, TRUE);
        ::MoveWindow(list_.Handle(), list.left, list.top, list.right, list.bottom, TRUE);
        labelsPlace_ = labels;
        listPlace_ = list;
    }
}

void TSchWindowLayout::ScrollTo(int pos) {
    pos = std::clamp(pos, 0, scrollRange_);
    if (pos == scrollPos_)
        return;
    scrollPos_ = pos;
    ::SetScrollPos(hwnd_, SB_HORZ, pos, TRUE);
    Layout();
}

LRESULT TSchWindowLayout::EvHScroll(WPARAM wParam, LPARAM) {
    const int page = ClientWidth();
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
        ScrollTo(scrollPos_ - kScrollLine);
        break;
    case SB_LINERIGHT:
        ScrollTo(scrollPos_ + kScrollLine);
        break;
    case SB_PAGELEFT:
        ScrollTo(scrollPos_ - page);
        break;
    case SB_PAGERIGHT:
        ScrollTo(scrollPos_ + page);
        break;
    case SB_LEFT:
        ScrollTo(0);
        break;
    case SB_RIGHT:
        ScrollTo(scrollRange_);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(hwnd_, SB_HORZ, &si);
        ScrollTo(si.nTrackPos);
        break;
    }
    default:
        break;
    }
    return 0;
}

LRESULT TSchWindowLayout::EvSize(WPARAM wParam, LPARAM) {
    if (wParam != SIZE_MINIMIZED) {
        UpdateHorizontalScroll();
        AdjustScroller();
        ::InvalidateRect(hwnd_, nullptr, FALSE);
    }
    return 0;
}

LRESULT TSchWindowLayout::EvSetFont(WPARAM wParam, LPARAM lParam) {
    ScrollTo(0);
    list_.Send(WM_SETFONT, wParam, lParam);
    Relayout();
    return 0;
}

LRESULT TSchWindowLayout::CmResizeGadgets(WPARAM, LPARAM) {
    Relayout();
    return 1;
}

// The frame gives this window the focus (after a dialog, on activation); the
// keys belong to the list.
LRESULT TSchWindowLayout::EvSetFocus(WPARAM, LPARAM) {
    if (list_.IsBound())
        ::SetFocus(list_.Handle());
    return 0;
}

LRESULT TSchWindowLayout::EvDropFiles(WPARAM wParam, LPARAM) {
    const std::vector<TFileDrop> files = TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
    if (dropHandler_)
        dropHandler_(files);
    return 0;
}

void TSchWindowLayout::EvListDblClk() {
    ::PostMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(CM_EVENTEDIT, 0), 0);
}

} // namespace tempra
