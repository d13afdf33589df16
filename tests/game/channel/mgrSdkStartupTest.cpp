#include "ChannelWorld.h"

#include "framework/build_config.h"
#include "framework/config/tez_db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "game/channel/ChannelSettings.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"

namespace colony::test {
namespace {

using engine::Json;
using engine::LogLevel;

class mgrSdkStartupTest : public ChannelWorld {
protected:
    void SetUp() override {
        ChannelWorld::SetUp();
        // The one ad row gives the rule rebuild a visible result: tests look for "ad_sign_reward"
        // in `advPointCnf`. The table is loaded before the manager is added.
        loadTables(R"({"adv_db": {"ad_sign_reward": {"advName": "ad_sign_reward", "advType": "video",
            "tezCdKey": "ad_video_cds", "tezCdIndex": 0, "tezCountKey": "ad_video_counts", "tezCountIndex": 0}}})");
        addMgrSdk();
        MavEventDispatcher::RegisterCommonEvent("SDK_TEZ_CHANGED", [this] { ++tezChanged; });
    }
    // Counts SDK_TEZ_CHANGED, which tells how often a configuration was applied.
    int tezChanged = 0;
};

TEST_F(mgrSdkStartupTest, CreationRegistersTheChannelRepliesInOrderAndTheCloudHooks) {
    // The vectors are compared element by element, so a new reply has to be added at its
    // registration position, not just anywhere in the list. Not every name ends in "Result":
    // "/c/useCdkey" and "/c/addGameToMyFavorite" do not.
    const std::vector<std::string> expected{
        "/c/channelInfoResult", "/c/getBaseChannelInfoResult", "/c/tezInfoResult", "/c/recorderGameVideoResult",
        "/c/shareGameVideoResult", "/c/installShortcutResult", "/c/getShortcutStateResult", "/c/shareResult",
        "/c/openJumpResult", "/c/jumpOtherGameResult", "/c/jumpOtherGameRewardResult", "/c/useCdkey",
        "/c/payResult", "/c/prePayResult", "/c/setHeadlineIMRankDataResult", "/c/getHeadlineIMRankDataResult",
        "/c/addGameToMyFavorite", "/c/launchRewardResult", "/c/setUserCloudStorageResult",
        "/c/getUserCloudStorageResult", "/c/queryShareResult", "/c/reportEventToThirdResult",
        "/c/setClipboardDataResult", "/c/checkDebugWhiteUserResult"};
    EXPECT_EQ(SdkBridge::registeredCmds(), expected);
    ASSERT_TRUE(FileRecord::cloudChannelReady);
    EXPECT_FALSE(FileRecord::cloudChannelReady());
    // Setting the flag by hand shows that the hook reads it at each call instead of keeping the
    // value it had at creation.
    mgrSdk::isChnResult = true;
    EXPECT_TRUE(FileRecord::cloudChannelReady());
    ASSERT_TRUE(FileRecord::cloudPush);
    // The first argument arrives as `data`, the second as `userData`, and the bool is sent as the
    // text "1".
    FileRecord::cloudPush("{\"__age__\":\"3\"}", "none", true);
    auto sent = backend->sent("/c/setUserCloudStorage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (Json{{"userData", "none"}, {"data", "{\"__age__\":\"3\"}"}, {"immediately", "1"}}));
}

TEST_F(mgrSdkStartupTest, StartUpRequestsCarryNoData) {
    mgrSdk::getBaseChannelInfo();
    mgrSdk::setVersion();
    // The whole request list is compared as text, so an extra request, another order, or a `data`
    // key left out instead of null fails here.
    EXPECT_EQ(backend->requests, (std::vector<std::string>{R"({"cmd":"/c/getBaseChannelInfo","data":null})",
                                                           R"({"cmd":"/c/setVersion","data":null})"}));
    backend->reply("/c/getBaseChannelInfoResult",
                   Json{{"gameName", "蚁族"}, {"isStartGameByTouch", true}, {"gameId", "x"}});
    ASSERT_TRUE(mgrSdk::baseChannelInfo);
    EXPECT_EQ(mgrSdk::baseChannelInfo->gameName, "蚁族");
    EXPECT_TRUE(mgrSdk::baseChannelInfo->isStartGameByTouch);
    // The unconfirmed reply comes first, while the flag is still false; afterwards a false flag
    // could no longer be told from one that was never touched.
    backend->reply("/c/checkDebugWhiteUserResult", Json{{"code", 0}, {"isWhiteUser", true}});
    EXPECT_FALSE(mgrSdk::isWhiteUser) << "only a confirmed check (code 1) counts";
    backend->reply("/c/checkDebugWhiteUserResult", Json{{"code", 1}, {"isWhiteUser", true}});
    EXPECT_TRUE(mgrSdk::isWhiteUser);
}

