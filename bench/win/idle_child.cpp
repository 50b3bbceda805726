// A started program that waits without a window and ends after the number of
// seconds its command line gives (default 600): the jobs of
// scripts/bench-wine-jobs.sh, which measures what watching them costs tempra.
#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const int seconds = commandLine && *commandLine ? std::atoi(commandLine) : 600;
    Sleep(static_cast<DWORD>(seconds > 0 ? seconds : 600) * 1000);
    return 0;
}
