// The clipping check itself, at the DPI the test runs at: controls made too
// small for their texts are reported, each for what it cuts off, and
// controls with room to spare are not.
#include "dpi_checks.h"

#include "win/dpi.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

// One control to create, in 100 % pixels scaled to the test's DPI, and whether the check must
// report it.
struct Case {
    int id;
    const char* className;
    DWORD style;
    const char* text;
    int x, y, width, height; // 100 % pixels
    // True when some line of the report must name this ID.
    bool clipped;
};

// Every case is a shown direct child, so the place check applies to it too.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Sizes far from the edge either way, so that the font a DPI gets cannot
// tip a case over.
const Case kCases[] = {
    {101, "Static", kChild | SS_LEFT, "A text that wraps onto a second line", 5, 5, 70, 10, true},
    {102, "Static", kChild | SS_LEFT, "A text that wraps onto a second line", 5, 20, 120, 60,
     false},
    {103, "Static", kChild | SS_LEFTNOWORDWRAP, "Wednesday", 5, 85, 20, 20, true},
    {104, "Static", kChild | SS_LEFT | SS_ENDELLIPSIS, "Cut off on purpose, with dots", 5, 110, 30,
     15, false},
    {105, "Button", kChild | BS_PUSHBUTTON, "Browse ...", 200, 5, 30, 25, true},
    {106, "Button", kChild | BS_PUSHBUTTON, "Browse ...", 200, 35, 120, 25, false},
    {107, "Button", kChild | BS_AUTOCHECKBOX, "Transparent (black text)", 200, 65, 70, 20, true},
    {108, "Button", kChild | BS_AUTORADIOBUTTON, "Transparent (black text)", 200, 90, 250, 20,
     false},
    {109, "Button", kChild | BS_GROUPBOX, "Date Format for Clipboard", 5, 140, 60, 60, true},
    {110, "Edit", kChild | WS_BORDER, "typed", 200, 120, 100, 6, true},
    {111, "Edit", kChild | WS_BORDER, "typed", 200, 140, 100, 30, false},
    {112, "ComboBox", kChild | CBS_DROPDOWNLIST, nullptr, 200, 180, 50, 100, true},
    {113, "Static", kChild | SS_LEFT, "Beyond the edge", 430, 250, 100, 20, true},
    {114, "Button", kChild | BS_AUTOCHECKBOX | BS_PUSHLIKE, "31", 330, 5, 24, 20, false},
    {115, "Button", kChild | BS_AUTOCHECKBOX | BS_PUSHLIKE, "Transparent (black text)", 330, 30, 40,
     20, true},
};

