// Times the "Event" sheet as a user feels it, under Wine or Windows (not a
// test): sheet_timing [EVENTS] [RUNS]
// A schedule of EVENTS events (default 1000) is opened; then RUNS times
// (default 15) Edit opens the sheet on the first event and OK closes it.
// Prints the median and the slowest of: command to sheet on screen, and OK
// to the list rebuilt.
#include "resource.h"
#include "schedule_file.h"
#include "tempra.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

const char kFile[] = "sheet_timing.skd";

double Now() {
    LARGE_INTEGER t, f;
    ::QueryPerformanceCounter(&t);
    ::QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

BOOL CALLBACK FindSheet(HWND hwnd, LPARAM out) {
    if (::IsWindowVisible(hwnd) && ::GetDlgItem(hwnd, IDC_PROPERTYTAB)) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}

double g_opened = 0;
bool g_closing = false;

// The first message the sheet's loop takes once the sheet is on screen.
LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0 && !g_closing) {
        HWND sheet = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindSheet, reinterpret_cast<LPARAM>(&sheet));
        if (sheet) {
            g_opened = Now();
            g_closing = true;
            ::PostMessageA(sheet, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int events = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    tempra::EventList list;
    for (int i = 0; i < events; ++i) {
        auto e = std::make_unique<tempra::Event>();
        e->description = "Event " + std::to_string(100000 + i);
        e->commandLine = "c:\\apps\\program" + std::to_string(i) + ".exe";
        e->frequency = i % 2 ? tempra::Daily : tempra::Interval;
        list.push_back(std::move(e));
    }
    std::ofstream(kFile, std::ios::binary) << tempra::WriteSchedule(list);

    tempra::Tempra app;
    app.SetShowSplash(false);
    app.InitInstance();
    if (!app.OpenFile(kFile))
        return 1;
    HHOOK hook = ::SetWindowsHookExA(WH_GETMESSAGE, &OnGetMessage, nullptr, ::GetCurrentThreadId());
    std::vector<double> open, close;
    for (int i = 0; i < runs; ++i) {
        app.Client().List().SetSel(0);
        g_closing = false;
        const double start = Now();
        ::SendMessageA(app.MainHandle(), WM_COMMAND, CM_EVENTEDIT, 0);
        const double end = Now();
        open.push_back(g_opened - start);
        close.push_back(end - g_opened);
    }
    ::UnhookWindowsHookEx(hook);
    std::vector<double> enable;
    for (int i = 0; i < runs; ++i) {
        app.Client().List().SetSel(0);
        const double start = Now();
        ::SendMessageA(app.MainHandle(), WM_COMMAND, CM_EVENTENABLE, 0);
        enable.push_back(Now() - start);
    }
    std::printf("enable median %.1f ms\n", Median(enable));
    std::printf("%d events, %d runs: open median %.1f ms (slowest %.1f), OK median %.1f ms "
                "(slowest %.1f)\n",
                events, runs, Median(open), *std::max_element(open.begin(), open.end()),
                Median(close), *std::max_element(close.begin(), close.end()));
    app.File().SetModified(false);
    std::remove(kFile);
    return 0;
}
