// The set-time dialog, the icon chooser, the about box, the wake option and
// the clock-change, resume and store-full paths.
#include "wakely_fixture.h"

#include "../../suite/zone_rules.h"

namespace wakelytest {
namespace {

// Default rules are GMT without daylight time, so every wall time below is also a UTC time.
const LocalTimeRules kUtc{};

int Height(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

// CB_SETCURSEL raises no CBN_SELCHANGE, so the notification is sent by hand, as a user's choice
// would send it, to make the dialog lay itself out again.
void SelectKind(HWND d, int kind) {
    SendDlgItemMessageA(d, IDC_REPEAT, CB_SETCURSEL, kind, 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_REPEAT, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_REPEAT)));
}

// IsWindowVisible also needs the parents shown, so this holds only while the dialog itself is on
// screen.
bool Visible(HWND d, int id) {
    return IsWindowVisible(GetDlgItem(d, id)) != FALSE;
}

TEST_F(WakelyTest, SetTimeDialogChecksAndLayout) {
    AlarmRecord record;
    // 9:05 on 1 June 2026, so the boxes must read 9, 05 and AM.
    record.due = FromLocal(2026, 6, 1, 9, 5, 0, kUtc);
    // Kept to prove that Cancel writes nothing back into the record.
    const AlarmRecord original = record;
    Script script;
    script.On("Set time", [](HWND d) {
        EXPECT_EQ(ItemText(d, IDC_HOUR), "9");
        EXPECT_EQ(ItemText(d, IDC_MINUTE), "05");
        EXPECT_EQ(ItemText(d, IDC_YEAR), "2026");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_AM), BST_CHECKED);
        // The focus starts in the hour box, and its up-down serves it.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_TIMESPIN)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_DATESPIN)));
        // Checks while typing.
        SetDlgItemTextA(d, IDC_HOUR, "24");
        // An hour of 24 is out of range, so the box goes back to its last good text rather than
        // being clamped to 23.
        EXPECT_EQ(ItemText(d, IDC_HOUR), "9") << "undone";
        SetDlgItemTextA(d, IDC_HOUR, "12");
        // Hours run 0 to 23 and the AM/PM buttons follow the typed hour: 12 gives PM, 0 gives AM,
        // 13 gives PM.
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_PM), BST_CHECKED) << "noon is PM";
        SetDlgItemTextA(d, IDC_HOUR, "0");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_AM), BST_CHECKED) << "midnight is AM";
        SetDlgItemTextA(d, IDC_HOUR, "13");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_PM), BST_CHECKED);
        SetDlgItemTextA(d, IDC_MINUTE, "60");
        EXPECT_EQ(ItemText(d, IDC_MINUTE), "05");
        SetDlgItemTextA(d, IDC_DAY, "");
        EXPECT_EQ(ItemText(d, IDC_DAY), "1") << "an emptied day is undone";

        // Half height unless days are chosen; the date row for YEARLY and ONCE.
        const int half = Height(d);
        EXPECT_FALSE(Visible(d, IDC_DATEFRAME));
        SelectKind(d, 1);
        // Kind 1 shows the weekday boxes and grows the dialog by more than half: for a half height
        // of 200 px it must exceed 300.
        EXPECT_GT(Height(d), half * 3 / 2);
        EXPECT_TRUE(Visible(d, IDC_WEEKDAY0 + 3));
        EXPECT_FALSE(Visible(d, IDC_MONTHDAY1));
        SelectKind(d, 2);
        EXPECT_FALSE(Visible(d, IDC_WEEKDAY0 + 3));
        // IDC_MONTHDAY1 + 30 is the box for day 31, the last of the month-day boxes.
        EXPECT_TRUE(Visible(d, IDC_MONTHDAY1 + 30));
        SelectKind(d, 3);
        // Kind 3 returns to half height, with a month but no year.
        EXPECT_EQ(Height(d), half);
        EXPECT_TRUE(Visible(d, IDC_MONTH));
        EXPECT_FALSE(Visible(d, IDC_YEAR));
        SelectKind(d, 4);
        EXPECT_TRUE(Visible(d, IDC_YEAR));

        // The up-down follows the focused box; years complete on leaving.
        SetFocus(GetDlgItem(d, IDC_YEAR));
        HWND spin = GetDlgItem(d, IDC_DATESPIN);
        EXPECT_TRUE(IsWindowEnabled(spin));
        // The one date up-down is re-bound to whichever date box holds the focus.
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)),
                  GetDlgItem(d, IDC_YEAR));
        int lo = 0, hi = 0;
        SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo),
                     reinterpret_cast<LPARAM>(&hi));
        // A hundred-year window, 1951 to 2050.
        EXPECT_EQ(lo, 1951);
        EXPECT_EQ(hi, 2050);
        SetDlgItemTextA(d, IDC_YEAR, "2051");
        // 2051 falls outside the up-down's range, so the last good year comes back.
        EXPECT_EQ(ItemText(d, IDC_YEAR), "2026");
        SetDlgItemTextA(d, IDC_YEAR, "96");
        SetFocus(GetDlgItem(d, IDC_DAY));
        // Two digits are completed on leaving the box: 96 could be 1996 or 2096, and only 1996
        // lies within 1951 to 2050.
        EXPECT_EQ(ItemText(d, IDC_YEAR), "1996");
        // With the focus in a date box, the time up-down is disabled.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_TIMESPIN)));
        Click(d, IDCANCEL);
    });
    // Cancel makes the run return false.
    EXPECT_FALSE(RunSetTimeDialog(app, nullptr, record));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(record.due, original.due);
    EXPECT_EQ(record.flags, original.flags);

    // OK: once on 31 April, which is 1 May.
    Script ok;
    ok.On("Set time", [](HWND d) {
        SelectKind(d, 4);
        SetDlgItemTextA(d, IDC_HOUR, "10");
        SetDlgItemTextA(d, IDC_MINUTE, "0");
        SetDlgItemTextA(d, IDC_DAY, "31");
        SetDlgItemTextA(d, IDC_MONTH, "4");
        SetDlgItemTextA(d, IDC_YEAR, "2045");
        Click(d, IDOK);
    });
    EXPECT_TRUE(RunSetTimeDialog(app, nullptr, record));
    // Kind 4 saves the record with the once flags.
    EXPECT_EQ(record.flags, kOnceFlags);
    // 31 April 2045 does not exist, so it rolls over to 1 May.
    EXPECT_EQ(record.due, FromLocal(2045, 5, 1, 10, 0, 0, kUtc));
}

