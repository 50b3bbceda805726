/*
 * Loads resource strings that split into a hint and a tooltip, and implements two bars. The
 * control bar builds a toolbar from gadgets and loads their pictures at the window's DPI. When it
 * is vertical, it re-lays its buttons into columns that fit a height. A thread keyboard hook
 * closes open tooltips on a key press. The status bar sizes its fields from character counts and
 * sample texts, keeps a message that a hint can temporarily cover, and answers accessibility
 * queries with its message text.
 */
#include "bars.h"

#include "win/dpi.h"

#include <oleacc.h>

#include <algorithm>

namespace winlayer {

// LoadStringA returns the number of characters copied, or 0 when the id has no string, so a
// missing string gives an empty result; text longer than the buffer comes back cut short.
std::string LoadResString(UINT id) {
    char buf[512];
    int n = ::LoadStringA(ModuleInstance(), id, buf, sizeof buf);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

// The part before the first newline, or the whole string when there is none: "Open\nOpen a file"
// gives "Open".
std::string HintText(UINT id) {
    std::string s = LoadResString(id);
    return s.substr(0, s.find('\n'));
}

// The part after the first newline, or empty when the string has no newline.
std::string TipText(UINT id) {
    std::string s = LoadResString(id);
    size_t nl = s.find('\n');
    return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}

// ---- control bar ----

namespace {

// In 100 % pixels: the gap a separator leaves, and the room around the buttons.
constexpr int kSeparatorWidth = 6;
constexpr int kMargin = 4;

// Lets the command router set a bar button's enabled state; the button is only sent
// TB_ENABLEBUTTON when its current state differs.
class ButtonEnabler : public CommandEnabler {
  public:
    ButtonEnabler(HWND bar, UINT id) : CommandEnabler(id), bar_(bar) {}
    void Enable(bool on) override {
        bool now = ::SendMessageA(bar_, TB_ISBUTTONENABLED, Id(), 0) != 0;
        if (now != on)
            ::SendMessageA(bar_, TB_ENABLEBUTTON, Id(), MAKELPARAM(on ? TRUE : FALSE, 0));
    }
    // Bar buttons keep no checked state, so a check request is ignored.
    void SetCheck(bool) override {}

  private:
    HWND bar_;
};

// The bars whose tips a key press hides (one per frame; the hook is per bar).
std::vector<HWND>& TipWindows() {
    // Shared by every bar in the process; Create adds to it and the destructor removes from it.
    static std::vector<HWND> tips;
    return tips;
}

} // namespace

ControlBar::~ControlBar() {
    if (images_)
        ImageList_Destroy(images_);
    // Tips were registered only together with the hook, so both are undone together.
    if (keyHook_) {
        ::UnhookWindowsHookEx(keyHook_);
        auto& all = TipWindows();
        all.erase(std::remove(all.begin(), all.end(), tips_), all.end());
    }
}

// Any key event closes every registered tooltip; IsWindow skips tip windows already destroyed. The
// event is always passed on to the next hook.
LRESULT CALLBACK ControlBar::KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION)
        for (HWND tips : TipWindows())
            if (::IsWindow(tips))
                ::SendMessageA(tips, TTM_POP, 0, 0);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A gadget with a bitmap becomes a button whose picture index counts only bitmapped gadgets; a
// gadget without one becomes a separator whose iBitmap holds its width. Gadgets {A, separator, B}
// give pictures 0 and 1.
HWND ControlBar::Create(HWND parent, UINT id, const std::vector<Gadget>& gadgets,
                        ArtChooser chooser) {
    gadgets_ = gadgets;
    chooser_ = chooser;
    // The bar draws no text of its own: its window text is what a reader calls it.
    CreateWin(0, TOOLBARCLASSNAMEA, "Control Bar",
              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT |
                  CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
              0, 0, 0, 0, parent, id);
    // The structure size must be set before any buttons are added.
    Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    dpi_ = dpi::ForWindow(parent);
    LoadPictures(dpi_);
    std::vector<TBBUTTON> buttons;
    int picture = 0;
    for (const Gadget& g : gadgets_) {
        TBBUTTON b{};
        if (g.bitmap) {
            b.iBitmap = picture++;
            b.idCommand = static_cast<int>(g.command);
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = TBSTYLE_BUTTON;
        } else {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = dpi::Scale(kSeparatorWidth, dpi_);
        }
        buttons.push_back(b);
    }
    Send(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // The hook is per thread and is installed only when the bar has a tooltip window.
    if (HWND tips = reinterpret_cast<HWND>(Send(TB_GETTOOLTIPS))) {
        ::SendMessageA(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 600);
        ::SendMessageA(tips, TTM_SETDELAYTIME, TTDT_RESHOW, 150);
        tips_ = tips;
        TipWindows().push_back(tips);
        keyHook_ = ::SetWindowsHookExA(WH_KEYBOARD, &ControlBar::KeyboardHook, nullptr,
                                       ::GetCurrentThreadId());
    }
    return hwnd_;
}

// The chooser may pick another resource for the DPI; if that resource fails to load, the base
// bitmap is used. The glyph size comes from the first picture that loads, and falls back to a
// scaled 16 by 16.
void ControlBar::LoadPictures(int dpi) {
    // Silver, grey, black and white of the pictures become the button
    // colours of the system, as the bar does with bitmaps given to it.
    std::vector<Bitmap> pictures;
    SIZE glyph{0, 0};
    for (const Gadget& g : gadgets_) {
        if (!g.bitmap)
            continue;
        const UINT chosen = chooser_ ? chooser_(g.bitmap, dpi) : g.bitmap;
        Bitmap bmp(::CreateMappedBitmap(ModuleInstance(), chosen, 0, nullptr, 0));
        if (!bmp && chosen != g.bitmap)
            bmp.Reset(::CreateMappedBitmap(ModuleInstance(), g.bitmap, 0, nullptr, 0));
        BITMAP info{};
        if (bmp && glyph.cx == 0 && ::GetObjectA(bmp.Get(), sizeof info, &info))
            glyph = SIZE{info.bmWidth, info.bmHeight};
        pictures.push_back(std::move(bmp));
    }
    if (glyph.cx == 0)
        glyph = SIZE{dpi::Scale(16, dpi), dpi::Scale(16, dpi)};
    HIMAGELIST list = ImageList_Create(glyph.cx, glyph.cy, ILC_COLOR24 | ILC_MASK,
                                       static_cast<int>(pictures.size()), 0);
    for (const Bitmap& bmp : pictures)
        ImageList_AddMasked(list, bmp.Get(), ::GetSysColor(COLOR_BTNFACE));
    Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(glyph.cx, glyph.cy));
    Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    // The room around a picture grows with the scale too.
    Send(TB_SETBUTTONSIZE, 0,
         MAKELPARAM(glyph.cx + dpi::Scale(7, dpi), glyph.cy + dpi::Scale(6, dpi)));
    // The old list is destroyed only after the bar has switched to the new one.
    if (images_)
        ImageList_Destroy(images_);
    images_ = list;
    glyph_ = glyph;
}

// Does nothing before Create or when the DPI is unchanged. It returns to one column because the
// button sizes change; a later FitHeight can widen the bar again.
void ControlBar::SetDpi(int dpi) {
    if (!hwnd_ || dpi == dpi_)
        return;
    dpi_ = dpi;
    LoadPictures(dpi);
    Rewrap(1);
}

// Rewrapping to one column also records the one-column height when the bar is vertical.
void ControlBar::SetVertical(bool vertical) {
    vertical_ = vertical;
    LONG_PTR style = ::GetWindowLongPtrA(hwnd_, GWL_STYLE);
    style = vertical ? (style | CCS_VERT) : (style & ~static_cast<LONG_PTR>(CCS_VERT));
    ::SetWindowLongPtrA(hwnd_, GWL_STYLE, style);
    Rewrap(1);
}

// Only a vertical bar with buttons rewraps. When the one-column height exceeds the given height,
// the usable rows are fitted first: with 3 rows and 10 buttons, columns = (10 + 2) / 3 = 4. The
// minimum is 2 columns.
void ControlBar::FitHeight(int height) {
    const int buttonHeight = HIWORD(Send(TB_GETBUTTONSIZE));
    int buttons = 0;
    for (const Gadget& g : gadgets_)
        buttons += g.bitmap ? 1 : 0;
    if (!vertical_ || buttonHeight <= 0 || buttons == 0)
        return;
    int columns = 1;
    if (oneColumnHeight_ > height) {
        const int rows = std::max(1, (height - dpi::Scale(kMargin, dpi_)) / buttonHeight);
        columns = std::max(2, (buttons + rows - 1) / rows);
    }
    if (columns != columns_)
        Rewrap(columns);
}

// Reads every button back and resets its wrap and hidden flags. A horizontal bar has no breaks. A
// vertical single column breaks after each item, separators included. With more columns,
// separators are hidden and a break follows every columns-th button: with 3 columns, after buttons
// 3, 6 and 9.
void ControlBar::Rewrap(int columns) {
    columns_ = columns;
    // The buttons are put in anew with their row breaks, keeping their states.
    std::vector<TBBUTTON> buttons;
    int inRow = 0;
    for (int i = 0, n = static_cast<int>(Send(TB_BUTTONCOUNT)); i < n; ++i) {
        TBBUTTON b{};
        if (!Send(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)))
            continue;
        const bool separator = (b.fsStyle & TBSTYLE_SEP) != 0;
        if (separator)
            b.iBitmap = dpi::Scale(kSeparatorWidth, dpi_);
        bool wrap = false;
        bool hidden = false;
        if (vertical_ && columns == 1) {
            wrap = true;
        } else if (vertical_) {
            hidden = separator;
            wrap = !separator && ++inRow % columns == 0;
        }
        b.fsState = wrap ? (b.fsState | TBSTATE_WRAP) : (b.fsState & ~TBSTATE_WRAP);
        if (separator)
            b.fsState = hidden ? (b.fsState | TBSTATE_HIDDEN) : (b.fsState & ~TBSTATE_HIDDEN);
        buttons.push_back(b);
    }
    // The changed states are applied by removing all buttons and adding them back.
    while (Send(TB_BUTTONCOUNT) > 0)
        Send(TB_DELETEBUTTON, 0);
    Send(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    Send(TB_AUTOSIZE);
    // FitHeight compares against this height to decide whether one column still fits.
    if (vertical_ && columns == 1)
        oneColumnHeight_ = NeededSize().cy;
}

// The union of the visible buttons' rectangles, plus the margin on the right and bottom.
SIZE ControlBar::NeededSize() const {
    RECT all{0, 0, 0, 0};
    int n = static_cast<int>(Send(TB_BUTTONCOUNT));
    for (int i = 0; i < n; ++i) {
        TBBUTTON b{};
        RECT r;
        // A wrapped separator may claim a whole row: the buttons set the size.
        if (Send(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)) && !(b.fsStyle & TBSTYLE_SEP) &&
            !(b.fsState & TBSTATE_HIDDEN) && Send(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)))
            ::UnionRect(&all, &all, &r);
    }
    const int margin = dpi::Scale(kMargin, dpi_);
    return SIZE{all.right + margin, all.bottom + margin};
}

