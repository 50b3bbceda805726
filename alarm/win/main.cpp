// Wakely: an alarm clock that sits in the notification area.
//
// One copy runs per alarm.ini: a second one started brings the first forward
// and ends, so that no alarm rings twice. Started at log-on ("alarm.exe
// /logon", the Run value of "Start Wakely When I Log On"), Wakely shows only
// its icon; a log-on start that meets a running copy ends without a word,
// the running copy left as it is.
#include "core/file_lock.h"
#include "instance_claim.h"
#include "run_key_win32.h"
#include "wakely.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace wakely;
    const std::string iniPath = DefaultAlarmIniPath();
    const bool atLogon = suite::ReadStartArguments(suite::ProgramArguments()).logon;
    static suite::InstanceClaim claim; // held until the process ends
    const std::string key = AlarmIniClaimKey(iniPath);
    if (!claim.Claim(key)) {
        if (!atLogon)
            suite::BringHolderForward(key);
        return 0;
    }
    static suite::Win32RunKey runKey;
    suite::FollowMovedProgram(runKey, "Wakely");
    static SystemAlarmClock clock;
    static Win32Effects effects;
    static Wakely app; // lives until the process ends
    app.instance = instance;
    app.clock = &clock;
    app.effects = &effects;
    app.readRules = [] { return suite::PlatformLocalTimeRules(); };
    app.rules = app.readRules();
    app.askIconFile = AskIconFileName;
    app.askSoundFile = AskSoundFileName;
    app.runKey = &runKey;
    app.claimKey = key;
    app.startHidden = atLogon;
    app.file = std::make_unique<FileProfile>(iniPath);
    if (!app.file->Load()) {
        // Going on would write over alarms that could not be read.
        MessageBoxWakely(nullptr,
                         "Wakely cannot read its alarms from " + app.file->Path() + ":\n" +
                             app.file->Error(),
                         MB_OK | MB_ICONSTOP);
        return 1;
    }
    app.wakeComputer = ReadWakeOption(*app.file);
    app.sound = ReadAlarmSound(*app.file);
    app.snoozeMinutes = ReadSnoozeMinutes(*app.file);
    const LoadResult loaded = LoadAlarms(*app.file, app.alarms, app.Now(), app.rules);
    if (loaded.notLoaded > 0)
        MessageBoxWakely(nullptr,
                         "alarm.ini holds more alarms than Wakely can keep (1,000); " +
                             std::to_string(loaded.notLoaded) +
                             " of them are left in the file and not shown.",
                         MB_OK | MB_ICONWARNING);
    if (loaded.writeFailed)
        CheckWritten(app, nullptr, false);
    RunMainWindow(app);
    return 0;
}
