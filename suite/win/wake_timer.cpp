/*
 * Holds one waitable timer, made on the first Set that needs it and reused afterwards; it is
 * cancelled and closed when the object goes.
 */
#include "wake_timer.h"

#include "civil_date.h"

namespace suite {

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
    // Period 0 makes it fire once, and the final TRUE asks the system to resume for it.
    set_ = SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, TRUE) != FALSE;
    return set_;
}

} // namespace suite
