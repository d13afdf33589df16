#pragma once
// One level of an advertisement request (slot, scheme, template, advertisement object).
// The levels form a chain: each delegate owns the one below (`childDele`) and sees the
// one above through a weak link (`supDele`). Show, click, skip, close, reward and failure
// pass up the chain; each flag changes once, and its walk stops at the first level where
// it is already set. A destroyed delegate ignores every later report.
#include <functional>
#include <memory>
#include <vector>

#include "sdk/ads/MavAdvEnum.h"
#include "sdk/ads/MavAdvItem.h"
#include "sdk/core/MavError.h"

class MavAdvDelegate : public std::enable_shared_from_this<MavAdvDelegate> {
public:
    using Handler = std::function<void()>;
    using ErrorHandler = std::function<void(const std::vector<MavError>&)>;
    using CloseHandler = std::function<void(bool isUserClose)>;
    using RewardHandler = std::function<void(int count)>;
    using Step = std::function<void(MavAdvDelegate&)>;

    static std::shared_ptr<MavAdvDelegate> create(std::shared_ptr<MavAdvItem> item);
    explicit MavAdvDelegate(std::shared_ptr<MavAdvItem> item) : advItem(std::move(item)) {}

    // Sets the reward type and runs this level's show step.
    void show(MavAdvEnum::RewardType type);
    // Walks down from here setting isUserClose and runs the first close step found.
    void close(bool isUserClose);
    // Walks down from here and runs the first click step found.
    void click();

    // This delegate becomes sup's child (sup's previous child loses its link up).
    void bindSupDele(const std::shared_ptr<MavAdvDelegate>& sup);
    void bindSubDele(const std::shared_ptr<MavAdvDelegate>& sub);
    void unBindSupDele() { supDele.reset(); }
    // Drops the handlers and the link up, and destroys the chain below.
    void destroy();

    // Appends err (logged) and then errs, each when given.
    void addError(const MavError* err, const std::vector<MavError>* errs = nullptr);

    void setIsShowed(bool value);
    void setIsClicked(bool value);
    void setIsSkiped(bool value);
    void setIsClosed(bool value, int count);
    void setIsfail(bool value);
    void setIsReward(bool value, int count);

    bool isShowed() const { return isShowed_; }
    bool isClicked() const { return isClicked_; }
    bool isSkiped() const { return isSkiped_; }
    bool isClosed() const { return isClosed_; }
    bool isfail() const { return isfail_; }
    bool isReward() const { return isReward_; }
    bool destroyed() const { return destroyed_; }
    std::shared_ptr<MavAdvDelegate> sup() const { return supDele.lock(); }

    std::shared_ptr<MavAdvItem> advItem;
    Handler onShow, onClick;
    ErrorHandler onError;
    CloseHandler onClose;
    RewardHandler onReward;
    Step closeCallback, showCallback, clickCallback;
    std::shared_ptr<MavAdvDelegate> childDele;
    std::weak_ptr<MavAdvDelegate> supDele;
    MavAdvEnum::RewardType rewardType = MavAdvEnum::RewardType::show;
    bool isUserClose = false;
    std::vector<MavError> errList;

private:
    // Sets the flag here and up to the first level where it is set, running each level's
    // handler; the bottom of a request whose reward comes with it then rewards.
    void markUp(bool MavAdvDelegate::*flag, Handler MavAdvDelegate::*handler, MavAdvEnum::RewardType rewardOn);
    void rewardWalk(int count);

    bool isShowed_ = false, isClicked_ = false, isSkiped_ = false, isClosed_ = false, isfail_ = false,
         isReward_ = false;
    bool destroyed_ = false;
};
