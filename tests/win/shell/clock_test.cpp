// The clock while tempra's dialogs and boxes are open, the checks tempra holds
// itself, changes of the clock and the zone, and missed runs told: the real
// one-second timer of the main window, with every launch effect recorded.
#include "exec/launch_recorder.h"
#include "gui_support.h"
#include "model/fake_time.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace guitest;

namespace {

constexpr DWORD kPatienceMs = 30000;

// Calls a function every 50 ms from a timer with a callback of its own,
// which every modal loop dispatches, so it acts from inside a box or dialog.
class Poller {
  public:
    explicit Poller(std::function<void()> poll) {
        current_ = std::move(poll);
        timer_ = ::SetTimer(nullptr, 0, 50, &Poller::Tick);
    }
    ~Poller() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    Poller(const Poller&) = delete;
    Poller& operator=(const Poller&) = delete;

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_)
            current_();
    }
    static inline std::function<void()> current_;
    UINT_PTR timer_ = 0;
};

HWND FindCaptioned(const std::string& caption) {
    static std::string wanted;
    wanted = caption;
    return FindDialog([](HWND h) {
        char text[128] = "";
        ::GetWindowTextA(h, text, sizeof text);
        return wanted == text;
    });
}

void Press(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// The launch prompt as the program asks it, in a real message box; the rest recorded.
class PromptingRecorder : public tempra::launch_testing::LaunchRecorder {
  public:
    tempra::LaunchEffects* system = nullptr;
    bool AskOkCancel(const std::string& text) override {
        journal.push_back("ask " + text);
        return system->AskOkCancel(text);
    }
};

class ShellClock : public ::testing::Test {
  protected:
    ScratchDir dir;
    PromptingRecorder effects; // outlives the application
    AppUnderTest ui;

    void SetUp() override {
        effects.system = &ui.App().SystemEffects();
        ui.App().SetLaunchEffects(effects);
    }
    static std::unique_ptr<tempra::Event> Message(const std::string& text, tempra::Time due) {
        auto e = std::make_unique<tempra::Event>();
        e->description = text;
        e->action = tempra::DisplayMessage;
        e->messageText = text;
        e->enabled = 1;
        e->frequency = tempra::Daily;
        e->nextScheduled = due;
        return e;
    }
    void Open(tempra::EventList events) {
        WriteFileBytes("clock.skd", tempra::WriteSchedule(events));
        ASSERT_TRUE(ui.App().OpenFile("clock.skd"));
    }
    void SetClock(unsigned h, unsigned m, unsigned s) {
        ui.Clock().Set(tempra::LocalDateTime{2030, 6, 15, h, m, s});
    }
    void TickAt(unsigned h, unsigned m, unsigned s) {
        SetClock(h, m, s);
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
        ui.Pump();
    }
    int Shown(const std::string& text) const {
        return static_cast<int>(
            std::count(effects.journal.begin(), effects.journal.end(), "message " + text));
    }
    std::string ClockField() { return ui.App().Frame().GetStatusBar().FieldText(1); }
    // Lets the real timer tick until the clock field shows the text.
    bool WaitForClock(const std::string& text) {
        const DWORD start = ::GetTickCount();
        while (ClockField() != text && ::GetTickCount() - start < kPatienceMs) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            ui.Pump();
        }
        return ClockField() == text;
    }
};

// ---- the clock while a box or dialog is open ----

struct OpenBox {
    const char* name;
    UINT command;
    const char* caption;
    int close;
    bool systemPrompts; // the real Open dialog rather than the test's answers
};

class ShellClockWhileOpen : public ShellClock, public ::testing::WithParamInterface<OpenBox> {};