// Each bitmapped gadget gets a temporary enabler that the router enables or disables from its
// handlers.
void ControlBar::UpdateButtons(EventHandler& router) {
    for (const Gadget& g : gadgets_)
        if (g.bitmap) {
            ButtonEnabler ce(hwnd_, g.command);
            router.RouteCommandEnable(ce);
        }
}

// ---- status bar ----

namespace {

// A reader hears the bar's name and, as its value, the text of the message area.
class StatusFacts final : public a11y::Facts {
  public:
    explicit StatusFacts(const StatusBar& bar) : bar_(bar) {}
    long Role(long) const override { return ROLE_SYSTEM_STATUSBAR; }
    std::string Name(long) const override { return "Status Bar"; }
    std::string Value(long) const override {
        char text[512] = "";
        // The low word is the message area's length; text too long for the buffer is reported as
        // empty.
        if (bar_.IsBound() && LOWORD(bar_.Send(SB_GETTEXTLENGTHA, 0)) < sizeof text)
            bar_.Send(SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }

  private:
    // The status bar owns this object through reader_, so the reference outlives it.
    const StatusBar& bar_;
};

} // namespace

// clang-format off
WL_BEGIN_TABLE(StatusBar)
    WL_EV(WM_GETOBJECT, EvGetObject),
WL_END_TABLE
// clang-format on

StatusBar::StatusBar() : reader_(std::make_unique<StatusFacts>(*this)) {}

StatusBar::~StatusBar() = default;

LRESULT StatusBar::EvGetObject(WPARAM wParam, LPARAM lParam) {
    // A nonzero answer means the query was for this object; anything else goes to the default
    // procedure.
    if (const LRESULT answer = a11y::AnswerGetObject(hwnd_, wParam, lParam, *reader_))
        return answer;
    return DefaultProc(WM_GETOBJECT, wParam, lParam);
}

HWND StatusBar::Create(HWND parent, UINT id, const std::vector<int>& fieldChars) {
    fieldChars_ = fieldChars;
    // Slot 0 stands for the message area, so fieldChars {10, 4} gives three parts.
    fields_.assign(fieldChars.size() + 1, std::string());
    samples_.assign(fieldChars.size() + 1, std::vector<std::string>());
    CreateWin(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE, 0,
              0, 0, 0, parent, id);
    dpi_ = dpi::ForWindow(parent);
    MakeFont();
    Resize();
    return hwnd_;
}

void StatusBar::MakeFont() {
    // An 8-point font for the bar, at its DPI.
    Font made(::CreateFontA(-::MulDiv(8, dpi_, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                            0, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif"));
    // The bar is switched to the new font before font_ releases the old one.
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(made.Get()), FALSE);
    font_ = std::move(made);
}

void StatusBar::SetDpi(int dpi) {
    if (!hwnd_ || dpi == dpi_)
        return;
    dpi_ = dpi;
    MakeFont();
    Resize();
}

int StatusBar::PreferredHeight() const {
    WindowDC dc(hwnd_);
    SelectObj sel(dc, font_.Get());
    TEXTMETRICA tm{};
    // The text height plus a scaled 7, at least a scaled 20; 13 stands in when the metrics cannot
    // be read.
    const int text = ::GetTextMetricsA(dc, &tm) ? tm.tmHeight : dpi::Scale(13, dpi_);
    return std::max(dpi::Scale(20, dpi_), text + dpi::Scale(7, dpi_));
}

void StatusBar::Resize() {
    if (!hwnd_)
        return;
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    std::vector<int> widths(fieldChars_.size() + 1, 0);
    {
        WindowDC dc(hwnd_);
        SelectObj sel(dc, font_.Get());
        TEXTMETRICA tm;
        // A field is as wide as its character count at the average character width, or its widest
        // sample if that is wider.
        int charWidth = ::GetTextMetricsA(dc, &tm) ? tm.tmAveCharWidth : 6;
        for (size_t i = 1; i < widths.size(); ++i) {
            widths[i] = fieldChars_[i - 1] * charWidth;
            for (const std::string& sample : samples_[i]) {
                SIZE ext{0, 0};
                if (!sample.empty() &&
                    ::GetTextExtentPoint32A(dc, sample.c_str(), static_cast<int>(sample.size()),
                                            &ext))
                    widths[i] = std::max(widths[i], static_cast<int>(ext.cx));
            }
        }
    }
    // The room of a field's borders and the grip.
    const int borders = dpi::Scale(12, dpi_);
    // Edges are laid from the right. With a 500-pixel client, fields 60 and 40 wide and borders of
    // 12, field 2 ends at 500 and field 1 at 448. The message area ends at 376, and is clamped to
    // 0 when space runs out.
    std::vector<int> edges(fieldChars_.size() + 1);
    int right = rc.right;
    for (size_t i = fieldChars_.size(); i > 0; --i) {
        edges[i] = right;
        right -= widths[i] + borders;
    }
    edges[0] = std::max(0, right);
    // -1 lets the last field reach the window's right edge.
    if (!edges.empty())
        edges.back() = -1;
    Send(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void StatusBar::Show(int part, const std::string& text, bool centred) {
    // A leading tab centres the text in its part.
    std::string shown = centred ? "\t" + text : text;
    Send(SB_SETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::SetFieldSamples(int index, const std::vector<std::string>& samples) {
    // The message area (index 0) has no samples; an out-of-range index is ignored.
    if (index > 0 && static_cast<size_t>(index) < samples_.size()) {
        samples_[static_cast<size_t>(index)] = samples;
        Resize();
    }
}

void StatusBar::SetMessage(const std::string& text) {
    message_ = text;
    // While a hint is shown, the message is stored and appears again when the hint is cleared.
    if (!hinting_)
        Show(0, message_, false);
}

void StatusBar::SetHint(const std::string& text) {
    // An empty hint clears hint mode and brings the stored message back.
    hinting_ = !text.empty();
    Show(0, hinting_ ? text : message_, false);
}

void StatusBar::SetField(int index, const std::string& text) {
    if (index <= 0 || static_cast<size_t>(index) >= fields_.size())
        return;
    // Unchanged text is not sent again; field texts are always centred.
    if (fields_[static_cast<size_t>(index)] == text)
        return;
    fields_[static_cast<size_t>(index)] = text;
    Show(index, text, true);
}

std::string StatusBar::FieldText(int index) const {
    // The message area reads as empty while a hint covers it.
    if (index == 0)
        return hinting_ ? std::string() : message_;
    if (index < 0 || static_cast<size_t>(index) >= fields_.size())
        return std::string();
    return fields_[static_cast<size_t>(index)];
}

} // namespace winlayer
