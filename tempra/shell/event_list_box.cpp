#include "event_list_box.h"

#include "list_access.h"
#include "win/dpi.h"

#include <algorithm>
#include <iterator>

namespace tempra {

namespace {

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
        ::SendMessageA(::GetParent(hwnd_), WM_RESIZEGADGETS, 0, 0);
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

} // namespace tempra
