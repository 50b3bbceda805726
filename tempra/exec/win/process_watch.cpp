/*
 * Reports the end of started programs on the thread that owns a message-only window. Watch creates
 * the window on first use, keeps an Entry owned by entries_, and registers a one-shot pool wait
 * whose callback only posts kEndedMessage carrying the Entry pointer. WindowProc finds the
 * ProcessWatch through the window's user data and calls Finish, which removes the entry, reads the
 * exit code, calls ended_ and closes the handle.
 */
#include "process_watch.h"

#include <algorithm>

namespace tempra {

namespace {
const char kClassName[] = "TempraProcessWatch";
constexpr UINT kEndedMessage = WM_APP + 0x30;
} // namespace

ProcessWatch::~ProcessWatch() {
    // Waits for a callback under way, so none posts to a window that is gone.
    for (auto& e : entries_) {
        UnregisterWaitEx(e->wait, INVALID_HANDLE_VALUE);
        CloseHandle(e->process);
    }
    entries_.clear();
    if (window_)
        DestroyWindow(window_);
}

bool ProcessWatch::EnsureWindow() {
    if (window_)
        return true;
    HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ProcessWatch::WindowProc;
    wc.hInstance = module;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc); // fails harmlessly once registered
    window_ =
        CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
    if (!window_)
        return false;
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

bool ProcessWatch::Watch(HANDLE process) {
    if (!process || !EnsureWindow())
        return false;
    auto entry = std::make_unique<Entry>();
    entry->process = process;
    entry->window = window_;
    // The entry lives until its message is handled or the watch ends.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    if (!RegisterWaitForSingleObject(&raw->wait, process, &ProcessWatch::Signalled, raw, INFINITE,
                                     WT_EXECUTEONLYONCE)) {
        entries_.pop_back();
        return false;
    }
    return true;
}

// On a pool thread: only a message goes back.
void CALLBACK ProcessWatch::Signalled(PVOID context, BOOLEAN) {
    auto* entry = static_cast<Entry*>(context);
    PostMessageA(entry->window, kEndedMessage, 0, reinterpret_cast<LPARAM>(entry));
}

LRESULT CALLBACK ProcessWatch::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kEndedMessage) {
        if (auto* self = reinterpret_cast<ProcessWatch*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
            self->Finish(reinterpret_cast<Entry*>(lParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ProcessWatch::Finish(Entry* entry) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(),
                     [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
    // An entry that is no longer in the list is ignored, so the pointer from the message is only
    // compared and never dereferenced.
    if (it == entries_.end())
        return;
    std::unique_ptr<Entry> done = std::move(*it);
    entries_.erase(it);
    UnregisterWait(done->wait); // its one callback has run
    DWORD code = 0;
    if (!GetExitCodeProcess(done->process, &code))
        code = 0xFFFFFFFFu;
    if (ended_)
        ended_(reinterpret_cast<uintptr_t>(done->process), code);
    CloseHandle(done->process);
}

} // namespace tempra
