#pragma once
// A paste target window on a thread of the test (this Wine reads menus of its
// own process only), and a way to see everything posted to it handled.
#include "paste_target.h"
#include "support.h"

#include <atomic>
#include <string>
#include <thread>

namespace calicotest {

class TargetThread {
  public:
    explicit TargetThread(bool withEdit) {
        thread_ = std::thread([this, withEdit] {
            window_ = pastetarget::Create(withEdit, false);
            ready_ = true;
            pastetarget::RunLoop();
        });
        while (!ready_)
            std::this_thread::yield();
    }
    ~TargetThread() {
        ::PostMessageA(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    TargetThread(const TargetThread&) = delete;
    TargetThread& operator=(const TargetThread&) = delete;
    HWND Window() const { return window_; }

  private:
    std::thread thread_;
    HWND window_ = nullptr;
    std::atomic<bool> ready_{false};
};

inline int Pings(const std::string& caption) {
    int n = 0;
    for (std::size_t at = caption.find("ping"); at != std::string::npos;
         at = caption.find("ping", at + 1))
        ++n;
    return n;
}

// The caption once the target has handled everything posted to it so far.
inline std::string SettledCaption(HWND target) {
    int before = Pings(WindowText(target));
    ::PostMessageA(target, pastetarget::kPing, 0, 0);
    WaitFor([&] { return Pings(WindowText(target)) > before; });
    return WindowText(target);
}

} // namespace calicotest
