/*
 * Checks how the advertisement manager turns table rows and remotely tuned lists into play limits,
 * cool-downs and ratios, and how it saves play counts. The fixture prepares six advertisement
 * points and an opened save record, but leaves creating the manager to the tests, so that a test
 * can put saved data in place first. Remote values are written straight into db::tez_db and reach
 * the manager through hotfixTez. The manager's state is static, so the tests read it directly
 * after a call.
 */
#include "ChannelWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"

namespace colony::test {
namespace {

using engine::Json;

class mgrAdvTest : public ChannelWorld {
protected:
    void SetUp() override {
        ChannelWorld::SetUp();
        // The rows differ mainly in how their count limit is looked up: p_counted and p_zero use
        // positions 0 and 1 of one list, p_out points at position 50, p_nofield names a field that
        // does not exist, and p_notlist names one that is not a list.
        loadTables(R"({"adv_db": {
            "p_counted": {"advName": "p_counted", "advType": "video", "defaultRate": 40,
                          "tezKey": "ad_video_ratios", "tezIndex": 1,
                          "tezCdKey": "ad_video_cds", "tezCdIndex": 0,
                          "tezCountKey": "ad_video_counts", "tezCountIndex": 0},
            "p_zero": {"advName": "p_zero", "advType": "video", "tezCountKey": "ad_video_counts", "tezCountIndex": 1},
            "p_out": {"advName": "p_out", "advType": "video", "tezCountKey": "ad_video_counts", "tezCountIndex": 50},
            "p_nofield": {"advName": "p_nofield", "advType": "video", "tezCountKey": "no_such_field"},
            "p_notlist": {"advName": "p_notlist", "advType": "video", "tezCountKey": "ad_btn_mode"},
            "p_free": {"advName": "p_free", "advType": "interstitial", "tezCountKey": ""}
        }})");
        initRecord();
    }
};

TEST_F(mgrAdvTest, CreationRegistersTheAdvertisementRepliesAndTheTypeRules) {
    addMgrAdv();
    for (const char* cmd :
         {"/c/openAdvResult", "/c/openNativeAdvResult", "/c/clickNativeAdvResult", "/c/clickAdvResult"})
        EXPECT_TRUE(SdkBridge::hasCmd(cmd)) << cmd;
    ASSERT_EQ(mgrAdv::advCnf.size(), 6u);
    for (const auto& [type, info] : mgrAdv::advCnf) {
        EXPECT_TRUE(info.enable) << type;
        EXPECT_EQ(info.deltaTime, 0.0f) << type;
    }
    // The view listeners are absent right after creation and appear with the first frame, so a
    // view event sent in between would not reach the manager.
    EXPECT_EQ(MavEventDispatcher::dispatcher().entryCount("VIEW_MANAGER_VIEW_OPEN"), 0u);
    frames(1);
    EXPECT_EQ(MavEventDispatcher::dispatcher().entryCount("VIEW_MANAGER_VIEW_OPEN"), 1u);
    EXPECT_EQ(MavEventDispatcher::dispatcher().entryCount("VIEW_MANAGER_VIEW_CLOSE"), 1u);
}

TEST_F(mgrAdvTest, MaximumCountsFollowTheRemoteLists) {
    addMgrAdv();
    // Before the first hot fix a point with a count key is refused.
    EXPECT_EQ(mgrAdv::getMaxCount("p_counted"), 0);
    EXPECT_FALSE(mgrAdv::checkCount("p_counted"));
    EXPECT_EQ(mgrAdv::getMaxCount("p_free"), mgrAdv::UNLIMITED_COUNT);

    // Position 0 limits p_counted to 3 plays. The 0 at position 1 means no limit rather than no
    // plays, so p_zero gets 10000, as do the points whose lookup fails. A name without a table row
    // gets 0 instead.
    db::tez_db::ad_video_counts = {3, 0};
    mgrAdv::hotfixTez();
    const std::vector<std::pair<const char*, int32_t>> table{
        {"no_row", 0},    {"p_free", 10000},    {"p_counted", 3},    {"p_zero", 10000},
        {"p_out", 10000}, {"p_nofield", 10000}, {"p_notlist", 10000}};
    for (const auto& [name, expected] : table) EXPECT_EQ(mgrAdv::getMaxCount(name), expected) << name;
}

