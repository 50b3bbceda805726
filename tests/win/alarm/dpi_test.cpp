// Wakely at the DPI the test runs at (the test command runs it at 96, 144 and
// 192): no window cuts off a text, every icon is drawn at the size of this
// DPI from art of that size, and a change of DPI lays the windows out again.
#include "dpi_checks.h"
#include "wakely_fixture.h"

namespace wakelytest {
namespace {

using dpicheck::IconSide;
using dpicheck::NothingClipped;
using dpicheck::OtherDpi;

const LocalTimeRules kUtc{};

void SelectKind(HWND d, int kind) {
    SendDlgItemMessageA(d, IDC_REPEAT, CB_SETCURSEL, kind, 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_REPEAT, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_REPEAT)));
}

// A double-click on the alarm dialog's icon.
void OpenIconChooser(HWND d) {
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_ALARMICON, STN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_ALARMICON)));
}

int ControlIconSide(HWND d, int id) {
    return IconSide(reinterpret_cast<HICON>(SendDlgItemMessageA(d, id, STM_GETICON, 0, 0)));
}

int ListIconSide(HWND list) {
    int width = 0, height = 0;
    ImageList_GetIconSize(
        reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), &width,
        &height);
    return width;
}

int ClientHeight(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r.bottom;
}

int Height(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

class DpiTest : public WakelyTest {
  protected:
    // Alarms with the longest date text (a Wednesday in September) and an
    // icon from a file.
    void StartWithAlarms() {
        char exe[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, sizeof exe);
        const int64_t wednesday = FromLocal(2027, 9, 29, 23, 58, 59, kUtc);
        WriteIni("[Events]\r\nNumber=2\r\nEvent1=Quarterly review of the budget\r\nTime1=" +
                 std::to_string(wednesday) + "\r\nIconNumber1=40\r\nEvent2=File icon\r\nTime2=" +
                 std::to_string(wednesday + 60) + "\r\nIconFile2=" + exe +
                 "\r\nIconNumber2=1\r\n[Event1]\r\nRoom 4\r\n");
        Start();
        UpdateWindow(main);
    }
};

TEST_F(DpiTest, TheMainWindowItsListAndItsIconsAreDrawnForThisDpi) {
    StartWithAlarms();
    const int dpi = dpicheck::DpiOf(main);
    const int small = dpi::SmallIconSize(dpi), large = dpi::IconSize(dpi);
    EXPECT_TRUE(NothingClipped(main));

    // Every icon has art of both sizes of this DPI: nothing is stretched.
    for (int id = IDI_BUILTIN_FIRST; id <= IDI_BUILTIN_LAST + 2; ++id) {
        const int icon = id <= IDI_BUILTIN_LAST       ? id
                         : id == IDI_BUILTIN_LAST + 1 ? IDI_WAKELY
                                                      : IDI_FLAG;
        EXPECT_EQ(dpicheck::IconArtSize(app.instance, icon, small), small) << icon;
        EXPECT_EQ(dpicheck::IconArtSize(app.instance, icon, large), large) << icon;
    }
    EXPECT_EQ(ListIconSide(List()), small);
    ASSERT_FALSE(effects.trayCalls.empty());
    EXPECT_EQ(IconSide(effects.trayCalls[0].second.hIcon), small);
    EXPECT_EQ(IconSide(reinterpret_cast<HICON>(SendMessageA(main, WM_GETICON, ICON_SMALL, 0))),
              small);
    EXPECT_EQ(IconSide(reinterpret_cast<HICON>(SendMessageA(main, WM_GETICON, ICON_BIG, 0))),
              large);

    // The columns are at least as wide as at 100 %, in this DPI's pixels,
    // and the dates and times show whole.
    const int widths96[] = {70, 150, 60, 80};
    for (int c = 0; c < 4; ++c)
        EXPECT_GE(SendMessageA(List(), LVM_GETCOLUMNWIDTH, c, 0),
                  dpicheck::Scaled(main, widths96[c]))
            << c;
    for (int row = 0; row < Rows(); ++row) {
        for (int c : {1, 2}) {
            const std::string text = Cell(row, c);
            const int width = static_cast<int>(SendMessageA(
                List(), LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
            EXPECT_LE(width + dpicheck::Scaled(main, 12),
                      SendMessageA(List(), LVM_GETCOLUMNWIDTH, c, 0))
                << text;
        }
    }
}

// Each dialog, in each of its states, in the order a user meets them.
TEST_F(DpiTest, NoDialogCutsOffATextAndTheirIconsFitThisDpi) {
    StartWithAlarms();
    Script add;
    add.On("Add event",
           [](HWND d) {
               EXPECT_TRUE(NothingClipped(d));
               EXPECT_EQ(ControlIconSide(d, IDC_ALARMICON), dpi::IconSize(dpicheck::DpiOf(d)));
               Click(d, IDC_SETTIME);
           })
        .On("Set time",
            [](HWND d) {
                for (int kind = 0; kind <= 4; ++kind) {
                    SelectKind(d, kind);
                    EXPECT_TRUE(NothingClipped(d)) << "kind " << kind;
                }
                Click(d, IDCANCEL);
            })
        .On("Add event", OpenIconChooser)
        .On("Choose Icon",
            [](HWND d) {
                EXPECT_TRUE(NothingClipped(d));
                EXPECT_EQ(SendDlgItemMessageA(d, IDC_ICONLIST, LB_GETITEMHEIGHT, 0, 0),
                          dpicheck::Scaled(d, 40));
                EXPECT_GE(ClientHeight(GetDlgItem(d, IDC_ICONLIST)), dpicheck::Scaled(d, 80))
                    << "two rows of icons, as at 100 %";
                Click(d, IDCANCEL);
            })
        .On("Add event", [](HWND d) { Click(d, IDCANCEL); });
    Command(CM_ADD);
    ASSERT_TRUE(add.Run());

    // The boxes of the system menu and the exit question, with the icon each shows.
    struct Box {
        const char* caption;
        UINT message, command;
        int icon; // 0 for none
    };
    const Box boxes[] = {
        {"About ", WM_SYSCOMMAND, CM_ABOUT, IDC_ABOUT_ICON},
        {"Alarm Sound", WM_SYSCOMMAND, CM_SOUND, 0},
        {"Exit", WM_COMMAND, CM_EXIT, 0},
    };
    for (const Box& b : boxes) {
        Script box;
        box.On(b.caption, [&](HWND d) {
            EXPECT_TRUE(NothingClipped(d));
            if (b.icon) {
                EXPECT_EQ(ControlIconSide(d, b.icon), dpi::IconSize(dpicheck::DpiOf(d)));
            }
            PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        });
        PostMessageA(main, b.message, b.command, 0);
        ASSERT_TRUE(box.Run()) << b.caption;
    }
}

TEST_F(DpiTest, TheNotificationWithItsSoundNoteFitsThisDpi) {
    effects.playable = false;
    WriteIni("[Events]\r\nNumber=1\r\nSound=file\r\nSoundFile=C:\\Media\\gone.wav\r\n"
             "Event1=Dentist at half past four\r\nTime1=" +
             std::to_string(app.Now() + 1) + "\r\nFlag1=2048\r\n[Event1]\r\nBring the card\r\n");
    // The script first: on a slow machine the alarm rings while Start pumps.
    Script rang;
    rang.On("Dentist at half past four", [](HWND d) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_SOUND_NOTE)));
        EXPECT_TRUE(NothingClipped(d));
        EXPECT_EQ(ControlIconSide(d, IDC_ALARMICON), dpi::IconSize(dpicheck::DpiOf(d)));
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    Start();
    ASSERT_TRUE(rang.Run(30000));
}

// As when the window is moved to a monitor of another scale: the window
// takes the suggested place, and what Wakely draws in pixels follows.
TEST_F(DpiTest, AChangeOfDpiDrawsTheIconsAndLaysTheWindowsOutAgain) {
    StartWithAlarms();
    const int dpi = dpicheck::DpiOf(main), other = OtherDpi(dpi);
    int columns[4];
    for (int c = 0; c < 4; ++c)
        columns[c] = static_cast<int>(SendMessageA(List(), LVM_GETCOLUMNWIDTH, c, 0));
    const RECT suggested = dpicheck::SendDpiChanged(main, dpi, other);
    RECT now;
    GetWindowRect(main, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested));
    EXPECT_EQ(ListIconSide(List()), dpi::SmallIconSize(other));
    UpdateWindow(List()); // the rows' icons drawn anew at that size
    EXPECT_GT(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(
                  SendMessageA(List(), LVM_GETIMAGELIST, LVSIL_SMALL, 0))),
              0);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(SendMessageA(List(), LVM_GETCOLUMNWIDTH, c, 0), MulDiv(columns[c], other, dpi),
                    1)
            << c;
    ASSERT_FALSE(effects.trayCalls.empty());
    EXPECT_EQ(effects.trayCalls.back().first, DWORD(NIM_MODIFY));
    EXPECT_EQ(IconSide(effects.trayCalls.back().second.hIcon), dpi::SmallIconSize(other));
    EXPECT_EQ(IconSide(reinterpret_cast<HICON>(SendMessageA(main, WM_GETICON, ICON_SMALL, 0))),
              dpi::SmallIconSize(other));

    // The dialogs: the alarm's icon, the icon cells, the set-time heights.
    Script dialogs;
    dialogs
        .On("Add event",
            [&](HWND d) {
                dpicheck::SendDpiChanged(d, dpi, other);
                EXPECT_EQ(ControlIconSide(d, IDC_ALARMICON), dpi::IconSize(other));
                Click(d, IDC_SETTIME);
            })
        .On("Set time",
            [&](HWND d) {
                SelectKind(d, 1);
                const int full = Height(d);
                SelectKind(d, 0);
                dpicheck::SendDpiChanged(d, dpi, other);
                SelectKind(d, 1);
                EXPECT_EQ(Height(d), MulDiv(full, other, dpi));
                Click(d, IDCANCEL);
            })
        .On("Add event", OpenIconChooser)
        .On("Choose Icon",
            [&](HWND d) {
                dpicheck::SendDpiChanged(d, dpi, other);
                EXPECT_EQ(SendDlgItemMessageA(d, IDC_ICONLIST, LB_GETITEMHEIGHT, 0, 0),
                          dpi::Scale(40, other));
                Pump();
                EXPECT_GE(ClientHeight(GetDlgItem(d, IDC_ICONLIST)), dpi::Scale(80, other));
                Click(d, IDCANCEL);
            })
        .On("Add event", [](HWND d) { Click(d, IDCANCEL); });
    Command(CM_ADD);
    ASSERT_TRUE(dialogs.Run());
}

} // namespace
} // namespace wakelytest
