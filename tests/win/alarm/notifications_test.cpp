// Several notifications at once: ten alarms due together open ten windows a
// title bar apart, each answered at once in any order while the sound goes on
// until the last; the main window stays disabled while any is open, also when
// an editing dialog under them ends; the default beep's platform call.
#include "wakely_fixture.h"

#include <algorithm>

namespace wakelytest {
namespace {

// Runs a check every few milliseconds on this thread, inside whatever loop
// pumps its messages (a dialog box's too), until it says it is done.
class Every {
  public:
    explicit Every(std::function<bool()> step) : step_(std::move(step)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 15, &Every::Tick);
    }
    ~Every() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    bool done = false;

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        Every* self = current_;
        if (!self || self->done || self->busy_)
            return;
        self->busy_ = true;
        self->done = self->step_();
        self->busy_ = false;
    }
    static inline Every* current_ = nullptr;
    std::function<bool()> step_;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
};

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 30000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Pump();
        Sleep(5);
    }
    return true;
}

struct Captioned {
    std::string prefix;
    std::vector<HWND> found;
};

BOOL CALLBACK AddCaptioned(HWND hwnd, LPARAM lParam) {
    auto* args = reinterpret_cast<Captioned*>(lParam);
    if (IsWindowVisible(hwnd) && TextOf(hwnd).rfind(args->prefix, 0) == 0)
        args->found.push_back(hwnd);
    return TRUE;
}

// The visible windows of this thread whose captions begin so, from the top.
std::vector<HWND> Ringing(const std::string& prefix) {
    Captioned args{prefix, {}};
    EnumThreadWindows(GetCurrentThreadId(), &AddCaptioned, reinterpret_cast<LPARAM>(&args));
    return args.found;
}

RECT Place(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

std::string AlarmsDueAt(int64_t due, int count) {
    std::string ini = "[Events]\r\nNumber=" + std::to_string(count) + "\r\n";
    for (int i = 1; i <= count; ++i)
        ini += "Event" + std::to_string(i) + "=Alarm " + std::to_string(i) + "\r\nTime" +
               std::to_string(i) + "=" + std::to_string(due) + "\r\nFlag" + std::to_string(i) +
               "=2048\r\n";
    return ini;
}

int Stops(const RecordingEffects& effects) {
    return static_cast<int>(std::count(effects.sounds.begin(), effects.sounds.end(), "stop"));
}

TEST_F(WakelyTest, TenNotificationsAreSeenAsTenAndEachAnswersAtOnce) {
    constexpr int kCount = 10;
    WriteIni(AlarmsDueAt(app.Now() + 1, kCount));
    // What is checked runs from a thread timer, so that it runs also where
    // each notification would wait inside the one before.
    std::vector<std::string> failures;
    auto fail = [&](const std::string& what) {
        failures.push_back(what);
        for (HWND w : Ringing("Alarm ")) // newest first: every loop can end
            SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    int phase = 0;
    DWORD since = 0;
    std::string dismissed, snoozed, escaped;
    Every check([&]() -> bool {
        const std::vector<HWND> open = Ringing("Alarm ");
        switch (phase) {
        case 0: { // all ten up, a title bar apart, on the screen
            if (static_cast<int>(open.size()) < kCount)
                return false;
            RECT area;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
            const int bar = GetSystemMetrics(SM_CYCAPTION);
            for (std::size_t i = 0; i < open.size(); ++i) {
                const RECT a = Place(open[i]);
                if (a.left < area.left || a.top < area.top || a.right > area.right ||
                    a.bottom > area.bottom)
                    return fail(TextOf(open[i]) + " is off the work area");
                for (std::size_t j = i + 1; j < open.size(); ++j) {
                    const RECT b = Place(open[j]);
                    if (std::abs(a.left - b.left) < bar && std::abs(a.top - b.top) < bar)
                        return fail(TextOf(open[i]) + " lies on " + TextOf(open[j]));
                }
            }
            if (IsWindowEnabled(main))
                return fail("the main window is enabled under the notifications");
            if (Stops(effects) != 0)
                return fail("the sound stopped");
            // Dismiss one below the newest (the enumeration goes from the top).
            dismissed = TextOf(open.back());
            PostMessageA(open.back(), WM_COMMAND, IDCANCEL, 0);
            phase = 1;
            since = GetTickCount();
            return false;
        }
        case 1: // it goes at once, with its alarm; the others ring on
            if (FindWindowA("#32770", dismissed.c_str())) {
                if (GetTickCount() - since > 30000)
                    return fail(dismissed + " did not answer while newer ones were open");
                return false;
            }
            if (Rows() != kCount - 1)
                return fail("the dismissed ONCE alarm is still listed");
            if (static_cast<int>(open.size()) != kCount - 1 || Stops(effects) != 0)
                return fail("dismissing one ended the others or the sound");
            // Snooze one in the middle.
            snoozed = TextOf(open[open.size() / 2]);
            SendDlgItemMessageA(open[open.size() / 2], IDC_SNOOZE_LENGTH, CB_SETCURSEL, 0, 0);
            Click(open[open.size() / 2], IDC_SNOOZE);
            phase = 2;
            since = GetTickCount();
            return false;
        case 2: {
            if (FindWindowA("#32770", snoozed.c_str())) {
                if (GetTickCount() - since > 30000)
                    return fail(snoozed + " did not snooze while newer ones were open");
                return false;
            }
            const uint32_t id = static_cast<uint32_t>(std::stoi(snoozed.substr(6)));
            if (Ini().Get("Events", "Snooze" + std::to_string(id), "", 99).empty())
                return fail("the snooze of " + snoozed + " was not written at once");
            // Escape in the oldest once the user has clicked into it.
            HWND oldest = open.back();
            escaped = TextOf(oldest);
            HWND note = GetDlgItem(oldest, IDC_SUBJECT);
            PostMessageA(note, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            PostMessageA(note, WM_KEYUP, VK_ESCAPE, 0xC0010001);
            phase = 3;
            since = GetTickCount();
            return false;
        }
        case 3:
            if (FindWindowA("#32770", escaped.c_str())) {
                if (GetTickCount() - since > 30000)
                    return fail("Escape did not dismiss " + escaped);
                return false;
            }
            if (Stops(effects) != 0)
                return fail("the sound stopped with notifications still open");
            // The rest, from the newest down.
            for (HWND w : open)
                if (TextOf(w) != escaped)
                    PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            return true;
        }
        return true;
    });
    Start();
    ASSERT_TRUE(WaitUntil([&] { return check.done && Ringing("Alarm ").empty(); }, 120000));
    Pump();
    for (const std::string& f : failures)
        ADD_FAILURE() << f;
    EXPECT_EQ(phase, 3);
    EXPECT_EQ(Stops(effects), 1) << "the sound ends with the last";
    EXPECT_EQ(effects.sounds.back(), "stop");
    EXPECT_EQ(Rows(), 1) << "only the snoozed alarm is left";
    EXPECT_TRUE(IsWindowEnabled(main));
}

// An editing dialog open when an alarm rings: its Escape ends it, and the
// main window stays disabled until the notification is answered too.
TEST_F(WakelyTest, EscapeInAnAddDialogLeavesTheMainWindowDisabledUnderANotification) {
    WriteIni(AlarmsDueAt(app.Now() + 3600, 1));
    Start();
    HWND add = nullptr, ringing = nullptr;
    bool enabledUnderNotification = true, enabledAfterAnswer = false;
    Script script;
    script
        .On("Add event",
            [&](HWND d) {
                add = d;
                clock.offsetMs += 3600 * 1000; // the alarm comes due
                PostMessageA(main, WM_TIMECHANGE, 0, 0);
            })
        .On("Alarm 1",
            [&](HWND d) {
                ringing = d;
                PostMessageA(add, WM_COMMAND, IDCANCEL, 0); // Escape
            })
        .On("Alarm 1", [&](HWND d) {
            // Once the dialog has gone.
            for (DWORD start = GetTickCount(); IsWindow(add) && GetTickCount() - start < 30000;)
                Pump();
            enabledUnderNotification = IsWindowEnabled(main) != FALSE;
            PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        });
    Command(CM_ADD);
    ASSERT_TRUE(script.Run(30000));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(ringing) && !IsWindow(add); }));
    Pump();
    enabledAfterAnswer = IsWindowEnabled(main) != FALSE;
    EXPECT_FALSE(enabledUnderNotification) << "enabled while the notification was up";
    EXPECT_TRUE(enabledAfterAnswer);
    EXPECT_EQ(Rows(), 0);
}