TEST_F(WakelyTest, IconChooserBuiltInSetTypedNameAndBrowsing) {
    char exe[MAX_PATH];
    // This test program's own file, used below as a source that does hold icons.
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    WriteIni("[Events]\r\n"); // a file without icons
    AlarmRecord record;
    record.iconNumber = 5;
    // The Browse clicks below are answered with these files in turn.
    iconFiles = {path, exe}; // the first holds no icons and is refused
    Script script;
    script
        .On("Choose Icon",
            [&](HWND d) {
                HWND list = GetDlgItem(d, IDC_ICONLIST);
                EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 61);
                // The selection starts at the record's icon number, 5.
                EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 5);
                EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0),
                          dpi::Scale(40, dpi::ForWindow(d)));
                SetDlgItemTextA(d, IDC_FILENAME, path.c_str());
                SetFocus(GetDlgItem(d, IDC_FILENAME));
                Click(d, IDOK); // with the focus on the name: take it, stay open
            })
        .On("Choose Icon",
            [&](HWND d) {
                EXPECT_EQ(ItemText(d, IDC_FILENAME), "") << "no icons: the file is not taken";
                // The built-in set stays in the list after a refused file.
                EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_ICONLIST), LB_GETCOUNT, 0, 0), 61);
                Click(d, IDC_BROWSE); // the file without icons
            })
        .On("Choose Icon",
            [&](HWND d) {
                EXPECT_EQ(ItemText(d, IDC_FILENAME), "");
                Click(d, IDC_BROWSE); // this program: its own icons
            })
        .On("Choose Icon", [&](HWND d) {
            HWND list = GetDlgItem(d, IDC_ICONLIST);
            EXPECT_EQ(ItemText(d, IDC_FILENAME), exe);
            // The list now holds the executable's icons, and the selection starts at the first of
            // them.
            EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 63);
            EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
            SendMessageA(list, LB_SETCURSEL, 2, 0);
            // Posted rather than sent, so the double-click is handled by the dialog's own loop
            // after this handler returns.
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_ICONLIST, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list));
        });
    const suite::Icon icon = RunIconChooser(app, nullptr, record);
    EXPECT_TRUE(script.Done());
    ASSERT_TRUE(icon);
    EXPECT_EQ(record.iconFile, exe);
    // The chosen file and the selected index, 2, are written into the record.
    EXPECT_EQ(record.iconNumber, 2);

    // Cancel leaves the record as it was.
    Script cancel;
    cancel.On("Choose Icon", [](HWND d) {
        SendDlgItemMessageA(d, IDC_ICONLIST, LB_SETCURSEL, 7, 0);
        Click(d, IDCANCEL);
    });
    // Cancel returns no icon, even though index 7 was selected.
    EXPECT_FALSE(RunIconChooser(app, nullptr, record));
    EXPECT_EQ(record.iconNumber, 2);
}

