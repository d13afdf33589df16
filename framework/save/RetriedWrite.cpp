/*
 * Runs a write until it works, its time is up or it is cancelled. The first step is taken inside
 * start, and a frame timer repeats it only if that one did not end the write.
 */
#include "framework/save/RetriedWrite.h"

#include "platform/engine/WallClock.h"
#include "platform/engine/WriteRetry.h"

RetriedWrite::Ptr RetriedWrite::start(engine::WriteRetry& retry, std::string what, Write write, Done done,
                                      float giveUpSeconds, const engine::Lifetime* owner) {
    auto w = std::make_shared<RetriedWrite>(Key{});
    w->retry_ = &retry;
    w->what_ = std::move(what);
    w->write_ = std::move(write);
    w->done_ = std::move(done);
    if (giveUpSeconds > 0)
        w->giveUpAtMs_ = engine::WallClock::monotonicMilliseconds() + static_cast<int64_t>(giveUpSeconds * 1000.0f);
    // `done` may therefore already have run when start returns.
    if (w->step()) return w;
    // The callback's copy of `w` keeps the write alive without the caller; timer_ is weak, so the
    // two form no ownership cycle.
    w->timer_ = Timer::callLoopFrame(
        [w](Timer& t) {
            if (w->step()) t.stop();
        },
        owner);
    return w;
}

bool RetriedWrite::step() {
    if (finished_) return true;
    if (retry_->due()) {
        if (write_()) {
            finish(true);
            return true;
        }
        retry_->failed(what_, "the storage did not write it");
    }
    // Checked after the try, so a write that works at the deadline still counts as written.
    if (giveUpAtMs_ > 0 && engine::WallClock::monotonicMilliseconds() >= giveUpAtMs_) {
        finish(false);
        return true;
    }
    return false;
}

void RetriedWrite::finish(bool written) {
    finished_ = true;
    if (written) retry_->written(what_);
    // Moved out first, so `done` runs at most once and may call cancel() safely.
    auto done = std::move(done_);
    done_ = nullptr;
    write_ = nullptr;
    if (done) done(written);
}

void RetriedWrite::cancel() {
    finished_ = true;
    done_ = nullptr;
    write_ = nullptr;
    if (auto t = timer_.lock()) t->stop();
}