// An event due while the box is open runs on time, from the main window's
// timer inside the box's own loop, and once.
TEST_P(ShellClockWhileOpen, AnEventDueWhileItIsOpenRunsOnTimeOnce) {
    const OpenBox& box = GetParam();
    if (box.systemPrompts)
        ui.App().UseSystemPrompts();
    tempra::EventList events;
    events.push_back(Message("hello", tempra::Time(tempra::Date(15, 6, 2030), 10, 0, 5)));
    Open(std::move(events));
    TickAt(10, 0, 6);

    ui.App().Client().List().SetSel(0); // for Information
    bool seen = false, ranWhileOpen = false;
    std::string clockWhileOpen;
    DWORD since = 0;
    Poller poller([&] {
        HWND dialog = FindCaptioned(box.caption);
        if (!dialog)
            return;
        if (!seen) {
            seen = true;
            since = ::GetTickCount();
            SetClock(10, 0, 10); // the next real tick is a check second
            return;
        }
        if (Shown("hello") == 0 && ::GetTickCount() - since < kPatienceMs)
            return;
        ranWhileOpen = Shown("hello") == 1;
        clockWhileOpen = ClockField();
        Press(dialog, box.close);
    });
    ui.Command(box.command);

    EXPECT_TRUE(seen) << box.name << " did not open";
    EXPECT_TRUE(ranWhileOpen);
    EXPECT_EQ(clockWhileOpen, "6/15/30 10:00:10 am");
    TickAt(10, 0, 20);
    EXPECT_EQ(Shown("hello"), 1);
    EXPECT_GT(ui.App().Events()[0]->nextScheduled,
              tempra::Time(tempra::Date(15, 6, 2030), 10, 0, 5));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ShellClockWhileOpen,
    ::testing::Values(OpenBox{"About", CM_HELPABOUT, "About Tempra", IDOK, false},
                      OpenBox{"SystemOptions", CM_SYSTEMOPTIONS, "System Options", IDCANCEL, false},
                      // No event logs: "No log file to view".
                      OpenBox{"ErrorBox", CM_VIEWLOGFILE, "Tempra", IDOK, false},
                      OpenBox{"OpenDialog", CM_FILEOPEN, "Open", IDCANCEL, true},
                      OpenBox{"Information", CM_EVENTINFO, "Information", IDOK, false},
                      OpenBox{"FontDialog", CM_SELECTFONT, "Font", IDCANCEL, true}),
    [](const ::testing::TestParamInfo<OpenBox>& info) { return std::string(info.param.name); });

std::string CurrentFolder() {
    char buffer[MAX_PATH * 2] = "";
    ::GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
}

// Browsing in the Open dialog moves the current folder; an event that runs
// meanwhile runs in the folder tempra was in, and the dialog keeps its own.
TEST_F(ShellClock, ChecksInsideTheOpenDialogRunInTheFolderBeforeIt) {
    ui.App().UseSystemPrompts();
    tempra::EventList events;
    events.push_back(Message("hello", tempra::Time(tempra::Date(15, 6, 2030), 10, 0, 5)));
    Open(std::move(events));
    TickAt(10, 0, 6);
    const std::string home = CurrentFolder();
    const std::string browsed = home + "\\browsed";
    ASSERT_TRUE(::CreateDirectoryA(browsed.c_str(), nullptr));

    std::string atLaunch, afterLaunch;
    effects.onMessage = [&] { atLaunch = CurrentFolder(); };
    bool seen = false;
    DWORD since = 0;
    Poller poller([&] {
        HWND dialog = FindCaptioned("Open");
        if (!dialog)
            return;
        if (!seen) {
            seen = true;
            since = ::GetTickCount();
            ::SetCurrentDirectoryA(browsed.c_str()); // as browsing does
            SetClock(10, 0, 10);
            return;
        }
        if (Shown("hello") == 0 && ::GetTickCount() - since < kPatienceMs)
            return;
        afterLaunch = CurrentFolder();
        ::SetCurrentDirectoryA(home.c_str());
        Press(dialog, IDCANCEL);
    });
    ui.Command(CM_FILEOPEN);

    EXPECT_EQ(Shown("hello"), 1);
    EXPECT_EQ(atLaunch, home);
    EXPECT_EQ(afterLaunch, browsed);
}

// ---- checks tempra holds itself ----

// A check never starts inside the launch prompt; an event that fell due while
// it was open runs when it is answered.
TEST_F(ShellClock, AnEventDueDuringALaunchPromptRunsWhenItIsAnswered) {
    tempra::EventList events;
    auto first = Message("first", tempra::Time(tempra::Date(15, 6, 2030), 10, 0, 5));
    first->promptBeforeExecution = 1;
    events.push_back(std::move(first));
    events.push_back(Message("second", tempra::Time(tempra::Date(15, 6, 2030), 10, 0, 15)));
    Open(std::move(events));

    bool seen = false, ticked = false;
    int secondWhileOpen = -1;
    DWORD since = 0;
    Poller poller([&] {
        HWND prompt = FindCaptioned("Tempra");
        if (!prompt)
            return;
        if (!seen) {
            seen = true;
            since = ::GetTickCount();
            SetClock(10, 0, 40); // "second" falls due while the prompt waits
            return;
        }
        ticked = ClockField() == "6/15/30 10:00:40 am";
        if (!ticked && ::GetTickCount() - since < kPatienceMs)
            return;
        secondWhileOpen = Shown("second");
        Press(prompt, IDOK);
    });
    TickAt(10, 0, 10);

    EXPECT_TRUE(seen);
    EXPECT_TRUE(ticked) << "the clock stood still while the prompt was open";
    EXPECT_EQ(secondWhileOpen, 0) << "a check started inside the prompt";
    EXPECT_EQ(Shown("first"), 1);
    EXPECT_EQ(Shown("second"), 1);
    TickAt(10, 0, 50);
    EXPECT_EQ(Shown("second"), 1);
}