// A notification answered while an editing dialog is still open leaves the
// main window to that dialog.
TEST_F(WakelyTest, ANotificationAnsweredOverAnAddDialogLeavesTheMainWindowToIt) {
    WriteIni(AlarmsDueAt(app.Now() + 3600, 1));
    Start();
    bool enabledUnderDialog = true;
    Script script;
    script
        .On("Add event",
            [&](HWND) {
                clock.offsetMs += 3600 * 1000;
                PostMessageA(main, WM_TIMECHANGE, 0, 0);
            })
        .On("Alarm 1", [&](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); })
        .On("Add event", [&](HWND d) {
            for (DWORD start = GetTickCount();
                 FindWindowA("#32770", "Alarm 1") && GetTickCount() - start < 30000;)
                Pump();
            enabledUnderDialog = IsWindowEnabled(main) != FALSE;
            Click(d, IDCANCEL);
        });
    Command(CM_ADD);
    ASSERT_TRUE(script.Run(30000));
    ASSERT_TRUE(WaitUntil([&] { return FindWindowA("#32770", "Add event") == nullptr; }));
    Pump();
    EXPECT_FALSE(enabledUnderDialog);
    EXPECT_TRUE(IsWindowEnabled(main));
}

// The default beep through the platform: the user's default sound, or a
// tone Windows can sound where that does not play; never Beep(0, 0).
class BeepRecorder : public Win32Effects {
  public:
    std::vector<UINT> messageBeeps;
    std::vector<std::pair<DWORD, DWORD>> tones;
    bool schemePlays = true;

  protected:
    BOOL SystemBeep(UINT type) override {
        messageBeeps.push_back(type);
        return schemePlays;
    }
    BOOL Tone(DWORD hertz, DWORD ms) override {
        tones.push_back({hertz, ms});
        return TRUE;
    }
};

TEST(WakelyBeep, TheDefaultBeepIsTheSchemesSoundOrARealTone) {
    BeepRecorder effects;
    effects.Beep();
    EXPECT_EQ(effects.messageBeeps, std::vector<UINT>{MB_OK});
    EXPECT_TRUE(effects.tones.empty());
    effects.schemePlays = false;
    effects.Beep();
    ASSERT_EQ(effects.tones.size(), 1u);
    EXPECT_GE(effects.tones[0].first, 37u);
    EXPECT_LE(effects.tones[0].first, 32767u);
    EXPECT_GT(effects.tones[0].second, 0u);
}

} // namespace
} // namespace wakelytest
