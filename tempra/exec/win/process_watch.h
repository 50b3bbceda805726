#pragma once
// Waits for started programs to end without blocking the window thread: a
// thread-pool wait per program (RegisterWaitForSingleObject) posts a message
// to a message-only window, so the end is handled by whatever message loop
// runs then, a modal one included, on this thread.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tempra {

class ProcessWatch {
  public:
    using Ended = std::function<void(uintptr_t processHandle, uint32_t exitCode)>;

    ProcessWatch() = default;
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    // Told each end, before the handle is closed.
    void SetEnded(Ended ended) { ended_ = std::move(ended); }
    // Takes the handle; false (the caller keeps it) when no wait can be set.
    bool Watch(HANDLE process);
    std::size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        HANDLE process = nullptr;
        HANDLE wait = nullptr;
        HWND window = nullptr;
    };
    static void CALLBACK Signalled(PVOID context, BOOLEAN timedOut);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool EnsureWindow();
    void Finish(Entry* entry);

    HWND window_ = nullptr;
    std::vector<std::unique_ptr<Entry>> entries_;
    Ended ended_;
};

} // namespace tempra
