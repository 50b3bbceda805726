#pragma once
// The timer that wakes a sleeping computer for something due: a waitable
// timer set with the resume flag for an absolute instant. Windows wakes the
// computer for it only where wake timers are allowed (the power plan's
// "Allow wake timers"); otherwise it fires on the next resume.
#include <windows.h>

#include <cstdint>

namespace suite {

class WakeTimer {
  public:
    WakeTimer() = default;
    ~WakeTimer();
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // Sets the timer for an instant in seconds since 1970-01-01 UTC; 0
    // cancels it. False when the platform refused (then nothing is set).
    bool Set(int64_t unixSeconds);
    // Whether the last Set reached the platform with an instant.
    bool IsSet() const { return set_; }

  private:
    HANDLE timer_ = nullptr;
    bool set_ = false;
};

} // namespace suite
