// Saves a file's two versions over each other until it is terminated:
//   crash_saver PATH schedule|desktop FIRST READY-EVENT
// The named event is set once everything is ready and the first save begins.
#include "crash/versions.h"

#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    tempra::crash::GmtNoon noon;
    tempra::crash::Saver saver;
    if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]))
        SetEvent(ready);
    saver.SaveForever(argv[1], std::strcmp(argv[2], "desktop") == 0, argv[3][0] == '1');
}