// The type of the target field decides the conversion, not the type of the JSON value. Numeric
// fields accept text and fall back to 0 without a warning, while bool and string fields refuse a
// value of another type, warn and keep what they had. Null is refused even by a numeric field.
TEST_F(mgrSdkStartupTest, HotFixConvertsEachValueByTheFieldType) {
    struct Case {
        const char* field;
        Json value;
        Json expected;
        bool warns;
    };
    // List text is split at ";", and an empty or unreadable part becomes 0 so that later parts
    // keep their index: "1;;x;2" gives [1, 0, 0, 2]. Empty text gives an empty list, not [0], and
    // a bare 5 becomes [5]. For the float field, "nan", "inf" and 1e39, which is beyond the float
    // range of about 3.4e38, all end as 0.
    const std::vector<Case> cases{
        {"ad_banner_refresh_cd", 30, 30, false},
        {"ad_banner_refresh_cd", "30", 30, false},
        {"ad_banner_refresh_cd", "abc", 0, false},
        {"ad_banner_refresh_cd", 7.0, 7, false},
        {"ad_video_cds", "1;;x;2", Json::array({1, 0, 0, 2}), false},
        {"ad_video_cds", "", Json::array(), false},
        {"ad_video_cds", 5, Json::array({5}), false},
        {"ad_inst_cd", "2.5", 2.5, false},
        {"ad_inst_cd", "x", 0.0, false},
        {"ad_inst_cd", "nan", 0.0, false},
        {"ad_inst_cd", "inf", 0.0, false},
        {"ad_inst_cd", 1e39, 0.0, false},
        {"isShareEnabled", "true", true, true},  // refused: keeps the value set before
        {"isShareEnabled", false, false, false},
        {"s_kefu_text", 5, "before", true},
        {"s_kefu_text", "客服", "客服", false},
        {"ad_btn_mode", nullptr, 9, true},
    };
    for (const auto& c : cases) {
        // A refused value must leave the field alone, so each case starts from known values: true,
        // "before" and 9. The log is cleared as well, or a warning from an earlier case on the
        // same field would count for this one.
        db::tez_db::isShareEnabled = true;
        db::tez_db::s_kefu_text = "before";
        db::tez_db::ad_btn_mode = 9;
        log->clear();
        // The extra key matches no field; the case's own field must still be converted and the
        // change event still sent.
        mgrSdk::hotfixTez_V6(Json{{c.field, c.value}, {"not_a_field", 1}}.dump());
        EXPECT_EQ(db::tez_db::get(c.field), c.expected) << c.field << " <- " << c.value.dump();
        std::string warning = std::string("解析tez字段[") + c.field + "]失败";
        EXPECT_EQ(log->contains(LogLevel::Warning, warning), c.warns) << c.field << " <- " << c.value.dump();
    }
    // One event for each call, 17 in all, including the calls whose value was refused.
    EXPECT_EQ(tezChanged, static_cast<int>(cases.size()));
    ASSERT_TRUE(mgrSdk::TEZ_INFO);
    EXPECT_EQ((*mgrSdk::TEZ_INFO)["ad_btn_mode"], nullptr);
}

TEST_F(mgrSdkStartupTest, EmptyOrBrokenRemoteConfigurationStillRebuildsTheAdRules) {
    mgrSdk::hotfixTez_V6(R"({"i_preload_res":"1"})");
    // This is a copy, so the comparisons below notice a change to the stored configuration.
    const Json before = *mgrSdk::TEZ_INFO;
    // Three kinds of unusable input: no text, valid JSON that is not an object, and text that does
    // not parse.
    for (const char* text : {"", "[1,2]", "{broken"}) {
        // Emptied on each round, so that finding the ad point again proves a rebuild in this call
        // and not a leftover from the previous one.
        mgrAdv::advPointCnf.clear();
        int changedBefore = tezChanged;
        log->clear();
        mgrSdk::hotfixTez_V6(std::string(text));
        EXPECT_EQ(tezChanged, changedBefore + 1) << text;
        EXPECT_TRUE(mgrAdv::advPointCnf.count("ad_sign_reward")) << "ad rules rebuilt for " << text;
        EXPECT_EQ(*mgrSdk::TEZ_INFO, before) << text;
        // `*text != 0` is false only for the empty text: an empty configuration is no error, while
        // the other two must be logged with their text.
        EXPECT_EQ(log->contains(LogLevel::Error, std::string("hot fix tez [") + text + "] error:"), *text != 0)
            << text;
    }
    mgrSdk::hotfixTez_V6(std::nullopt);
    EXPECT_EQ(*mgrSdk::TEZ_INFO, before);
}

