// calico for a screen reader and in a high-contrast scheme: the options and
// help windows read with a name for every control and no mnemonic shared;
// the day icon and the help drawn in the scheme's colours.
#include "access_probe.h"
#include "fixture.h"

#include <map>

using namespace calicotest;

namespace {

using accesstest::SchemeColours;

// The colours of an icon's picture, with how many pixels have each.
std::map<COLORREF, int> IconColours(HICON icon) {
    std::map<COLORREF, int> count;
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return count;
    BITMAP bm{};
    ::GetObjectA(info.hbmColor, sizeof bm, &bm);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bm.bmWidth;
    format.bmiHeader.biHeight = -bm.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, info.hbmColor, 0, bm.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    for (DWORD p : pixels)
        ++count[RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)];
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return count;
}

void CheckAllNamed(HWND window) {
    SCOPED_TRACE(WindowText(window));
    const auto controls = accesstest::HearControls(window);
    EXPECT_FALSE(controls.empty());
    for (const auto& c : controls) {
        EXPECT_TRUE(c.heard.found) << accesstest::Described(c);
        EXPECT_FALSE(c.heard.name.empty()) << "nameless: " << accesstest::Described(c);
    }
    EXPECT_EQ(accesstest::SharedMnemonics(window), std::vector<std::string>{});
}

TEST_F(CalicoTest, TheOptionsAndHelpReadWithEveryControlNamed) {
    Start();
    Command(CM_OPTIONS);
    HWND options = State().optionsWindow;
    ASSERT_NE(options, nullptr);
    CheckAllNamed(options);
    ::SendDlgItemMessageA(options, IDC_OPTIONSHELP, BM_CLICK, 0, 0);
    ASSERT_NE(State().helpWindow, nullptr);
    CheckAllNamed(State().helpWindow);
}

const COLORREF kBlack = RGB(0, 0, 0), kYellow = RGB(255, 255, 0), kBlue = RGB(0, 0, 160),
               kWhite = RGB(255, 255, 255);

// Only the scheme's two colours, so that nothing is lost to a blend.
TEST_F(CalicoTest, InAHighContrastSchemeTheDayIconTakesItsColours) {
    SchemeColours scheme{{COLOR_WINDOW, kBlack},
                         {COLOR_WINDOWTEXT, kYellow},
                         {COLOR_HIGHLIGHT, kBlue},
                         {COLOR_HIGHLIGHTTEXT, kWhite}};
    platform.highContrast = true;
    Start();
    std::map<COLORREF, int> shown = IconColours(LastIcon().data.hIcon);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_GT(shown[kBlack], 100) << "the face";
    EXPECT_GT(shown[kYellow], 10) << "the frame and the number";

    // The copy's feedback shows the day in the selection's colours.
    Tray(WM_LBUTTONDBLCLK);
    shown = IconColours(LastIcon().data.hIcon);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_GT(shown[kBlue], 100);
    EXPECT_GT(shown[kWhite], 10);
    Timer(TIMER_FEEDBACK);
    EXPECT_GT(IconColours(LastIcon().data.hIcon)[kYellow], 10);

    // Switched off, the scheme change brings the drawn picture of the style back.
    platform.highContrast = false;
    ::SendMessageA(Window(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    shown = IconColours(LastIcon().data.hIcon);
    EXPECT_GT(shown.size(), 2u);
    EXPECT_EQ(shown[kYellow], 0);
}

// The help's pale yellow note stays at the default; in a high-contrast
// scheme it is the system's tip colours, its text too.
TEST_F(CalicoTest, TheHelpTakesTheTipColoursInAHighContrastScheme) {
    const COLORREF note = RGB(253, 255, 159);
    const COLORREF green = RGB(0, 255, 0);
    SchemeColours scheme{{COLOR_INFOBK, kBlue}, {COLOR_INFOTEXT, green}};
    showWindows = true;
    for (bool contrast : {false, true}) {
        SCOPED_TRACE(contrast);
        platform.highContrast = contrast;
        Start();
        Command(CM_OPTIONS);
        ASSERT_NE(State().optionsWindow, nullptr);
        ::SendDlgItemMessageA(State().optionsWindow, IDC_OPTIONSHELP, BM_CLICK, 0, 0);
        ASSERT_NE(State().helpWindow, nullptr);
        Pump();
        const std::map<COLORREF, int> shown = accesstest::ColoursOf(State().helpWindow);
        EXPECT_EQ(accesstest::PixelsOf(shown, note) > 1000, !contrast);
        EXPECT_EQ(accesstest::PixelsOf(shown, kBlue) > 1000, contrast);
        EXPECT_EQ(accesstest::PixelsOf(shown, green) > 20, contrast) << "the text";
        calico::StopCalico();
        Pump();
    }
}

} // namespace
