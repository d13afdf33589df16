#pragma once
// What the banner, custom and native items share about reloading: the request cool-down,
// the show time and show count of the loaded advertisement and the rule that says when a
// new load may start; and one load's single answer with its 20 s time-out.
#include <algorithm>
#include <functional>
#include <memory>

#include "sdk/core/MavTimer.h"

struct MavAdvReloadState {
    static constexpr int kMinRequestCd = 15;

    // Settings, in seconds and shows. The cool-down setting is in milliseconds, taken in
    // whole seconds and at least 15.
    MavAdvReloadState(int showTime, int showCount, int cdMilliseconds)
        : adIntervals(showTime), allowShowNum(showCount), requestCD(std::max(cdMilliseconds / 1000, kMinRequestCd)) {
        remainShowTime = adIntervals;
        remainShowNumber = allowShowNum;
    }

    // One second passes.
    void performSecond(bool isShowing) {
        remainRequestTime = std::max(remainRequestTime - 1, 0);
        if (isShowing) remainShowTime = std::max(remainShowTime - 1, 0);
    }

    // After a click; or once the cool-down is over and either nothing is loaded, or the
    // loaded advertisement was shown and its show time is used up, or it is hidden and
    // its shows are used up.
    bool allowReload(bool loaded, bool isShowing) const {
        if (hadClick) return true;
        if (remainRequestTime > 0) return false;
        if (!loaded) return true;
        if (!hadshown) return false;
        if (remainShowTime == 0) return true;
        if (isShowing) return false;
        if (remainShowNumber > 0) return false;
        return true;
    }

    // A new advertisement was loaded.
    void restart() {
        hadshown = false;
        hadClick = false;
        remainRequestTime = requestCD;
        remainShowTime = adIntervals;
        remainShowNumber = allowShowNum;
    }

    bool hadClick = false;
    bool hadshown = false;
    int remainRequestTime = 0;
    int remainShowTime = 0;
    int remainShowNumber = 0;

    const int adIntervals;
    const int allowShowNum;
    const int requestCD;
};

// One load: the first of its answers (the channel's or the time-out's) is taken, and
// taking it stops the time-out.
class MavAdvLoadTurn {
public:
    static constexpr float kTimeoutSeconds = 20;

    // Starts the time-out, which calls onTimeout(turn) unless an answer came first.
    static std::shared_ptr<MavAdvLoadTurn> start(std::function<void(const std::shared_ptr<MavAdvLoadTurn>&)> onTimeout) {
        auto turn = std::make_shared<MavAdvLoadTurn>();
        std::weak_ptr<MavAdvLoadTurn> weak = turn;
        turn->timeout_ = MavTimer::callLater(kTimeoutSeconds, [weak, onTimeout = std::move(onTimeout)] {
            if (auto t = weak.lock()) onTimeout(t);
        });
        return turn;
    }

    // True for the first answer only.
    bool take() {
        if (answered_) return false;
        answered_ = true;
        if (timeout_) timeout_->stop();
        return true;
    }

    ~MavAdvLoadTurn() {
        if (timeout_) timeout_->stop();
    }

private:
    bool answered_ = false;
    std::shared_ptr<MavTimer> timeout_;
};
