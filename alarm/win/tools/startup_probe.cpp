// Times Wakely's start: from process creation until its main window is up
// and idle, over several runs; prints each run and the median.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: alarm_startup_probe ALARM.EXE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        std::string command = std::string("\"") + argv[1] + "\"";
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi)) {
            std::fprintf(stderr, "cannot start %s\n", argv[1]);
            return 1;
        }
        WaitForInputIdle(pi.hProcess, 60000);
        HWND main = nullptr;
        for (int i = 0; i < 60000 && !(main && IsWindowVisible(main)); ++i) {
            main = FindWindowA("#32770", "Main Wakely dialog");
            if (!(main && IsWindowVisible(main)))
                Sleep(1);
        }
        QueryPerformanceCounter(&end);
        const double ms =
            1000.0 * double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        times.push_back(ms);
        std::printf("run %d: %.0f ms\n", run + 1, ms);
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        // Let the ended copy's windows and tray icon go before the next start.
        Sleep(3000);
    }
    std::sort(times.begin(), times.end());
    std::printf("median: %.0f ms\n", times[times.size() / 2]);
    return 0;
}
