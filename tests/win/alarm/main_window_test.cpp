// The main window end to end: alarms added, edited and deleted through the
// real dialogs with alarm.ini checked after each step; notifications; a
// second start over a hand-written file.
#include "wakely_fixture.h"

namespace wakelytest {
namespace {

const LocalTimeRules kUtc{};

// Reads the pop-up menu and its place on the screen once it shows, then closes it.
struct MenuReader {
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (items && !OpenMenuItems().empty()) {
            *items = OpenMenuItems();
            items = nullptr;
            HWND window = nullptr;
            while ((window = FindWindowExA(nullptr, window, "#32768", nullptr)) &&
                   !IsWindowVisible(window)) {
            }
            if (window)
                GetWindowRect(window, &shownAt);
            EndMenu();
        }
    }
    static inline std::vector<std::pair<std::string, UINT>>* items = nullptr;
    static inline RECT shownAt{};
};

TEST_F(WakelyTest, AddEditCancelAndDeleteThroughTheDialogs) {
    Start();
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, CM_EDIT)));

    // Add: name, two subject lines, weekly on Monday and Friday at 7:30.
    Script add;
    add.On("Add event",
           [](HWND d) {
               SetDlgItemTextA(d, IDC_NAME, "Tea 100%");
               SetDlgItemTextA(d, IDC_SUBJECT, "Kettle on\r\nTwo cups");
               Click(d, IDC_SETTIME);
           })
        .On("Set time",
            [](HWND d) {
                SetDlgItemTextA(d, IDC_HOUR, "7");
                SetDlgItemTextA(d, IDC_MINUTE, "30");
                SendDlgItemMessageA(d, IDC_REPEAT, CB_SETCURSEL, 1, 0);
                SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_REPEAT, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_REPEAT)));
                // A new alarm is DAILY: every weekday starts checked.
                for (int day = 0; day < 7; ++day) {
                    EXPECT_EQ(IsDlgButtonChecked(d, IDC_WEEKDAY0 + day), BST_CHECKED);
                    CheckDlgButton(d, IDC_WEEKDAY0 + day,
                                   day == 1 || day == 5 ? BST_CHECKED : BST_UNCHECKED);
                }
                Click(d, IDOK);
            })
        .On("Add event", [](HWND d) {
            EXPECT_EQ(ItemText(d, IDC_TIME), "7:30:00");
            SetFocus(GetDlgItem(d, IDC_SUBJECT));
            Click(d, IDOK);
        });
    Command(CM_ADD);
    ASSERT_TRUE(add.Run());
    ASSERT_EQ(Rows(), 1);
    const AlarmRecord& added = *app.alarms.begin();
    EXPECT_EQ(added.flags, kWeekly | 2u | 32u);
    EXPECT_GT(added.due, app.Now());
    const LocalFields due = ToLocal(added.due, kUtc);
    EXPECT_TRUE(due.weekday == 1 || due.weekday == 5);
    EXPECT_EQ(ReadIni(),
              "[Events]\r\nNumber=1\r\nEvent1=Tea 100%\r\nTime1=" + std::to_string(added.due) +
                  "\r\nIconNumber1=0\r\nFlag1=290\r\nDayFlag1=0\r\n\r\n"
                  "[Event1]\r\nKettle on\r\nTwo cups\r\n");
    EXPECT_EQ(Cell(0, 0), "Tea 100%");
    EXPECT_EQ(Cell(0, 1), DateText(added.due, kUtc));
    EXPECT_EQ(Cell(0, 2), "7:30:00");
    EXPECT_EQ(Cell(0, 3), "Kettle on");

    // Edit, cancelled: nothing changes.
    const std::string before = ReadIni();
    Select(0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, CM_EDIT)));
    Script cancel;
    cancel.On("Edit event", [](HWND d) {
        EXPECT_EQ(ItemText(d, IDC_NAME), "Tea 100%");
        EXPECT_EQ(ItemText(d, IDC_SUBJECT), "Kettle on\r\nTwo cups\r\n");
        SetDlgItemTextA(d, IDC_NAME, "Changed");
        Click(d, IDCANCEL);
    });
    Command(CM_EDIT);
    ASSERT_TRUE(cancel.Run());
    EXPECT_EQ(ReadIni(), before);
    EXPECT_EQ(Cell(0, 0), "Tea 100%");

    // Edit: a new name and once, tomorrow at 9:15.
    const LocalFields tomorrow = ToLocal(app.Now() + 86400, kUtc);
    Script edit;
    edit.On("Edit event",
            [](HWND d) {
                SetDlgItemTextA(d, IDC_NAME, "Green tea");
                Click(d, IDC_SETTIME);
            })
        .On("Set time",
            [&](HWND d) {
                SendDlgItemMessageA(d, IDC_REPEAT, CB_SETCURSEL, 4, 0);
                SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_REPEAT, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_REPEAT)));
                SetDlgItemTextA(d, IDC_HOUR, "9");
                SetDlgItemTextA(d, IDC_MINUTE, "15");
                SetDlgItemInt(d, IDC_DAY, tomorrow.day, FALSE);
                SetDlgItemInt(d, IDC_MONTH, tomorrow.month, FALSE);
                SetDlgItemInt(d, IDC_YEAR, static_cast<UINT>(tomorrow.year), FALSE);
                Click(d, IDOK);
            })
        .On("Edit event", [](HWND d) {
            SetFocus(GetDlgItem(d, IDC_SUBJECT));
            Click(d, IDOK);
        });
    Select(0);
    Command(CM_EDIT);
    ASSERT_TRUE(edit.Run());
    const int64_t once = FromLocal(tomorrow.year, tomorrow.month, tomorrow.day, 9, 15, 0, kUtc);
    const IniProfile ini = Ini();
    EXPECT_EQ(ini.Get("Events", "Event1", "", 99), "Green tea");
    EXPECT_EQ(ini.Get("Events", "Time1", "", 99), std::to_string(once));
    EXPECT_EQ(ini.Get("Events", "Flag1", "", 99), "2048");
    EXPECT_EQ(ini.Get("Events", "Number", "", 99), "1");
    EXPECT_EQ(Cell(0, 0), "Green tea");
    EXPECT_EQ(Cell(0, 2), "9:15:00");

    // Delete with the Delete key: every key and the subject go.
    Select(0);
    SendMessageA(List(), WM_KEYDOWN, VK_DELETE, 0);
    Pump();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(ReadIni(), "[Events]\r\nNumber=0\r\n");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, CM_DELETE)));
}

