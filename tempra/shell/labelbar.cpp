#include "labelbar.h"
#include "list_access.h"

#include "art.h"
#include "resource.h"
#include "win/dpi.h"

namespace tempra {

namespace {

const char kClassName[] = "TempraLabelBar";
// Space left of each label's text, and above and below the text in the bar,
// in 100 % pixels.
constexpr int kTextInset = 2;
constexpr int kVerticalMargin = 4;

} // namespace

// clang-format off
WL_BEGIN_TABLE(TLabelBar)
    WL_EV(WM_PAINT, EvPaint),
    WL_EV(WM_ERASEBKGND, EvEraseBkgnd),
    WL_EV(WM_LBUTTONDOWN, EvLButtonDown),
    WL_EV(WM_GETOBJECT, EvGetObject),
WL_END_TABLE
// clang-format on

TLabelBar::TLabelBar()
    : gadgets_{{CM_SORTBYDESCRIPTION, 32, ""},
               {CM_SORTBYFREQUENCY, 13, ""},
               {CM_SORTBYNEXTSCHEDULED, 16, ""}},
      reader_(MakeLabelBarFacts(*this)) {}

HWND TLabelBar::Create(HWND parent, UINT id) {
    RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW);
    // Before the window exists: the font and brush are needed by SetupWindow.
    dpi_ = dpi::ForWindow(parent);
    MakeFontAndPattern();
    return CreateWin(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                     dpi::Scale(128, dpi_), dpi::Scale(22, dpi_), parent, id);
}

void TLabelBar::MakeFontAndPattern() {
    font_.Reset(::CreateFontA(-::MulDiv(8, dpi_, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    // The weave is 8 pixels up to 150 % and doubled at 200 %; its greys are
    // the scheme's 3-D colours, so that the labels stay legible on a dark face.
    HBITMAP bitmap = ArtSide(dpi_) >= 32 ? LoadSchemeArt(IDB_LABELPATTERN, dpi_)
                                         : LoadSchemeArt(IDB_LABELPATTERN, dpi::kBase);
    pattern_.Reset();
    if (bitmap) {
        pattern_.Reset(::CreatePatternBrush(bitmap));
        ::DeleteObject(bitmap); // the brush keeps its own copy of the pattern
    }
    if (!pattern_)
        pattern_.Reset(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)));
}

void TLabelBar::SetupWindow() {
    winlayer::WindowDC dc(hwnd_);
    winlayer::SelectObj use(dc, font_.Get());
    TEXTMETRICA tm;
    ::GetTextMetricsA(dc, &tm);
    for (Gadget& g : gadgets_)
        g.width = g.chars * tm.tmAveCharWidth;
    Measure();
}

void TLabelBar::Measure() {
    winlayer::WindowDC dc(hwnd_);
    winlayer::SelectObj use(dc, font_.Get());
    TEXTMETRICA tm;
    ::GetTextMetricsA(dc, &tm);
    SIZE space;
    ::GetTextExtentPoint32A(dc, " ", 1, &space);
    height_ = tm.tmHeight + 2 * dpi::Scale(kVerticalMargin, dpi_);
    // The list paints a line a little in and starts it with a blank; its
    // other columns begin right at their tab stops. The titles line up.
    gadgets_[DescriptionLabel].inset = dpi::Scale(kTextInset, dpi_) + space.cx;
    for (Gadget& g : gadgets_)
        g.textWidth = -1;
}

void TLabelBar::SetDpi(int dpi) {
    if (dpi == dpi_)
        return;
    dpi_ = dpi;
    MakeFontAndPattern();
    if (!hwnd_)
        return;
    Measure();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// The bar is repainted only for a change: the list sets the labels anew on
// every rebuild.
void TLabelBar::SetLabelText(Label label, const std::string& text) {
    Gadget& g = gadgets_[label];
    if (g.text == text)
        return;
    g.text = text;
    g.textWidth = -1;
    if (hwnd_)
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TLabelBar::SetLabelWidth(Label label, int width) {
    width = width < 0 ? 0 : width;
    if (gadgets_[label].width == width)
        return;
    gadgets_[label].width = width;
    if (hwnd_)
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

int TLabelBar::MeasureLabel(Label label) const {
    const Gadget& g = gadgets_[label];
    if (g.text.empty())
        return 0;
    if (g.textWidth < 0) {
        winlayer::WindowDC dc(hwnd_);
        winlayer::SelectObj use(dc, font_.Get());
        SIZE size;
        ::GetTextExtentPoint32A(dc, g.text.c_str(), static_cast<int>(g.text.size()), &size);
        g.textWidth = size.cx;
    }
    return g.textWidth + g.inset + dpi::Scale(kTextInset, dpi_);
}

int TLabelBar::PreferredHeight() const {
    return height_;
}

RECT TLabelBar::LabelRect(Label label) const {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    int left = 0;
    for (int i = 0; i < label; ++i)
        left += gadgets_[i].width;
    return RECT{left, 0, left + gadgets_[label].width, client.bottom};
}

UINT TLabelBar::CommandAt(POINT pt) const {
    for (int i = 0; i < LabelCount; ++i) {
        RECT r = LabelRect(static_cast<Label>(i));
        if (::PtInRect(&r, pt))
            return gadgets_[i].command;
    }
    return 0;
}

LRESULT TLabelBar::EvEraseBkgnd(WPARAM, LPARAM) {
    return 1;
} // painted whole in EvPaint

LRESULT TLabelBar::EvPaint(WPARAM, LPARAM) {
    winlayer::PaintDC dc(hwnd_);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    ::FillRect(dc, &client, pattern_.Get());
    winlayer::SelectObj use(dc, font_.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < LabelCount; ++i) {
        const Gadget& g = gadgets_[i];
        RECT r = LabelRect(static_cast<Label>(i));
        ::FillRect(dc, &r, pattern_.Get());
        if (g.text.empty() || r.right <= r.left)
            continue;
        RECT text = r;
        text.left += g.inset;
        ::DrawTextA(dc, g.text.c_str(), static_cast<int>(g.text.size()), &text,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return 0;
}

LRESULT TLabelBar::EvGetObject(WPARAM wParam, LPARAM lParam) {
    if (const LRESULT answer = a11y::AnswerGetObject(hwnd_, wParam, lParam, *reader_))
        return answer;
    return DefaultProc(WM_GETOBJECT, wParam, lParam);
}

LRESULT TLabelBar::EvLButtonDown(WPARAM, LPARAM lParam) {
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (UINT command = CommandAt(pt))
        ::PostMessageA(::GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return 0;
}

} // namespace tempra
