// Every window of Wakely as a screen reader hears it: each control a reader
// lands on has a name, a role and (for the boxes) its value, and no two
// controls of a window share a mnemonic.
#include "access_probe.h"
#include "wakely_fixture.h"

#include <oleacc.h>

namespace wakelytest {
namespace {

using accesstest::ControlHeard;

// A window's controls all named; the ones Wakely answers for itself are heard
// as expected. (Wine's oleacc knows fewer standard classes than Windows: it
// gives a list view or a push button the role "client", so their roles are
// Windows' business, not this test's.)
struct Expected {
    int id;
    long role;
    std::string name, value; // value "*" for any
};

void CheckWindow(HWND window, const std::vector<Expected>& expected,
                 std::vector<std::string>& log) {
    const std::string caption = TextOf(window);
    log.push_back(caption);
    SCOPED_TRACE(caption);
    const std::vector<ControlHeard> controls = accesstest::HearControls(window);
    EXPECT_FALSE(controls.empty());
    for (const ControlHeard& c : controls) {
        EXPECT_TRUE(c.heard.found) << accesstest::Described(c);
        EXPECT_FALSE(c.heard.name.empty()) << "nameless: " << accesstest::Described(c);
        EXPECT_NE(c.heard.role, 0) << accesstest::Described(c);
    }
    for (const Expected& e : expected) {
        const ControlHeard* found = nullptr;
        for (const ControlHeard& c : controls)
            if (c.id == e.id)
                found = &c;
        ASSERT_NE(found, nullptr) << "control " << e.id;
        EXPECT_EQ(accesstest::RoleText(e.role), accesstest::RoleText(found->heard.role))
            << accesstest::Described(*found);
        EXPECT_EQ(e.name, found->heard.name) << accesstest::Described(*found);
        if (e.value != "*") {
            EXPECT_EQ(e.value, found->heard.value) << accesstest::Described(*found);
        }
    }
    EXPECT_EQ(accesstest::SharedMnemonics(window), std::vector<std::string>{});
}

TEST_F(WakelyTest, EveryWindowIsReadAsTheUserSeesIt) {
    WriteIni("[Events]\r\nNumber=1\r\nEvent1=Dentist\r\nTime1=" + std::to_string(app.Now() + 3600) +
             "\r\nFlag1=2048\r\n");
    Start();
    std::vector<std::string> read;
    CheckWindow(main, {}, read);

    AlarmRecord record = *app.alarms.begin();
    record.due = FromLocal(2026, 6, 1, 9, 5, 0, app.rules);
    suite::Icon icon = LoadAlarmIcon(app, record, 32);
    Script script;
    script
        .On("Add event",
            [&](HWND d) {
                CheckWindow(d, {{IDC_ALARMICON, ROLE_SYSTEM_GRAPHIC, "Alarm icon", ""}}, read);
                Click(d, IDCANCEL);
            })
        .On("Set time",
            [&](HWND d) {
                CheckWindow(d,
                            {{IDC_HOUR, ROLE_SYSTEM_TEXT, "Event time, hours", "9"},
                             {IDC_MINUTE, ROLE_SYSTEM_TEXT, "Event time, minutes", "05"},
                             {IDC_TIMESPIN, ROLE_SYSTEM_SPINBUTTON, "Event time", "9"}},
                            read);
                Click(d, IDCANCEL);
            })
        .On("Choose Icon",
            [&](HWND d) {
                CheckWindow(d, {{IDC_ICONLIST, ROLE_SYSTEM_LIST, "Icon", "*"}}, read);
                const accesstest::Heard first = accesstest::Hear(GetDlgItem(d, IDC_ICONLIST), 1);
                EXPECT_EQ("Icon 1", first.name);
                EXPECT_EQ(ROLE_SYSTEM_LISTITEM, first.role);
                Click(d, IDCANCEL);
            })
        .On("Alarm Sound",
            [&](HWND d) {
                CheckWindow(d, {{IDC_SOUND_PATH, ROLE_SYSTEM_TEXT, "Sound file", "*"}}, read);
                Click(d, IDCANCEL);
            })
        .On("About ",
            [&](HWND d) {
                CheckWindow(d, {}, read);
                Click(d, IDOK);
            })
        .On("Exit", [&](HWND d) {
            CheckWindow(d, {}, read);
            Click(d, IDCANCEL);
        });
    record.id = 0;
    RunAlarmDialog(app, main, record, icon);
    RunSetTimeDialog(app, main, record);
    record.iconFile.clear();
    record.iconNumber = 0;
    suite::Icon chosen = RunIconChooser(app, main, record);
    RunSoundDialog(app, main);
    RunAboutBox(app, main);
    AskExit(app, main);
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(chosen);

    record.name = "Dentist";
    ASSERT_TRUE(OpenNotification(app, main, record, LoadAlarmIcon(app, record, 32), app.Now(),
                                 [](int64_t) {}));
    HWND notification = FindWindowA("#32770", "Dentist");
    ASSERT_NE(notification, nullptr);
    CheckWindow(notification, {}, read);
    SendMessageA(notification, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_EQ(read.size(), 8u);
}

} // namespace
} // namespace wakelytest
