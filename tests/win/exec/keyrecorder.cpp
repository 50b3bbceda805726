// A test-only window program: writes its working directory, how it was asked
// to show its window and every key and character it receives into the file
// named by its argument, one line each, and ends after an Enter key.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::FILE* g_record = nullptr;

void Record(const std::string& line) {
    if (!g_record)
        return;
    std::fputs((line + "\n").c_str(), g_record);
    std::fflush(g_record);
}

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_KEYDOWN:
        Record("key " + std::to_string(wParam));
        return 0;
    case WM_CHAR:
        Record("char " + std::to_string(wParam));
        return 0;
    case WM_KEYUP:
        if (wParam == VK_RETURN)
            DestroyWindow(hwnd);
        return 0;
    case WM_TIMER: // nobody typed an Enter: do not linger
        Record("timeout");
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    std::string path(commandLine);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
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
    HWND hwnd =
        CreateWindowA("TempraKeyRecorder", "Key recorder", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 300, 200, nullptr, nullptr, instance, nullptr);
    ShowWindow(hwnd, showCommand);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    SetTimer(hwnd, 1, 20000, nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Record("end");
    std::fclose(g_record);
    return 0;
}
