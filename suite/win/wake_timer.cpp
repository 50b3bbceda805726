#include "wake_timer.h"

namespace suite {

namespace {
// 100 ns steps since 1601-01-01 UTC, the platform's absolute due time.
int64_t FileTimeOfUnix(int64_t seconds) {
    return (seconds + 11644473600) * 10000000;
}
} // namespace

WakeTimer::~WakeTimer() {
    if (timer_) {
        CancelWaitableTimer(timer_);
        CloseHandle(timer_);
    }
}

bool WakeTimer::Set(int64_t unixSeconds) {
    set_ = false;
    if (unixSeconds == 0) {
        if (timer_)
            CancelWaitableTimer(timer_);
        return true;
    }
    if (!timer_)
        timer_ = CreateWaitableTimerA(nullptr, TRUE, nullptr);
    if (!timer_)
        return false;
    LARGE_INTEGER due;
    due.QuadPart = FileTimeOfUnix(unixSeconds); // positive: an absolute UTC time
    set_ = SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, TRUE) != FALSE;
    return set_;
}

} // namespace suite
