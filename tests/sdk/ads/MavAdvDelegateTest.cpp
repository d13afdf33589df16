/*
 * Exercises the chain of delegates that carries advertisement events between levels. Reports such
 * as shown, clicked, rewarded, closed and failed enter at one level and climb through the parents,
 * while the show, close and click requests made through MavAdvAD travel down through the children.
 * The fixture links its delegates and writes handler runs into one shared list, so a test can
 * compare both which levels ran and in what order. Binding, error lists and destruction, also from
 * inside a handler, are tested on the same chain.
 */
#include "sdk/ads/MavAdvDelegate.h"

#include <gtest/gtest.h>

#include "sdk/ads/MavAdvAD.h"
#include "sdk/core/MavLog.h"
#include "support/World.h"

using colony::test::World;
using RT = MavAdvEnum::RewardType;

namespace {

// A chain slot > scheme > template > object of plain delegates, recording each level's handlers.
class MavAdvDelegateTest : public World {
protected:
    // Levels are numbered from the top: 0 is the slot and 3 the object, so "show3" in an event
    // list comes from the bottom.
    static constexpr int kLevels = 4;

    void SetUp() override {
        World::SetUp();
        MavLog::setDebug(true);
        makeChain();
    }
    // May be called again inside a test to start over with unset flags and an empty event list.
    void makeChain() {
        chain.clear();
        events.clear();
        item = std::make_shared<MavAdvItem>("slot1", MavJson::object());
        for (int i = 0; i < kLevels; ++i) {
            auto d = MavAdvDelegate::create(item);
            // The level is captured by value, so the number in the event text stays fixed when the
            // loop moves on.
            d->onShow = [this, i] { events.push_back("show" + std::to_string(i)); };
            d->onClick = [this, i] { events.push_back("click" + std::to_string(i)); };
            // A trailing u marks a close by the user: close3u is level 3 called with true, close3
            // the same level called with false.
            d->onClose = [this, i](bool user) { events.push_back("close" + std::to_string(i) + (user ? "u" : "")); };
            d->onReward = [this, i](int n) { events.push_back("reward" + std::to_string(i) + ":" + std::to_string(n)); };
            // Has to come before the push, while chain.back() is still the level above the new
            // delegate.
            if (i > 0) d->bindSupDele(chain.back());
            chain.push_back(d);
        }
    }
    MavAdvDelegate& bottom() { return *chain.back(); }

    std::shared_ptr<MavAdvItem> item;
    // Strong references to the levels. A child holds its parent weakly, so the top lives only
    // while this vector or another owner keeps it.
    std::vector<std::shared_ptr<MavAdvDelegate>> chain;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(MavAdvDelegateTest, BindingKeepsOneChildAndAWeakParent) {
    auto other = MavAdvDelegate::create(item);
    // Level 2 already has level 3 as its child, so this binding replaces a link instead of filling
    // an empty place.
    other->bindSupDele(chain[2]);
    EXPECT_EQ(chain[2]->childDele, other);
    EXPECT_EQ(other->sup(), chain[2]);
    EXPECT_EQ(chain[3]->sup(), nullptr);  // the replaced child loses its link up

    // The parent is not kept alive by its child.
    std::weak_ptr<MavAdvDelegate> top = chain[0];
    // Keeps level 1 alive past the clear, so the null sup() below comes from an expired parent.
    auto child = chain[1];
    chain.clear();
    EXPECT_TRUE(top.expired());
    EXPECT_EQ(child->sup(), nullptr);
}

TEST_F(MavAdvDelegateTest, ShowWalksUpOnceAndRewardsTheBottomOfAShowRequest) {
    bottom().rewardType = RT::show;
    bottom().setIsShowed(true);
    // Adds no events, because the level is already marked as shown.
    bottom().setIsShowed(true);
    EXPECT_EQ(events, (Events{"show3", "show2", "show1", "show0", "reward3:1", "reward2:1", "reward1:1", "reward0:1"}));
}

TEST_F(MavAdvDelegateTest, WalksStopAtTheFirstLevelAlreadySet) {
    chain[1]->setIsShowed(true);  // shows 1 and 0; level 1 has a child, so no reward
    events.clear();
    bottom().rewardType = RT::click;
    bottom().setIsShowed(true);
    // The walk marks levels 3 and 2 and ends at level 1, which was shown before. The request type
    // is click, so showing brings no reward.
    EXPECT_EQ(events, (Events{"show3", "show2"}));

    events.clear();
    // This marks levels 2, 1 and 0 as rewarded. The click below then climbs through all four
    // levels and starts a reward of 1 at the bottom, which runs for level 3 and ends at level 2.
    chain[2]->setIsReward(true, 5);
    bottom().setIsClicked(true);
    EXPECT_EQ(events, (Events{"reward2:5", "reward1:5", "reward0:5", "click3", "click2", "click1", "click0", "reward3:1"}));

    events.clear();
    // Closes levels 1 and 0, so the later close from the bottom has only levels 3 and 2 left to
    // run.
    chain[1]->setIsClosed(true, 1);
    bottom().setIsClosed(true, 1);
    EXPECT_EQ(events, (Events{"close1", "close0", "close3", "close2"}));
}

// A reward at the close needs the CloseNotSkip type, an earlier show and no skip. It climbs the
// whole chain before the first close handler runs, and its count is the number passed to
// setIsClosed, here 3.
TEST_F(MavAdvDelegateTest, CloseRewardsACloseNotSkipRequestUnlessSkipped) {
    bottom().rewardType = RT::CloseNotSkip;
    // Set on the bottom alone and not carried up by the walk, so the levels above report a plain
    // close.
    bottom().isUserClose = true;
    bottom().setIsShowed(true);
    events.clear();
    bottom().setIsClosed(true, 3);
    EXPECT_EQ(events, (Events{"reward3:3", "reward2:3", "reward1:3", "reward0:3", "close3u", "close2", "close1",
                              "close0"}));

    makeChain();
    bottom().rewardType = RT::CloseNotSkip;
    bottom().setIsClosed(true, 3);
    EXPECT_EQ(events, (Events{"close3", "close2", "close1", "close0"})) << "closed before it showed: no reward";

    makeChain();
    bottom().rewardType = RT::CloseNotSkip;
    bottom().setIsShowed(true);
    events.clear();
    // Marks the levels up to the top as skipped, which the close below then takes as a reason to
    // give no reward.
    bottom().setIsSkiped(true);
    for (auto& d : chain) EXPECT_TRUE(d->isSkiped());
    bottom().setIsClosed(true, 3);
    EXPECT_EQ(events, (Events{"close3", "close2", "close1", "close0"}));
}

TEST_F(MavAdvDelegateTest, FailureCarriesTheErrorListsUpToTheFirstErrorHandler) {
    std::vector<std::vector<MavError>> got;
    chain[1]->onError = [&](const std::vector<MavError>& errs) { got.push_back(errs); };
    MavError a(0, "object refused", "obj_1"), b(0, "template empty", "Template:1");
    chain[3]->addError(&a);
    chain[2]->addError(&b);
    // Level 2 puts its own error ahead of the one carried up from level 3, so the handler receives
    // "template empty" first. Level 1 is still marked as failed, but the walk does not go on to
    // level 0.
    bottom().setIsfail(true);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), 2u);
    EXPECT_EQ(got[0][0].errMsg(), "template empty");
    EXPECT_EQ(got[0][1].errMsg(), "object refused");
    EXPECT_TRUE(chain[1]->isfail());
    EXPECT_FALSE(chain[0]->isfail());
    EXPECT_TRUE(log->contains("MavAdvDelegate:code:0 errMsg:object refused"));

