/*
 * Tracks one run of write failures: the writer asks due before a try and reports the outcome
 * through failed or written.
 */
#include "platform/engine/WriteRetry.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/WallClock.h"

namespace engine {

bool WriteRetry::due() const { return failures_ == 0 || WallClock::monotonicMilliseconds() >= nextTryMs_; }

void WriteRetry::failed(const std::string& what, const std::string& why) {
    reason_ = why.empty() ? std::string("unknown reason") : why;
    // The first failure sets the gap to 1000 ms and logs. Later ones double it silently: 2000,
    // 4000, 8000, 16000, then 30000, since 32000 exceeds the cap.
    if (failures_++ == 0) {
        gapMs_ = FIRST_GAP_MS;
        Log::error(writer_ + ": cannot write " + what + " (" + reason_ + "); the changes are kept and tried again, " +
                   "at gaps growing to " + std::to_string(MAX_GAP_MS / 1000) + " s");
    } else {
        gapMs_ = std::min(gapMs_ * 2, MAX_GAP_MS);
    }
    nextTryMs_ = WallClock::monotonicMilliseconds() + gapMs_;
}

void WriteRetry::written(const std::string& what) {
    // Logged before the reset, which clears the count.
    if (failures_ > 0)
        Log::info(writer_ + ": " + what + " written again after " + std::to_string(failures_) + " failed " +
                  (failures_ == 1 ? "try" : "tries"));
    reset();
}

void WriteRetry::reset() {
    failures_ = 0;
    gapMs_ = 0;
    nextTryMs_ = 0;
    reason_.clear();
}

}  // namespace engine