TEST_F(mgrSdkStartupTest, ChannelInformationIsCopiedThenOverriddenByTheRemoteConfiguration) {
    mgrSdk::setVersion();
    // `tezInfo` is JSON text inside the JSON reply. It is applied after the reply's own fields:
    // `isShareEnabled` is first true, then false, and false stays. The text "2" goes through the
    // same conversion as any remote value and gives 2.
    backend->reply("/c/channelInfoResult",
                   Json{{"isShareEnabled", true},
                        {"isSupportVibrate", true},
                        {"isSupportUserCloudStorage", true},
                        {"ageLevelInfo", "12+"},
                        {"appName", "MavSdkDemo"},
                        {"uuid", "dev-1"},
                        {"channelUserId", "u-9"},
                        {"tezInfo", R"({"isShareEnabled":false,"ad_btn_mode":"2"})"},
                        {"jumpInfo", Json::array()}});
    EXPECT_TRUE(mgrSdk::isChnResult);
    EXPECT_EQ(mgrSdk::channelInfoWait(), mgrSdk::WaitState::Done);
    EXPECT_FALSE(db::tez_db::isShareEnabled) << "the remote configuration wins";
    EXPECT_TRUE(db::tez_db::isSupportVibrate);
    EXPECT_TRUE(db::tez_db::isSupportUserCloudStorage);
    EXPECT_EQ(db::tez_db::ageLevelInfo, "12+");
    EXPECT_EQ(db::tez_db::ad_btn_mode, 2);
    EXPECT_EQ(mgrSdk::h5_channel, "mavsdkdemo");
    EXPECT_EQ(mgrSdk::uuid, "dev-1");
    EXPECT_EQ(mgrSdk::channelUserId, "u-9");
    EXPECT_EQ(tezChanged, 1);

    // A second reply replaces the first instead of merging with it: the missing `uuid` becomes
    // empty and the missing vibrate flag false. The channel name is the exception and survives an
    // empty `appName`.
    backend->reply("/c/channelInfoResult", Json{{"appName", ""}});
    EXPECT_EQ(mgrSdk::h5_channel, "mavsdkdemo") << "an empty appName keeps the channel";
    EXPECT_FALSE(mgrSdk::uuid.has_value());
    EXPECT_FALSE(db::tez_db::isSupportVibrate);
}

TEST_F(mgrSdkStartupTest, PrePaidPurchasesWaitForTheSplashInArrivalOrder) {
    std::vector<std::string> got;
    MavEventDispatcher::RegisterCommonEvent("SDK_PAY_GOODS_SUC", [&](const std::any& p) {
        got.push_back(*MavEventDispatcher::payloadAs<std::string>(p));
    });
    backend->reply("/c/prePayResult", Json{{"code", 1}, {"userData", "first"}});
    backend->reply("/c/prePayResult", Json{{"code", 0}, {"userData", "refused"}});
    backend->reply("/c/prePayResult", Json{{"code", 1}, {"userData", "second"}});
    EXPECT_TRUE(got.empty());
    mgrSdk::startAllLaterMsg();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
    // An empty optional, unlike an empty list, means that nothing is held back any more, so the
    // "third" purchase below is delivered on arrival.
    EXPECT_FALSE(mgrSdk::laterMsgList.has_value());
    // A repeated release must be harmless; the final list would show "first" and "second" twice if
    // it delivered them again.
    mgrSdk::startAllLaterMsg();
    backend->reply("/c/prePayResult", Json{{"code", 1}, {"userData", "third"}});
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(mgrSdkStartupTest, SilentChannelTimesOutAndALateReplyStillApplies) {
    ChannelSettings::channelInfoTimeout = 2.0f;
    bool ready = false;
    mgrSdk::setVersion();
    mgrSdk::waitForStartup([&] { ready = true; });
    seconds(1.0f);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(mgrSdk::isChannelInfoWaitOver());
    // 1.0 s plus 1.2 s makes 2.2 s, just past the 2 s limit, while the check above at 1.0 s was
    // well inside it.
    seconds(1.2f);
    EXPECT_EQ(mgrSdk::channelInfoWait(), mgrSdk::WaitState::TimedOut);
    EXPECT_TRUE(log->contains(LogLevel::Error, "no channel information within 2 s"));
    frames(2);
    EXPECT_TRUE(ready) << "start-up goes on";
    EXPECT_FALSE(mgrSdk::isChnResult);
    EXPECT_EQ(mgrSdk::cloudLoadWait(), mgrSdk::WaitState::Skipped) << "no cloud load without channel information";
    EXPECT_TRUE(backend->sent("/c/getUserCloudStorage").empty());
    EXPECT_EQ(db::tez_db::ad_btn_mode, 0) << "defaults kept";

    // The timeout ends only the waiting. The reply handler still works, and `ad_btn_mode` goes
    // from its default 0 to 3.
    backend->reply("/c/channelInfoResult", Json{{"isShareEnabled", true}, {"tezInfo", R"({"ad_btn_mode":3})"}});
    EXPECT_TRUE(mgrSdk::isChnResult);
    EXPECT_TRUE(db::tez_db::isShareEnabled);
    EXPECT_EQ(db::tez_db::ad_btn_mode, 3);
}

TEST_F(mgrSdkStartupTest, DebugBuildDoesNotWaitForTheChannel) {
    build_config::DEBUG_MODE = true;
    mgrSdk::setVersion();
    // No reply was sent: `setVersion` itself sets the flag in debug mode and builds the ad rules,
    // yet the request still goes out once, as the last check shows.
    EXPECT_TRUE(mgrSdk::isChnResult);
    EXPECT_TRUE(mgrSdk::isChannelInfoWaitOver());
    EXPECT_TRUE(log->contains("---> debug模式"));
    EXPECT_TRUE(mgrAdv::advPointCnf.count("ad_sign_reward"));
    EXPECT_EQ(backend->sent("/c/setVersion").size(), 1u);
}

}  // namespace
}  // namespace colony::test
