/*
 * Entries pass from waiting_, where add() puts them, to running_, where tick() counts them down
 * and calls them. A stop is only a request in removals_ that a later tick() carries out, so
 * callbacks may add and stop entries while the pass walks running_. Both lists stay sorted by seq,
 * the number behind the uId, and lookups by uId depend on that order.
 */
#include "game/state/GameTimerLoop.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {
constexpr double kErrorLogGap = 1.0;  // seconds of real time between two error lines

// Binary search, so the list must be in ascending seq order. The pointer it gives is valid only
// until the list grows or is erased from.
template <class V>
auto* findSeq(V& list, int64_t seq) {
    auto it = std::lower_bound(list.begin(), list.end(), seq, [](const auto& e, int64_t s) { return e.seq < s; });
    return (it != list.end() && it->seq == seq) ? &*it : nullptr;
}
}  // namespace

std::string GameTimerLoop::add(TimerDataStruct& data) {
    ++counter_;
    data.uId = std::to_string(counter_);
    data.dur = std::max(kMinDur, data.dur);
    waiting_.push_back(Entry{data, counter_});
    return data.uId;
}

int64_t GameTimerLoop::parseUid(const std::string& uId) {
    // Only the exact text add() gives: digits without a leading zero.
    if (uId.empty() || uId[0] == '0') return 0;
    int64_t v = 0;
    // from_chars stops at the first non-digit: "12x" yields 12 but p is short of the end, so it is
    // rejected; "-5" fails on v <= 0.
    auto [p, ec] = std::from_chars(uId.data(), uId.data() + uId.size(), v);
    if (ec != std::errc() || p != uId.data() + uId.size() || v <= 0) return 0;
    return v;
}

GameTimerLoop::Entry* GameTimerLoop::findEntry(int64_t seq) {
    if (seq <= 0) return nullptr;
    if (auto* e = findSeq(running_, seq); e && !e->removed) return e;
    if (auto* e = findSeq(waiting_, seq); e && !e->removed) return e;
    return nullptr;
}

const TimerDataStruct* GameTimerLoop::find(const std::string& uId) const {
    auto* e = const_cast<GameTimerLoop*>(this)->findEntry(parseUid(uId));
    return e ? &e->data : nullptr;
}

void GameTimerLoop::requestStop(Entry& e) {
    if (e.stopRequested) return;
    e.stopRequested = true;
    removals_.push_back(e.seq);
}

void GameTimerLoop::stop(const std::string& uId) {
    if (auto* e = findEntry(parseUid(uId))) requestStop(*e);
}

// With errors at 10.0, 10.4, 10.9 and 11.2 s, the first is logged, the next two are counted, and
// the last is logged with "2 more errors not logged".
void GameTimerLoop::reportError(const std::string& uId, const char* what) {
    double now = engine::Time::unscaledTime();
    if (lastErrorLogAt_ >= 0 && now - lastErrorLogAt_ < kErrorLogGap) {
        ++suppressedErrors_;
        return;
    }
    std::string line = "mgrGame timer loop: entry " + uId + " threw: " + what;
    if (suppressedErrors_ > 0) line += " (" + std::to_string(suppressedErrors_) + " more errors not logged)";
    engine::Log::error(line);
    lastErrorLogAt_ = now;
    suppressedErrors_ = 0;
}

void GameTimerLoop::tick(float elapsedMs, float timeScale) {
    if (ticking_) return;
    ticking_ = true;

    // 1. Removals, last request first. Requests made by stop callbacks wait for the next tick.
    if (!removals_.empty()) {
        // The swap lets stop callbacks push into removals_ without invalidating the iterators of
        // this loop.
        removing_.swap(removals_);
        for (auto it = removing_.rbegin(); it != removing_.rend(); ++it) {
            Entry* e = findEntry(*it);
            if (!e) continue;
            e->removed = true;
            // uId and stopCall are taken out first: stopCall may add entries, and if waiting_ then
            // reallocates, e would dangle.
            std::string uId = e->data.uId;
            auto stopCall = std::move(e->data.stopCall);
            if (!stopCall) continue;
            try {
                stopCall();
            } catch (const std::exception& ex) {
                reportError(uId, ex.what());
            } catch (...) {
                reportError(uId, "unknown exception");
            }
        }
        removing_.clear();
        auto gone = [](const Entry& e) { return e.removed; };
        running_.erase(std::remove_if(running_.begin(), running_.end(), gone), running_.end());
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), gone), waiting_.end());
    }

    // 2. Merge the entries added since the previous tick.
    if (!waiting_.empty()) {
        running_.insert(running_.end(), std::make_move_iterator(waiting_.begin()),
                        std::make_move_iterator(waiting_.end()));
        waiting_.clear();
    }

    // 3. The pass. Callbacks only append to waiting_ and flag entries, so running_ stays put.
    const float scaled = elapsedMs * timeScale;
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = running_[i];
        if (e.stopRequested) continue;
        TimerDataStruct& d = e.data;
        // The loop count is checked before the countdown, so after its last call an entry requests
        // removal one tick later, and its stopCall runs the tick after that.
        if (!d.caller || (d.loopCount != 0 && d.loopedCount >= d.loopCount)) {
            requestStop(e);
            continue;
        }
        d.nextExecLeftTime -= d.bIgnoreTimeScale ? elapsedMs : scaled;
        if (d.nextExecLeftTime > 0) continue;
        if (d.loopCount != 0) ++d.loopedCount;
        if (d.timerCall) {
            try {
                // Time left is 0 or below here, so fabs gives the overshoot. With dur 100 and
                // ticks of 16, the seventh tick leaves -12 and passes 112; re-arming to the full
                // 100 does not carry the 12 over.
                d.timerCall(std::fabs(d.nextExecLeftTime) + d.dur);
            } catch (const std::exception& ex) {
                reportError(d.uId, ex.what());
            } catch (...) {
                reportError(d.uId, "unknown exception");
            }
        }
        d.nextExecLeftTime = d.dur;
    }
    ticking_ = false;
}

// Runs no stopCall. Numbering restarts at "1", so a uId kept from before may name a different
// entry afterwards.
void GameTimerLoop::clear() {
    running_.clear();
    waiting_.clear();
    removals_.clear();
    removing_.clear();
    counter_ = 0;
    ticking_ = false;
    lastErrorLogAt_ = -1;
    suppressedErrors_ = 0;
}
