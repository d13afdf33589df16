#include "InProcessWorld.h"

#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Settings.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavSettings.h"
#include "support/LoopbackServer.h"
#include "support/ads/ScriptedSdkModule.h"

namespace colony::test {
namespace {

// An ad point played from the game through the in-process SDK.
class AdPointRoad : public InProcessWorld {
protected:
    // The game's channel side on the in-process SDK with the given modules, started and
    // past "/c/setVersion"; one video point "v_e2e" on slot "slot_1".
    void startGame(const std::string& modules) {
        MavConfig::setOverride("i_sdk_log_mode", 1);
        startChannel(R"({"adv_db": {
            "v_e2e": {"advName": "v_e2e", "advId": "slot_1", "advType": "video", "defaultRate": 100,
                      "tezCountKey": "ad_video_counts", "tezCountIndex": 0}}})",
                     modules);
        if (HasFatalFailure()) return;
        db::tez_db::ad_video_counts = {5};
        mgrAdv::hotfixTez();
        MavEventDispatcher::RegisterCommonEvent("ADV_SHOW_SUC", [this](const std::any& p) {
            if (auto* u = std::any_cast<AdvUserData>(&p)) shown.push_back(*u);
        });
    }

    std::vector<AdvUserData> shown;
};

TEST_F(AdPointRoad, AdPointPlaysThroughTheInProcessSdkAndItsDemoChannel) {
    startGame("MavModuleDemo");
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_e2e", "reward_x"));
    EXPECT_EQ(mgrAdv::refillHoldCount(), 1);
    ASSERT_TRUE(until([&] { return !shown.empty(); }, 10)) << log->dump();
    EXPECT_EQ(shown[0].advName, "v_e2e");
    EXPECT_EQ(shown[0].param, "reward_x");
    EXPECT_EQ(mgrAdv::advData["v_e2e"], 1);
    EXPECT_EQ(mgrAdv::refillHoldCount(), 0);
}

// The SDK's own advertisement framework answers: the slot of the point's advId from the
// remote list, played by a scripted channel object.
TEST_F(AdPointRoad, AdPointPlaysThroughTheSlotManager) {
    LoopbackServer server;
    net::Settings::current().hosts[MavSettings::TEZ_HOST] = server.base();
    MavJson list = MavJson::parse(R"({"templates": {"tv": {"moduleName": "ScriptedVideoAdv", "args": ["v1"]}},
        "advSlots": {"slot_1": {"schemes": [{"tids": ["tv"]}], "subAids": []}}})");
    server.reply("/h5/getdata/", 200, MavJson{{"o_sdk_adv_show_list", list.dump()}}.dump());
    MavConfig::setOverride("s_common_close_tez", false);  // ask the loopback service
    ScriptedSdkModule::registerName();
    ScriptedAdvObject::nextSupported = MavAdvEnum::LoadType::both;
    startGame(ScriptedSdkModule::NAME);
    auto video = managerObject("ScriptedVideoAdv", "v1");
    ASSERT_TRUE(video) << log->dump();

    ASSERT_TRUE(mgrAdv::dispatchAdv("v_e2e", "reward_x"));
    EXPECT_EQ(mgrAdv::refillHoldCount(), 1);
    // The slot's schemes come from the loopback service on another thread.
    ASSERT_TRUE(pumpUntil([&] { return video->playCalls == 1; })) << log->dump();
    EXPECT_EQ(video->lastPlayData["advId"], "slot_1");
    video->reportShow();
    video->reportClose(1);
    ASSERT_TRUE(until([&] { return !shown.empty(); }, 5)) << log->dump();
    EXPECT_EQ(shown[0].advName, "v_e2e");
    EXPECT_EQ(shown[0].param, "reward_x");
    EXPECT_EQ(shown[0].actualShowCount, 1);
    EXPECT_EQ(mgrAdv::advData["v_e2e"], 1);
    EXPECT_EQ(mgrAdv::refillHoldCount(), 0);
    server.stop();
}

}  // namespace
}  // namespace colony::test
