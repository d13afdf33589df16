/*
 * Runs the demo module the way the game meets it: a command goes in by name and the data of the
 * matching reply is compared whole or by field. The fixture starts the SDK and waits for the
 * channel info, after which ask() pairs a command with the first new reply of a given name. Some
 * tests also take the module object out of the manager's cache, to move the recording clock or to
 * press a button of its dialog. Values the module keeps, such as the shortcut state and text
 * files, are checked in the preferences as well.
 */
#include "sdk/core/MavModuleDemo.h"

#include <gtest/gtest.h>

#include "SdkCoreFixture.h"
#include "platform/engine/Preferences.h"
#include "sdk/core/MavChannelInfo.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavUiManager.h"
#include "sdk/core/MavChoiceDialog.h"

using colony::test::SdkCoreFixture;

namespace {

class DemoModule : public SdkCoreFixture {
protected:
    void SetUp() override {
        SdkCoreFixture::SetUp();
        useConfig();
        startSdk();
        send("/c/setVersion", nullptr);
        waitFor("/c/channelInfoResult");
    }
    // Sends one command and returns the data of its first new reply named `reply`.
    MavJson ask(const std::string& cmd, const MavJson& data, const std::string& reply) {
        // Counting first keeps an older reply of the same name from being taken for the new one.
        // At most 30 host steps are run; if nothing came by then the result is null, which fails
        // the caller's comparison.
        size_t before = replies(reply).size();
        send(cmd, data);
        for (int i = 0; i < 30 && replies(reply).size() == before; ++i) host->step();
        auto all = replies(reply);
        return all.size() > before ? all[before]["data"] : MavJson();
    }
};

TEST_F(DemoModule, ShortcutStateIsOneUntilInstalledThenThree) {
    EXPECT_EQ(ask("/c/getShortcutState", {}, "/c/getShortcutStateResult"),
              (MavJson{{"state", 1}, {"bHasPrompt", false}}));
    EXPECT_EQ(ask("/c/installShortcut", {{"userData", "u"}}, "/c/installShortcutResult"),
              (MavJson{{"code", 1}, {"msg", "成功"}, {"userData", "u"}}));
    EXPECT_EQ(engine::Preferences::getString("MavModuleDemo_shortcut"), R"({"result":"1"})") << "kept in preferences";
    EXPECT_EQ(ask("/c/getShortcutState", {}, "/c/getShortcutStateResult")["state"], 3);
    // Stored text that cannot be parsed counts as not installed, so the state drops from 3 back to
    // 1 and no error reaches the game.
    MavStorageManager::setStorage("MavModuleDemo_shortcut", "not json");
    EXPECT_EQ(ask("/c/getShortcutState", {}, "/c/getShortcutStateResult")["state"], 1);
}

TEST_F(DemoModule, CloudStorageKeepsTheLastSetTextAndAnswersDirectly) {
    EXPECT_EQ(ask("/c/getUserCloudStorage", {{"userData", "g"}}, "/c/getUserCloudStorageResult"),
              (MavJson{{"code", 1}, {"msg", "成功"}, {"userData", "g"}, {"data", ""}}));
    // The data looks like JSON but is stored and returned as plain text; it must come back as the
    // same string and not as an object.
    ask("/c/setUserCloudStorage", {{"data", "{\"lv\":3}"}}, "/c/setUserCloudStorageResult");
    EXPECT_EQ(ask("/c/getUserCloudStorage", {}, "/c/getUserCloudStorageResult")["data"], "{\"lv\":3}");
}

TEST_F(DemoModule, RecordingStopCodesFollowTheDuration) {
    struct Case {
        const char* type;
        int64_t ms;
        int code;
        const char* msg;
    };
    // Both limits are inclusive: for type 1, 3000 and 300000 ms pass while 2999 and 300001 fail.
    // Type 2 raises the lower limit to 15000 ms, and the failure message names the limit that
    // applies.
    const Case cases[] = {{"1", 2999, 0, "录屏时间不得低于3s或超过300s"}, {"1", 3000, 4, "录屏完成"},
                          {"1", 300000, 4, "录屏完成"},                  {"1", 300001, 0, "录屏时间不得低于3s或超过300s"},
                          {"2", 14999, 0, "录屏时间不得低于15s或超过300s"}, {"2", 15000, 4, "录屏完成"}};
    // The demo module has to be first in the cache; a different type there makes the reference
    // cast throw std::bad_cast.
    auto& demo = dynamic_cast<MavModuleDemo&>(*MavSdkManager::Instance().moduleObjectCache[0]);
    for (const Case& c : cases) {
        MavJson start = demo.recorderAnswer({{"action", "start"}, {"type", c.type}});
        EXPECT_EQ(start, (MavJson{{"code", 1}, {"msg", "模拟成功"}, {"action", "start"}, {"type", c.type}}));
        // Moving the start back replaces real waiting: with 15000 the stop that follows sees a
        // recording of 15 seconds.
        demo.recordStartTime -= c.ms;  // as if started c.ms earlier
        MavJson stop = demo.recorderAnswer({{"action", "stop"}, {"type", c.type}});
        EXPECT_EQ(stop["code"], c.code) << c.type << " " << c.ms;
        EXPECT_EQ(stop["msg"], c.msg) << c.type << " " << c.ms;
    }
    EXPECT_EQ(demo.recorderAnswer({{"action", "pause"}})["code"], 2);
    EXPECT_EQ(demo.recorderAnswer({{"action", "resume"}})["code"], 3);
    // An unknown action is echoed with code 0, and the absent type comes back as an empty string.
    EXPECT_EQ(demo.recorderAnswer({{"action", "jump"}}), (MavJson{{"code", 0}, {"msg", "模拟失败"}, {"action", "jump"}, {"type", ""}}));
    demo.recordStartTime = 0;
    EXPECT_EQ(demo.recorderAnswer({{"action", "stop"}})["code"], 0) << "no start: measured from 0";
    // The calls above go straight to the module; this one shows that the command path gives the
    // same code.
    EXPECT_EQ(ask("/c/recorderGameVideo", {{"action", "pause"}, {"type", "1"}}, "/c/recorderGameVideoResult")["code"], 2);
}

TEST_F(DemoModule, AnswersAdsAndStopsTheManagersHandlers) {
    MavJson open = ask("/c/openAdv", {{"advId", "v1"}, {"userData", "ud"}, {"type", "video"}}, "/c/openAdvResult");
    EXPECT_EQ(open, (MavJson{{"code", 1}, {"msg", "成功"}, {"advId", "v1"}, {"tag", "v1"}, {"userData", "ud"},
                             {"type", "video"}, {"rewardType", ""}}));
    // One openAdv produces two replies. The reward reply repeats the ids and userData but has no
    // type or rewardType.
    EXPECT_EQ(replies("/c/rewardAdvResult")[0]["data"],
              (MavJson{{"code", 1}, {"msg", "成功"}, {"advId", "v1"}, {"tag", "v1"}, {"userData", "ud"}}));
    EXPECT_EQ(replies("/c/openAdvResult").size(), 1u) << "the manager's handler did not run";
    // An advId that was not sent is answered as null, whereas the absent userData of openPay below
    // becomes an empty string.
    EXPECT_EQ(ask("/c/closeNativeAdv", {{"userData", "n"}}, "/c/closeNativeAdvResult"),
              (MavJson{{"code", 1}, {"msg", "成功"}, {"advId", nullptr}, {"userData", "n"}}));
    EXPECT_EQ(ask("/c/openPay", {{"payId", "p9"}}, "/c/payResult"),
              (MavJson{{"code", 1}, {"msg", "成功"}, {"payId", "p9"}, {"userData", ""}}));
    EXPECT_EQ(ask("/c/getAdvState", {{"advIds", {"a"}}}, "/c/getAdvStateResult")["states"], (MavJson{{"a", 1}}));
    EXPECT_EQ(ask("/c/postVastrel", MavJson::array({"x"}), "/c/postVastrelResult"),
              (MavJson{{"code", 1}, {"msg", "success"}}));
}

TEST_F(DemoModule, LoginTimeChangeAndCapabilities) {
    // The login replies carry their code as a string, unlike the numeric codes of the other
    // commands, so the comparison would fail on a number.
    EXPECT_EQ(ask("/c/userIsLogin", {}, "/c/userIsLoginResult"), (MavJson{{"code", "0"}, {"channelUserId", ""}}));
    EXPECT_EQ(ask("/c/userLogin", {}, "/c/userLoginResult"), (MavJson{{"code", "1"}}));
    EXPECT_EQ(MavChannelInfo::channelInfo().channelUserId, "demo_channelUserId");
    // The first three answers report no change and the fourth reports one, so the module has to
    // count the calls between commands.
    for (int i = 1; i <= 4; ++i) {
        MavJson t = ask("/c/checkTimeChange", {}, "/c/checkTimeChangeResult");
        EXPECT_EQ(t["bChange"], i == 4) << i;
        EXPECT_EQ(t["timeDeferenceLimit"], 300000);
    }
    EXPECT_EQ(ask("/c/getFollowOfficialAccountState", {}, "/c/getFollowOfficialAccountStateResult")["type"], 2);
    auto& c = MavChannelInfo::channelInfo();
    EXPECT_TRUE(c.isPayEnabled && c.isSupportLaunchReward && c.isSupportInstallShortcut);
    EXPECT_EQ(c.channelName, "demo");
}

TEST_F(DemoModule, LaunchRewardChoiceSendsTheResultOnlyOnYes) {
    addDialogTemplates();
    MavSDKEventDispatcher::getInstance().dispatchEvent("/sdk/checkLaunchReward", MavJson::object());
    auto& demo = dynamic_cast<MavModuleDemo&>(*MavSdkManager::Instance().moduleObjectCache[0]);
    // The dialog must exist as soon as the dispatch returns, since no frame is run before it is
    // looked up.
    ASSERT_TRUE(demo.launchRewardDialog);
    engine::GameObject* canvas = demo.launchRewardDialog->canvasObject();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(engine::CanvasTree::text(*canvas, "MavDialogTitle"), "模拟进入侧边栏");
    EXPECT_EQ(engine::CanvasTree::text(*canvas, "MavDialogYesText"), "取消");
    EXPECT_EQ(engine::CanvasTree::text(*canvas, "MavDialogNoText"), "确认");
    ASSERT_TRUE(engine::CanvasTree::click(*canvas, "MavDialogYes"));
    ASSERT_TRUE(waitFor("/c/launchRewardResult"));
    EXPECT_EQ(replies("/c/launchRewardResult")[0]["data"], MavJson::object());
    // The canvas may be gone after the click, so its pointer is compared as an address and not
    // followed.
    for (auto& r : MavUiManager::canvasObjectList()) EXPECT_NE(r.get(), canvas) << "dismissed";
}

TEST_F(DemoModule, TextFilesLiveInPreferencesAndBytesUnderTheGameFolder) {
    // The argument type picks the store: a std::string goes to the preferences under the file
    // name, while MavBytes become a file in the game folder.
    MavSdkMiddleware::writeFile("record_game943", std::string("{\"a\":1}"));
    EXPECT_EQ(engine::Preferences::getString("record_game943"), "{\"a\":1}");
    std::string got = "unset";
    // The callback must run before readFile returns, because the result is checked on the next
    // line without running a frame.
    MavSdkMiddleware::readFile("record_game943", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "{\"a\":1}");
    MavSdkMiddleware::writeFile("bundle", MavBytes{1, 2});
    EXPECT_TRUE(engine::Files::exists(persistentDir + "/game/bundle"));
    EXPECT_EQ(MavSdkMiddleware::readFileByteSync("bundle"), (MavBytes{1, 2}));
    MavSdkMiddleware::deleteFile("record_game943");
    // Reading a deleted file still calls back, with empty text; got held the old contents, so its
    // change proves the call.
    MavSdkMiddleware::readFile("record_game943", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "");
}

TEST_F(DemoModule, AFailedStoreWriteReachesTheWriterAndTheStoreWritesItLater) {
    engine::Files::setWriteFault(true);
    // A false result reports the failed write but does not drop the value, which the store keeps
    // for its own retry.
    EXPECT_FALSE(MavSdkMiddleware::writeFile("record_game943", std::string("{\"a\":2}")));
    EXPECT_FALSE(MavStorageManager::setStorage("device", "d"));
    engine::Files::setWriteFault(false);
    seconds(2.1f);  // the retry gap after the two failed tries
    // Dropping the values held in memory makes the reads below depend on what reached the disk.
    // Without this step they could pass even if the retry had not written anything.
    engine::Preferences::reset();  // as at the next start
    EXPECT_EQ(engine::Preferences::getString("record_game943"), "{\"a\":2}");
    EXPECT_EQ(engine::Preferences::getString("device"), "d");
}

}  // namespace

