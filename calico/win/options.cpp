// The options window and its help window, both modeless.
#include "calico.h"
#include "options_rules.h"
#include "resource.h"
#include "text_cut.h"

#include <algorithm>

namespace calico {

namespace {

constexpr std::size_t kShortDateButtonChars = 16;
constexpr std::size_t kLongDateButtonChars = 37;
constexpr COLORREF kHelpBackground = RGB(253, 255, 159);

const int kBackgroundButtons[] = {IDC_WHITE, IDC_GRAY, IDC_TRANSPARENT};
const int kDateButtons[] = {IDC_SHORTDATE, IDC_LONGDATE, IDC_USERDATE};

RECT WorkArea() {
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

std::string DateButtonText(const char* label, char format, std::size_t maxChars) {
    const CalicoState& s = Calico();
    std::string date =
        CutText(FormatDate(format, s.now, s.options.userFormat), maxChars, AnsiLeadByte);
    return std::string(label) + " (" + date + ")";
}

void EnableUserFormat(HWND dialog) {
    ::EnableWindow(::GetDlgItem(dialog, IDC_USERFORMAT),
                   ::IsDlgButtonChecked(dialog, IDC_USERDATE) == BST_CHECKED);
}

void InitOptions(HWND dialog) {
    CalicoState& s = Calico();
    OptionsChoice c = ChoiceFromSettings(s.options.settings, s.options.userFormat);
    ::CheckDlgButton(dialog, IDC_SHIFTICON, c.shiftAtStartup ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(dialog, IDC_AUTOINSERT, c.autoInsert ? BST_CHECKED : BST_UNCHECKED);
    ::CheckRadioButton(dialog, IDC_WHITE, IDC_TRANSPARENT,
                       kBackgroundButtons[static_cast<int>(c.background)]);
    ::SetDlgItemTextA(dialog, IDC_SHORTDATE,
                      DateButtonText("Sh&ort Date", 'S', kShortDateButtonChars).c_str());
    ::SetDlgItemTextA(dialog, IDC_LONGDATE,
                      DateButtonText("&Long Date", 'L', kLongDateButtonChars).c_str());
    ::CheckRadioButton(dialog, IDC_SHORTDATE, IDC_USERDATE, kDateButtons[static_cast<int>(c.date)]);
    ::SendDlgItemMessageA(dialog, IDC_USERFORMAT, EM_LIMITTEXT, kUserFormatMaxChars, 0);
    ::SetDlgItemTextA(dialog, IDC_USERFORMAT, c.userText.c_str());
    EnableUserFormat(dialog);
}

template <std::size_t N> int CheckedIndex(HWND dialog, const int (&ids)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (::IsDlgButtonChecked(dialog, ids[i]) == BST_CHECKED)
            return static_cast<int>(i);
    }
    return -1;
}

OptionsChoice ReadChoice(HWND dialog) {
    OptionsChoice c;
    c.shiftAtStartup = ::IsDlgButtonChecked(dialog, IDC_SHIFTICON) == BST_CHECKED;
    c.autoInsert = ::IsDlgButtonChecked(dialog, IDC_AUTOINSERT) == BST_CHECKED;
    int background = CheckedIndex(dialog, kBackgroundButtons);
    c.background = background < 0 ? Background::Gray : static_cast<Background>(background);
    int date = CheckedIndex(dialog, kDateButtons);
    c.date = date < 0 ? DateChoice::Long : static_cast<DateChoice>(date);
    // Room for double-byte characters; the rules cut it to 34 bytes.
    char text[2 * kUserFormatBytes] = "";
    ::GetDlgItemTextA(dialog, IDC_USERFORMAT, text, sizeof text);
    c.userText = text;
    return c;
}

void OnOptionsOk(HWND dialog) {
    CalicoState& s = Calico();
    OptionsResult r =
        ApplyOptions(s.options.settings, s.options.userFormat, ReadChoice(dialog), AnsiLeadByte);
    s.options.settings = r.settings;
    s.options.userFormat = r.userFormat;
    if (r.styleChanged && !s.busy)
        ShowDayImage(s.dayShown);
    SaveOptions(*s.store, s.options, r.writeUserFormat);
    ::DestroyWindow(dialog);
}

void OnOptionsCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDOK:
        return OnOptionsOk(dialog);
    case IDCANCEL:
        ::DestroyWindow(dialog);
        return;
    case IDC_OPTIONSHELP:
        return OpenOptionsHelp();
    case IDC_SHIFTICON:
        return;
    default:
        if (code == BN_CLICKED)
            EnableUserFormat(dialog);
    }
}

// The program's picture drawn for the window's DPI (the template's is the
// system's size).
void ShowProgramIcon(HWND dialog, int windowDpi) {
    CalicoState& s = Calico();
    const int size = dpi::IconSize(windowDpi);
    HICON icon = static_cast<HICON>(
        ::LoadImageA(s.instance, MAKEINTRESOURCEA(IDI_CALICO), IMAGE_ICON, size, size, 0));
    ::SendDlgItemMessageA(dialog, IDC_PROGRAMICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    s.optionsIcon.Reset(icon);
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        ShowProgramIcon(dialog, dpi::ForWindow(dialog));
        InitOptions(dialog);
        return TRUE;
    case dpi::kChangedMessage:
        // On a monitor of another scale: the picture drawn for it; the dialog
        // manager scales the font and the controls.
        ShowProgramIcon(dialog, dpi::OnChanged(dialog, wParam, lParam));
        return FALSE;
    case WM_COMMAND:
        OnOptionsCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        ::DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY: {
        CalicoState& s = Calico();
        s.optionsWindow = nullptr;
        // Owned by the options window it goes with it; placed behind it, it
        // is the hidden window's and goes here.
        if (s.helpWindow)
            ::DestroyWindow(s.helpWindow);
        s.helpWindow = nullptr;
        s.optionsIcon.Reset();
        return TRUE;
    }
    }
    return FALSE;
}

// Calico's picture in the help window's title bar (and the task switcher),
// drawn for the window's DPI: without it the system shows a stock one.
void ShowHelpIcons(HWND dialog, int windowDpi) {
    CalicoState& s = Calico();
    const int small = dpi::SmallIconSize(windowDpi), large = dpi::IconSize(windowDpi);
    HICON smallIcon = static_cast<HICON>(
        ::LoadImageA(s.instance, MAKEINTRESOURCEA(IDI_CALICO), IMAGE_ICON, small, small, 0));
    HICON largeIcon = static_cast<HICON>(
        ::LoadImageA(s.instance, MAKEINTRESOURCEA(IDI_CALICO), IMAGE_ICON, large, large, 0));
    ::SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    ::SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon));
    s.helpSmallIcon.Reset(smallIcon);
    s.helpLargeIcon.Reset(largeIcon);
}

