/*
 * Builds the pane that shows the event list: an owner-drawn list box (TMainListBox) holding one
 * tab-separated line per event, under a label bar, both inside a child window (TSchWindowLayout)
 * that owns the horizontal scroll bar. The list keeps the widest description seen so far, and when
 * a new line beats it the layout is sent WM_RESIZEGADGETS, which recomputes the columns, the text
 * width and the scroller. Those three steps always run in that order (CalculateTabs,
 * UpdateHorizontalScroll, AdjustScroller), because the widest line is measured with the current
 * tab stops and the scroll range comes from that width. Scrolling never moves text inside the
 * list; Layout shifts both children left by scrollPos_. Files dropped on the pane are read into
 * TFileDrop records and handed to dropHandler_.
 */
#include "cllayout.h"

#include "list_text.h"
#include "resource.h"

#include <algorithm>

namespace tempra {

namespace {

const char kLayoutClass[] = "TSchWindowLayout";
// Horizontal scrolling moves this many pixels per arrow click.
constexpr int kScrollLine = 8;

// Pixel width of the text in the font already selected into dc; tabs are not expanded, so callers
// pass single fields.
int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Measures with the two tab stops in tabs, as TabbedTextOutA draws them; the low word of the
// result is the width, the high word the height.
int TabbedWidth(HDC dc, const std::string& text, const int* tabs) {
    DWORD extent = ::GetTabbedTextExtentA(dc, text.data(), static_cast<int>(text.size()), 2,
                                          const_cast<int*>(tabs));
    return LOWORD(extent);
}

} // namespace

std::vector<TFileDrop> ReadDroppedFiles(HDROP drop) {
    std::vector<TFileDrop> files;
    // Index 0xFFFFFFFF asks for the number of files rather than a name.
    UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The first call per file gets the name's length only; the buffer then has one more byte
        // for the terminator, and the string is cut back to the length actually copied.
        UINT length = ::DragQueryFileA(drop, i, nullptr, 0);
        std::string name(length + 1, '\0');
        length = ::DragQueryFileA(drop, i, &name[0], length + 1);
        name.resize(length);
        TFileDrop file;
        file.fileName = name;
        // The point is in the window's client coordinates, and the flag is whether the drop landed
        // inside the client area.
        file.inClientArea = ::DragQueryPoint(drop, &file.point) != FALSE;
        files.push_back(std::move(file));
    }
    return files;
}

// ---- TMainListBox ----

// clang-format off
WL_BEGIN_TABLE(TMainListBox)
    WL_EV(WM_SETFONT, EvSetFont),
WL_END_TABLE
// clang-format on

TMainListBox::TMainListBox() {
    // Runs before Create, so there is no window DC yet; the screen DC with the system font matches
    // what GetFont falls back to when no font has been set.
    HDC screen = ::GetDC(nullptr);
    {
        winlayer::SelectObj use(screen, ::GetStockObject(SYSTEM_FONT));
        minDescriptionWidth_ = TextWidth(screen, kMinDescriptionText);
    }
    ::ReleaseDC(nullptr, screen);
}

HWND TMainListBox::Create(HWND parent, UINT id) {
    // Variable owner-draw gives each line its own height from MeasureItem; LBS_HASSTRINGS keeps
    // the text so GetLine and DrawItem can read it back; without integral height, Layout can size
    // the box to any height.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE |
                        LBS_HASSTRINGS | LBS_USETABSTOPS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    return CreateWin(0, "LISTBOX", "", style, 0, 0, 100, 100, parent, id);
}

int TMainListBox::AddString(const std::string& line) {
    bool longer;
    {
        winlayer::WindowDC dc(hwnd_);
        winlayer::SelectObj use(dc, GetFont());
        // The offered index is Count() before the add, which is the index LB_ADDSTRING gives an
        // appended line in a list without LBS_SORT.
        longer = longest_.Offer(TextWidth(dc, std::string(DescriptionPart(line))),
                                TextWidth(dc, "X"), Count());
    }
    // The list box asks for WM_MEASUREITEM while LB_ADDSTRING runs, before the text can be read
    // back, so MeasureItem takes the line from here; clearing it afterwards sends later measures
    // back to GetLine.
    adding_ = &line;
    int index = static_cast<int>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str())));
    adding_ = nullptr;
    // The parent is told once the line is in, so that its scroll width takes
    // in the new longest line and not only the ones before it.
    if (longer)
        ::SendMessageA(::GetParent(hwnd_), TSchWindowLayout::WM_RESIZEGADGETS, 0, 0);
    return index;
}

