/*
 * Walks every descendant window of a given window and reports each control whose text, icon or
 * lines do not fit the room it has at the window's DPI, and each shown direct child that reaches
 * past the window's client area. ClippedControls enumerates the children with CheckChild, which
 * picks a check by window class and then checks the control's place. Every check measures with a
 * FontDC holding the control's own font and passes the needed and the available size to one shared
 * Report, whose lines name the class, control ID and text. NothingClipped turns those lines into a
 * gtest result, and the remaining helpers scale lengths, send a DPI change and read icon sizes.
 */
#include "dpi_checks.h"

#include "win/dpi.h"

#include <commctrl.h>

#include <algorithm>
#include <sstream>

namespace dpicheck {

namespace {

// Class name of up to 63 characters; a longer one comes back cut short and so matches none of the
// classes CheckChild tests.
std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Window text, cut at 1023 characters; empty when the window has none.
std::string TextOf(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

RECT ClientOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

// A DC of the window with the font the window draws its text in.
class FontDC {
  public:
    // WM_GETFONT gives null for a control that draws in the system font, so the stock system font
    // is selected instead and measures match what the control draws.
    explicit FontDC(HWND window, HFONT font = nullptr) : window_(window), dc_(GetDC(window)) {
        if (!font)
            font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
        old_ = SelectObject(dc_, font ? font : GetStockObject(SYSTEM_FONT));
    }
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    // Puts back the DC's former object before giving the DC back; copies are deleted so one DC is
    // never released twice.
    ~FontDC() {
        SelectObject(dc_, old_);
        ReleaseDC(window_, dc_);
    }
    // The text's extent as DrawText lays it out: on one line, or broken
    // into lines of at most `width` pixels.
    SIZE Measure(const std::string& text, UINT flags, int width = 0) const {
        // With DT_CALCRECT DrawText draws nothing and only resizes r: with DT_WORDBREAK it wraps
        // at `width` and sets the bottom to the text's height, with DT_SINGLELINE the right edge
        // grows to the text's width, so `width` may stay 0.
        RECT r{0, 0, width, 0};
        DrawTextA(dc_, text.c_str(), -1, &r, flags | DT_CALCRECT);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    int LineHeight() const {
        TEXTMETRICA tm{};
        // tmHeight is the font's full line height, ascent plus descent.
        GetTextMetricsA(dc_, &tm);
        return tm.tmHeight;
    }

  private:
    HWND window_;
    HDC dc_;
    HGDIOBJ old_;
};

class Report {
  public:
    // Lines read like Button 105 "Browse ...": text needs 80x16, has 50x25; the test finds a
    // control by the space, ID and quote in them.
    void Add(HWND control, const std::string& what, SIZE needs, SIZE has) {
        std::ostringstream line;
        line << ClassOf(control) << " " << GetDlgCtrlID(control) << " \"" << TextOf(control)
             << "\": " << what << " needs " << needs.cx << "x" << needs.cy << ", has " << has.cx
             << "x" << has.cy;
        lines.push_back(line.str());
    }
    // Adds a line when `needs` does not fit into `has`.
    void Fit(HWND control, const std::string& what, SIZE needs, SIZE has) {
        // Either side too large reports; a needed width of 0, as the line checks pass, never trips
        // the width test.
        if (needs.cx > has.cx || needs.cy > has.cy)
            Add(control, what, needs, has);
    }
    // In the order the controls were enumerated; one control may add several lines.
    std::vector<std::string> lines;
};

SIZE SizeOf(const RECT& r) {
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void CheckStatic(HWND control, Report& report) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    // The low bits name one kind of static; SS_ICON ones are compared by picture, not text.
    const LONG type = style & SS_TYPEMASK;
    const SIZE box = SizeOf(ClientOf(control));
    if (type == SS_ICON) {
        const HICON icon = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
        const int side = IconSide(icon);
        report.Fit(control, "icon", SIZE{side, side}, box);
        return;
    }
    // Only these plain text kinds are measured; bitmaps, frames, owner-drawn and other kinds fall
    // into neither set and return below.
    const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    const bool oneLine = type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
    const std::string text = TextOf(control);
    // Texts cut on purpose (with an ellipsis) and pictures are left alone.
    if ((!wraps && !oneLine) || (style & SS_ELLIPSISMASK) || text.empty())
        return;
    const FontDC dc(control);
    // Without SS_NOPREFIX the control treats & as the mark of an underlined letter, so DrawText
    // must handle it the same way to get the drawn width.
    const UINT flags = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0) |
                       (wraps ? DT_WORDBREAK : DT_SINGLELINE);
    // Wrapping text is broken at the client width and so can fail only on height: case 101 of the
    // test, a 70 by 10 box, needs two lines. One-line text fails on width.
    report.Fit(control, "text", dc.Measure(text, flags, box.cx), box);
}

void CheckButton(HWND control, Report& report) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    const std::string text = TextOf(control);
    if (text.empty())
        return;
    const SIZE box = SizeOf(ClientOf(control));
    const FontDC dc(control);
    // With BS_MULTILINE the text wraps at the room's width; otherwise it must fit on one line.
    const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // A check box or radio button drawn as a push button has no box beside
    // its text.
    const bool pushLike = (style & BS_PUSHLIKE) && type != BS_GROUPBOX && type != BS_OWNERDRAW;
    // A push-like check box or radio button is measured in the push-button room.
    switch (pushLike ? BS_PUSHBUTTON : type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
        // Inside the button's edges.
        const int edge = 2 * Scaled(control, 3);
        // At 100 % this takes 3 pixels off each side, 6 in all; the full client height is kept.
        const SIZE room{box.cx - edge, box.cy};
        report.Fit(control, "text", dc.Measure(text, lines, room.cx), room);
        break;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        // Beside the box or circle and the gap after it.
        const SIZE room{box.cx - Scaled(control, 13 + 4), box.cy};
        // The 13 + 4 pixels come off once, on the box's side of the text.
        report.Fit(control, "text", dc.Measure(text, lines, room.cx), room);
        break;
    }
    case BS_GROUPBOX: {
        // The caption stands in the frame's top line, a little in from its corner.
        const SIZE room{box.cx - 2 * Scaled(control, 8), box.cy};
        // Measured on one line with no width, since the caption never wraps; the room loses 8
        // scaled pixels on each side.
        report.Fit(control, "caption", dc.Measure(text, DT_SINGLELINE), room);
        break;
    }
    default: // drawn by the program
        break;
    }
}

// An edit is checked only for height: one line of its font must fit the client area, whatever its
// text.
void CheckEdit(HWND control, Report& report) {
    const FontDC dc(control);
    const SIZE box = SizeOf(ClientOf(control));
    report.Fit(control, "line", SIZE{0, dc.LineHeight()}, box);
}

void CheckComboBox(HWND control, Report& report) {
    const FontDC dc(control);
    const SIZE box = SizeOf(ClientOf(control));
    // Each choice in the field beside the arrow.
    const SIZE room{box.cx - dpi::Metric(SM_CXVSCROLL, DpiOf(control)) - Scaled(control, 6),
                    box.cy};
    // CB_ERR is -1, so on failure the loop runs no times.
    const int count = static_cast<int>(SendMessageA(control, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char item[256] = "";
        // Skips choices the 256-byte buffer cannot hold together with their terminating null.
        if (SendMessageA(control, CB_GETLBTEXTLEN, i, 0) >= LRESULT(sizeof item))
            continue;
        SendMessageA(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        const SIZE needs = dc.Measure(item, DT_SINGLELINE | DT_NOPREFIX);
        // Each failing choice gets its own line, named by its text.
        if (needs.cx > room.cx || needs.cy > room.cy)
            report.Add(control, std::string("choice \"") + item + "\"", needs, room);
    }
}

void CheckListView(HWND control, Report& report) {
    // With no row there is nothing to measure; a failing count, read as negative, returns too.
    if (SendMessageA(control, LVM_GETITEMCOUNT, 0, 0) <= 0)
        return;
    RECT row{};
    // LVM_GETITEMRECT takes the part to measure in `left`; LVIR_BOUNDS asks for the whole of row
    // 0.
    row.left = LVIR_BOUNDS;
    SendMessageA(control, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    const FontDC dc(control);
    int needs = dc.LineHeight();
    HIMAGELIST images =
        reinterpret_cast<HIMAGELIST>(SendMessageA(control, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    int width = 0, height = 0;
    // A row must be as tall as the taller of the font's line and the small icons.
    if (images && ImageList_GetIconSize(images, &width, &height))
        needs = std::max(needs, height);
    // Only heights are compared; both widths are 0.
    report.Fit(control, "row", SIZE{0, needs}, SIZE{0, row.bottom - row.top});
}

// The captions of a header's columns or a tab strip's tabs, each within its
// item less a margin on either side; `item` reads caption i and its place.
template <class ReadItem>
void CheckCaptions(HWND control, Report& report, const char* what, int count, int margin96,
                   ReadItem item) {
    const FontDC dc(control);
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        RECT r{};
        // The reader fills a caption of at most 127 characters plus its null, and the item's
        // rectangle.
        item(i, text, static_cast<int>(sizeof text), r);
        // With margin 6 at 100 % a 90-pixel column leaves 78 pixels for its caption; the full item
        // height is kept.
        const SIZE room{r.right - r.left - 2 * Scaled(control, margin96), r.bottom - r.top};
        const SIZE needs = dc.Measure(text, DT_SINGLELINE | DT_NOPREFIX);
        // Empty captions are skipped, since nothing of them can be cut.
        if (text[0] && (needs.cx > room.cx || needs.cy > room.cy))
            report.Add(control, std::string(what) + " \"" + text + "\"", needs, room);
    }
}

void CheckHeader(HWND control, Report& report) {
    const int count = static_cast<int>(SendMessageA(control, HDM_GETITEMCOUNT, 0, 0));
    // Columns lose 6 pixels at 100 % on either side; the header inside a report-style list view is
    // reached this way, because the walk visits descendants too.
    CheckCaptions(control, report, "column", count, 6, [&](int i, char* text, int size, RECT& r) {
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = size;
        SendMessageA(control, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        SendMessageA(control, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    });
}

void CheckTabs(HWND control, Report& report) {
    const int count = static_cast<int>(SendMessageA(control, TCM_GETITEMCOUNT, 0, 0));
    // Tabs lose 4 pixels at 100 % on either side.
    CheckCaptions(control, report, "tab", count, 4, [&](int i, char* text, int size, RECT& r) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = size;
        SendMessageA(control, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        SendMessageA(control, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    });
}

void CheckListBox(HWND control, Report& report) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
        return; // its lines are the program's
    const FontDC dc(control);
    // The height the list box gives each line, compared with one line of its font.
    const int line = static_cast<int>(SendMessageA(control, LB_GETITEMHEIGHT, 0, 0));
    report.Fit(control, "line", SIZE{0, dc.LineHeight()}, SIZE{0, line});
}

// A shown control cut by the edge of the window it stands in.
void CheckPlace(HWND window, HWND control, Report& report) {
    // Only direct children are placed against this client area; deeper ones such as a list view's
    // header lie in another window. Hidden controls are skipped here, though their contents were
    // checked.
    if (GetParent(control) != window || !(GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE))
        return;
    RECT r{};
    GetWindowRect(control, &r);
    // Turns the screen rectangle into the window's client coordinates, treating it as two points.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    const RECT client = ClientOf(window);
    // The needed size spans control and client together: a control from 430 to 530 in a 480-wide
    // client needs 530 across.
    if (r.left < client.left || r.top < client.top || r.right > client.right ||
        r.bottom > client.bottom)
        report.Add(control, "place",
                   SIZE{std::max(r.right, client.right) - std::min(r.left, client.left),
                        std::max(r.bottom, client.bottom) - std::min(r.top, client.top)},
                   SizeOf(client));
}

// Passed through the enumeration's LPARAM so that each callback sees the window and adds to the
// one report.
struct Walk {
    HWND window;
    Report report;
};

BOOL CALLBACK CheckChild(HWND control, LPARAM lParam) {
    Walk& walk = *reinterpret_cast<Walk*>(lParam);
    const std::string name = ClassOf(control);
    // Class names are compared without regard to case; a control of any other class gets only the
    // place check.
    if (lstrcmpiA(name.c_str(), "Static") == 0)
        CheckStatic(control, walk.report);
    else if (lstrcmpiA(name.c_str(), "Button") == 0)
        CheckButton(control, walk.report);
    else if (lstrcmpiA(name.c_str(), "Edit") == 0)
        CheckEdit(control, walk.report);
    else if (lstrcmpiA(name.c_str(), "ComboBox") == 0)
        CheckComboBox(control, walk.report);
    else if (lstrcmpiA(name.c_str(), "ListBox") == 0)
        CheckListBox(control, walk.report);
    else if (lstrcmpiA(name.c_str(), WC_LISTVIEWA) == 0)
        CheckListView(control, walk.report);
    else if (lstrcmpiA(name.c_str(), WC_HEADERA) == 0)
        CheckHeader(control, walk.report);
    else if (lstrcmpiA(name.c_str(), WC_TABCONTROLA) == 0)
        CheckTabs(control, walk.report);
    CheckPlace(walk.window, control, walk.report);
    // TRUE keeps the enumeration going.
    return TRUE;
}

} // namespace

int DpiOf(HWND window) {
    return dpi::ForWindow(window);
}

int Scaled(HWND window, int pixels96) {
    return dpi::Scale(pixels96, DpiOf(window));
}

std::vector<std::string> ClippedControls(HWND window) {
    Walk walk{window, {}};
    // EnumChildWindows visits all descendants, not only direct children, calling CheckChild for
    // each.
    EnumChildWindows(window, CheckChild, reinterpret_cast<LPARAM>(&walk));
    return walk.report.lines;
}

::testing::AssertionResult NothingClipped(HWND window) {
    const std::vector<std::string> lines = ClippedControls(window);
    if (lines.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    // For example "Checks" at 144 dpi cuts off:, followed by one indented line for each report
    // line.
    result << "\"" << TextOf(window) << "\" at " << DpiOf(window) << " dpi cuts off:";
    for (const std::string& line : lines)
        result << "\n  " << line;
    return result;
}

RECT SendDpiChanged(HWND window, int from, int to) {
    RECT r{};
    GetWindowRect(window, &r);
    // Keeps the top left corner and scales width and height by to/from with rounding: 400 wide
    // from 96 to 144 becomes 600.
    RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, to, from),
                   r.top + MulDiv(r.bottom - r.top, to, from)};
    // Both halves of wParam carry the new DPI; the suggested rectangle is passed by address.
    SendMessageA(window, dpi::kChangedMessage, MAKEWPARAM(to, to),
                 reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

int OtherDpi(int dpi) {
    // Below 144 the result is 192 and from 144 up it is 96, so it always differs from `dpi`: 96
    // gives 192, 192 gives 96.
    return dpi >= 144 ? 96 : 192;
}

int IconArtSize(HMODULE module, int iconId, int size) {
    // Finds the icon's directory under iconId; a failure at any step returns 0.
    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(iconId), MAKEINTRESOURCEA(14));
    BYTE* directory =
        group ? static_cast<BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
    if (!directory)
        return 0;
    // Picks the directory entry best matching size by size pixels and gives the resource ID of its
    // picture.
    const int entry = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC picture = FindResourceA(module, MAKEINTRESOURCEA(entry), MAKEINTRESOURCEA(3));
    const auto* bytes =
        picture ? static_cast<const BYTE*>(LockResource(LoadResource(module, picture))) : nullptr;
    if (!bytes)
        return 0;
    // A PNG picture tells its width in its header chunk, big-endian.
    if (bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return bytes[16] << 24 | bytes[17] << 16 | bytes[18] << 8 | bytes[19];
    // Otherwise the picture starts with a BITMAPINFOHEADER, whose width is the picture's side.
    return reinterpret_cast<const BITMAPINFOHEADER*>(bytes)->biWidth;
}

int IconSide(HICON icon) {
    ICONINFO info{};
    // 0 for no icon or when its bitmaps cannot be read.
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap{};
    // An icon may have only a mask bitmap; its width is then the side.
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    // GetIconInfo makes bitmaps that the caller must delete.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

} // namespace dpicheck