    bottom().setIsfail(true);  // once only
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(MavAdvDelegateTest, AddErrorAppendsTheErrorThenTheList) {
    MavError a(1, "a"), b(2, "b"), c(3, "c");
    std::vector<MavError> list = {b, c};
    // Appends codes 1, 2, 3. The next call has a null error and appends just the list, 2 and 3, so
    // repeats are kept and the five codes are 1, 2, 3, 2, 3.
    bottom().addError(&a, &list);
    bottom().addError(nullptr, &list);
    ASSERT_EQ(bottom().errList.size(), 5u);
    EXPECT_EQ(bottom().errList[0].code(), 1);
    EXPECT_EQ(bottom().errList[2].code(), 3);
    EXPECT_EQ(bottom().errList[4].code(), 3);
}

TEST_F(MavAdvDelegateTest, HandleStepsWalkDownToTheFirstLevelWithAStep) {
    std::vector<std::string> steps;
    chain[2]->closeCallback = [&](MavAdvDelegate& d) { steps.push_back(d.isUserClose ? "close2u" : "close2"); };
    chain[3]->closeCallback = [&](MavAdvDelegate&) { steps.push_back("close3"); };
    chain[3]->clickCallback = [&](MavAdvDelegate&) { steps.push_back("click3"); };
    chain[0]->showCallback = [&](MavAdvDelegate& d) {
        steps.push_back("show0:" + std::to_string(static_cast<int>(d.rewardType)));
    };
    MavAdvAD top(chain[0]);
    // The reward type is stored on the delegate before its step runs, so the callback reads click,
    // which prints as 1.
    top.show(RT::click);
    // The user flag is set on the levels the walk passes, and on level 2 before its callback runs,
    // hence "close2u".
    top.close(true);
    top.click();
    EXPECT_EQ(steps, (Events{"show0:1", "close2u", "click3"}));
    EXPECT_TRUE(chain[1]->isUserClose);
    EXPECT_FALSE(chain[3]->isUserClose);  // the walk stopped at level 2
}

TEST_F(MavAdvDelegateTest, ADestroyedChainIgnoresEveryReport) {
    MavAdvAD top(chain[0]);
    // With the vector and this pointer still holding them, the delegates outlive destroy(), so the
    // reports below reach live but detached objects.
    auto object = chain[3];
    top.destroy();
    EXPECT_EQ(top.dele, nullptr);
    EXPECT_EQ(chain[0]->childDele, nullptr);
    EXPECT_EQ(object->sup(), nullptr);
    object->rewardType = RT::show;
    object->setIsShowed(true);
    object->setIsClicked(true);
    object->setIsClosed(true, 1);
    object->setIsfail(true);
    object->setIsReward(true, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(object->isShowed());
    EXPECT_FALSE(object->isReward());
}

TEST_F(MavAdvDelegateTest, AHandlerMayDestroyTheChainWhileItWalks) {
    MavAdvAD top(chain[0]);
    // Replaces the fixture's handler at level 0, so its event has no count. The reward comes
    // before the close handlers, which places the destroy in the middle of setIsClosed.
    chain[0]->onReward = [&](int) {
        events.push_back("reward0");
        top.destroy();
        chain.clear();
    };
    // Holds the bottom delegate across chain.clear(), since setIsClosed is still running on it
    // when the handler empties the vector.
    auto object = chain[3];
    object->rewardType = RT::CloseNotSkip;
    object->setIsShowed(true);
    events.clear();
    object->setIsClosed(true, 2);
    // The walks end at the destroyed chain: no close handler runs after the destroy.
    EXPECT_EQ(events, (Events{"reward3:2", "reward2:2", "reward1:2", "reward0"}));
}

}  // namespace