void TMainListBox::ClearList() {
    Send(LB_RESETCONTENT);
}

int TMainListBox::Count() const {
    return static_cast<int>(Send(LB_GETCOUNT));
}

std::string TMainListBox::GetLine(int index) const {
    LRESULT length = Send(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // An index outside the list gives LB_ERR, and then an empty string.
    if (length == LB_ERR)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    length = Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(length == LB_ERR ? 0 : static_cast<size_t>(length));
    return text;
}

int TMainListBox::GetSel() const {
    LRESULT sel = Send(LB_GETCURSEL);
    // -1 when no line is selected.
    return sel == LB_ERR ? -1 : static_cast<int>(sel);
}

bool TMainListBox::SetSel(int index) {
    return Send(LB_SETCURSEL, static_cast<WPARAM>(index)) != LB_ERR;
}

std::string TMainListBox::DisplayText(const std::string& line) const {
    return tempra::DisplayText(line, frequencyShown_, nextScheduledShown_);
}

void TMainListBox::SetColumns(bool frequencyShown, bool nextScheduledShown) {
    frequencyShown_ = frequencyShown;
    nextScheduledShown_ = nextScheduledShown;
}

void TMainListBox::SetTabStops(int first, int second) {
    tabStops_[0] = first;
    tabStops_[1] = second;
    // Rows are repainted so that drawing picks up the new columns; before Create there is no
    // window to repaint.
    if (hwnd_)
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

HFONT TMainListBox::GetFont() const {
    HFONT font = hwnd_ ? reinterpret_cast<HFONT>(Send(WM_GETFONT)) : nullptr;
    // WM_GETFONT returns null while the list uses the system font, so the stock font stands in and
    // measurement matches drawing.
    return font ? font : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

void TMainListBox::ResetLongest() {
    longest_.Reset();
}

LRESULT TMainListBox::EvSetFont(WPARAM wParam, LPARAM lParam) {
    // Widths measured in the old font no longer compare with new ones, so the longest description
    // starts over.
    ResetLongest();
    LRESULT r = DefaultProc(WM_SETFONT, wParam, lParam);
    // Lines already in keep the height they were measured with: measure anew.
    const int count = Count();
    // Each existing item is measured again and given its new height, since the list box keeps the
    // heights it was given when the lines were added.
    for (int i = 0; i < count; ++i) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_LISTBOX;
        mis.itemID = static_cast<UINT>(i);
        MeasureItem(mis);
        Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), static_cast<LPARAM>(mis.itemHeight));
    }
    return r;
}

void TMainListBox::MeasureItem(MEASUREITEMSTRUCT& mis) {
    std::string line = adding_ ? *adding_ : GetLine(static_cast<int>(mis.itemID));
    // An empty line is measured as one blank so that it still gets a width.
    if (line.empty())
        line = " ";
    winlayer::WindowDC dc(hwnd_);
    winlayer::SelectObj use(dc, GetFont());
    TEXTMETRICA tm;
    ::GetTextMetricsA(dc, &tm);
    // For example, a 13-pixel font with no external leading gives rows 13 + 0 + 2 = 15 pixels
    // high.
    mis.itemHeight = static_cast<UINT>(ItemHeight(tm.tmHeight, tm.tmExternalLeading));
    mis.itemWidth = static_cast<UINT>(TabbedWidth(dc, line, tabStops_) + 2);
    // widestItem_ only ever grows; a narrower line or a smaller font does not shrink it.
    widestItem_ = std::max(widestItem_, static_cast<int>(mis.itemWidth));
}