class DpiChecks : public ::testing::Test {
  protected:
    // A plain Static window serves as the parent; its client area becomes 480 by 300 at 100 %,
    // scaled, so case 113, reaching to 530, lies past its right edge.
    void SetUp() override {
        window = CreateWindowExA(0, "Static", "Checks", WS_POPUP | WS_CAPTION, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        // Read from the window itself, so that sizes and font follow its DPI.
        dpi = dpicheck::DpiOf(window);
        RECT r{0, 0, dpi::Scale(480, dpi), dpi::Scale(300, dpi)};
        // Grows the client rectangle by caption and frame, giving the outer size SetWindowPos
        // needs.
        AdjustWindowRect(&r, WS_POPUP | WS_CAPTION, FALSE);
        SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        // The dialogs' font at this DPI.
        font = CreateFontA(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    }
    void TearDown() override {
        // The window goes first, taking its controls with it, so no control still uses the font
        // when it is deleted.
        DestroyWindow(window);
        DeleteObject(font);
    }
    HWND Add(const char* className, DWORD style, const char* text, int x, int y, int width,
             int height, int id) {
        // The ID rides in the menu argument, as for any child window, and GetDlgCtrlID gives it
        // back in the report.
        HWND control = CreateWindowExA(
            0, className, text, style, dpi::Scale(x, dpi), dpi::Scale(y, dpi),
            dpi::Scale(width, dpi), dpi::Scale(height, dpi), window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
        // FALSE sets the font without redrawing; the test window is never shown.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    }
    // Whether a line of the report names the control.
    static bool Reported(const std::vector<std::string>& lines, int id) {
        // The space, ID and quote follow the report's format, so 101 cannot match 1010 or a number
        // in a text.
        const std::string name = " " + std::to_string(id) + " \"";
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(name) != std::string::npos;
        });
    }

    HWND window = nullptr;
    // Made in SetUp at 8 points for the DPI: -MulDiv(8, 96, 72) is -11, a character height of 11
    // pixels at 96 dpi, 16 at 144.
    HFONT font = nullptr;
    // Holds the base DPI only until SetUp reads the window's.
    int dpi = dpi::kBase;
};

TEST_F(DpiChecks, ControlsTooSmallForTheirTextsAreReportedAndNoOthers) {
    for (const Case& c : kCases) {
        HWND control = Add(c.className, c.style, c.text, c.x, c.y, c.width, c.height, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        // The combo box gets one choice far wider than its 50-pixel field.
        if (c.id == 112)
            SendMessageA(control, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>("A choice far longer than its box"));
    }
    // One walk covers all cases; each is then looked up by its ID.
    const std::vector<std::string> lines = dpicheck::ClippedControls(window);
    for (const Case& c : kCases)
        EXPECT_EQ(Reported(lines, c.id), c.clipped) << c.id << " at " << dpi << " dpi";
    // Some cases are clipped, so the assertion must fail.
    EXPECT_FALSE(dpicheck::NothingClipped(window));
}

TEST_F(DpiChecks, ListHeadersAndTabsShowTheirCaptionsWhole) {
    // Registers the common control classes before a list view or tab control is made.
    InitCommonControls();
    HWND list = Add(WC_LISTVIEWA, kChild | LVS_REPORT, "", 5, 5, 300, 100, 201);
    for (const char* title : {"Event", "Subject"}) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(title);
        column.cx = dpi::Scale(90, dpi);
        // Index 9 is past the end, so each column is added after the last.
        SendMessageA(list, LVM_INSERTCOLUMNA, 9, reinterpret_cast<LPARAM>(&column));
    }
    LVITEMA row{};
    row.mask = LVIF_TEXT;
    row.pszText = const_cast<char*>("Tea");
    // CheckListView measures only when a row exists.
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));

    // TCS_FIXEDWIDTH makes TCM_SETITEMSIZE set the width of every tab.
    HWND tabs = Add(WC_TABCONTROLA, kChild | TCS_FIXEDWIDTH, "", 5, 120, 400, 40, 202);
    for (const char* caption : {"Description", "Schedule"}) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(caption);
        SendMessageA(tabs, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(dpi::Scale(100, dpi), dpi::Scale(24, dpi)));
    // With 90-pixel columns and 100-pixel tabs every caption fits and nothing else is cut.
    std::vector<std::string> lines = dpicheck::ClippedControls(window);
    // The message, and so front(), is evaluated only when the check fails, that is when lines is
    // not empty.
    EXPECT_TRUE(lines.empty()) << lines.front();

    // Columns and tabs too narrow for their captions.
    for (int c : {0, 1})
        SendMessageA(list, LVM_SETCOLUMNWIDTH, c, dpi::Scale(12, dpi));
    // Twelve-pixel columns and 20-pixel tabs leave too little room for any caption.
    SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(dpi::Scale(20, dpi), dpi::Scale(24, dpi)));
    lines = dpicheck::ClippedControls(window);
    auto mentions = [&](const char* text) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    // Each caption is reported exactly once; the columns come through the list view's header
    // child.
    EXPECT_EQ(mentions("column \"Event\""), 1);
    EXPECT_EQ(mentions("column \"Subject\""), 1);
    EXPECT_EQ(mentions("tab \"Description\""), 1);
    EXPECT_EQ(mentions("tab \"Schedule\""), 1);
}

} // namespace