// A new alarm has no days of the month yet: made MONTHLY it offers the day
// it is due, and OK as shown rings on that day only.
TEST_F(WakelyTest, ANewAlarmMadeMonthlyOffersItsOwnDay) {
    Start();
    const unsigned day = ToLocal(FloorDiv(app.Now(), 60) * 60 + 3600, kUtc).day;
    Script add;
    add.On("Add event", [](HWND d) { Click(d, IDC_SETTIME); })
        .On("Set time",
            [&](HWND d) {
                SendDlgItemMessageA(d, IDC_REPEAT, CB_SETCURSEL, 2, 0);
                SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_REPEAT, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_REPEAT)));
                for (unsigned d1 = 1; d1 <= 31; ++d1)
                    EXPECT_EQ(IsDlgButtonChecked(d, IDC_MONTHDAY1 + d1 - 1) == BST_CHECKED,
                              d1 == day)
                        << d1;
                Click(d, IDOK);
            })
        .On("Add event", [](HWND d) {
            SetFocus(GetDlgItem(d, IDC_SUBJECT));
            Click(d, IDOK);
        });
    Command(CM_ADD);
    ASSERT_TRUE(add.Run());
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(app.alarms.begin()->flags, kMonthlyFlags);
    EXPECT_EQ(app.alarms.begin()->dayMask, 1u << (day - 1));
    EXPECT_EQ(Ini().Get("Events", "DayFlag1", "", 99), std::to_string(1u << (day - 1)));
}

