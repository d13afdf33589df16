/*
 * Folds repeated save requests into one callback of a zero-delay timer.
 */
#include "sdk/core/MavSaveSoon.h"

#include "sdk/core/MavTimer.h"

MavSaveSoon::~MavSaveSoon() {
    // The timer's callback holds a bare this, so it must not fire after destruction.
    if (timer_) timer_->stop();
}

void MavSaveSoon::ask() {
    if (pending_) return;
    if (!MavTimerService::inst()) {
        if (save_) save_();
        return;
    }
    pending_ = true;
    timer_ = MavTimer::callLater(0, [this] {
        pending_ = false;
        if (save_) save_();
    });
}
