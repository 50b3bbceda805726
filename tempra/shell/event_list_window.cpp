#include "event_list_window.h"
#include "list_access.h"

#include "list_text.h"
#include "resource.h"
#include "win/dpi.h"

#include <algorithm>
#include <iterator>

namespace tempra {

namespace {

const char kLayoutClass[] = "TSchWindowLayout";
// Horizontal scrolling moves this many pixels per arrow click.
constexpr int kScrollLine = 8;

int SystemTextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int SystemTabbedWidth(HDC dc, const std::string& text, const int* tabs) {
    DWORD extent = ::GetTabbedTextExtentA(dc, text.data(), static_cast<int>(text.size()), 2,
                                          const_cast<int*>(tabs));
    return LOWORD(extent);
}

} // namespace

std::vector<TFileDrop> ReadDroppedFiles(HDROP drop) {
    std::vector<TFileDrop> files;
    UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = ::DragQueryFileA(drop, i, nullptr, 0);
        std::string name(length + 1, '\0');
        length = ::DragQueryFileA(drop, i, &name[0], length + 1);
        name.resize(length);
        TFileDrop file;
        file.fileName = name;
        file.inClientArea = ::DragQueryPoint(drop, &file.point) != FALSE;
        files.push_back(std::move(file));
    }
    return files;
}

// ---- TMainListBox ----

// clang-format off
WL_BEGIN_TABLE(TMainListBox)
    WL_EV(WM_SETFONT, EvSetFont),
    WL_EV(LB_GETTEXT, EvGetText),
    WL_EV(LB_GETTEXTLEN, EvGetTextLen),
    WL_EV(WM_CHAR, EvChar),
    WL_EV(WM_GETOBJECT, EvGetObject),
WL_END_TABLE
// clang-format on