// The list holds no rows of its own: it asks for the rows it draws, and an
// icon is drawn into its images only once a row shows it, shared by every
// alarm with that icon. Typing a name's first letters still finds the row.
TEST_F(WakelyTest, TheListAsksOnlyForTheRowsItShows) {
    const int64_t now = app.Now();
    std::string text = "[Events]\r\nNumber=1000\r\n";
    for (int n = 1; n <= 1000; ++n) {
        const std::string k = std::to_string(n);
        text += "Event" + k + "=" + (n == 400 ? std::string("Zebra") : "Alarm " + k) + "\r\nTime" +
                k + "=" + std::to_string(now + 86400 + n) + "\r\nIconNumber" + k + "=" +
                std::to_string(n % kBuiltinIconCount) + "\r\n";
    }
    WriteIni(text);
    Start();
    UpdateWindow(main);
    ASSERT_EQ(Rows(), 1000);
    HIMAGELIST images =
        reinterpret_cast<HIMAGELIST>(SendMessageA(List(), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    const int drawn = ImageList_GetImageCount(images);
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 30) << "only the icons of the rows in sight";
    auto image = [&](int row) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    };
    // Rows 0 and 61 are alarms 1000 and 939, both with icon 24.
    EXPECT_EQ(image(0), image(61));
    EXPECT_NE(image(0), image(1));
    EXPECT_EQ(Cell(600, 0), "Zebra");
    EXPECT_EQ(Cell(999, 0), "Alarm 1");
    EXPECT_EQ(Cell(999, 2), TimeText(now + 86401, kUtc));

    SetFocus(List());
    SendMessageA(List(), WM_CHAR, 'z', 1);
    EXPECT_EQ(SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 600);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, CM_DELETE)));
    SendMessageA(List(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Rows(), 999);
    EXPECT_EQ(app.alarms.FindById(400), nullptr);
    EXPECT_EQ(Cell(600, 0), "Alarm 399") << "the rows below moved up";
    EXPECT_EQ(Ini().Get("Events", "Event400", "gone", 99), "gone");
}

TEST_F(WakelyTest, ADueOnceAlarmShowsItsNotificationAndIsGone) {
    const int64_t due = app.Now() + 1;
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=Wake up\r\nTime1=" + std::to_string(due) +
             "\r\nFlag1=2048\r\nIconNumber1=3\r\n[Event1]\r\nStretch\r\n" + std::string(200, 'x') +
             "\r\n");
    // The script first: on a slow machine the alarm rings while Start pumps.
    Script notified;
    notified.On("Wake up", [&](HWND d) {
        EXPECT_GE(app.Now(), due);
        EXPECT_EQ(ItemText(d, IDC_DATE), DateText(app.Now(), kUtc));
        EXPECT_FALSE(ItemText(d, IDC_TIME).empty());
        EXPECT_EQ(ItemText(d, IDC_SUBJECT), "Stretch\r\n" + std::string(200, 'x') + "\r\n");
        EXPECT_TRUE(SendDlgItemMessageA(d, IDC_ALARMICON, STM_GETICON, 0, 0) != 0);
        EXPECT_EQ(effects.beeps, 1) << "the beep comes first";
        SendMessageA(d, WM_COMMAND, IDOK, 0); // Enter does not close it
        EXPECT_TRUE(IsWindow(d));
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0); // Escape does
    });
    Start();
    ASSERT_TRUE(notified.Run(30000));
    Pump();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(app.alarms.Empty());
    EXPECT_EQ(Ini().Get("Events", "Event1", "gone", 99), "gone");
    EXPECT_EQ(Ini().Get("Events", "Number", "", 99), "0");
}

