/*
 * A thin owner's view of one delegate that tolerates having none: without a delegate, operations
 * do nothing and queries return false or an empty list. The same holds after destroy(). Handlers
 * set here are stored in the delegate itself, so they must be set while it is held.
 */
#pragma once
// The handle of one level of an advertisement request: its delegate and the operations
// that level's owner runs on it.
#include <memory>
#include <vector>

#include "sdk/ads/MavAdvDelegate.h"

class MavAdvAD {
public:
    explicit MavAdvAD(std::shared_ptr<MavAdvDelegate> d) : dele(std::move(d)) {}

    void show(MavAdvEnum::RewardType rewardType) {
        if (dele) dele->show(rewardType);
    }
    void close(bool isUserClose) {
        if (dele) dele->close(isUserClose);
    }
    void click() {
        if (dele) dele->click();
    }
    // Destroys the delegate chain and lets it go.
    void destroy() {
        // Order matters: the chain is torn down first, so other holders of the delegate are left
        // with one whose handlers are cleared.
        if (dele) dele->destroy();
        dele.reset();
    }

    void onShow(MavAdvDelegate::Handler h) { set(&MavAdvDelegate::onShow, std::move(h)); }
    void onClick(MavAdvDelegate::Handler h) { set(&MavAdvDelegate::onClick, std::move(h)); }
    void onError(MavAdvDelegate::ErrorHandler h) { set(&MavAdvDelegate::onError, std::move(h)); }
    void onClose(MavAdvDelegate::CloseHandler h) { set(&MavAdvDelegate::onClose, std::move(h)); }
    void onReward(MavAdvDelegate::RewardHandler h) { set(&MavAdvDelegate::onReward, std::move(h)); }

    void bindSupDele(const std::shared_ptr<MavAdvDelegate>& sup) {
        if (dele) dele->bindSupDele(sup);
    }
    bool isReward() const { return dele && dele->isReward(); }
    std::vector<MavError> errStack() const { return dele ? dele->errList : std::vector<MavError>{}; }

    std::shared_ptr<MavAdvDelegate> dele;

private:
    // The member pointer picks which handler to fill; a new handler replaces the earlier one.
    template <class H>
    void set(H MavAdvDelegate::*field, H h) {
        if (dele) (*dele).*field = std::move(h);
    }
};
