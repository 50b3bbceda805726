// A helper that drives calico.exe from outside, as a user would.
//   calico_probe show    starts calico, opens its options and help windows
//                        and stays (for pictures of the windows)
//   calico_probe menu    starts calico and opens its tray menu (for a picture)
//   calico_probe bench N times N starts, second copies, copies and exits
//                        and prints the medians in milliseconds
#include "resource.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns the folder this program was started from, separator included, so calico.exe is looked
// for beside it; for example "C:\t\calico_probe.exe" gives "C:\t\", and a path with no separator
// gives an empty string because npos plus one is zero.
std::string Folder() {
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path);
    return dir.erase(dir.find_last_of("\\/") + 1);
}

// The path is quoted so that a folder with spaces stays one argument; the thread handle is closed
// at once and the process handle is returned for the caller to wait on, or null if the start
// fails.
HANDLE StartCalico() {
    std::string line = "\"" + Folder() + "calico.exe\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi))
        return nullptr;
    ::CloseHandle(pi.hThread);
    return pi.hProcess;
}

// Milliseconds from the performance counter; only the difference between two readings means
// anything.
double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Polls every 2 ms for a top-level window with this class and title (a null class matches any
// class); the count covers only the sleeps, so the real wait can run longer than ms.
HWND WaitWindow(const char* className, const char* title, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 2) {
        if (HWND w = ::FindWindowA(className, title))
            return w;
        ::Sleep(2);
    }
    return nullptr;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Takes the upper middle of an even count (of 4 sorted values, the third), and 0 for no
    // values.
    return v.empty() ? 0 : v[v.size() / 2];
}

int Show() {
    HANDLE calico = StartCalico();
    HWND window = WaitWindow("Calico", "Calico");
    if (!calico || !window)
        return 1;
    ::PostMessageA(window, WM_COMMAND, CM_OPTIONS, 0);
    HWND options = WaitWindow(nullptr, "Calico Options");
    if (!options)
        return 1;
    ::PostMessageA(options, WM_COMMAND, MAKEWPARAM(IDC_OPTIONSHELP, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(options, IDC_OPTIONSHELP)));
    ::WaitForSingleObject(calico, INFINITE);
    return 0;
}

int Menu() {
    HANDLE calico = StartCalico();
    HWND window = WaitWindow("Calico", "Calico");
    if (!calico || !window)
        return 1;
    ::SetCursorPos(900, 700);
    ::PostMessageA(window, WM_TRAYICON, ID_TRAYICON, WM_RBUTTONDOWN);
    ::WaitForSingleObject(calico, INFINITE);
    return 0;
}

// Each run times five phases from its own t0: start until the hidden window appears, a second copy
// from start to end, five copies alternating long (k even) and user format (k odd), and exit until
// the window goes and then until the process ends.
int Bench(int runs) {
    std::vector<double> start, second, copy, gone, exitTimes;
    for (int i = 0; i < runs; ++i) {
        double t0 = Now();
        HANDLE calico = StartCalico();
        HWND window = WaitWindow("Calico", "Calico");
        if (!calico || !window)
            return 1;
        start.push_back(Now() - t0);

        t0 = Now();
        HANDLE again = StartCalico();
        ::WaitForSingleObject(again, 10000);
        second.push_back(Now() - t0);
        ::CloseHandle(again);

        for (int k = 0; k < 5; ++k) {
            DWORD before = ::GetClipboardSequenceNumber();
            t0 = Now();
            ::PostMessageA(window, WM_COMMAND, k % 2 ? CM_COPYUSER : CM_COPYLONG, 0);
            // A copy counts as done when the clipboard's sequence number changes, capped at 5 s;
            // Sleep(0) only gives up the time slice, so the change is seen quickly.
            while (::GetClipboardSequenceNumber() == before && Now() - t0 < 5000)
                ::Sleep(0);
            copy.push_back(Now() - t0);
        }

        t0 = Now();
        ::PostMessageA(window, WM_COMMAND, CM_EXIT, 0);
        while (::IsWindow(window) && Now() - t0 < 10000)
            ::Sleep(1);
        gone.push_back(Now() - t0);
        ::WaitForSingleObject(calico, 10000);
        exitTimes.push_back(Now() - t0);
        ::CloseHandle(calico);
    }
    std::printf("runs %d\n", runs);
    std::printf("start to hidden window   %8.1f ms (median)\n", Median(start));
    std::printf("second copy start to end %8.1f ms (median)\n", Median(second));
    std::printf("copy command to clipboard%8.1f ms (median of %zu)\n", Median(copy), copy.size());
    std::printf("exit command to window gone %5.1f ms (median)\n", Median(gone));
    std::printf("exit command to process end %5.1f ms (median)\n", Median(exitTimes));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "show") == 0)
        return Show();
    if (argc >= 2 && std::strcmp(argv[1], "menu") == 0)
        return Menu();
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0)
        return Bench(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    std::fprintf(stderr, "usage: calico_probe show | menu | bench [runs]\n");
    return 2;
}