TEST_F(WakelyTest, SecondStartOverAHandWrittenFile) {
    const int64_t now = app.Now();
    const int64_t passedDaily = now - 2 * 86400 + 600;
    WriteIni("; written by hand\r\n"
             "[events]\r\n"
             "NUMBER=5\r\n"
             "Event2=Daily\r\n"
             "Time2=" +
             std::to_string(passedDaily) +
             "\r\n"
             "Event4=Missing keys\r\n"
             "Event7=Far ahead\r\n"
             "Time7=4102444800\r\n"
             "Flag7=2048\r\n"
             "DayFlag7=-5\r\n"
             "Event9=Missed\r\n"
             "Time9=" +
             std::to_string(now - 3600) +
             "\r\n"
             "Flag9=2048\r\n"
             "[Event9]\r\n"
             "Was at the dentist\r\n");
    Script missed;
    missed.On("Missed", [&](HWND d) {
        // Shown at once, telling when it was due.
        EXPECT_EQ(ItemText(d, IDC_TIME), TimeText(now - 3600, kUtc));
        EXPECT_EQ(ItemText(d, IDC_SUBJECT), "Was at the dentist\r\n");
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    const LoadResult loaded = Start();
    EXPECT_EQ(loaded.missed, std::vector<uint32_t>{9});
    ASSERT_TRUE(missed.Run(30000));
    Pump();
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(0, 0), "Far ahead");
    EXPECT_EQ(Cell(0, 1), "Friday, January 01, 2100");
    EXPECT_EQ(Cell(0, 2), "0:00:00");
    EXPECT_EQ(Cell(1, 0), "Missing keys");
    EXPECT_EQ(Cell(2, 0), "Daily");
    const IniProfile ini = Ini();
    EXPECT_EQ(ini.Get("Events", "Time2", "", 99), std::to_string(now + 600));
    EXPECT_EQ(ini.Get("Events", "Event9", "gone", 99), "gone");
    EXPECT_EQ(ini.Get("Events", "Time7", "", 99), "4102444800");
    EXPECT_EQ(ini.Get("Events", "NUMBER", "", 99), "4");
    EXPECT_EQ(ReadIni().rfind("; written by hand\r\n[events]\r\n", 0), 0u) << "the rest stays";
}

TEST_F(WakelyTest, AOnceAlarmWithoutATimeIsShownOnceAndRemoved) {
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=No time\r\nFlag1=2048\r\n");
    Script shown;
    shown.On("No time", [&](HWND d) {
        EXPECT_EQ(ItemText(d, IDC_DATE), DateText(app.Now(), kUtc)) << "not 1970";
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    Start();
    ASSERT_TRUE(shown.Run(30000));
    Pump();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(ReadIni(), "[Events]\r\nNumber=0\r\n");
}

TEST_F(WakelyTest, TrayIconMenusKeysAndTheExitQuestion) {
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=One\r\nTime1=" + std::to_string(app.Now() + 3600) +
             "\r\n");
    Start();
    ASSERT_EQ(effects.trayCalls.size(), 1u);
    const NOTIFYICONDATAA& icon = effects.trayCalls[0].second;
    EXPECT_EQ(effects.trayCalls[0].first, DWORD(NIM_ADD));
    EXPECT_EQ(icon.cbSize, 88u);
    EXPECT_EQ(icon.hWnd, main);
    EXPECT_EQ(icon.uID, 1u);
    EXPECT_EQ(icon.uFlags, 7u | 0x80u); // and the tip shown under version 4
    ASSERT_EQ(effects.versions.size(), 1u);
    EXPECT_EQ(effects.versions[0].uVersion, 4u);
    EXPECT_EQ(effects.versions[0].uID, 1u);
    EXPECT_EQ(icon.uCallbackMessage, 0x8064u);
    EXPECT_TRUE(icon.hIcon != nullptr);
    EXPECT_STREQ(icon.szTip, "Wakely") << "the tip names the program";
    using Items = std::vector<std::pair<std::string, UINT>>;
    auto menuAfter = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        Items items;
        MenuReader::items = &items;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, &MenuReader::Tick);
        SendMessageA(main, message, wParam, lParam); // the menu runs inside
        KillTimer(nullptr, timer);
        Pump();
        return items;
    };
    // The tray's menu rises from the pointer: the icon's tip, shown below
    // the pointer, covers none of it.
    const int middle = GetSystemMetrics(SM_CYSCREEN) / 2;
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, middle);
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_EQ(menuAfter(0x8064, 1, WM_RBUTTONDOWN),
              (Items{{"Open", CM_OPEN}, {"About", CM_ABOUT}, {"", 0}, {"Close", CM_TRAYCLOSE}}));
    EXPECT_LE(MenuReader::shownAt.bottom, pointer.y + 1) << "above the pointer";
    EXPECT_GT(MenuReader::shownAt.bottom, MenuReader::shownAt.top);
    // A version-4 shell: the menu key (WM_CONTEXTMENU) opens the menu; the
    // right press before a click's WM_CONTEXTMENU opens none.
    EXPECT_EQ(menuAfter(0x8064, MAKEWPARAM(300, 700), MAKELPARAM(WM_CONTEXTMENU, 1)),
              (Items{{"Open", CM_OPEN}, {"About", CM_ABOUT}, {"", 0}, {"Close", CM_TRAYCLOSE}}));
    EXPECT_EQ(menuAfter(0x8064, MAKEWPARAM(300, 700), MAKELPARAM(WM_RBUTTONDOWN, 1)), Items{});
    EXPECT_EQ(menuAfter(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), -1),
              (Items{{"Add  ...", CM_ADD}}))
        << "no row selected";
    Select(0);
    EXPECT_EQ(menuAfter(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), MAKELPARAM(100, 100)),
              (Items{{"Add ...", CM_ADD}, {"Edit", CM_EDIT}, {"Delete", CM_DELETE}}));

    // Hide leaves the tray icon; its double-click shows the window again.
    SendMessageA(main, WM_COMMAND, CM_HIDE, 0);
    EXPECT_FALSE(IsWindowVisible(main));
    SendMessageA(main, 0x8064, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(main));
    // Enter or Space on the icon (NIN_KEYSELECT) does the same.
    SendMessageA(main, WM_COMMAND, CM_HIDE, 0);
    SendMessageA(main, 0x8064, MAKEWPARAM(300, 700), MAKELPARAM(WM_USER + 1, 1));
    EXPECT_TRUE(IsWindowVisible(main));

    // Insert opens the alarm dialog for a new alarm.
    Script insert;
    insert.On("Add event", [](HWND d) {
        EXPECT_EQ(ItemText(d, IDC_NAME), "");
        Click(d, IDCANCEL);
    });
    SendMessageA(List(), WM_KEYDOWN, VK_INSERT, 0);
    ASSERT_TRUE(insert.Run());
    EXPECT_EQ(Rows(), 1);

    // The tray's Close asks; Cancel keeps the program, OK on Escape's question ends it.
    Script exit;
    exit.On("Exit", [](HWND d) {
        EXPECT_EQ(TextOf(FindWindowExA(d, nullptr, "Static", nullptr)), "You really want to exit?");
        Click(d, IDCANCEL);
    });
    SendMessageA(main, WM_COMMAND, CM_TRAYCLOSE, 0);
    ASSERT_TRUE(exit.Run());
    EXPECT_TRUE(IsWindow(main));
    Script exit2;
    exit2.On("Exit", [](HWND d) { Click(d, IDOK); });
    SendMessageA(main, WM_COMMAND, IDCANCEL, 0); // Escape, the Exit button, the close box
    ASSERT_TRUE(exit2.Run());
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(app.main, nullptr);
    EXPECT_EQ(effects.wakeTimes.back(), 0) << "nothing left to wake for";
    ASSERT_EQ(effects.trayCalls.size(), 2u);
    EXPECT_EQ(effects.trayCalls[1].first, DWORD(NIM_DELETE));
}

// Closing for the end of the session or for an installer (the Restart
// Manager's way) asks nothing: the window and the tray icon go at once.
TEST_F(WakelyTest, TheEndOfTheSessionClosesWithoutTheQuestion) {
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=One\r\nTime1=" + std::to_string(app.Now() + 3600) +
             "\r\n");
    Start();
    const std::string before = ReadIni();
    EXPECT_NE(SendMessageA(main, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), 0);
    SendMessageA(main, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(IsWindow(main)) << "an end of session called off changes nothing";
    SendMessageA(main, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
    Pump();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(app.main, nullptr);
    ASSERT_EQ(effects.trayCalls.size(), 2u);
    EXPECT_EQ(effects.trayCalls[1].first, DWORD(NIM_DELETE));
    EXPECT_EQ(ReadIni(), before);
}

} // namespace
} // namespace wakelytest