TEST_F(WakelyTest, AlarmDialogEnterInTheNameAndAPassedOnceAlarm) {
    AlarmRecord record;
    // A once alarm a minute in the past, so OK first meets the passed-alarm box.
    record.due = app.Now() - 60;
    record.flags = kOnceFlags;
    suite::Icon icon = LoadBuiltinIcon(app, 0, 32);
    Script script;
    script
        .On("Add event",
            [](HWND d) {
                SetFocus(GetDlgItem(d, IDC_NAME));
                SetDlgItemTextA(d, IDC_NAME, "Call");
                // Only the text before the first empty line is kept as the subject, as the check
                // at the end shows.
                SetDlgItemTextA(d, IDC_SUBJECT, "first\r\n\r\nafter the empty line");
                Click(d, IDOK);
            })
        .On("Add event",
            [](HWND d) {
                EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_SUBJECT)) << "Enter moved on";
                Click(d, IDOK);
            })
        .On("Wakely",
            [&](HWND box) {
                EXPECT_NE(BoxText(box).find("has passed"), std::string::npos);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            })
        .On("Add event", [&](HWND d) {
            // Moving the due time ten minutes ahead lets the last OK be accepted.
            record.due = app.Now() + 600;
            Click(d, IDOK);
        });
    EXPECT_TRUE(RunAlarmDialog(app, nullptr, record, icon));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(record.name, "Call");
    EXPECT_EQ(record.subject, std::vector<std::string>{"first"});
}