// The help's colours: black on a note's pale yellow, or in a high-contrast
// scheme the system's own colours for a tip.
HBRUSH PaintHelp(HDC dc) {
    CalicoState& s = Calico();
    ::SetBkMode(dc, TRANSPARENT);
    if (s.platform->HighContrast()) {
        ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
        return ::GetSysColorBrush(COLOR_INFOBK);
    }
    ::SetTextColor(dc, RGB(0, 0, 0));
    return s.helpBrush.Get();
}

INT_PTR CALLBACK HelpProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CalicoState& s = Calico();
    switch (message) {
    case WM_INITDIALOG:
        ShowHelpIcons(dialog, dpi::ForWindow(dialog));
        // No focus yet: it would bring the window forward before it is
        // placed (behind the options window where there is no room beside).
        return FALSE;
    case dpi::kChangedMessage:
        ShowHelpIcons(dialog, dpi::OnChanged(dialog, wParam, lParam));
        return FALSE; // the dialog manager scales the texts
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return reinterpret_cast<INT_PTR>(PaintHelp(reinterpret_cast<HDC>(wParam)));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            ::DestroyWindow(dialog);
        return TRUE;
    case WM_CLOSE:
        ::DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        s.helpWindow = nullptr;
        ::SendMessageA(dialog, WM_SETICON, ICON_SMALL, 0);
        ::SendMessageA(dialog, WM_SETICON, ICON_BIG, 0);
        s.helpSmallIcon.Reset();
        s.helpLargeIcon.Reset();
        return TRUE;
    }
    return FALSE;
}

} // namespace

