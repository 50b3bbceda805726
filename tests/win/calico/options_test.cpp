// The options window, its help window, and the registry they write, for a
// user who may write the machine key and for one who may not.
#include "dpi_checks.h"
#include "fixture.h"

using namespace calicotest;

namespace {

// BST_INDETERMINATE also counts as unchecked here; only a plain check passes.
bool Checked(HWND dialog, int id) {
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}
// BM_CLICK is sent, not posted, so the dialog has handled the click and any enabling or closing it
// causes before the next line reads the state.
void Click(HWND dialog, int id) {
    ::SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
}

// SPI_GETWORKAREA gives the primary monitor's desktop without the task bar, the rectangle the
// placement checks measure from.
RECT WorkArea() {
    RECT area;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

class OptionsTest : public CalicoTest {
  protected:
    // Opens through the same CM_OPTIONS command the tray menu sends; on failure the EXPECT records
    // it but a null handle is still returned, so later checks fail too.
    HWND Open() {
        Command(CM_OPTIONS);
        HWND dialog = State().optionsWindow;
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
};

TEST_F(OptionsTest, ShowsTheSettingsAtTheBottomRight) {
    // Letter by letter, as the checks below read them: Y shifts the icon, U picks the User date, N
    // turns Auto-Insert off, T is the Transparent style.
    StoreSettings(HKEY_LOCAL_MACHINE, "YUNT", "'x' D");
    platform.SetDate(2026, 9, 30); // a long long date
    // Shown windows have real sizes, which the position checks need.
    showWindows = true;
    Start();
    HWND dialog = Open();
    EXPECT_EQ(WindowText(dialog), "Calico Options");
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), Window());
    // 30 and 20 pixels from the work area's corner at 100 %.
    RECT r, area = WorkArea();
    ::GetWindowRect(dialog, &r);
    // Both margins are scaled to the dialog's DPI, so at 150 % the right edge sits 45 pixels in.
    EXPECT_EQ(r.right, area.right - dpicheck::Scaled(dialog, 30));
    EXPECT_EQ(r.bottom, area.bottom - dpicheck::Scaled(dialog, 20));

    EXPECT_TRUE(Checked(dialog, IDC_SHIFTICON));
    EXPECT_FALSE(Checked(dialog, IDC_AUTOINSERT));
    EXPECT_TRUE(Checked(dialog, IDC_TRANSPARENT));
    EXPECT_FALSE(Checked(dialog, IDC_WHITE) || Checked(dialog, IDC_GRAY));
    EXPECT_TRUE(Checked(dialog, IDC_USERDATE));
    EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_USERFORMAT)), "'x' D");
    // The labels keep only the first 16 characters of the short date and 37 of the long one, so a
    // long date tests the cut.
    EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_SHORTDATE)),
              "Sh&ort Date (" + Locale(nullptr, DATE_SHORTDATE).substr(0, 16) + ")");
    EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_LONGDATE)),
              "&Long Date (" + Locale(nullptr, DATE_LONGDATE).substr(0, 37) + ")");

    // The format edit box is there for User only.
    HWND edit = ::GetDlgItem(dialog, IDC_USERFORMAT);
    EXPECT_TRUE(::IsWindowEnabled(edit));
    Click(dialog, IDC_SHORTDATE);
    EXPECT_FALSE(::IsWindowEnabled(edit));
    // Icon style is a separate radio group: clicking Gray leaves the date choice, and so the
    // disabled edit box, as they were.
    Click(dialog, IDC_GRAY);
    EXPECT_FALSE(::IsWindowEnabled(edit));
    Click(dialog, IDC_USERDATE);
    EXPECT_TRUE(::IsWindowEnabled(edit));
}

TEST_F(OptionsTest, OddLettersShowAsGrayAndLong) {
    // Letters the code does not know, "?" as style and "q" as date kind, fall back to Gray and
    // Long.
    StoreSettings(HKEY_LOCAL_MACHINE, "N?Yq", "");
    Start();
    HWND dialog = Open();
    EXPECT_TRUE(Checked(dialog, IDC_GRAY));
    EXPECT_TRUE(Checked(dialog, IDC_LONGDATE));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_USERFORMAT)));
}

