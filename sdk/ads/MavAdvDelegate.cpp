/*
 * Links the levels of a request into a chain, with owning pointers down to the child and weak ones
 * up to the parent. Commands such as close and click travel down to the first level that has a
 * callback, while outcomes travel up. Each outcome sets a flag per level that is not cleared here,
 * so a repeated report stops at once, and a destroyed level ends the climb.
 */
#include "sdk/ads/MavAdvDelegate.h"

#include "sdk/core/MavLog.h"

namespace {
const std::string kTag = "Ad/MavAdvDelegate";

// Runs a copy, so that a handler that clears or replaces itself runs to its end.
template <class F, class... A>
void fire(const F& f, A&&... args) {
    if (!f) return;
    F copy = f;
    copy(std::forward<A>(args)...);
}
}  // namespace

std::shared_ptr<MavAdvDelegate> MavAdvDelegate::create(std::shared_ptr<MavAdvItem> item) {
    return std::make_shared<MavAdvDelegate>(std::move(item));
}

void MavAdvDelegate::show(MavAdvEnum::RewardType type) {
    rewardType = type;
    fire(showCallback, *this);
}

void MavAdvDelegate::close(bool userClose) {
    for (auto d = shared_from_this(); d; d = d->childDele) {
        // Each level passed on the way down keeps the flag, because setIsClosed later hands every
        // level its own copy.
        d->isUserClose = userClose;
        if (d->closeCallback) {
            fire(d->closeCallback, *d);
            return;
        }
    }
}

void MavAdvDelegate::click() {
    for (auto d = shared_from_this(); d; d = d->childDele)
        if (d->clickCallback) {
            fire(d->clickCallback, *d);
            return;
        }
}

void MavAdvDelegate::bindSupDele(const std::shared_ptr<MavAdvDelegate>& sup) {
    if (!sup) return;
    supDele = sup;
    // A parent has one child: the one replaced loses its link up, so its later outcomes no longer
    // reach this parent.
    if (sup->childDele && sup->childDele.get() != this) sup->childDele->supDele.reset();
    sup->childDele = shared_from_this();
}

void MavAdvDelegate::bindSubDele(const std::shared_ptr<MavAdvDelegate>& sub) {
    if (childDele && childDele != sub) childDele->supDele.reset();
    childDele = sub;
}

void MavAdvDelegate::destroy() {
    // Holds this object, since dropping handlers or links could release its last owner midway.
    auto keep = shared_from_this();
    destroyed_ = true;
    supDele.reset();
    onReward = nullptr;
    onShow = nullptr;
    onClick = nullptr;
    onError = nullptr;
    onClose = nullptr;
    if (auto child = std::move(childDele)) child->destroy();
    childDele.reset();
}

void MavAdvDelegate::addError(const MavError* err, const std::vector<MavError>* errs) {
    if (err) {
        MavLog::logInfo(kTag, "MavAdvDelegate:" + err->toString());
        errList.push_back(*err);
    }
    if (errs) errList.insert(errList.end(), errs->begin(), errs->end());
}

void MavAdvDelegate::setIsShowed(bool value) {
    if (value) markUp(&MavAdvDelegate::isShowed_, &MavAdvDelegate::onShow, MavAdvEnum::RewardType::show);
}

void MavAdvDelegate::setIsClicked(bool value) {
    if (value) markUp(&MavAdvDelegate::isClicked_, &MavAdvDelegate::onClick, MavAdvEnum::RewardType::click);
}

void MavAdvDelegate::markUp(bool MavAdvDelegate::*flag, Handler MavAdvDelegate::*handler,
                            MavAdvEnum::RewardType rewardOn) {
    if (destroyed_ || this->*flag) return;
    auto keep = shared_from_this();
    // Set before the handler runs, so a handler that reports the same outcome again changes
    // nothing.
    this->*flag = true;
    fire(this->*handler);
    if (auto up = supDele.lock()) up->markUp(flag, handler, rewardOn);
    // Only the lowest level decides on the reward, and after the climb: with three levels, onShow
    // runs lowest to top, then onReward does the same.
    if (!childDele && rewardType == rewardOn) rewardWalk(1);
}

void MavAdvDelegate::setIsSkiped(bool value) {
    if (!value) return;
    for (auto d = shared_from_this(); d && !d->destroyed_ && !d->isSkiped_; d = d->supDele.lock()) d->isSkiped_ = true;
}

// A CloseNotSkip reward climbs the whole chain before the first onClose. A skip must be reported
// before the close, or it can't hold back the reward.
void MavAdvDelegate::setIsClosed(bool value, int count) {
    if (!value) return;
    for (auto d = shared_from_this(); d && !d->destroyed_ && !d->isClosed_; d = d->supDele.lock()) {
        d->isClosed_ = true;
        // A video closed before it showed (still loading) was never watched: no reward.
        if (!d->childDele && d->rewardType == MavAdvEnum::RewardType::CloseNotSkip && !d->isSkiped_ && d->isShowed_)
            d->rewardWalk(count);
        fire(d->onClose, d->isUserClose);
    }
}

void MavAdvDelegate::setIsfail(bool value) {
    if (!value) return;
    // The first level with onError takes the failure, and levels above stay unmarked. Without a
    // handler the errors move up: child [A] and parent [P] give the parent [P, A].
    for (auto d = shared_from_this(); d && !d->destroyed_ && !d->isfail_;) {
        d->isfail_ = true;
        if (d->onError) {
            fire(d->onError, std::vector<MavError>(d->errList));
            return;
        }
        auto up = d->supDele.lock();
        if (up) up->errList.insert(up->errList.end(), d->errList.begin(), d->errList.end());
        d = up;
    }
}

void MavAdvDelegate::setIsReward(bool value, int count) {
    if (value) rewardWalk(count);
}

void MavAdvDelegate::rewardWalk(int count) {
    // The flag limits each level to one onReward, whichever of show, click, close or a direct
    // report comes first.
    for (auto d = shared_from_this(); d && !d->destroyed_ && !d->isReward_; d = d->supDele.lock()) {
        d->isReward_ = true;
        fire(d->onReward, count);
    }
}