TEST_F(mgrAdvTest, CountsPersistAsKeyAdvData) {
    addMgrAdv();
    // With a limit of 2, one play leaves the check true (1 < 2) and the second turns it false.
    db::tez_db::ad_video_counts = {2};
    mgrAdv::hotfixTez();
    mgrAdv::addCount("p_counted");
    EXPECT_EQ(FileRecord::getData("KEY_ADV_DATA"), R"({"p_counted":1})");
    EXPECT_TRUE(mgrAdv::checkCount("p_counted"));
    mgrAdv::addCount("p_counted");
    EXPECT_EQ(FileRecord::getData("KEY_ADV_DATA"), R"({"p_counted":2})");
    EXPECT_FALSE(mgrAdv::checkCount("p_counted"));

    mgrAdv::addCount("p_free");  // no count key: never counted
    mgrAdv::addCount("no_row");
    EXPECT_EQ(FileRecord::getData("KEY_ADV_DATA"), R"({"p_counted":2})");
    EXPECT_TRUE(mgrAdv::checkCount("p_free"));
}

TEST_F(mgrAdvTest, SavedCountsAreReadAtCreation) {
    // Must come before addMgrAdv, because the counts are read at creation. The name "other" has no
    // table row and is still kept.
    FileRecord::setData("KEY_ADV_DATA", R"({"p_counted":7,"other":1})");
    addMgrAdv();
    EXPECT_EQ(mgrAdv::advData, (std::map<std::string, int32_t>{{"p_counted", 7}, {"other", 1}}));
}

TEST_F(mgrAdvTest, BrokenCountsAreKeptAsideBeforeStartingEmpty) {
    // One count of the wrong type discards the whole set. The raw text is copied to a second key
    // first, so later saves of the new counts cannot destroy it.
    FileRecord::setData("KEY_ADV_DATA", R"({"p_counted":"many"})");
    addMgrAdv();
    EXPECT_TRUE(mgrAdv::advData.empty());
    EXPECT_EQ(FileRecord::getData(mgrAdv::KEY_ADV_DATA_BAD), R"({"p_counted":"many"})");
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "KEY_ADV_DATA"));
    EXPECT_EQ(SdkBridge::registeredCmds().size(), 4u) << "handlers are in place despite the error";
}

TEST_F(mgrAdvTest, HotFixRebuildsPointRulesAndKeepsTypeEndTimes) {
    addMgrAdv();
    db::tez_db::ad_video_cds = {45};
    db::tez_db::ad_video_ratios = {10, 20};
    db::tez_db::ad_inst_cd = 8.0f;
    mgrAdv::hotfixTez();
    EXPECT_EQ(mgrAdv::advPointCnf.size(), 6u);
    EXPECT_EQ(mgrAdv::advPointCnf["p_counted"].deltaTime, 45.0f);
    EXPECT_EQ(mgrAdv::advPointCnf["p_zero"].deltaTime, 0.0f);
    // The last argument is the fallback: position 1 of {10, 20} gives 20, while positions 2 and -1
    // and an unknown list give the fallback back.
    EXPECT_EQ(mgrAdv::getTezRatByKey("ad_video_ratios", 1, 40), 20);
    EXPECT_EQ(mgrAdv::getTezRatByKey("ad_video_ratios", 2, 40), 40);
    EXPECT_EQ(mgrAdv::getTezRatByKey("ad_video_ratios", -1, 40), 40);
    EXPECT_EQ(mgrAdv::getTezRatByKey("no_list", 0, 55), 55);
    EXPECT_EQ(mgrAdv::advCnf["interstitial"].deltaTime, 8.0f);

    // Running cool-downs: the point's ends, the type keeps its end time with the new length.
    mgrAdv::advPointCnf["p_counted"].nextTime = 100;
    mgrAdv::advCnf["interstitial"].nextTime = 50;
    db::tez_db::ad_inst_cd = 3.0f;
    db::tez_db::ad_video_ratios = {1};
    mgrAdv::hotfixTez();
    EXPECT_EQ(mgrAdv::advPointCnf["p_counted"].nextTime, 0.0f);
    EXPECT_EQ(mgrAdv::advCnf["interstitial"].nextTime, 50.0f);
    EXPECT_EQ(mgrAdv::advCnf["interstitial"].deltaTime, 3.0f);
    // The cached list is replaced, not merged, so the old second entry is gone.
    EXPECT_EQ(mgrAdv::TEZ_RATIOS["ad_video_ratios"], (std::vector<int32_t>{1}));
}

}  // namespace
}  // namespace colony::test