TEST_F(OptionsTest, OkWritesTheRegistryAndRedrawsTheIcon) {
    Start();
    HWND dialog = Open();
    // Each click flips the default "NLYW": Shift N to Y, Auto-Insert Y to N, White to Gray, Long
    // to User, hence "YUNG" below.
    Click(dialog, IDC_SHIFTICON);
    Click(dialog, IDC_AUTOINSERT);
    Click(dialog, IDC_GRAY);
    Click(dialog, IDC_USERDATE);
    ::SetDlgItemTextA(dialog, IDC_USERFORMAT, "D 'of' MMMM");
    Click(dialog, IDOK);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(State().optionsWindow, nullptr);
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Settings"), "YUNG");
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Date Format"), "D 'of' MMMM");
    // While the machine key can be written, the user's key gets nothing.
    EXPECT_EQ(StoredValue(HKEY_CURRENT_USER, "Settings"), "<none>");
    EXPECT_EQ(LastIcon().message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(LastIcon().image, 184 + 22); // Gray, the 22nd
    Command(CM_COPYUSER);
    // D becomes the day with its ordinal, 22nd, and the quoted 'of' is copied as it stands.
    EXPECT_EQ(ClipboardText(), "22nd of " + Locale("MMMM"));

    // Not User: the stored format stays, whatever the edit box holds.
    dialog = Open();
    ::SetDlgItemTextA(dialog, IDC_USERFORMAT, "changed");
    Click(dialog, IDC_SHORTDATE);
    // Counted before OK, so any NIM_MODIFY that OK sends would show as a larger size.
    std::size_t calls = platform.icons.size();
    Click(dialog, IDOK);
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Settings"), "YSNG");
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Date Format"), "D 'of' MMMM");
    EXPECT_EQ(platform.icons.size(), calls); // same style: no redraw

    // Cancel changes nothing.
    dialog = Open();
    // These clicks would give "YSNW" with Long; Cancel must drop them all.
    Click(dialog, IDC_WHITE);
    Click(dialog, IDC_LONGDATE);
    Click(dialog, IDCANCEL);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Settings"), "YSNG");
    // The settings in memory are checked too, not only the registry.
    EXPECT_EQ(State().options.settings.Text(), "YSNG");
}

TEST_F(OptionsTest, AUserWithoutRightsToTheMachineKeyKeepsOptionsInTheirOwn) {
    // A store that refuses writes to the machine key, so the defaults land in the user's key.
    StandardUserStore standardUser;
    Start(standardUser);
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Settings"), "<none>");
    EXPECT_EQ(StoredValue(HKEY_CURRENT_USER, "Settings"), "NLYW");
    HWND dialog = Open();
    Click(dialog, IDC_TRANSPARENT);
    Click(dialog, IDC_USERDATE);
    ::SetDlgItemTextA(dialog, IDC_USERFORMAT, "yyyy-MM-dd");
    Click(dialog, IDOK);
    // Transparent replaces White and User replaces Long in "NLYW".
    EXPECT_EQ(StoredValue(HKEY_CURRENT_USER, "Settings"), "NUYT");
    EXPECT_EQ(StoredValue(HKEY_CURRENT_USER, "Date Format"), "yyyy-MM-dd");
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Settings"), "<none>");

    // The next start reads them back: Transparent icon, User on double-click.
    Restart(standardUser);
    EXPECT_EQ(LastIcon().image, 161 + 22 - 9);
    Tray(WM_LBUTTONDBLCLK);
    // The stored "yyyy-MM-dd" formats the fixture's date on a double-click.
    EXPECT_EQ(ClipboardText(), "1998-03-22");
}

TEST_F(OptionsTest, ReadOnlyMachineKeyIsReadAndChangesGoToTheUserKey) {
    StoreSettings(HKEY_LOCAL_MACHINE, "NSY", "dd.MM.yyyy"); // three letters: fourth is W
    StandardUserStore standardUser;
    Start(standardUser);
    // A short value is filled out in memory with W; the registry keeps its three letters.
    EXPECT_EQ(State().options.settings.Text(), "NSYW");
    EXPECT_EQ(LastIcon().image, 132);
    HWND dialog = Open();
    EXPECT_TRUE(Checked(dialog, IDC_WHITE));
    Click(dialog, IDC_GRAY);
    Click(dialog, IDOK);
    // The user's key gets all four letters and the machine key's format, not only the changed
    // letter.
    EXPECT_EQ(StoredValue(HKEY_CURRENT_USER, "Settings"), "NSYG");
    EXPECT_EQ(StoredValue(HKEY_CURRENT_USER, "Date Format"), "dd.MM.yyyy");
    EXPECT_EQ(StoredValue(HKEY_LOCAL_MACHINE, "Settings"), "NSY");
    // The user's key wins from now on, for any store.
    Restart(store);
    // The user's key is read before the machine key even when the machine key is writable.
    EXPECT_EQ(State().options.settings.Text(), "NSYG");
}

TEST_F(OptionsTest, HelpWindowOnLightYellow) {
    showWindows = true;
    Start();
    HWND dialog = Open();
    Click(dialog, IDC_OPTIONSHELP);
    HWND help = State().helpWindow;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(WindowText(help), "Calico Options Help");
    EXPECT_TRUE(::IsWindowVisible(help));
    // Calico's own picture in its title bar, drawn for its DPI.
    const int at = dpicheck::DpiOf(help);
    const auto smallIcon = reinterpret_cast<HICON>(::SendMessageA(help, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(smallIcon, nullptr);
    ICONINFO info{};
    // GetIconInfo makes new bitmaps that the caller must delete; a monochrome icon has no colour
    // bitmap, and its mask is as wide as the icon.
    ASSERT_TRUE(::GetIconInfo(smallIcon, &info));
    BITMAP bitmap{};
    ::GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, dpi::SmallIconSize(at));
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    EXPECT_NE(::SendMessageA(help, WM_GETICON, ICON_BIG, 0), 0);

    // On the screen, and beside the options window where there is room;
    // where there is none, behind it: no control of it is covered.
    RECT options, r, area = WorkArea();
    ::GetWindowRect(dialog, &options);
    ::GetWindowRect(help, &r);
    EXPECT_GE(r.left, area.left);
    EXPECT_GE(r.top, area.top);
    EXPECT_LE(r.right, area.right);
    RECT both;
    const bool overlap = ::IntersectRect(&both, &options, &r) != FALSE;
    // Room beside means both widths plus a 35-pixel scaled gap fit across the work area; with 300
    // and 400 at 100 % the area must be at least 735 wide.
    const bool roomBeside =
        (r.right - r.left) + (options.right - options.left) + dpicheck::Scaled(help, 35) <=
        area.right - area.left;
    if (roomBeside) {
        EXPECT_FALSE(overlap);
        EXPECT_EQ(::GetWindow(help, GW_OWNER), dialog);
        // 5 scaled pixels left of the options window and 30 below the work area's top.
        EXPECT_EQ(r.right, options.left - dpicheck::Scaled(help, 5)) << "left of it";
        EXPECT_EQ(r.top, area.top + dpicheck::Scaled(help, 30));
    }
    if (overlap) {
        // Walks the windows below the dialog in z-order; the help must be among them.
        bool behind = false;
        for (HWND w = ::GetWindow(dialog, GW_HWNDNEXT); w && !behind;
             w = ::GetWindow(w, GW_HWNDNEXT))
            behind = w == help;
        EXPECT_TRUE(behind) << "the help covers the options window";
        EXPECT_EQ(r.left, area.left) << "at the other side of the screen";
    }

    HDC dc = ::GetDC(help);
    // Sending WM_CTLCOLORDLG directly returns the brush the help paints its background with and
    // sets the mode on this DC.
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageA(
        help, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(help)));
    // A transparent mode lets text draw on the yellow without a white box behind it.
    EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    ::ReleaseDC(help, dc);
    LOGBRUSH lb{};
    // GetObject on a brush fills a LOGBRUSH whose colour is compared.
    ASSERT_TRUE(::GetObjectA(brush, sizeof lb, &lb));
    EXPECT_EQ(lb.lbColor, RGB(253, 255, 159));

    Click(dialog, IDC_OPTIONSHELP); // already open: the same window
    EXPECT_EQ(State().helpWindow, help);
    ::SendMessageA(help, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(help));
    EXPECT_EQ(State().helpWindow, nullptr);

    // Closing the options window takes an open help window with it.
    Click(dialog, IDC_OPTIONSHELP);
    help = State().helpWindow;
    ::SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_FALSE(::IsWindow(help));
    EXPECT_EQ(State().helpWindow, nullptr);
    EXPECT_EQ(State().optionsWindow, nullptr);
}

} // namespace
