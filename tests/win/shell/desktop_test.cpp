// The desktop file: its bytes, the restore at start-up and the defaults.
#include "gui_support.h"
#include "resource.h"
#include "win/dpi.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace guitest;

namespace {

// Little-endian readers over a desktop file image.
struct Reader {
    // The image is held by reference and must outlive the Reader; at is the offset of the next
    // byte to read.
    const std::string& bytes;
    size_t at = 0;
    // bytes.at throws std::out_of_range past the end, so a file that is too short fails the test.
    uint8_t Byte() { return static_cast<uint8_t>(bytes.at(at++)); }
    // Four bytes, least significant first: for example, 01 01 00 00 gives 257.
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= static_cast<uint32_t>(Byte()) << (8 * i);
        return w;
    }
    // A length word followed by that many bytes.
    std::string String() {
        uint32_t n = Word();
        std::string s = bytes.substr(at, n);
        at += n;
        return s;
    }
};

// The desktop file's sizes are 100 % pixels; the window shows them at its
// DPI, rounded as the program rounds them.
tempra::DesktopRect AtFrameDpi(HWND frame, const tempra::DesktopRect& r) {
    // Uses the program's own RectAtDpi, so the expectations round exactly as the window does at
    // the frame's DPI.
    return tempra::RectAtDpi(r, dpi::ForWindow(frame));
}
// The height goes through a DesktopFont because FontAtDpi scales whole fonts.
int FontHeightAtFrameDpi(HWND frame, int32_t height) {
    tempra::DesktopFont f;
    f.height = height;
    return tempra::FontAtDpi(f, dpi::ForWindow(frame)).height;
}

// Compares a window rectangle, given as edges, with a desktop rectangle, given as origin and size.
void ExpectWindowAt(const RECT& r, const tempra::DesktopRect& expected) {
    EXPECT_EQ(r.left, expected.x);
    EXPECT_EQ(r.top, expected.y);
    EXPECT_EQ(r.right - r.left, static_cast<int>(expected.width));
    EXPECT_EQ(r.bottom - r.top, static_cast<int>(expected.height));
}

