// Advertisement commands through the facade with the in-process back end: a test channel
// module named in the module list (no demo module) and the remote list served by the
// loopback remote-configuration service.
#include <gtest/gtest.h>

#include "sdk/SdkCoreFixture.h"
#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavTez.h"
#include "support/ads/ScriptedSdkModule.h"

using colony::test::managerObject;
using colony::test::ScriptedAdvObject;
using colony::test::ScriptedSdkModule;

namespace {

// A test sends a command, lets frames run until the scripted object has been asked to play or
// load, then reports show, skip or close on that object as a channel would, and compares the
// replies. Reports made before the play call would have no request to answer, hence the frames()
// calls between them.
class MavAdvEndToEnd : public colony::test::SdkCoreFixture {
protected:
    void SetUp() override {
        SdkCoreFixture::SetUp();
        // Registered before startSdk(), because the configuration below refers to the module by
        // this name.
        ScriptedSdkModule::registerName();
        ScriptedAdvObject::nextSupported = MavAdvEnum::LoadType::both;
        // Each slot has one scheme with one template, so a request has a single candidate: slot_v
        // leads to tv and the object v1, slot_n to tn and the object n1.
        MavJson list = MavJson::parse(R"({"templates": {
            "tv": {"moduleName": "ScriptedVideoAdv", "args": ["v1"]},
            "tn": {"moduleName": "ScriptedInterAdv", "args": ["n1"]}
        }, "advSlots": {
            "slot_v": {"schemes": [{"tids": ["tv"]}], "subAids": []},
            "slot_n": {"schemes": [{"tids": ["tn"]}], "subAids": []}
        }})");
        // The list travels as text inside the reply, so it is dumped once by itself and once more
        // with the object around it.
        server->reply("/h5/getdata/", 200, MavJson{{"o_sdk_adv_show_list", list.dump()}}.dump());
        useConfig({{"s_sdk_module_list", ScriptedSdkModule::NAME}, {"s_common_close_tez", nullptr}});
        startSdk();
        // The remote list arrives some frames after the start. started() is tested first, so
        // Instance() is not asked for a template before then.
        ASSERT_TRUE(pumpUntil([] { return MavAdvManager::started() && MavAdvManager::Instance().findTemplate("tv"); }))
            << log->dump();
        send("/c/setVersion", nullptr);
        ASSERT_TRUE(waitFor("/c/channelInfoResult"));
        video = managerObject("ScriptedVideoAdv", "v1");
        inter = managerObject("ScriptedInterAdv", "n1");
        // The tests use both pointers without checking them; a fatal failure here keeps the test
        // body from running.
        ASSERT_TRUE(video && inter);
        frames(2);  // past the launch instant
    }

    // userData is JSON kept as a string, and the replies are expected to return the same text, not
    // a parsed object.
    static MavJson request(const std::string& advId) {
        return {{"advId", advId}, {"tag", "tg"}, {"userData", R"({"advName":"p1"})"}, {"type", "video"},
                {"rewardType", "coin"}};
    }

    std::shared_ptr<ScriptedAdvObject> video, inter;
};

TEST_F(MavAdvEndToEnd, VideoRequestAnswersResultThenReward) {
    EXPECT_TRUE(log->contains("MavSDK/Base/trimAd/MavAdvManager: Init"));
    // The spaces around the slot name are trimmed on the way: the replies carry "slot_v".
    send("/c/openAdv", request(" slot_v "));
    frames(3);
    ASSERT_EQ(video->playCalls, 1) << log->dump();
    video->reportShow();
    // The 2 is the count that both replies carry as actualShowCount.
    video->reportClose(2);
    ASSERT_TRUE(waitFor("/c/rewardAdvResult"));
    EXPECT_EQ(replies("/c/openAdvResult").at(0)["data"],
              (MavJson{{"code", 1}, {"msg", "成功"}, {"advId", "slot_v"}, {"tag", "tg"}, {"userData", R"({"advName":"p1"})"},
                       {"type", "video"}, {"rewardType", "coin"}, {"actualShowCount", 2}}));
    EXPECT_EQ(replies("/c/rewardAdvResult").at(0)["data"],
              (MavJson{{"code", 1}, {"msg", "成功"}, {"advId", "slot_v"}, {"tag", "tg"}, {"actualShowCount", 2},
                       {"userData", R"({"advName":"p1"})"}}));
    EXPECT_LT(indexOf("/c/openAdvResult"), indexOf("/c/rewardAdvResult"));
}