void TMainListBox::DrawItem(DRAWITEMSTRUCT& dis) {
    // itemID is -1 when an empty list box is drawn for focus; nothing is painted then.
    if (dis.itemID == static_cast<UINT>(-1))
        return;
    RECT rect = dis.rcItem;
    rect.top -= 1;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);

    winlayer::Brush brush(::CreateSolidBrush(back));
    ::FillRect(dis.hDC, &rect, brush.Get());
    // The stored line always holds all three fields; DisplayText drops hidden columns and adds the
    // leading blank before drawing.
    std::string text = DisplayText(GetLine(static_cast<int>(dis.itemID)));
    winlayer::SelectObj use(dis.hDC, GetFont());
    COLORREF oldColor = ::SetTextColor(dis.hDC, fore);
    int oldMode = ::SetBkMode(dis.hDC, TRANSPARENT);
    ::TabbedTextOutA(dis.hDC, rect.left + 2, rect.top + 1, text.data(),
                     static_cast<int>(text.size()), 2, tabStops_, 0);
    ::SetBkMode(dis.hDC, oldMode);
    ::SetTextColor(dis.hDC, oldColor);
    // The focus rectangle goes on after the text so that it is not painted over.
    if (dis.itemState & ODS_FOCUS)
        ::DrawFocusRect(dis.hDC, &rect);
}

// ---- TSchWindowLayout ----

// clang-format off
WL_BEGIN_TABLE(TSchWindowLayout)
    WL_EV(WM_SIZE, EvSize),
    WL_EV(WM_HSCROLL, EvHScroll),
    WL_EV(WM_SETFONT, EvSetFont),
    WL_EV(WM_DROPFILES, EvDropFiles),
    WL_EV(WM_RESIZEGADGETS, CmResizeGadgets),
    WL_NOTIFY(IDW_EVENTLIST, LBN_DBLCLK, EvListDblClk),
WL_END_TABLE
// clang-format on

TSchWindowLayout::TSchWindowLayout() = default;