// While the event sheet is open the clock runs and nothing is checked; what
// fell due meanwhile is not past due and runs at the next check.
TEST_F(ShellClock, AnEventDueWhileTheSheetIsOpenRunsAtTheNextCheck) {
    tempra::EventList events;
    events.push_back(Message("hello", tempra::Time(tempra::Date(15, 6, 2030), 10, 0, 15)));
    Open(std::move(events));
    TickAt(10, 0, 10);

    bool ticked = false;
    int whileOpen = -1;
    ui.Prompts().editor = [&](tempra::Event&, const std::string&) {
        SetClock(10, 1, 0); // 45 s late when the sheet closes
        ticked = WaitForClock("6/15/30 10:01:00 am");
        whileOpen = Shown("hello");
        return false;
    };
    ui.Command(CM_EVENTADD);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(whileOpen, 0);

    TickAt(10, 1, 10);
    EXPECT_EQ(Shown("hello"), 1);
    EXPECT_EQ(ui.App().GetScheduler().MissedRuns(), 0u);
}

// ---- changes of the clock, the zone and its rules ----

// The zone changes while tempra runs (the test's rules stand for the
// system's: Wine does not change its zone while a program runs): the clock
// and the list show the new local times as a fresh start would, and the
// schedule is checked at once.
class ShellZoneChange : public ShellClock, public ::testing::WithParamInterface<int> {
  protected:
    // 6/15/30 10:00:05 am at GMT.
    const tempra::Time due = tempra::Time::FromSeconds(
        (tempra::Date(15, 6, 2030).Julian() - 2415386) * int64_t(86400) + 10 * 3600 + 5);
    tempra::InstantClock instant{due.Seconds() + 2};
    tempra::ScopedTimeEnvironment zone{{&instant, tempra::testing::NoDaylight(0)}};
};

TEST_P(ShellZoneChange, ClockAndDueTimesFollowTheNewZone) {
    tempra::EventList events;
    events.push_back(Message("hello", due));
    Open(std::move(events));
    ASSERT_NE(ui.Lines().at(0).find("6/15/30 10:00:05 am"), std::string::npos) << ui.Lines()[0];

    ui.App().SetZoneRulesReader([] { return tempra::testing::NoDaylight(-2 * 3600); });
    switch (GetParam()) {
    case 0:
        ::SendMessageA(ui.Frame(), WM_TIMECHANGE, 0, 0);
        break;
    case 1:
        ::SendMessageA(ui.Frame(), WM_SETTINGCHANGE, 0, 0);
        break;
    default:
        ::SendMessageA(ui.Frame(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
        break;
    }
    EXPECT_EQ(ClockField(), "6/15/30 12:00:07 pm");
    EXPECT_EQ(Shown("hello"), 1) << "checked at once, on a second that is no check second";
    const tempra::Time next = ui.App().Events()[0]->nextScheduled;
    EXPECT_EQ(next.AsString(true), "6/16/30 12:00:05 pm");
    EXPECT_NE(ui.Lines().at(0).find(next.AsString(true)), std::string::npos) << ui.Lines()[0];
}

std::string MessageName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"TimeChange", "SettingChange", "Resume"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Messages, ShellZoneChange, ::testing::Values(0, 1, 2), MessageName);

// ---- missed runs ----

// A run missed is told: a line in the event's log, the count in the status
// bar, the time in the Information dialog.
TEST_F(ShellClock, AMissedRunIsToldInTheLogTheStatusBarAndTheInformationDialog) {
    tempra::EventList events;
    auto e = Message("hello", tempra::Time(tempra::Date(15, 6, 2030), 10, 0, 5));
    e->logToFile = 1;
    e->logFileName = "hello.log";
    events.push_back(std::move(e));
    Open(std::move(events));
    TickAt(10, 0, 30);
    TickAt(10, 0, 40);

    EXPECT_EQ(Shown("hello"), 0);
    EXPECT_EQ(effects.files["hello.log"],
              "06/15/30 10:00:30 hello: missed, it was due 6/15/30 10:00:05 am\r\n");
    EXPECT_EQ(ui.App().Frame().GetStatusBar().Message(), "1 run missed since Tempra started");

    std::string shown;
    Poller poller([&] {
        if (HWND info = FindCaptioned("Information")) {
            char text[64] = "";
            ::GetDlgItemTextA(info, IDC_INFO_LASTMISSED, text, sizeof text);
            shown = text;
            Press(info, IDOK);
        }
    });
    ui.App().Client().List().SetSel(0);
    ui.Command(CM_EVENTINFO);
    EXPECT_EQ(shown, "6/15/30 10:00:05 am");
}

} // namespace