TEST_F(WakelyTest, AboutBoxWithItsTooltip) {
    Start();
    HMENU system = GetSystemMenu(main, FALSE);
    char text[64] = "";
    GetMenuStringA(system, CM_ABOUT, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&About");
    Script script;
    script.On("About ", [](HWND d) {
        const std::string about = ItemText(d, IDC_ABOUT_TEXT);
        EXPECT_NE(about.find("Wakely"), std::string::npos);
        EXPECT_NE(about.find("1.12"), std::string::npos);
        HWND tip = nullptr;
        // Walks the top-level tooltip windows until it finds one owned by this dialog, skipping
        // any that other windows own.
        while ((tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr)) &&
               GetWindow(tip, GW_OWNER) != d) {
        }
        ASSERT_TRUE(tip != nullptr);
        EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
        for (int id : {IDC_ABOUT_ICON, IDC_ABOUT_TEXT}) {
            NMTTDISPINFOA info{};
            info.hdr.hwndFrom = tip;
            // With TTF_IDISHWND the tool is named by the control's window handle, so the dialog is
            // asked for the text of each tool the way the tooltip would ask.
            info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(d, id));
            info.hdr.code = TTN_GETDISPINFOA;
            info.uFlags = TTF_IDISHWND;
            SendMessageA(d, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
            EXPECT_STREQ(info.lpszText, id == IDC_ABOUT_ICON ? "This is my country flag"
                                                             : "Some text about program");
        }
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    // Sent, so the about box runs inside this call and the script's handler acts on it before the
    // call returns.
    SendMessageA(main, WM_SYSCOMMAND, CM_ABOUT, 0);
    EXPECT_TRUE(script.Done());
}

TEST_F(WakelyTest, WakeOptionKeepsTheWakeTimerOnTheEarliestAlarm) {
    const int64_t now = app.Now();
    WriteIni("[Events]\r\nNumber=2\r\nEvent1=Late\r\nTime1=" + std::to_string(now + 7200) +
             "\r\nEvent2=Early\r\nTime2=" + std::to_string(now + 3600) + "\r\n");
    Start();
    ASSERT_FALSE(effects.wakeTimes.empty());
    // A wake time of 0 means the wake timer is off.
    EXPECT_EQ(effects.wakeTimes.back(), 0) << "off by default";
    SendMessageA(main, WM_SYSCOMMAND, CM_WAKE, 0);
    EXPECT_EQ(GetMenuState(GetSystemMenu(main, FALSE), CM_WAKE, MF_BYCOMMAND) & MF_CHECKED,
              UINT(MF_CHECKED));
    EXPECT_EQ(Ini().Get("Events", "WakeComputer", "", 9), "1");
    // The timer is set 30 seconds before the earliest alarm, now + 3600, and not before the later
    // one.
    EXPECT_EQ(effects.wakeTimes.back(), now + 3600 - 30);
    ASSERT_EQ(Cell(0, 0), "Early");
    Select(0);
    // Deleting the earliest alarm re-arms the timer for the one that remains.
    SendMessageA(List(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(effects.wakeTimes.back(), now + 7200 - 30) << "re-armed for the next";

    // The platform's timer takes an absolute time with resume.
    Win32Effects real;
    real.SetWakeTimer(now + 3600);
    EXPECT_TRUE(real.WakeTimerSet());
    real.SetWakeTimer(0);
    EXPECT_FALSE(real.WakeTimerSet());
}

TEST_F(WakelyTest, ClockZoneAndResumeChangesReArmFromTheDueInstant) {
    const int64_t now = app.Now();
    // Whole days since the epoch plus one, then 7 hours: for now = 1,000,000 that is 12 × 86400 +
    // 25200 = 1,062,000.
    const int64_t seven = (now / 86400 + 1) * 86400 + 7 * 3600; // 7:00 UTC tomorrow
    WriteIni("[Events]\r\nNumber=2\r\nEvent1=Seven\r\nTime1=" + std::to_string(seven) +
             "\r\nEvent2=Soon\r\nTime2=" + std::to_string(now + 7200) + "\r\n");
    LocalTimeRules plusOne;
    // A negative zone is ahead of UTC, as in the central European rules: here one hour ahead.
    plusOne.zone = -3600;
    LocalTimeRules next = kUtc;
    // The lambda captures next by reference, so each later read returns the rules set just before
    // the message.
    app.readRules = [&] { return next; };
    Start();

    // A new zone: the alarm keeps its wall time and the file follows.
    next = plusOne;
    SendMessageA(main, WM_TIMECHANGE, 0, 0);
    AlarmRecord* alarm = app.alarms.FindById(1);
    // Keeping the 7:00 wall time one hour ahead of UTC moves the instant one hour earlier.
    EXPECT_EQ(alarm->due, seven - 3600);
    EXPECT_EQ(Ini().Get("Events", "Time1", "", 99), std::to_string(seven - 3600));
    EXPECT_EQ(Cell(1, 2), "7:00:00");

    // Waking after two hours asleep: the daily alarm that fell due meanwhile rings at once.
    EXPECT_EQ(app.alarms.FindById(2)->due, now + 3600);
    // The test clock jumps two hours ahead, past Soon's due time.
    clock.offsetMs = 2 * 3600 * 1000;
    Script rang;
    rang.On("Soon", [&](HWND d) {
        // The notification shows the due time in the new zone, not the time of the resume.
        EXPECT_EQ(ItemText(d, IDC_TIME), TimeText(now + 3600, plusOne)) << "late: when it was due";
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    PostMessageA(main, WM_POWERBROADCAST, 18 /* PBT_APMRESUMEAUTOMATIC */, 0);
    ASSERT_TRUE(rang.Run(30000));
    // Once it has rung, the alarm moves on by one day from its due instant.
    EXPECT_EQ(app.alarms.FindById(2)->due, now + 3600 + 86400) << "moved to its next day";
}

// A DAILY alarm at 02:30 due at 03:30 on the day daylight time begins (28
// March 2027 in Central Europe): the set-time dialog offers 2:30, and once it
// has rung it is back at 02:30.
TEST_F(WakelyTest, AnAlarmInTheSkippedHourKeepsItsClockTime) {
    const LocalTimeRules cet = suite::testing::CentralEurope();
    app.rules = cet;
    const int64_t due = FromLocal(2027, 3, 28, 2, 30, 0, cet);
    // 02:30 does not exist on the changeover day, so the instant for it reads as 3:30.
    ASSERT_EQ(TimeText(due, cet), "3:30:00");
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=Early\r\nTime1=" + std::to_string(due) +
             "\r\nClock1=9000\r\n");
    Start();
    AlarmRecord record = *app.alarms.FindById(1);
    Script shown;
    shown.On("Set time", [](HWND d) {
        // The dialog offers the alarm's clock time, 2:30, not the 3:30 at which it falls due.
        EXPECT_EQ(ItemText(d, IDC_HOUR), "2");
        EXPECT_EQ(ItemText(d, IDC_MINUTE), "30");
        Click(d, IDCANCEL);
    });
    EXPECT_FALSE(RunSetTimeDialog(app, nullptr, record));
    EXPECT_TRUE(shown.Done());

    // Half a second past the due instant, so the timer check finds the alarm due.
    clock.offsetMs = (due - app.Now()) * 1000 + 500;
    Script rang;
    rang.On("Early", [](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); });
    PostMessageA(main, WM_TIMER, 1, 0);
    ASSERT_TRUE(rang.Run(30000));
    // The next day has a 02:30, so the alarm returns to it.
    EXPECT_EQ(app.alarms.FindById(1)->due, FromLocal(2027, 3, 29, 2, 30, 0, cet));
}

TEST_F(WakelyTest, LongWaitsGoInStepsAndAFullStoreSaysSo) {
    const int64_t now = app.Now();
    std::string text = "[Events]\r\nNumber=1000\r\n";
    for (int n = 1; n <= 1000; ++n)
        text += "Event" + std::to_string(n) + "=Alarm " + std::to_string(n) + "\r\nTime" +
                std::to_string(n) + "=" + std::to_string(now + 60 * 86400 + n) + "\r\n";
    WriteIni(text);
    Start();
    EXPECT_EQ(Rows(), 1000);

    // A timer step that ends before the alarm is due only waits again.
    OnAlarmTimer(app, 1);
    EXPECT_EQ(effects.beeps, 0);
    // The early timer step leaves the due time as it was and makes no sound.
    EXPECT_EQ(app.alarms.FindById(1)->due, now + 60 * 86400 + 1);

    Script full;
    full.On("Wakely", [](HWND box) {
        // The box names the limit, written with a thousands separator.
        EXPECT_NE(BoxText(box).find("1,000"), std::string::npos);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    Command(CM_ADD);
    ASSERT_TRUE(full.Run());
    Pump();
    EXPECT_EQ(full.seen, std::vector<std::string>{"Wakely"}) << "no alarm dialog";
    // The file still counts 1000 alarms: nothing was added.
    EXPECT_EQ(Ini().Get("Events", "Number", "", 9), "1000");
}

} // namespace
} // namespace wakelytest
