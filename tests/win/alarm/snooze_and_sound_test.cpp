// Ringing until answered, end to end: the sound recorded as it starts,
// repeats and stops; Snooze on a ONCE and on DAILY alarms, across a restart
// and in order; keys meant for another program; the alarm sound dialog.
#include "wakely_fixture.h"

namespace wakelytest {
namespace {

const LocalTimeRules kUtc{};
constexpr UINT_PTR kSoundTick = 1; // the notification's own timer

void ChooseLength(HWND d, int index) {
    SendDlgItemMessageA(d, IDC_SNOOZE_LENGTH, CB_SETCURSEL, index, 0);
}

// Clicks Snooze after choosing a length (0 = 5 minutes .. 3 = 30).
void SnoozeFor(HWND d, int index) {
    ChooseLength(d, index);
    Click(d, IDC_SNOOZE);
}

std::vector<std::string> Lengths(HWND d) {
    std::vector<std::string> lengths;
    HWND box = GetDlgItem(d, IDC_SNOOZE_LENGTH);
    for (int i = 0; i < SendMessageA(box, CB_GETCOUNT, 0, 0); ++i) {
        char text[32] = "";
        SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        lengths.push_back(text);
    }
    return lengths;
}

class SnoozeTest : public WakelyTest {
  protected:
    // Moves the clock on and lets the program see it, as after a clock change.
    void Advance(int64_t seconds, UINT message = WM_TIMECHANGE, WPARAM wParam = 0) {
        clock.offsetMs += seconds * 1000;
        PostMessageA(main, message, wParam, 0);
    }
    void Restart() {
        DestroyWindow(main);
        Pump();
        app.alarms.Clear();
        Start();
    }
    bool Ringing(const char* name) {
        HWND w = FindWindowA("#32770", name);
        return w && IsWindowVisible(w);
    }
};

// What is checked under Wine: a ONCE alarm due in a moment, snoozed, still in
// alarm.ini, ringing again, then dismissed and gone; the sound recorded.
TEST_F(SnoozeTest, AOnceAlarmSnoozedRingsAgainAndGoesOnlyWhenDismissed) {
    const int64_t due = app.Now() + 1;
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=Call back\r\nTime1=" + std::to_string(due) +
             "\r\nFlag1=2048\r\n[Event1]\r\nThe garage\r\n");
    // The script first: on a slow machine the alarm rings while Start pumps.
    int64_t snoozedAt = 0;
    Script first;
    first.On("Call back", [&](HWND d) {
        EXPECT_EQ(effects.sounds, std::vector<std::string>{"beep"});
        EXPECT_EQ(Lengths(d), (std::vector<std::string>{"5 minutes", "10 minutes", "15 minutes",
                                                        "30 minutes"}));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(SendDlgItemMessageA(d, IDC_SNOOZE_LENGTH, CB_GETITEMDATA, i, 0),
                      std::stoi(Lengths(d)[i]))
                << "each row carries the length it shows";
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_SNOOZE_LENGTH, CB_GETCURSEL, 0, 0), 1)
            << "10 minutes at first";
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_SOUND_NOTE)));
        // The beep again three seconds on, not before.
        clock.offsetMs += 2000;
        SendMessageA(d, WM_TIMER, kSoundTick, 0);
        clock.offsetMs += 1000;
        SendMessageA(d, WM_TIMER, kSoundTick, 0);
        EXPECT_EQ(effects.sounds, (std::vector<std::string>{"beep", "beep"}));
        snoozedAt = app.Now();
        SnoozeFor(d, 0);
    });
    Start();
    ASSERT_TRUE(first.Run(30000));
    Pump();
    EXPECT_EQ(effects.sounds, (std::vector<std::string>{"beep", "beep", "stop"}));
    ASSERT_EQ(Rows(), 1) << "snoozed, not gone";
    IniProfile ini = Ini();
    EXPECT_EQ(ini.Get("Events", "Event1", "", 99), "Call back");
    EXPECT_EQ(ini.Get("Events", "Time1", "", 99), std::to_string(due)) << "its own time stays";
    EXPECT_EQ(ini.Get("Events", "Snooze1", "", 99),
              std::to_string(snoozedAt + 300) + "," + std::to_string(due));
    EXPECT_EQ(ini.Get("Events", "SnoozeMinutes", "", 99), "5") << "remembered";
    EXPECT_EQ(ini.Get("Events", "Number", "", 99), "1");

    // Five minutes on it rings again, offering five minutes first.
    effects.sounds.clear();
    Script again;
    again.On("Call back", [&](HWND d) {
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_SNOOZE_LENGTH, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(ItemText(d, IDC_SUBJECT), "The garage\r\n");
        // Left alone, it falls silent after five minutes and stays open.
        clock.offsetMs += 5 * 60 * 1000;
        SendMessageA(d, WM_TIMER, kSoundTick, 0);
        EXPECT_EQ(effects.sounds, (std::vector<std::string>{"beep", "stop"}));
        EXPECT_TRUE(IsWindow(d));
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    Advance(300);
    ASSERT_TRUE(again.Run(30000));
    Pump();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(ReadIni(), "[Events]\r\nNumber=0\r\nSnoozeMinutes=5\r\n");
}

// Two DAILY alarms ringing together, snoozed for 10 and for 5 minutes: each
// keeps its own snooze across a restart and they ring in their order; their
// next day is what it would be without snoozing.
TEST_F(SnoozeTest, TwoSnoozedDailyAlarmsSurviveARestartAndRingInTheirOrder) {
    const int64_t due = app.Now() + 1;
    WriteIni("[Events]\r\nNumber=2\r\nEvent1=Tea\r\nTime1=" + std::to_string(due) +
             "\r\nEvent2=Post\r\nTime2=" + std::to_string(due) + "\r\n");
    int64_t snoozedAt = 0;
    Script both;
    both.On("Tea", [&](HWND d) { SnoozeFor(d, 1); }).On("Post", [&](HWND d) {
        snoozedAt = app.Now();
        SnoozeFor(d, 0);
    });
    Start();
    ASSERT_TRUE(both.Run(30000));
    Pump();
    ASSERT_EQ(Rows(), 2);
    for (uint32_t id : {1u, 2u}) {
        EXPECT_EQ(app.alarms.FindById(id)->due, due + 86400) << "tomorrow, as without snoozing";
        EXPECT_NE(app.alarms.FindById(id)->snooze, 0);
    }

    Restart();
    EXPECT_EQ(app.alarms.FindById(1)->due, due + 86400);
    EXPECT_EQ(app.alarms.FindById(2)->snooze, snoozedAt + 300);
    EXPECT_GE(app.alarms.FindById(1)->snooze, snoozedAt + 600);
    EXPECT_FALSE(Ringing("Tea") || Ringing("Post"));

    // A clock change past the first snooze: "Post" rings, "Tea" waits.
    Script post;
    post.On("Post", [&](HWND d) {
        EXPECT_FALSE(Ringing("Tea"));
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    Advance(snoozedAt + 301 - app.Now());
    ASSERT_TRUE(post.Run(30000));
    Pump();
    EXPECT_EQ(app.alarms.FindById(2)->snooze, 0);
    EXPECT_EQ(Ini().Get("Events", "Snooze2", "gone", 99), "gone");
    EXPECT_NE(Ini().Get("Events", "Snooze1", "gone", 99), "gone");

    // Waking from sleep past the second: "Tea" rings.
    Script tea;
    tea.On("Tea", [&](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); });
    Advance(300, WM_POWERBROADCAST, 18 /* PBT_APMRESUMEAUTOMATIC */);
    ASSERT_TRUE(tea.Run(30000));
    Pump();
    EXPECT_EQ(tea.seen, std::vector<std::string>{"Tea"});
    for (uint32_t id : {1u, 2u}) {
        EXPECT_EQ(app.alarms.FindById(id)->due, due + 86400);
        EXPECT_EQ(app.alarms.FindById(id)->snooze, 0);
    }
    EXPECT_EQ(Ini().Get("Events", "Snooze1", "gone", 99), "gone");
}

// An edit cancelled keeps the snooze; one accepted ends it: the alarm rings
// next at the time it is set for.
TEST_F(SnoozeTest, EditingASnoozedAlarmEndsItsSnooze) {
    const int64_t due = app.Now() + 3600;
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=Plants\r\nTime1=" + std::to_string(due) +
             "\r\nSnooze1=" + std::to_string(app.Now() + 600) + "," + std::to_string(due) + "\r\n");
    Start();
    ASSERT_NE(app.alarms.begin()->snooze, 0);
    for (const int button : {IDCANCEL, IDOK}) {
        Select(0);
        Script edit;
        edit.On("Edit event", [&](HWND d) {
            SetFocus(GetDlgItem(d, IDC_SUBJECT));
            Click(d, button);
        });
        Command(CM_EDIT);
        ASSERT_TRUE(edit.Run());
        Pump();
        EXPECT_EQ(app.alarms.begin()->snooze != 0, button == IDCANCEL) << button;
        EXPECT_EQ(Ini().Get("Events", "Snooze1", "", 99).empty(), button == IDOK) << button;
    }
    EXPECT_EQ(app.alarms.begin()->due, due);
}

// The notification opens over the program the user is typing in and leaves
// the keyboard there: Escape, Enter and the space bar go to that program.
TEST_F(SnoozeTest, KeysMeantForAnotherProgramNeitherSnoozeNorDismiss) {
    HWND other = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 100,
                                 nullptr, nullptr, app.instance, nullptr);
    ASSERT_TRUE(other != nullptr);
    SetForegroundWindow(other);
    SetFocus(other);
    Pump();
    ASSERT_EQ(GetFocus(), other);
    // Due in a minute, then the clock moves on once the other program has the
    // keyboard again: it rings over that program, never before.
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=Meeting\r\nTime1=" + std::to_string(app.Now() + 60) +
             "\r\nFlag1=2048\r\n");
    Start();
    SetForegroundWindow(other);
    SetFocus(other);
    Pump();
    Script typed;
    typed.On("Meeting", [&](HWND) {
        EXPECT_EQ(GetForegroundWindow(), other);
        EXPECT_EQ(GetFocus(), other);
        for (WORD key : {WORD(VK_ESCAPE), WORD(VK_RETURN), WORD(VK_SPACE), WORD('X')}) {
            INPUT input[2] = {};
            input[0].type = input[1].type = INPUT_KEYBOARD;
            input[0].ki.wVk = input[1].ki.wVk = key;
            input[1].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(2, input, sizeof(INPUT));
        }
    });
    // Still there once the keys have gone where they went.
    typed.On("Meeting", [&](HWND d) {
        EXPECT_EQ(app.alarms.begin()->snooze, 0) << "not snoozed";
        EXPECT_NE(TextOf(other).find("x"), std::string::npos)
            << "the keys reached the other program: " << TextOf(other);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    Advance(60);
    ASSERT_TRUE(typed.Run(30000)) << "dismissed by a key";
    Pump();
    EXPECT_EQ(Rows(), 0);
    DestroyWindow(other);
}

std::vector<HWND>& Alerts() {
    static std::vector<HWND> alerts;
    return alerts;
}

void CALLBACK OnAlert(HWINEVENTHOOK, DWORD, HWND hwnd, LONG, LONG, DWORD, DWORD) {
    Alerts().push_back(hwnd);
}

// The notification takes no keys by itself; a reader is told it opened, and
// Enter on the tray icon (as the shell sends it) hands it the keyboard.
TEST_F(SnoozeTest, TheTrayIconsEnterGivesTheNotificationTheKeysAndAReaderIsTold) {
    HWND other = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 100,
                                 nullptr, nullptr, app.instance, nullptr);
    ASSERT_TRUE(other != nullptr);
    Alerts().clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, OnAlert,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=Meeting\r\nTime1=" + std::to_string(app.Now() + 60) +
             "\r\nFlag1=2048\r\n");
    Start();
    SetForegroundWindow(other);
    SetFocus(other);
    Pump();
    Script reached;
    reached.On("Meeting", [&](HWND d) {
        Pump();
        EXPECT_NE(std::find(Alerts().begin(), Alerts().end(), d), Alerts().end());
        EXPECT_NE(GetForegroundWindow(), d);
        SendMessageA(main, 0x8064, MAKEWPARAM(300, 700), MAKELPARAM(WM_USER + 1, 1));
        Pump();
        EXPECT_EQ(GetForegroundWindow(), d);
        EXPECT_TRUE(IsChild(d, GetFocus()) || GetFocus() == d);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    Advance(60);
    ASSERT_TRUE(reached.Run(30000));
    Pump();
    UnhookWinEvent(hook);
    DestroyWindow(other);
}

std::string WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST_F(SnoozeTest, TheAlarmSoundIsChosenFromTheSystemMenuAndABadFileFallsBack) {
    using namespace std::string_literals;
    const std::string wave = WriteFile(path + ".wav", "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0"s);
    const std::string text = WriteFile(path + ".txt", "not a sound");
    Start();
    HMENU system = GetSystemMenu(main, FALSE);
    const int count = GetMenuItemCount(system);
    char label[64] = "";
    GetMenuStringA(system, count - 1, label, sizeof label, MF_BYPOSITION);
    EXPECT_STREQ(label, "Alarm &Sound...");
    EXPECT_EQ(GetMenuItemID(system, count - 2), UINT(CM_WAKE)) << "beside the wake option";

    soundFiles = {text, wave};
    Script choose;
    choose
        .On("Alarm Sound",
            [](HWND d) {
                EXPECT_EQ(IsDlgButtonChecked(d, IDC_SOUND_BEEP), BST_CHECKED)
                    << "the beep at first";
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_SOUND_PATH)));
                Click(d, IDC_SOUND_BROWSE); // the text file
            })
        .On("Alarm Sound", [](HWND d) { Click(d, IDOK); })
        .On("Wakely",
            [](HWND box) {
                EXPECT_NE(BoxText(box).find("cannot play"), std::string::npos) << BoxText(box);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            })
        .On("Alarm Sound",
            [](HWND d) {
                EXPECT_EQ(IsDlgButtonChecked(d, IDC_SOUND_FILE), BST_CHECKED);
                Click(d, IDC_SOUND_BROWSE); // the wave file
            })
        .On("Alarm Sound", [&](HWND d) {
            EXPECT_EQ(ItemText(d, IDC_SOUND_PATH), wave);
            effects.sounds.clear();
            SendMessageA(d, WM_COMMAND, IDC_SOUND_PLAY, 0);
            EXPECT_EQ(effects.sounds, (std::vector<std::string>{"stop", "once " + wave}));
            Click(d, IDOK);
        });
    SendMessageA(main, WM_SYSCOMMAND, CM_SOUND, 0);
    ASSERT_TRUE(choose.Done() || choose.Run());
    EXPECT_EQ(app.sound.kind, SoundKind::File);
    EXPECT_EQ(Ini().Get("Events", "Sound", "", 99), "file");
    EXPECT_EQ(Ini().Get("Events", "SoundFile", "", 599), wave);

    // The file plays in a loop while the notification is open; once it will
    // not play, the beep sounds in its place and the window says so, once.
    IniProfile ini = Ini();
    ini.Set("Events", "Number", "2");
    ini.Set("Events", "Event1", "Oven");
    ini.Set("Events", "Time1", std::to_string(app.Now() + 1));
    ini.Set("Events", "Event2", "Door");
    ini.Set("Events", "Time2", std::to_string(app.Now() + 3)); // rings over the first
    WriteIni(ini.Text());
    effects.sounds.clear();
    effects.playable = false;
    Script rang;
    rang.On("Oven",
            [&](HWND d) {
                EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_SOUND_NOTE)));
                EXPECT_EQ(effects.sounds, (std::vector<std::string>{"loop " + wave, "beep"}));
                PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
            })
        .On("Door", [&](HWND d) {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_SOUND_NOTE))) << "said once";
            PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        });
    Restart();
    ASSERT_TRUE(rang.Run(30000));
    Pump();

    // No sound at all: nothing plays.
    Script none;
    none.On("Alarm Sound", [](HWND d) {
        CheckRadioButton(d, IDC_SOUND_BEEP, IDC_SOUND_NONE, IDC_SOUND_NONE);
        Click(d, IDOK);
    });
    SendMessageA(main, WM_SYSCOMMAND, CM_SOUND, 0);
    ASSERT_TRUE(none.Done() || none.Run());
    EXPECT_EQ(Ini().Get("Events", "Sound", "", 99), "none");
    EXPECT_EQ(Ini().Get("Events", "SoundFile", "", 599), wave) << "kept for another time";
    DeleteFileA(wave.c_str());
    DeleteFileA(text.c_str());
}

} // namespace
} // namespace wakelytest
