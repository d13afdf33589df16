/*
 * Checks how the channel's capabilities and the SDK's configuration combine into one view. The
 * tests set flags on the live channel object and switches in MavConfig, then ask getTypeInfo for
 * the merged view, where a capability such as payment needs both sides to be on. A merged view
 * reflects the moment it was asked for, so a test asks again after a change. The last test follows
 * a user id from the channel into the queue of statistics records.
 */
#include "sdk/core/MavChannelInfo.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavStatisManager.h"
#include "sdk/core/MavStatisStorage.h"
#include "sdk/core/MavTez.h"
#include "support/World.h"

using colony::test::World;

namespace {

class MavChannelInfoTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        MavLog::setDebug(true);
        engine::SystemInfo::setDeviceModel("Phone X");
        // An empty configuration leaves the switches at their defaults; a test that needs other
        // values sets its own afterwards.
        MavConfig::SetLocalJsonData(MavJson::object());
    }
    // Leaves out isSupportHeadlineImRank and isSupportVastrelEncrypt, which have a test of their
    // own.
    static void allOn(MavChannelInfo& c) {
        c.isLoginEnabled = c.isShareEnabled = c.isSupportRecordShare = c.isPayEnabled = c.isSupportVibrate = true;
        c.isSupportOpenUrl = c.isSupportFollowOfficialAccount = c.isSupportFavoriteGuide = true;
        c.isSupportInstallShortcut = c.isSupportLaunchReward = c.isLifeCycleEnabled = true;
    }
};

}  // namespace

TEST_F(MavChannelInfoTest, MergedViewNeedsChannelAndConfiguration) {
    allOn(MavChannelInfo::channelInfo());
    auto m = MavChannelInfo::getTypeInfo(MavChannelInfo::Type::merge);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, MavChannelInfo::Type::merge);
    EXPECT_TRUE(m->isLoginEnabled);
    EXPECT_TRUE(m->isSupportLaunchReward);  // its switch defaults to 1
    EXPECT_TRUE(m->isLifeCycleEnabled);     // the channel's alone
    // No switch is configured for these, so they stay off although allOn set the channel's side.
    for (bool off : {m->isShareEnabled, m->isSupportRecordShare, m->isPayEnabled, m->isSupportVibrate,
                     m->isSupportOpenUrl, m->isSupportFollowOfficialAccount, m->isSupportFavoriteGuide,
                     m->isSupportInstallShortcut})
        EXPECT_FALSE(off);
    EXPECT_EQ(m->equipmentModel, "Phone X");
    EXPECT_EQ(m->gameLanguage, "zh-cn");
    EXPECT_TRUE(log->contains("Init type:channel"));
    EXPECT_TRUE(log->contains("Init type:sdk"));
}

TEST_F(MavChannelInfoTest, SwitchesAreOnOnlyAtOne) {
    // Of these values just the number 1 turns a capability on; 2, 0 and the text "1" leave it off.
    MavConfig::SetLocalJsonData(MavJson::parse(R"({"i_sdk_share_mode": 1, "i_sdk_pay_mode": 2,
        "i_sdk_phone_vibrate": "1", "i_sdk_launchReward_mode": 0, "i_sdk_installShortcut_mode": 1})"));
    MavChannelInfo::channelInfo();  // first use refreshes the SDK view
    allOn(MavChannelInfo::channelInfo());
    auto m = MavChannelInfo::getTypeInfo(MavChannelInfo::Type::merge);
    EXPECT_TRUE(m->isShareEnabled);
    EXPECT_TRUE(m->isSupportInstallShortcut);
    EXPECT_FALSE(m->isPayEnabled);
    EXPECT_FALSE(m->isSupportVibrate);
    EXPECT_FALSE(m->isSupportLaunchReward);
}

TEST_F(MavChannelInfoTest, HeadlineRankIsTheChannelsAlone) {
    // No switch is configured, so the merged view has to follow the channel's flags, one on and
    // one off.
    MavChannelInfo::channelInfo().isSupportHeadlineImRank = true;
    MavChannelInfo::channelInfo().isSupportVastrelEncrypt = false;
    auto m = MavChannelInfo::getTypeInfo(MavChannelInfo::Type::merge);
    EXPECT_TRUE(m->isSupportHeadlineImRank);
    EXPECT_FALSE(m->isSupportVastrelEncrypt);
}

TEST_F(MavChannelInfoTest, RemoteSwitchArrivingLaterTurnsCapabilityOn) {
    MavChannelInfo::channelInfo().isPayEnabled = true;
    EXPECT_FALSE(MavChannelInfo::getTypeInfo(MavChannelInfo::Type::merge)->isPayEnabled);
    // A remote value arrives as text, and its i_ key turns "1" into a number. The same text in the
    // local configuration would leave the switch off.
    MavTez::Instance().setServiceJsonData(MavJson({{"i_sdk_pay_mode", "1"}}));
    EXPECT_TRUE(MavChannelInfo::getTypeInfo(MavChannelInfo::Type::merge)->isPayEnabled);
}

TEST_F(MavChannelInfoTest, ViewsByType) {
    // The channel view is the live object: a write through this pointer shows in channelInfo().
    auto live = MavChannelInfo::getTypeInfo(MavChannelInfo::Type::channel);
    live->appName = "app";
    EXPECT_EQ(MavChannelInfo::channelInfo().appName, "app");
    // The SDK view is a copy, so writing to it cannot switch on a capability in sdkInfo().
    auto sdkCopy = MavChannelInfo::getTypeInfo(MavChannelInfo::Type::sdk);
    sdkCopy->isPayEnabled = true;
    EXPECT_FALSE(MavChannelInfo::sdkInfo().isPayEnabled);
    EXPECT_TRUE(MavChannelInfo::sdkInfo().isLoginEnabled);
    // 7 names no view, so callers have to be ready for null.
    EXPECT_EQ(MavChannelInfo::getTypeInfo(static_cast<MavChannelInfo::Type>(7)), nullptr);
    // The channel view ignores a refresh.
    MavChannelInfo::channelInfo().updateSDKInfo();
    EXPECT_FALSE(MavChannelInfo::channelInfo().isLoginEnabled);
}

TEST_F(MavChannelInfoTest, ChannelUserIdPostsLoginRecord) {
    MavConfig::SetLocalJsonData(MavJson({{"i_sdk_vastrel_mode", 1}, {"s_sdk_vastrel_game_id", "app"}}));
    // This has to come before the real id: the proof that nothing was posted is that the
    // statistics manager does not exist yet.
    MavChannelInfo::channelInfo().setChannelUserId("");
    EXPECT_FALSE(MavStatisManager::hasInstance());  // nothing posted
    EXPECT_EQ(MavChannelInfo::channelInfo().channelUserId, "");

    MavChannelInfo::channelInfo().setChannelUserId("u1");
    EXPECT_EQ(MavChannelInfo::channelInfo().channelUserId, "u1");
    MavStatisStorage& queue = MavStatisStorage::Instance();
    // Other records may be queued too, so the login record is taken from the back. The assertion
    // keeps back() from running on an empty queue.
    ASSERT_GE(queue.cacheNum(), 1u);
    MavJson last = MavJson::parse(queue.waiting().back());
    // The type id starts with the configured game id.
    EXPECT_EQ(last["typeid"], "app-7");
    EXPECT_EQ(last["updata"][3], "203");
    EXPECT_EQ(last["updata"][4], "1");
    EXPECT_EQ(last["updata"][5], "u1");
}