TEST(ShellDesktop, FirstStartUsesTheDefaultLook) {
    ScratchDir dir;
    AppUnderTest ui;
    ExpectWindowAt(ui.WindowRect(), AtFrameDpi(ui.Frame(), {305, 132, 314, 245}));
    LOGFONTA lf{};
    ASSERT_TRUE(::GetObjectA(ui.App().Client().GetListFont(), sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    // The negative height is a character height in the LOGFONT sense, scaled to the frame's DPI
    // like the window.
    EXPECT_EQ(lf.lfHeight, FontHeightAtFrameDpi(ui.Frame(), -11));
    EXPECT_EQ(ui.Caption(), "Tempra");
    EXPECT_TRUE(ui.Checked(CM_SORTBYDESCRIPTION));
    EXPECT_TRUE(ui.SystemChecked(SC_ENABLESCHEDULING));
    EXPECT_FALSE(ui.SystemChecked(SC_ALWAYSONTOP));
    EXPECT_FALSE(Exists("tempra.dsk")); // reading writes nothing
}

// Saved with every setting at its start-up value, the file holds exactly the
// fields of the layout in order.
TEST(ShellDesktop, SaveSettingsNowWritesTheLayout) {
    ScratchDir dir;
    AppUnderTest ui;
    ui.Command(CM_SAVESETTINGSNOW);
    const std::string bytes = ReadFileBytes("tempra.dsk");
    // Fields are read in file order; on a mismatch each check reports the offset just past the
    // value read.
    Reader in{bytes};
    EXPECT_EQ(in.Byte(), 0x3A);
    EXPECT_EQ(in.Word(), 257u);
    const uint32_t expectedWords[] = {104, 305, 132, 314, 245, 1, 0, static_cast<uint32_t>(-11),
                                      0,   0,   0,   400};
    for (uint32_t w : expectedWords)
        EXPECT_EQ(in.Word(), w) << "at byte " << in.at;
    const uint8_t expectedBytes[] = {0, 0, 0, 1, 0, 0, 0, 0};
    for (uint8_t b : expectedBytes)
        EXPECT_EQ(in.Byte(), b) << "at byte " << in.at;
    // The font face is stored as a length-prefixed string.
    EXPECT_EQ(in.String(), "MS Sans Serif");
    // control, status, position, compact, on top, auto load, interval, label,
    // frequency, next scheduled
    const uint32_t flags[] = {1, 1, 0, 0, 0, 1, 10, 1, 1, 1};
    for (uint32_t w : flags)
        EXPECT_EQ(in.Word(), w) << "at byte " << in.at;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(in.String(), "");
    EXPECT_EQ(in.Word(), 0u); // scheduling disabled
    EXPECT_EQ(in.String(), "notepad.exe");
    EXPECT_EQ(in.String(), "notepad.exe");
    // The default event closes the file.
    EXPECT_EQ(bytes.substr(in.at), tempra::WriteDesktop(tempra::DesktopSettings{}).substr(in.at));
}

// The window is placed where 100 % pixels fall at the test's DPI: the file
// holds 100 % pixels, so other places come back rounded to the nearest.
TEST(ShellDesktop, SettingsComeBackAfterARestart) {
    ScratchDir dir;
    tempra::WriteSchedule(tempra::EventList{});
    const tempra::DesktopRect placed{40, 50, 420, 300};
    {
        AppUnderTest ui;
        // The window is placed at the frame's DPI so that, saved back as 100 % pixels, it gives
        // exactly placed.
        const tempra::DesktopRect r = AtFrameDpi(ui.Frame(), placed);
        ::MoveWindow(ui.Frame(), r.x, r.y, static_cast<int>(r.width), static_cast<int>(r.height),
                     TRUE);
        ui.Command(CM_SORTBYNEXTSCHEDULED);
        ui.Command(CM_TOGGLELABEL);
        ui.Command(CM_TOGGLESTATUS);
        ui.Command(CM_TOGGLEBAR);
        ui.Command(CM_SAVESETTINGS); // off: saved only by Save Settings Now
        ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_ALWAYSONTOP, 0);
        ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_ENABLESCHEDULING, 0);
        LOGFONTA lf{};
        // The font dialog is answered with bold Arial, at -15 in 100 % terms scaled to the frame's
        // DPI.
        lf.lfHeight = FontHeightAtFrameDpi(ui.Frame(), -15);
        lf.lfWeight = 700;
        lstrcpyA(lf.lfFaceName, "Arial");
        ui.Prompts().font = std::make_unique<LOGFONTA>(lf);
        ui.Command(CM_SELECTFONT);
        ui.App().DefaultEvent().description = "Default";
        WriteFileBytes("one.skd", tempra::WriteSchedule(tempra::EventList{}));
        // The name is given in mixed case, yet the recent item checked below must match
        // Kept("one.skd").
        ui.Prompts().fileNames = {"One.skd"};
        ui.Command(CM_FILEOPEN);
        // Saved explicitly, because Save Settings was turned off above.
        ui.Command(CM_SAVESETTINGSNOW);
    }
    const std::string saved = ReadFileBytes("tempra.dsk");
    tempra::DesktopSettings file;
    ASSERT_TRUE(tempra::LoadDesktopFile("tempra.dsk", file));
    // The file holds 100 % pixels and the 100 % font height, whatever the test's DPI.
    EXPECT_EQ(file.window, placed);
    EXPECT_EQ(file.font.height, -15);
    AppUnderTest ui;
    ExpectWindowAt(ui.WindowRect(), AtFrameDpi(ui.Frame(), placed));
    EXPECT_TRUE(ui.Checked(CM_SORTBYNEXTSCHEDULED));
    EXPECT_FALSE(ui.Checked(CM_TOGGLELABEL));
    EXPECT_FALSE(ui.App().Client().LabelShown());
    EXPECT_FALSE(ui.Checked(CM_TOGGLESTATUS));
    EXPECT_FALSE(guitest::Shown(::GetDlgItem(ui.Frame(), IDW_STATUSBAR)));
    // The single CM_TOGGLEBAR moved the bar from top (0) to left (1).
    EXPECT_EQ(ui.App().Settings().controlBarPosition, 1u);
    EXPECT_FALSE(ui.Checked(CM_SAVESETTINGS));
    EXPECT_TRUE(ui.SystemChecked(SC_ALWAYSONTOP));
    EXPECT_FALSE(ui.SystemChecked(SC_ENABLESCHEDULING));
    EXPECT_TRUE(ui.App().SchedulingDisabled());
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "Scheduling disabled");
    LOGFONTA lf{};
    ::GetObjectA(ui.App().Client().GetListFont(), sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, FontHeightAtFrameDpi(ui.Frame(), -15));
    EXPECT_EQ(ui.App().DefaultEvent().description, "Default");
    char item[MAX_PATH + 8] = "";
    ::GetMenuStringA(::GetMenu(ui.Frame()), CM_OPENFILE1, item, sizeof item, MF_BYCOMMAND);
    EXPECT_EQ(std::string(item), "&1 " + Kept("one.skd"));

    // Written again unchanged, the file is the same byte for byte.
    ui.Command(CM_SAVESETTINGSNOW);
    EXPECT_EQ(ReadFileBytes("tempra.dsk"), saved);
}

