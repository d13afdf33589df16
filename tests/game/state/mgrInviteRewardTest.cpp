// The invitation count from the channel's share results and the invitation rewards.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/R_QueryShareResult.h"
#include "game/state/mItem.h"
#include "game/state/mgrInviteReward.h"

using colony::test::ManagerWorld;

namespace {

// Checks the two halves of mgrInviteReward: the invitation count, fed by share results that arrive
// on the event bus, and the rewards that count unlocks. reply() plays the channel by posting a
// result and running the frame that delivers it. Rewards are judged by the item amounts in mItem,
// by the event for a collected reward, and by what is still known after restartAll().
struct mgrInviteRewardTest : ManagerWorld {
    void SetUp() override {
        ManagerWorld::SetUp();
        // Reward 1 asks for 1 invitation and pays 20 of item 1; reward 2 asks for 3 and pays 500
        // of item 2.
        withTables(R"({"invite_reward_db": {
            "1": {"id": "1", "name": "a", "inviteCount": 1, "rewardItemId": "1", "rewardCount": 20},
            "2": {"id": "2", "name": "b", "inviteCount": 3, "rewardItemId": "2", "rewardCount": 500}
        }})");
        start([](engine::GameObject* o) { o->addComponent<mgrInviteReward>(); });
        watch({BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC});
    }
    void reply(int32_t code, int32_t result) {
        SdkStruct::R_QueryShareResult r;
        r.code = code;
        r.result = result;
        MavEventDispatcher::DispatchEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT, r);
        frames(1);
    }
};

// The steps build on each other. 3 after 5 shows that the count is replaced, not added to or kept
// at its highest; 0 and -2 are ignored despite code 1, and 9 is ignored because of code 0.
TEST_F(mgrInviteRewardTest, CountIsReplacedOnlyBySuccessfulRepliesAboveZero) {
    struct Step {
        int32_t code, result, count;
    } steps[] = {{1, 5, 5}, {1, 3, 3}, {1, 0, 3}, {0, 9, 3}, {1, -2, 3}, {1, 4, 4}};
    for (const auto& s : steps) {
        reply(s.code, s.result);
        EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), s.count) << s.code << "/" << s.result;
    }
    // The refused 9 is logged as well, although it left the count at 3.
    EXPECT_TRUE(log->contains("mgrInviteReward.onMsgSdkQueryShareResult==result=9"));
    EXPECT_TRUE(log->contains("mgrInviteReward.onMsgSdkQueryShareResult==result1=4"));
    restartAll(1);
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 4);
}

TEST_F(mgrInviteRewardTest, RewardIsCollectedOnceAndOnlyWhenEarned) {
    // Amounts are compared with what was there at the start, so the test does not depend on how
    // many items a new game gives.
    const int32_t diamonds = mItem::Inst->getItemAmount("1"), coins = mItem::Inst->getItemAmount("2");
    EXPECT_FALSE(mgrInviteReward::receiveReward("1"));  // nobody invited yet
    // Two invitations are enough for reward 1 and too few for reward 2, so one reply serves both
    // cases.
    reply(1, 2);
    EXPECT_TRUE(mgrInviteReward::receiveReward("1"));
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds + 20);
    EXPECT_TRUE(mgrInviteReward::isReceivedReward("1"));
    EXPECT_FALSE(mgrInviteReward::receiveReward("1"));
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds + 20);

    EXPECT_FALSE(mgrInviteReward::receiveReward("2"));  // needs 3
    EXPECT_FALSE(mgrInviteReward::receiveReward("7"));  // no row
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins);
    frames(1);
    // Five attempts came before this and one succeeded; the refused ones send nothing.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC).size(), 1u);

    restartAll(1);
    EXPECT_TRUE(mgrInviteReward::isReceivedReward("1"));
    EXPECT_FALSE(mgrInviteReward::receiveReward("1"));
}

}  // namespace
