// A test-only window program: writes its working directory, how it was asked
// to show its window and every key and character it receives into the file
// named by its argument, one line each, and ends after an Enter key.
//
//   keyrecorder FILE                 the started program; takes the front
//                                    unless shown without activation
//   keyrecorder --front FILE         a window of the user's in front: it takes
//                                    the front once and records what it gets
//   keyrecorder --keep-front FILE    the same, taking the front back whenever
//                                    another window takes it
// The two windows of the user's end only when closed (or after two minutes).
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT_PTR kTimeoutTimer = 1;
constexpr UINT_PTR kTakeBackTimer = 2;

std::FILE* g_record = nullptr;
bool g_usersWindow = false;
bool g_keepFront = false;

void Record(const std::string& line) {
    if (!g_record)
        return;
    std::fputs((line + "\n").c_str(), g_record);
    std::fflush(g_record);
}

void TakeFront(HWND hwnd) {
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
}

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_KEYDOWN:
        Record("key " + std::to_string(wParam));
        return 0;
    case WM_CHAR:
        Record("char " + std::to_string(wParam));
        return 0;
    // Keys that come while Alt is held, or while no window has the focus:
    // recorded so that a failing test shows where its keys went.
    case WM_SYSKEYDOWN:
        Record("syskey " + std::to_string(wParam));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SYSCHAR:
        Record("syschar " + std::to_string(wParam));
        return 0;
    case WM_KEYUP:
        if (wParam == VK_RETURN && !g_usersWindow)
            DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATE:
        // Taken back a moment later, once the other window's activation is over.
        if (g_keepFront && LOWORD(wParam) == WA_INACTIVE)
            SetTimer(hwnd, kTakeBackTimer, 10, nullptr);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_TIMER:
        if (wParam == kTakeBackTimer) {
            KillTimer(hwnd, kTakeBackTimer);
            Record("took the front back");
            TakeFront(hwnd);
            return 0;
        }
        Record("timeout"); // nobody typed an Enter or closed it: do not linger
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string Unquoted(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

// Starts without activating it: the program opened behind.
bool ShowsWithoutActivation(int showCommand) {
    return showCommand == SW_SHOWNOACTIVATE || showCommand == SW_SHOWMINNOACTIVE ||
           showCommand == SW_SHOWNA || showCommand == SW_HIDE || showCommand == SW_MINIMIZE;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    std::string path(commandLine);
    for (const char* flag : {"--front ", "--keep-front "}) {
        const std::string f(flag);
        if (path.compare(0, f.size(), f) == 0) {
            g_usersWindow = true;
            g_keepFront = f == "--keep-front ";
            path = path.substr(f.size());
        }
    }
    path = Unquoted(path);
    g_record = std::fopen(path.c_str(), "wb");
    if (!g_record)
        return 2;

    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, dir);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    Record(std::string("cwd ") + dir);
    Record("show " +
           std::to_string((startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : 0xFFFF) +
           " " + std::to_string(showCommand));

    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = instance;
    wc.lpszClassName = "TempraKeyRecorder";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA("TempraKeyRecorder", g_usersWindow ? "User's window" : "Key recorder",
                              WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, nullptr,
                              nullptr, instance, nullptr);
    ShowWindow(hwnd, g_usersWindow ? SW_SHOWNORMAL : showCommand);
    if (g_usersWindow || !ShowsWithoutActivation(showCommand))
        TakeFront(hwnd);
    SetTimer(hwnd, kTimeoutTimer, g_usersWindow ? 120000 : 20000, nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Record("end");
    std::fclose(g_record);
    return 0;
}