TEST_F(MavAdvEndToEnd, SkippedVideoAnswersCodeZero) {
    send("/c/openAdv", request("slot_v"));
    frames(3);
    video->reportShow();
    // Comes before the close, so the close finds the request skipped: the answer is code 0,
    // without the type, rewardType and actualShowCount fields of a success.
    video->reportSkip();
    video->reportClose(1);
    ASSERT_TRUE(waitFor("/c/openAdvResult"));
    EXPECT_EQ(replies("/c/openAdvResult").at(0)["data"],
              (MavJson{{"code", 0}, {"msg", "失败"}, {"advId", "slot_v"}, {"tag", "tg"}, {"userData", R"({"advName":"p1"})"}}));
    // The absence of a reply cannot be waited for, so a few more frames give a late reward the
    // chance to appear.
    frames(5);
    EXPECT_TRUE(replies("/c/rewardAdvResult").empty());
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "error:[\"code:0 errMsg:广告已经关闭\"]"));
}

// The player closes a video that is still loading: it never showed, so the request fails,
// no reward is given, and the failure is counted and reported.
TEST_F(MavAdvEndToEnd, VideoClosedWhileLoadingFailsWithoutReward) {
    // Not ready and never answering its load, the object holds the request in the loading state
    // until the test closes it.
    video->ready = false;
    video->loadAnswer = ScriptedAdvObject::LoadAnswer::never;
    send("/c/openAdv", request("slot_v"));
    frames(3);
    ASSERT_EQ(video->loadCalls, 1) << log->dump();
    ASSERT_EQ(video->playCalls, 0);
    send("/c/closeAdv", {{"advId", "slot_v"}, {"closeType", 1}});
    ASSERT_TRUE(waitFor("/c/openAdvResult"));
    frames(5);
    EXPECT_EQ(replies("/c/openAdvResult").at(0)["data"]["code"], 0);
    EXPECT_TRUE(replies("/c/rewardAdvResult").empty());
    // The key joins a period, a template and a kind of count: d for the day, tid with tv, and fc
    // for failures. The show count sc of the same template stays at 0.
    EXPECT_EQ(MavAdvExpManager::Instance().getStoreValue("dtidtv.fc"), 1);
    EXPECT_EQ(MavAdvExpManager::Instance().getStoreValue("dtidtv.sc"), 0);
    EXPECT_FALSE(log->contains("onReward advId:slot_v"));
}

TEST_F(MavAdvEndToEnd, PlayerCloseOfANativeAdvertisementCountsForItsTemplate) {
    send("/c/openAdv", request("slot_n"));
    frames(3);
    ASSERT_EQ(inter->playCalls, 1);
    inter->reportShow();
    send("/c/closeNativeAdv", {{"advId", "slot_n"}, {"closeType", 1}, {"userData", "u"}});
    ASSERT_TRUE(waitFor("/c/closeNativeAdvResult"));
    EXPECT_EQ(inter->closeCalls, 1);
    EXPECT_EQ(MavAdvExpManager::Instance().getStoreValue("dtidtn.mcc"), 1);
    // The close command has no tag, and the reply carries the slot name in its place, not the "tg"
    // of the open request.
    EXPECT_EQ(replies("/c/closeNativeAdvResult").at(0)["data"],
              (MavJson{{"code", 1}, {"msg", "成功"}, {"advId", "slot_n"}, {"tag", "slot_n"}, {"userData", "u"}}));

    // Opened again so that there is something to close. The counter keeps the 1 from the first
    // round, so the last check expects 1, while closeCalls rises to 2 because the object is closed
    // either way.
    send("/c/openAdv", request("slot_n"));
    frames(3);
    inter->reportShow();
    send("/c/closeNativeAdv", {{"advId", "slot_n"}, {"closeType", 0}});
    frames(3);
    EXPECT_EQ(inter->closeCalls, 2);
    EXPECT_EQ(MavAdvExpManager::Instance().getStoreValue("dtidtn.mcc"), 1) << "closeType 0 is not the player's close";
}

}  // namespace
