#include "InProcessWorld.h"

#include "framework/config/tez_db.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrAdv.h"

namespace colony::test {
namespace {

// An ad point played from the game through the in-process SDK and its demo channel.
TEST_F(InProcessWorld, AdPointPlaysThroughTheInProcessSdk) {
    startChannel(R"({"adv_db": {
        "v_e2e": {"advName": "v_e2e", "advId": "slot_1", "advType": "video", "defaultRate": 100,
                  "tezCountKey": "ad_video_counts", "tezCountIndex": 0}}})");
    ASSERT_FALSE(HasFatalFailure());
    db::tez_db::ad_video_counts = {5};
    mgrAdv::hotfixTez();

    std::vector<AdvUserData> shown;
    MavEventDispatcher::RegisterCommonEvent("ADV_SHOW_SUC", [&](const std::any& p) {
        if (auto* u = std::any_cast<AdvUserData>(&p)) shown.push_back(*u);
    });
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_e2e", "reward_x"));
    EXPECT_EQ(mgrAdv::refillHoldCount(), 1);
    ASSERT_TRUE(until([&] { return !shown.empty(); }, 10)) << log->dump();
    EXPECT_EQ(shown[0].advName, "v_e2e");
    EXPECT_EQ(shown[0].param, "reward_x");
    EXPECT_EQ(mgrAdv::advData["v_e2e"], 1);
    EXPECT_EQ(mgrAdv::refillHoldCount(), 0);
}

}  // namespace
}  // namespace colony::test