// The texts of the "&File" menu from "E&xit" on.
std::vector<std::string> FileMenuTail(HWND frame) {
    // Submenu 0 of the menu bar is &File.
    HMENU file = ::GetSubMenu(::GetMenu(frame), 0);
    std::vector<std::string> tail;
    bool after = false;
    for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
        char text[128] = "";
        ::GetMenuStringA(file, i, text, sizeof text, MF_BYPOSITION);
        const bool separator = (::GetMenuState(file, i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
        // From the Exit item on, every item is collected, and separators are written as "-".
        after = after || std::string(text).rfind("E&xit", 0) == 0;
        if (after)
            tail.push_back(separator ? "-" : text);
    }
    return tail;
}

// The window is on the task bar when it is neither a tool window nor owned by another window.
bool OnTheTaskBar(HWND frame) {
    return !(::GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) &&
           !::GetWindow(frame, GW_OWNER);
}

// Compact puts the menu bar away, not the recent files: restored or opened
// while compact, they are in "&File" once the menus are back.
TEST(ShellDesktop, RecentFilesSurviveCompactMode) {
    ScratchDir dir;
    tempra::DesktopSettings s;
    s.compact = true;
    // The empty entries give no menu items.
    s.recentFiles = {"a.skd", "b.skd", "", ""};
    WriteFileBytes("tempra.dsk", tempra::WriteDesktop(s));
    AppUnderTest ui;
    ASSERT_TRUE(ui.App().Frame().Compact());
    EXPECT_EQ(::GetMenu(ui.Frame()), nullptr);
    // Compact mode keeps the window on the task bar.
    EXPECT_TRUE(OnTheTaskBar(ui.Frame()));
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
    EXPECT_EQ(FileMenuTail(ui.Frame()),
              (std::vector<std::string>{"E&xit\tAlt+F4", "-", "&1 a.skd", "&2 b.skd"}));

    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
    // With the window compact again, opening c.skd must still update the recent files and the
    // title, even though the caption shows only Tempra.
    WriteFileBytes("c.skd", tempra::WriteSchedule(tempra::EventList{}));
    ui.Prompts().fileNames = {"c.skd"};
    ui.Command(CM_FILEOPEN);
    EXPECT_EQ(ui.Caption(), "Tempra");
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
    // The newly opened file goes first, and the restored ones move down one place.
    EXPECT_EQ(FileMenuTail(ui.Frame()),
              (std::vector<std::string>{"E&xit\tAlt+F4", "-", "&1 " + Kept("c.skd"), "&2 a.skd",
                                        "&3 b.skd"}));
    EXPECT_EQ(ui.Caption(), "Tempra - [" + Kept("c.skd") + "]");
}

TEST(ShellDesktop, FirstFileOpenedWhileCompactStartsTheRecentItems) {
    ScratchDir dir;
    AppUnderTest ui;
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
    EXPECT_TRUE(OnTheTaskBar(ui.Frame()));
    // This is opened with no recent files at all, so the first item and its separator must be
    // created while the menu bar is away.
    WriteFileBytes("one.skd", tempra::WriteSchedule(tempra::EventList{}));
    ui.Prompts().fileNames = {"one.skd"};
    ui.Command(CM_FILEOPEN);
    ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
    EXPECT_EQ(FileMenuTail(ui.Frame()),
              (std::vector<std::string>{"E&xit\tAlt+F4", "-", "&1 " + Kept("one.skd")}));
}

// Minimized or maximized, while compact too, the desktop keeps the window's
// ordinary rectangle, and a compact desktop brings the window back there.
TEST(ShellDesktop, CompactMinimizedOrMaximizedSavesTheOrdinaryRectangle) {
    ScratchDir dir;
    const tempra::DesktopRect placed{40, 50, 420, 300};
    // Each pass deletes the desktop file first, so only that pass's save is read back.
    for (int show : {SW_MINIMIZE, SW_MAXIMIZE}) {
        ::DeleteFileA("tempra.dsk");
        {
            AppUnderTest ui;
            const tempra::DesktopRect r = AtFrameDpi(ui.Frame(), placed);
            ::MoveWindow(ui.Frame(), r.x, r.y, static_cast<int>(r.width),
                         static_cast<int>(r.height), TRUE);
            ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
            ::ShowWindow(ui.Frame(), show);
            // Switched back and forth while minimized or maximized.
            ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
            ::SendMessageA(ui.Frame(), WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
            // Saved while still minimized or maximized, the rectangle must still be the ordinary
            // one set above.
            ui.Command(CM_SAVESETTINGSNOW);
        }
        tempra::DesktopSettings saved;
        ASSERT_TRUE(tempra::LoadDesktopFile("tempra.dsk", saved));
        EXPECT_TRUE(saved.compact) << show;
        EXPECT_EQ(saved.window, placed) << show;

        AppUnderTest ui;
        EXPECT_TRUE(ui.App().Frame().Compact());
        EXPECT_TRUE(OnTheTaskBar(ui.Frame()));
        ExpectWindowAt(ui.WindowRect(), AtFrameDpi(ui.Frame(), placed));
    }
}

TEST(ShellDesktop, UnusableFilesGiveTheDefaultPlacement) {
    ScratchDir dir;
    tempra::DesktopSettings s;
    s.window = tempra::DesktopRect{10, 20, 400, 300};
    const std::string good = tempra::WriteDesktop(s);
    std::string wrongTag = good;
    // One byte is changed, and a file altered this way must be refused.
    wrongTag[5] = 103;
    for (const std::string& bytes :
         {good.substr(0, good.size() / 2), good.substr(0, 30), wrongTag}) {
        WriteFileBytes("tempra.dsk", bytes);
        AppUnderTest ui;
        ExpectWindowAt(ui.WindowRect(), AtFrameDpi(ui.Frame(), {305, 132, 314, 245}));
        EXPECT_EQ(ReadFileBytes("tempra.dsk"), bytes); // left alone
    }
    // The unaltered file is accepted, which shows that the rejections came from the damage.
    WriteFileBytes("tempra.dsk", good);
    AppUnderTest ui;
    ExpectWindowAt(ui.WindowRect(), AtFrameDpi(ui.Frame(), s.window));
}

TEST(ShellDesktop, CloseWritesTheDesktopEvenWhenCancelled) {
    ScratchDir dir;
    AppUnderTest ui;
    ui.AddEvents({"c:\\a\\one.exe"});
    {
        BoxAnswerer answers({IDCANCEL});
        ::SendMessageA(ui.Frame(), WM_CLOSE, 0, 0);
        // The save question appears and Cancel keeps the window open, yet the desktop file has
        // already been written.
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    EXPECT_TRUE(::IsWindow(ui.Frame()));
    EXPECT_TRUE(Exists("tempra.dsk"));
    // Without the setting nothing is written.
    ::DeleteFileA("tempra.dsk");
    // Turns Save Settings off.
    ui.Command(CM_SAVESETTINGS);
    {
        BoxAnswerer answers({IDCANCEL});
        ::SendMessageA(ui.Frame(), WM_CLOSE, 0, 0);
    }
    EXPECT_FALSE(Exists("tempra.dsk"));
}

} // namespace
