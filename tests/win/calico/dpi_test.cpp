// calico at the DPI the test runs at (the test command runs it at 96, 144 and
// 192): the day icon is drawn for the size the notification area asks from
// art of that size, the options and help windows cut off no text, and a
// change of DPI draws the icons again.
#include "day_icons.h"
#include "dpi_checks.h"
#include "fixture.h"

using namespace calicotest;
using dpicheck::IconSide;

namespace {

class DpiTest : public CalicoTest {
  protected:
    int ProgramIconSide(HWND options) {
        return IconSide(reinterpret_cast<HICON>(
            ::SendDlgItemMessageA(options, IDC_PROGRAMICON, STM_GETICON, 0, 0)));
    }
};

TEST_F(DpiTest, TheDayIconIsDrawnForTheNotificationAreasSizeFromArtOfThatSize) {
    Start();
    const int size = dpi::SmallIconSize(dpicheck::DpiOf(Window()));
    EXPECT_EQ(size, ::GetSystemMetrics(SM_CXSMICON)) << "the size the notification area asks";
    EXPECT_EQ(IconSide(LastIcon().data.hIcon), size);
    Tray(WM_LBUTTONDBLCLK); // the copy feedback picture
    EXPECT_EQ(LastIcon().image, calico::kDayIconTable[calico::kFeedbackDay - 1]);
    EXPECT_EQ(IconSide(LastIcon().data.hIcon), size);

    HINSTANCE self = ::GetModuleHandleA(nullptr);
    for (int number : calico::kDayIconTable)
        EXPECT_EQ(dpicheck::IconArtSize(self, number, size), size) << number;
    const int large = dpi::IconSize(dpicheck::DpiOf(Window()));
    for (int side : {size, large})
        EXPECT_EQ(dpicheck::IconArtSize(self, IDI_CALICO, side), side);
}

TEST_F(DpiTest, TheOptionsAndHelpWindowsCutOffNoText) {
    StoreSettings(HKEY_LOCAL_MACHINE, "YUNT", "dddd D MMMM, yyyy");
    platform.SetDate(2026, 9, 30); // the longest long date: a Wednesday in September
    showWindows = true;
    Start();
    Command(CM_OPTIONS);
    HWND options = State().optionsWindow;
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(dpicheck::NothingClipped(options));
    EXPECT_EQ(ProgramIconSide(options), dpi::IconSize(dpicheck::DpiOf(options)));
    ::SendDlgItemMessageA(options, IDC_OPTIONSHELP, BM_CLICK, 0, 0);
    ASSERT_NE(State().helpWindow, nullptr);
    EXPECT_TRUE(dpicheck::NothingClipped(State().helpWindow));
}

// As when the monitor's scale changes: the icon handed to the shell, and the
// options window's picture, drawn for the new DPI.
TEST_F(DpiTest, AChangeOfDpiDrawsTheIconsAgain) {
    Start();
    const int from = dpicheck::DpiOf(Window()), to = dpicheck::OtherDpi(from);
    dpicheck::SendDpiChanged(Window(), from, to);
    EXPECT_EQ(LastIcon().message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(LastIcon().image, 132); // still White, the 22nd
    EXPECT_EQ(IconSide(LastIcon().data.hIcon), dpi::SmallIconSize(to));
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_EQ(IconSide(LastIcon().data.hIcon), dpi::SmallIconSize(to)) << "the feedback too";

    Command(CM_OPTIONS);
    HWND options = State().optionsWindow;
    ASSERT_NE(options, nullptr);
    dpicheck::SendDpiChanged(options, from, to);
    EXPECT_EQ(ProgramIconSide(options), dpi::IconSize(to));
}

} // namespace