HWND TSchWindowLayout::Create(HWND parent) {
    // COLOR_WINDOW + 1 is the system-colour brush convention; WS_CLIPCHILDREN keeps the background
    // erase off the label bar and the list.
    RegisterClass(kLayoutClass, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return CreateWin(0, kLayoutClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL, 0,
                     0, 200, 200, parent, 0);
}

void TSchWindowLayout::SetupWindow() {
    // Both children must exist before the column and scroll steps below, which measure through
    // them.
    labels_.Create(hwnd_, IDW_LABELBAR);
    list_.Create(hwnd_, IDW_EVENTLIST);
    list_.SetColumns(frequencyShown_, nextScheduledShown_);
    // Label texts are set before CalculateTabs because it sizes the Next Scheduled label from its
    // text.
    CheckShow();
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
    ::DragAcceptFiles(hwnd_, TRUE);
}

HFONT TSchWindowLayout::GetListFont() const {
    return list_.GetFont();
}

void TSchWindowLayout::Fill(const EventList& events, unsigned scheduleResolution, int selection) {
    // Read once, so every line in one fill is judged past due against the same instant.
    const Time now = Time::Now();
    // A shown list box redraws its scroll bar at every line added: the list
    // is drawn once, when it is full.
    list_.Send(WM_SETREDRAW, FALSE);
    for (const auto& event : events)
        list_.AddString(ListLine(*event, now, scheduleResolution));
    list_.Send(WM_SETREDRAW, TRUE);
    ::InvalidateRect(list_.Handle(), nullptr, TRUE);
    // A selection outside the list leaves no line selected; one that is in range but refused falls
    // back to the first line.
    if (selection >= 0 && selection < list_.Count() && !list_.SetSel(selection))
        list_.SetSel(0);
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
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void TSchWindowLayout::CheckShow() {
    // All three labels are cleared first, so a column switched off keeps an empty label rather
    // than its old text.
    labels_.SetLabelText(TLabelBar::DescriptionLabel, "");
    labels_.SetLabelText(TLabelBar::FrequencyLabel, "");
    labels_.SetLabelText(TLabelBar::NextScheduledLabel, "");
    labels_.SetLabelText(TLabelBar::DescriptionLabel, "Description"); // always shown
    if (frequencyShown_)
        labels_.SetLabelText(TLabelBar::FrequencyLabel, "Frequency");
    if (nextScheduledShown_)
        labels_.SetLabelText(TLabelBar::NextScheduledLabel, "Next Scheduled");
}

int TSchWindowLayout::MeasureText(const std::string& text) const {
    winlayer::WindowDC dc(hwnd_);
    winlayer::SelectObj use(dc, list_.GetFont());
    return TextWidth(dc, text);
}

void TSchWindowLayout::CalculateTabs() {
    // The description column is never narrower than the minimum text's width; the frequency column
    // is the width of kFrequencyColumnText in the list font, or 0 when hidden.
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
    const int count = list_.Count();
    // Every line is measured: the line with the longest description need not
    // be the widest, and its index goes stale when the list is re-sorted.
    winlayer::WindowDC dc(hwnd_);
    winlayer::SelectObj use(dc, list_.GetFont());
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest,
                          TabbedWidth(dc, list_.DisplayText(list_.GetLine(i)), list_.TabStops()));
    // An empty list gives 0; otherwise one X is added to the widest line as a margin.
    totalWidth_ = TotalTextWidth(count == 0, widest, TextWidth(dc, "X"));
}

int TSchWindowLayout::ClientWidth() const {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    // The client rectangle's left is 0, so right is its width.
    return client.right;
}

void TSchWindowLayout::AdjustScroller() {
    // For example, a total of 500 in a 400-pixel client gives a list 550 wide and a range of 150:
    // nMax 549 with a page of 400 lets the thumb reach 549 - 400 + 1 = 150. A total of 300 gives
    // range 0 and hides the bar.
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
    ::SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    // Every adjustment returns the view to the left edge, matching nPos.
    scrollPos_ = 0;
    Layout();
    // If no repaint is pending, one is requested so the view is redrawn at its new position.
    if (!::GetUpdateRect(hwnd_, nullptr, FALSE))
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TSchWindowLayout::Layout() {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    // The children are never narrower than the client area, so they fill it even when no scrolling
    // is needed.
    const int width = std::max(listWidth_, static_cast<int>(client.right));
    const int labelHeight = labelShown_ ? labels_.PreferredHeight() : 0;
    ::MoveWindow(labels_.Handle(), -scrollPos_, 0, width, labelHeight, TRUE);
    ::MoveWindow(list_.Handle(), -scrollPos_, labelHeight, width,
                 std::max(0, static_cast<int>(client.bottom) - labelHeight), TRUE);
}

void TSchWindowLayout::ScrollTo(int pos) {
    // For example, with range 150, a line right at 148 clamps to 150, and a page left from 100
    // clamps to 0.
    pos = std::clamp(pos, 0, scrollRange_);
    // An unchanged position skips the scroll bar update and the child moves.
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
        // The track position is read from the scroll bar because it holds 32 bits, while the
        // position in wParam has only 16.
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
    // A minimized window has an empty client area; the extents are kept as they were for the
    // restore.
    if (wParam != SIZE_MINIMIZED) {
        UpdateHorizontalScroll();
        AdjustScroller();
        ::InvalidateRect(hwnd_, nullptr, FALSE);
    }
    return 0;
}

LRESULT TSchWindowLayout::EvSetFont(WPARAM wParam, LPARAM lParam) {
    // The view returns to the left edge before the list takes the font and re-measures its rows.
    ScrollTo(0);
    list_.Send(WM_SETFONT, wParam, lParam);
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
    return 0;
}

LRESULT TSchWindowLayout::CmResizeGadgets(WPARAM, LPARAM) {
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
    // Sent with SendMessageA from AddString, so this runs before that call returns.
    return 1;
}

LRESULT TSchWindowLayout::EvDropFiles(WPARAM wParam, LPARAM) {
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    // DragFinish runs on every way out of this handler, once the names have been read.
    struct EndDrop {
        HDROP drop;
        ~EndDrop() { ::DragFinish(drop); }
    } end{drop};
    std::vector<TFileDrop> files = ReadDroppedFiles(drop);
    if (dropHandler_)
        dropHandler_(files);
    return 0;
}

void TSchWindowLayout::EvListDblClk() {
    ::PostMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(CM_EVENTEDIT, 0), 0);
}

} // namespace tempra