void OpenOptions() {
    CalicoState& s = Calico();
    if (s.optionsWindow) {
        s.platform->BringToForeground(s.optionsWindow);
        return;
    }
    HWND dialog =
        ::CreateDialogParamA(s.instance, MAKEINTRESOURCEA(IDD_OPTIONS), s.window, OptionsProc, 0);
    if (!dialog)
        return;
    s.optionsWindow = dialog;
    // Bottom right, clear of the task bar (the gaps are 100 % pixels).
    RECT r;
    ::GetWindowRect(dialog, &r);
    s.optionsWidth = r.right - r.left;
    RECT area = WorkArea();
    const int at = dpi::ForWindow(dialog);
    ::SetWindowPos(dialog, nullptr, area.right - s.optionsWidth - dpi::Scale(30, at),
                   area.bottom - (r.bottom - r.top) - dpi::Scale(20, at), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (s.showWindows)
        ::ShowWindow(dialog, SW_SHOW);
    s.platform->BringToForeground(dialog);
}

namespace {

bool Overlap(const RECT& a, const RECT& b) {
    RECT both;
    return ::IntersectRect(&both, &a, &b) != FALSE;
}

// Where the help window goes: beside the options window where there is room
// (left of it first, then right, above, below), clear of it. Where the
// screen has no such room (large scaling), false, and the place at the other
// side of the screen from it.
bool HelpPlace(const RECT& options, int width, int height, int gap, int top, POINT& at) {
    const RECT area = WorkArea();
    auto fits = [&](int x, int y) {
        const RECT r{x, y, x + width, y + height};
        return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
               r.bottom <= area.bottom && !Overlap(r, options);
    };
    const int y = std::max<int>(area.top, std::min<int>(top, area.bottom - height));
    const int x =
        std::max<int>(area.left, std::min<int>(options.right - width, area.right - width));
    const POINT tries[] = {{options.left - gap - width, y},
                           {options.right + gap, y},
                           {x, options.top - gap - height},
                           {x, options.bottom + gap}};
    for (const POINT& p : tries) {
        if (fits(p.x, p.y)) {
            at = p;
            return true;
        }
    }
    // The side of the screen away from the options window, from the top.
    const bool optionsRight = options.left + options.right > area.left + area.right;
    at.x = optionsRight ? area.left : std::max<int>(area.left, area.right - width);
    at.y = area.top;
    return false;
}

} // namespace

void OpenOptionsHelp() {
    CalicoState& s = Calico();
    if (s.helpWindow || !s.optionsWindow)
        return;
    if (!s.helpBrush)
        s.helpBrush.Reset(::CreateSolidBrush(kHelpBackground));
    // Made hidden first, to be measured at the options window's DPI.
    RECT options;
    ::GetWindowRect(s.optionsWindow, &options);
    HWND help = ::CreateDialogParamA(s.instance, MAKEINTRESOURCEA(IDD_OPTIONSHELP), s.optionsWindow,
                                     HelpProc, 0);
    if (!help)
        return;
    RECT r;
    ::GetWindowRect(help, &r);
    const int at = dpi::ForWindow(help);
    POINT place{};
    const bool beside = HelpPlace(options, r.right - r.left, r.bottom - r.top, dpi::Scale(5, at),
                                  WorkArea().top + dpi::Scale(30, at), place);
    if (!beside) {
        // No room beside it: the help lies behind the options window, which
        // stays whole in front; a click brings the help forward. An owned
        // window could never go behind its owner, so this one is the
        // hidden window's.
        ::DestroyWindow(help);
        help = ::CreateDialogParamA(s.instance, MAKEINTRESOURCEA(IDD_OPTIONSHELP), s.window,
                                    HelpProc, 0);
        if (!help)
            return;
    }
    s.helpWindow = help;
    const UINT show = s.showWindows ? SWP_SHOWWINDOW : 0;
    if (beside)
        ::SetWindowPos(help, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | show);
    else
        ::SetWindowPos(help, s.optionsWindow, place.x, place.y, 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE | show);
}

} // namespace calico