// Measuring in the list's font for a whole pass over the lines. The DC, with
// the font selected, is taken only when the system has to measure: each one
// is a round trip to the window server under Wine.
class TMainListBox::Measure {
  public:
    explicit Measure(TMainListBox& list) : list_(list) {}
    ~Measure() {
        if (dc_) {
            ::SelectObject(dc_, oldFont_);
            ::ReleaseDC(list_.hwnd_, dc_);
        }
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    HDC Dc() {
        if (!dc_) {
            dc_ = ::GetDC(list_.hwnd_);
            oldFont_ = ::SelectObject(dc_, list_.GetFont());
        }
        return dc_;
    }
    const FontFacts& Facts() { return list_.font_.known ? list_.font_ : list_.Facts(Dc()); }
    int Width(std::string_view text) {
        const FontFacts& f = Facts();
        return f.sumsExact ? tempra::TextWidth(f.widths, text)
                           : SystemTextWidth(Dc(), std::string(text));
    }

  private:
    TMainListBox& list_;
    HDC dc_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
};

TMainListBox::TMainListBox() : reader_(MakeListFacts(*this)) {
    HDC screen = ::GetDC(nullptr);
    {
        winlayer::SelectObj use(screen, ::GetStockObject(SYSTEM_FONT));
        minDescriptionWidth_ = SystemTextWidth(screen, kMinDescriptionText);
    }
    ::ReleaseDC(nullptr, screen);
}

HWND TMainListBox::Create(HWND parent, UINT id) {
    // Every line is as high as the font: fixed height.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NODATA |
                        LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    return CreateWin(0, "LISTBOX", "", style, 0, 0, 100, 100, parent, id);
}

LRESULT TMainListBox::EvGetObject(WPARAM wParam, LPARAM lParam) {
    if (const LRESULT answer = a11y::AnswerGetObject(hwnd_, wParam, lParam, *reader_))
        return answer;
    return DefaultProc(WM_GETOBJECT, wParam, lParam);
}

void TMainListBox::SetupWindow() {
    UpdateItemHeight();
}

// Asked of the font once: its character widths, and whether the system's
// extents of this font are their sums (no double-byte code page, and every
// character alone and all of them in a row measure so).
const TMainListBox::FontFacts& TMainListBox::Facts(HDC dc) {
    if (font_.known)
        return font_;
    FontFacts f;
    f.known = true;
    f.xWidth = SystemTextWidth(dc, "X");
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    f.itemHeight = ItemHeight(tm.tmHeight, tm.tmExternalLeading);
    CPINFO cp{};
    INT widths[256] = {};
    if (::GetCPInfo(CP_ACP, &cp) && cp.MaxCharSize == 1 && ::GetCharWidth32A(dc, 0, 255, widths)) {
        std::copy(std::begin(widths), std::end(widths), f.widths.begin());
        std::string all;
        bool same = true;
        for (int c = 1; c < 256 && same; ++c) {
            const std::string one(1, static_cast<char>(c));
            same = SystemTextWidth(dc, one) == f.widths[c];
            all += one;
        }
        f.sumsExact = same && SystemTextWidth(dc, all) == tempra::TextWidth(f.widths, all);
    }
    font_ = f;
    return font_;
}

int TMainListBox::XWidth() {
    return Measure(*this).Facts().xWidth;
}

int TMainListBox::TextWidth(const std::string& text) {
    return Measure(*this).Width(text);
}

void TMainListBox::UpdateItemHeight() {
    Send(LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(Measure(*this).Facts().itemHeight));
}

void TMainListBox::AddLines(std::vector<std::string> lines) {
    if (lines.empty())
        return;
    bool longer = false;
    {
        Measure m(*this);
        const int xWidth = m.Facts().xWidth;
        int index = Count();
        for (std::string& line : lines) {
            line.resize(std::char_traits<char>::length(line.c_str()));
            longer |= longest_.Offer(m.Width(DescriptionPart(line)), xWidth, index++);
        }
    }
    if (lines_.empty())
        lines_ = std::move(lines);
    else
        lines_.insert(lines_.end(), std::make_move_iterator(lines.begin()),
                      std::make_move_iterator(lines.end()));
    ++linesVersion_;
    Send(LB_SETCOUNT, lines_.size());
    // The parent is told once the lines are in, so that its scroll width takes
    // in the new longest line and not only the ones before it.
    if (longer)
        ::SendMessageA(::GetParent(hwnd_), TSchWindowLayout::WM_RESIZEGADGETS, 0, 0);
}

int TMainListBox::AddString(const std::string& line) {
    AddLines({line});
    return Count() - 1;
}

void TMainListBox::ClearList() {
    lines_.clear();
    ++linesVersion_;
    Send(LB_RESETCONTENT);
}

std::string TMainListBox::GetLine(int index) const {
    return index >= 0 && index < Count() ? lines_[static_cast<size_t>(index)] : std::string();
}

int TMainListBox::GetSel() const {
    LRESULT sel = Send(LB_GETCURSEL);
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
    if (hwnd_)
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

HFONT TMainListBox::GetFont() const {
    HFONT font = hwnd_ ? reinterpret_cast<HFONT>(Send(WM_GETFONT)) : nullptr;
    return font ? font : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

void TMainListBox::ResetLongest() {
    longest_.Reset();
}

// Every line is looked at: the line with the longest description need not be
// the widest. Lines that fit their columns are summed from the character
// widths, and only the widest of them, with any that do not fit, is measured
// by the system (which also checks the sums on that line).
int TMainListBox::WidestLineExtent() {
    const Widest key{
        true, linesVersion_, {tabStops_[0], tabStops_[1]}, frequencyShown_, nextScheduledShown_, 0};
    if (widest_.valid && widest_.linesVersion == key.linesVersion &&
        widest_.tabs[0] == key.tabs[0] && widest_.tabs[1] == key.tabs[1] &&
        widest_.frequencyShown == key.frequencyShown &&
        widest_.nextScheduledShown == key.nextScheduledShown)
        return widest_.extent;

    Measure m(*this);
    const FontFacts& facts = m.Facts();
    auto exact = [&](const std::string& text) {
        return SystemTabbedWidth(m.Dc(), text, tabStops_);
    };
    int widest = 0, widestFitting = -1;
    size_t widestFittingLine = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int fitting = facts.sumsExact
                                ? FittingLineExtent(facts.widths, lines_[i], frequencyShown_,
                                                    nextScheduledShown_, tabStops_[0], tabStops_[1])
                                : -1;
        if (fitting < 0)
            widest = std::max(widest, exact(DisplayText(lines_[i])));
        else if (fitting > widestFitting) {
            widestFitting = fitting;
            widestFittingLine = i;
        }
    }
    if (widestFitting >= 0) {
        if (exact(DisplayText(lines_[widestFittingLine])) == widestFitting) {
            widest = std::max(widest, widestFitting);
        } else { // the system tabs otherwise: it measures every line
            for (const std::string& line : lines_)
                widest = std::max(widest, exact(DisplayText(line)));
        }
    }
    widest_ = key;
    widest_.extent = widest;
    return widest;
}

LRESULT TMainListBox::EvSetFont(WPARAM wParam, LPARAM lParam) {
    ResetLongest();
    LRESULT r = DefaultProc(WM_SETFONT, wParam, lParam);
    font_ = FontFacts();
    widest_.valid = false;
    UpdateItemHeight();
    return r;
}

// The stored texts, for whoever asks the box as a box with strings.
LRESULT TMainListBox::EvGetText(WPARAM index, LPARAM buffer) {
    if (static_cast<int>(index) < 0 || static_cast<int>(index) >= Count() || !buffer)
        return LB_ERR;
    const std::string& line = lines_[index];
    std::copy(line.begin(), line.end(), reinterpret_cast<char*>(buffer));
    reinterpret_cast<char*>(buffer)[line.size()] = '\0';
    return static_cast<LRESULT>(line.size());
}

LRESULT TMainListBox::EvGetTextLen(WPARAM index, LPARAM) {
    if (static_cast<int>(index) < 0 || static_cast<int>(index) >= Count())
        return LB_ERR;
    return static_cast<LRESULT>(lines_[index].size());
}

// A typed character selects the next line that begins with it, in any case,
// after the one with the caret and round to the top.
LRESULT TMainListBox::EvChar(WPARAM wParam, LPARAM) {
    const int count = Count();
    if (count == 0)
        return 0;
    const char typed = static_cast<char>(wParam);
    const int caret = static_cast<int>(Send(LB_GETCARETINDEX));
    for (int step = 1; step <= count; ++step) {
        const int i = ((caret < 0 ? -1 : caret) + step) % count;
        const std::string& line = lines_[static_cast<size_t>(i)];
        if (!line.empty() && ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, &typed, 1,
                                              line.data(), 1) == CSTR_EQUAL) {
            SetSel(i);
            ::SendMessageA(::GetParent(hwnd_), WM_COMMAND,
                           MAKEWPARAM(::GetDlgCtrlID(hwnd_), LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(hwnd_));
            break;
        }
    }
    return 0;
}

void TMainListBox::SetHorizontalOffset(int pixels) {
    if (pixels == horizontalOffset_)
        return;
    horizontalOffset_ = pixels;
    if (hwnd_) // every line fills its own background
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TMainListBox::DrawItem(DRAWITEMSTRUCT& dis) {
    if (dis.itemID == static_cast<UINT>(-1) || static_cast<int>(dis.itemID) >= Count())
        return;
    RECT rect = dis.rcItem;
    rect.top -= 1;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);

    winlayer::Brush brush(::CreateSolidBrush(back));
    ::FillRect(dis.hDC, &rect, brush.Get());
    std::string text = DisplayText(lines_[dis.itemID]);
    winlayer::SelectObj use(dis.hDC, GetFont());
    COLORREF oldColor = ::SetTextColor(dis.hDC, fore);
    int oldMode = ::SetBkMode(dis.hDC, TRANSPARENT);
    const int left = rect.left - horizontalOffset_;
    ::TabbedTextOutA(dis.hDC, left + dpi::Scale(2, dpi::ForWindow(hwnd_)), rect.top + 1,
                     text.data(), static_cast<int>(text.size()), 2, tabStops_, left);
    ::SetBkMode(dis.hDC, oldMode);
    ::SetTextColor(dis.hDC, oldColor);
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
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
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
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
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
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
    return 0;
}

LRESULT TSchWindowLayout::CmResizeGadgets(WPARAM, LPARAM) {
    CalculateTabs();
    UpdateHorizontalScroll();
    AdjustScroller();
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
    HDROP drop = reinterpret_cast<HDROP>(wParam);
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
