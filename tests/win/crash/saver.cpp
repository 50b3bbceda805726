// Saves a file's two versions over each other until it is terminated:
//   crash_saver PATH schedule|desktop|alarm FIRST READY-EVENT
// The named event is set once everything is ready and the first save begins.
// alarm.ini is read first, as Wakely does, and then changed round after round.
#include "crash/alarm_versions.h"
#include "crash/versions.h"

#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    tempra::crash::GmtNoon noon;
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
    if (std::strcmp(argv[2], "alarm") == 0) {
        wakely::crash::AlarmToggler toggler(argv[1]);
        if (ready)
            SetEvent(ready);
        toggler.ToggleForever();
    }
    tempra::crash::Saver saver;
    if (ready)
        SetEvent(ready);
    saver.SaveForever(argv[1], std::strcmp(argv[2], "desktop") == 0, argv[3][0] == '1');
}
