// Opens one of Wakely's windows with sample data, for looking at it:
//   alarm_showcase
//   alarm|settime|weekly|monthly|yearly|icons|notify|notify3|badsound|sound|about|exit
#include "resource.h"
#include "wakely.h"

#include <cstring>

using namespace wakely;

namespace {

// The sounds, keep-awake and the wake timer do nothing, and PlayFile reports success. Only the
// tray icon reaches the shell, through a copy, because Shell_NotifyIconA takes a non-const
// pointer.
class NoEffects : public AlarmEffects {
  public:
    void Beep() override {}
    bool PlayFile(const std::string&, bool) override { return true; }
    void StopSound() override {}
    void KeepAwake(bool) override {}
    void SetWakeTimer(int64_t) override {}
    bool NotifyIcon(DWORD message, const NOTIFYICONDATAA& data) override {
        NOTIFYICONDATAA copy = data;
        return Shell_NotifyIconA(message, &copy) != FALSE;
    }
};

AlarmRecord Sample(const Wakely& app, uint32_t flags) {
    AlarmRecord r;
    r.id = 1;
    r.name = "Stand-up";
    // Rounded down to a whole minute, then one hour on: a Now() of 1000 gives 960 + 3600 = 4560.
    r.due = (app.Now() / 60) * 60 + 3600;
    r.flags = flags;
    r.dayMask = 1u | 1u << 14;
    r.iconNumber = 1;
    r.subject = {"Daily meeting in room 4", "Bring the release notes"};
    return r;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Statics, because app keeps pointers to the clock and effects for the rest of the run.
    static SystemAlarmClock clock;
    static NoEffects effects;
    static Wakely app;
    app.instance = instance;
    app.clock = &clock;
    app.effects = &effects;
    app.rules = suite::PlatformLocalTimeRules();
    app.askIconFile = AskIconFileName;
    app.askSoundFile = AskSoundFileName;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns a path ending in a backslash, so the name is appended directly.
    app.file = std::make_unique<FileProfile>(std::string(temp) + "wakely_showcase.ini");
    // The whole command line must match one word exactly; anything else opens nothing.
    const std::string what = commandLine;
    AlarmRecord record = Sample(app, kDailyFlags);
    suite::Icon icon = LoadAlarmIcon(app, record, DialogIconSize(app));
    if (what == "alarm") {
        RunAlarmDialog(app, nullptr, record, icon);
    } else if (what == "settime" || what == "weekly" || what == "monthly" || what == "yearly") {
        // The setting-time window with each repeat kind; "settime" shows a one-time alarm.
        record.flags = what == "weekly"    ? kWeekly | 0x3E
                       : what == "monthly" ? kMonthlyFlags
                       : what == "yearly"  ? kYearlyFlags
                                           : kOnceFlags;
        RunSetTimeDialog(app, nullptr, record);
    } else if (what == "icons") {
        RunIconChooser(app, nullptr, record);
    } else if (what == "notify" || what == "notify3" || what == "badsound") {
        // "badsound": as when the chosen sound file will not play.
        static class : public NoEffects {
            bool PlayFile(const std::string&, bool) override { return false; }
        } silent;
        if (what == "badsound") {
            app.effects = &silent;
            app.sound = AlarmSound{SoundKind::File, "C:\\Media\\gone.wav"};
        }
        // "notify3": three alarms due together.
        const int count = what == "notify3" ? 3 : 1;
        const char* const names[] = {"Stand-up", "Dentist", "Pay the rent"};
        const char* const notes[] = {"Daily meeting in room 4", "Dr. Miller, bring the card",
                                     "Transfer to the landlord"};
        int open = 0;
        for (int i = 0; i < count; ++i) {
            AlarmRecord r = record;
            r.id = static_cast<uint32_t>(i + 1);
            r.name = names[i];
            r.iconNumber = i + 1;
            // A single notification keeps the sample's two-line subject; with three, each gets one
            // line.
            if (count > 1)
                r.subject = {notes[i]};
            // Only notifications that opened are counted, and each answer counts one down.
            if (OpenNotification(app, nullptr, r, LoadAlarmIcon(app, r, DialogIconSize(app)),
                                 app.Now(), [&open](int64_t) { --open; }))
                ++open;
        }
        MSG msg;
        // Pumps messages until every notification is answered, or GetMessageA returns 0 (WM_QUIT)
        // or -1.
        while (open > 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    } else if (what == "sound") {
        RunSoundDialog(app, nullptr);
    } else if (what == "about") {
        RunAboutBox(app, nullptr);
    } else if (what == "exit") {
        AskExit(app, nullptr);
    }
    return 0;
}
