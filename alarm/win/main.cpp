// Wakely: an alarm clock that sits in the notification area.
#include "wakely.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace wakely;
    static SystemAlarmClock clock;
    static Win32Effects effects;
    static Wakely app; // lives until the process ends
    app.instance = instance;
    app.clock = &clock;
    app.effects = &effects;
    app.readRules = [] { return tempra::PlatformLocalTimeRules(); };
    app.rules = app.readRules();
    app.askIconFile = AskIconFileName;
    app.askSoundFile = AskSoundFileName;
    app.file = std::make_unique<FileProfile>(DefaultAlarmIniPath());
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
