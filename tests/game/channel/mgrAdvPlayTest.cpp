/*
 * Follows single plays through mgrAdv: the checks before a play, the command sent, the pauses held
 * while it runs, and what its result releases, counts and announces. dispatchAdv sends
 * "/c/openAdv" with user data, and answer() sends the same user data back in "/c/openAdvResult",
 * where its advName leads mgrAdv to the row again. Cool-downs, counters and hold counts are static
 * in mgrAdv and the switch lists are static in tez_db. Steps that change cool-down or ratio values
 * therefore call hotfixTez afterwards, and the table test resets this state for each case.
 */
#include "ChannelWorld.h"
#include "framework/build_config.h"
#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "game/channel/AdvPlaySettings.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/state/mAutoIncreaseItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace colony::test {
namespace {

using engine::Json;

// Fixture whose rows differ in the one thing a test needs: v_reward has a point cool-down, a count
// limit, a sound pause and a tag, v_plain has none of them, and v_never has a rate of 0.
class mgrAdvPlayTest : public ChannelWorld {
protected:
    void SetUp() override {
        ChannelWorld::SetUp();
        loadTables(R"({"adv_db": {
            "v_reward": {"advName": "v_reward", "advId": "id_v", "advType": "video", "defaultRate": 100,
                         "tezCdKey": "ad_video_cds", "tezCdIndex": 0, "pauseSound": true, "tag": "tag_v",
                         "tezCountKey": "ad_video_counts", "tezCountIndex": 0},
            "v_plain": {"advName": "v_plain", "advId": "id_p", "advType": "video", "defaultRate": 100},
            "v_never": {"advName": "v_never", "advType": "video", "defaultRate": 0},
            "b_main": {"advName": "b_main", "advId": "id_b", "advType": "banner", "defaultRate": 100, "tezIndex": 4},
            "b_grid": {"advName": "b_grid", "advType": "banner", "bGridAd": true, "defaultRate": 100,
                       "tezCdKey": "ad_video_cds", "tezCdIndex": 0},
            "i_main": {"advName": "i_main", "advId": "id_i", "advType": "interstitial", "defaultRate": 100,
                       "tezIndex": 0},
            "c_main": {"advName": "c_main", "advId": "id_c", "advType": "custom", "defaultRate": 100, "tezIndex": 0},
            "i_sound": {"advName": "i_sound", "advId": "id_is", "advType": "interstitial", "defaultRate": 100,
                        "tezIndex": 0, "pauseSound": true}
        }})");
        initRecord();
        // Music is on by default here, so that a pause can be seen; the tests for music off write
        // "0" themselves.
        FileRecord::setData("music", "1");
        addMgrAdv();
        // v_reward points at element 0 of both lists, so it gets a cool-down of 30 s and two
        // plays.
        db::tez_db::ad_video_cds = {30};
        db::tez_db::ad_video_counts = {2};
        // The lists hold tezIndex + 1: b_main with tezIndex 4 needs the 5, i_main with tezIndex 0
        // needs the 1. The empty custom list refuses c_main.
        db::tez_db::ad_banner_switchs = {1, 2, 5};
        db::tez_db::ad_interstitial_switchs = {1};
        db::tez_db::ad_custom_switchs = {};
        mgrAdv::hotfixTez();
        MavEventDispatcher::RegisterCommonEvent("ADV_SHOW_SUC", [this](const std::any& p) {
            if (auto* u = std::any_cast<AdvUserData>(&p)) shown.push_back(*u);
        });
        MavEventDispatcher::RegisterCommonEvent("ADV_SHOW_FAIL", [this](const std::any& p) {
            if (auto* u = std::any_cast<AdvUserData>(&p)) failed.push_back(*u);
        });
        MavEventDispatcher::RegisterCommonEvent("SDK_VIDEO_VISIBLE", [this](const std::any& p) {
            if (auto* b = std::any_cast<bool>(&p)) visible.push_back(*b);
        });
    }
    // The debug flag is global. Resetting it here and not in the test body also works when an
    // ASSERT leaves the body early.
    void TearDown() override {
        build_config::DEBUG_MODE = false;
        ChannelWorld::TearDown();
    }

    // The last "/c/openAdv" sent, with its userData parsed.
    Json lastOpen() const {
        // Gives a null Json when nothing was sent.
        auto sent = backend->sent("/c/openAdv");
        return sent.empty() ? Json() : sent.back();
    }
    // The user data is taken from the command being answered. With overlapping plays this is what
    // tells their results apart.
    void answer(int code, const Json& open, const std::string& msg = "") {
        backend->reply("/c/openAdvResult", Json{{"code", code}, {"userData", open["data"]["userData"]},
                                               {"msg", msg}, {"actualShowCount", 1}});
    }

    std::vector<AdvUserData> shown, failed;
    std::vector<bool> visible;
};

// Each refusing case breaks one condition and expects the log line of that check, so a refusal for
// another reason is noticed too.
TEST_F(mgrAdvPlayTest, CheckActiveRefusesInOrderWithItsLogLine) {
    // A null line means that no log text is checked, as in the cases that pass.
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool expected;
        const char* line;
    };
    // Worked examples: v_reward with 2 plays counted has reached its limit of 2; b_main needs the
    // value 5, which {1, 2} lacks; a nextTime of 1e6 lies far beyond the game time of the test.
    const std::vector<Case> cases{
        {"no_row", [] {}, false, "广告db无效"},
        {"v_plain", [] { mgrAdv::advCnf["video"].enable = false; }, false, "广告无次数或广告类型CD中"},
        {"i_main", [] { mgrAdv::advCnf["interstitial"].nextTime = 1e6f; }, false, "广告无次数或广告类型CD中"},
        {"v_reward", [] { mgrAdv::advData["v_reward"] = 2; }, false, "广告点无次数"},
        {"b_main", [] { db::tez_db::ad_banner_switchs = {1, 2}; }, false, "banner广告没有开启"},
        {"i_main", [] { db::tez_db::ad_interstitial_switchs = {3}; }, false, "插屏广告没有开启"},
        {"c_main", [] {}, false, "自定义广告没有开启"},
        {"v_never", [] {}, false, "广告概率无效"},
        {"v_reward", [] { mgrAdv::advPointCnf["v_reward"].nextTime = 1e6f; }, false, "广告点CD中"},
        // A grid banner ignores its point cool-down.
        {"b_grid", [] { mgrAdv::advPointCnf["b_grid"].nextTime = 1e6f; }, true, nullptr},
        {"b_main", [] {}, true, nullptr},
        {"v_plain", [] {}, true, nullptr},
    };
    for (const auto& c : cases) {
        // Undoes what the previous case changed in the shared state. It must run before setup(),
        // which would otherwise be overwritten.
        mgrAdv::hotfixTez();
        for (auto& [t, info] : mgrAdv::advCnf) info = mgrAdv::ADV_INFO{};
        mgrAdv::advData.clear();
        db::tez_db::ad_banner_switchs = {1, 2, 5};
        db::tez_db::ad_interstitial_switchs = {1};
        c.setup();
        // Cleared so that the line found below belongs to this case.
        log->clear();
        EXPECT_EQ(mgrAdv::checkActive(c.name, true), c.expected) << c.name;
        if (c.line) {
            EXPECT_TRUE(log->contains(engine::LogLevel::Info, c.line)) << c.name << "\n" << log->dump();
        }
    }
}

TEST_F(mgrAdvPlayTest, BannerSwitchPositionPicksTheRatio) {
    // tezIndex 4 -> value 5 is at position 2 of the switch list, so ratio element 2 decides.
    loadTables(R"({"adv_db": {"b": {"advName": "b", "advType": "banner", "defaultRate": 0, "tezIndex": 4,
                                   "tezKey": "ad_banner_ratios"}}})");
    // Element 2 is 100, so the point passes although its defaultRate is 0.
    db::tez_db::ad_banner_ratios = {0, 0, 100, 0, 0};
    mgrAdv::hotfixTez();
    EXPECT_TRUE(mgrAdv::checkActive("b"));
    // Now the 100 stands at element 4, the tezIndex itself. The point is refused, because the
    // position in the switch list (2) is what picks the ratio, and that element is 0.
    db::tez_db::ad_banner_ratios = {0, 0, 0, 0, 100};
    mgrAdv::hotfixTez();
    EXPECT_FALSE(mgrAdv::checkActive("b"));
}

TEST_F(mgrAdvPlayTest, DispatchRestartsCooldownsPausesAndSendsTheCommand) {
    // The time scale is global and another test changes it, so it is set here before the times are
    // compared.
    engine::Time::setTimeScale(1);
    // Moves the game time on, so that a nextTime of "now" can be told from zero.
    frames(10);
    const float now = static_cast<float>(engine::Time::time());
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_reward", "double"));
    // The point gets now + 30 from ad_video_cds, while the video type has no cool-down of its own
    // here and is stamped with the current time.
    EXPECT_NEAR(mgrAdv::advPointCnf["v_reward"].nextTime, now + 30, 1e-3);
    EXPECT_NEAR(mgrAdv::advCnf["video"].nextTime, now, 1e-3);
    // A video with pauseSound holds both the music and the refills, one hold each, until its
    // result arrives.
    EXPECT_TRUE(mgrAdv::bSoundPaused);
    EXPECT_EQ(mgrAdv::soundHoldCount(), 1);
    EXPECT_EQ(mgrAdv::refillHoldCount(), 1);
    EXPECT_EQ(visible, std::vector<bool>{true});
    Json open = lastOpen();
    EXPECT_EQ(open["data"]["advId"], "id_v");
    EXPECT_EQ(open["data"]["tag"], "tag_v");
    // Without reward lines the member is null; an empty list, tested at the end, is sent as [].
    EXPECT_TRUE(open["data"]["multitonRewardMsg"].is_null());
    auto ud = AdvUserData::parse(open["data"]["userData"].get<std::string>());
    EXPECT_EQ(ud.advName, "v_reward");
    EXPECT_EQ(ud.param, "double");
    // The tagged point reports its play.
    ASSERT_FALSE(backend->sent("/c/postVastrel").empty());
    // Starting a play reports the status "2"; statisVideoShow, tested at the end of the file,
    // reports "1" for the mere showing.
    EXPECT_EQ(backend->sent("/c/postVastrel").back()["data"], (Json{"videoPointEvent", "tag_v", "2", "0"}));
    EXPECT_EQ(backend->sent("/c/reportEventToThird").back()["data"]["attributes"], (Json{{"adStatus", "2"}}));

    // The point cool-down refuses a second play; ignoreCheck does not, a missing row does.
    EXPECT_FALSE(mgrAdv::dispatchAdv("v_reward"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "广告点CD中"));
    EXPECT_FALSE(mgrAdv::dispatchAdv("no_row", {}, true));
    // An empty name is refused as well.
    EXPECT_FALSE(mgrAdv::dispatchAdv(""));

    // A point without pauseSound leaves the music alone; a banner pauses no refills.
    ASSERT_TRUE(mgrAdv::dispatchAdv("b_main", {}, true));
    // Both counts are still 1 from v_reward, whose result has not come; the banner added no hold
    // to either.
    EXPECT_EQ(mgrAdv::soundHoldCount(), 1);
    EXPECT_EQ(mgrAdv::refillHoldCount(), 1);

    // The caller's reward lines go into the command unchanged.
    ASSERT_TRUE(mgrAdv::dispatchAdv("b_main", {}, true, false, std::vector<std::string>{"金币x2", "", "钻石x1"}));
    EXPECT_EQ(lastOpen()["data"]["multitonRewardMsg"], (Json{"金币x2", "", "钻石x1"}));
    ASSERT_TRUE(mgrAdv::dispatchAdv("b_main", {}, true, false, std::vector<std::string>{}));
    EXPECT_EQ(lastOpen()["data"]["multitonRewardMsg"], Json::array());
}

// Two cool-downs run side by side: 10 s for the interstitial type from ad_inst_cd and 30 s for the
// point v_reward.
TEST_F(mgrAdvPlayTest, CooldownsRunOnGameTime) {
    db::tez_db::ad_inst_cd = 10;
    mgrAdv::hotfixTez();
    ASSERT_TRUE(mgrAdv::dispatchAdv("i_main"));
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_reward"));
    // Real time passes while the game stands still: both cool-downs keep running.
    engine::Time::setTimeScale(0);
    // Longer than both cool-downs, so either would be over if real time counted.
    seconds(40);
    log->clear();
    EXPECT_FALSE(mgrAdv::checkActive("i_main"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "广告无次数或广告类型CD中"));
    EXPECT_FALSE(mgrAdv::checkActive("v_reward"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "广告点CD中"));
    // At double speed 6 s of real time are 12 s of game time: the type cool-down (10 s)
    // is over, the point cool-down (30 s) is not.
    engine::Time::setTimeScale(2);
    seconds(6);
    EXPECT_TRUE(mgrAdv::checkActive("i_main"));
    EXPECT_FALSE(mgrAdv::checkActive("v_reward"));
    // 10 s more at double speed bring the game time to 12 + 20 = 32 s, past the 30 s of the point.
    seconds(10);
    EXPECT_TRUE(mgrAdv::checkActive("v_reward"));
}

// Two separate rules: the sound pause needs pauseSound and music switched on, the refill pause
// needs a video point and ignores the music.
TEST_F(mgrAdvPlayTest, MusicPausesOnlyForPauseSoundPointsWithMusicOnAndRefillsOnlyForVideos) {
    // Parsed as a separate set of tables, of which one is moved over; the adv_db rows from SetUp
    // stay as they are.
    auto refillTable = db::AllDbType::fromJson(Json::parse(R"({"auto_increase_db": {
        "1": {"itemId": "1", "maxAmount": 10, "increaseCount": 1, "increaseDelta": 60, "bAdPause": true}}})"));
    db::_allDbs->auto_increase_db = std::move(refillTable->auto_increase_db);
    engine::GameObject::create("refills")->addComponent<mAutoIncreaseItem>();
    // The component gets a frame to start before its instance and data are read.
    frames(1);
    ASSERT_NE(mAutoIncreaseItem::Inst, nullptr);
    ASSERT_EQ(mAutoIncreaseItem::Inst->m_data.count("1"), 1u);
    // A missing entry and the value 0 both mean running. count comes first because operator[]
    // would insert the entry.
    auto refillPaused = [] {
        auto& paused = mAutoIncreaseItem::Inst->m_dataPaused;
        return paused.count("1") > 0 && paused["1"] != 0;
    };
    struct Case {
        const char* point;
        bool music;
        bool soundPaused;
        bool refillsPaused;
    };
    // v_plain is a video without pauseSound, so it pauses just the refills; i_sound is an
    // interstitial with pauseSound, so it pauses just the music.
    const std::vector<Case> cases{
        {"v_reward", true, true, true},  {"v_reward", false, false, true}, {"v_plain", true, false, true},
        {"i_sound", true, true, false},  {"i_sound", false, false, false}, {"b_main", true, false, false},
    };
    for (const auto& c : cases) {
        FileRecord::setData("music", c.music ? "1" : "0");
        // The third argument skips the checks; without it the cool-down would refuse the second
        // play of v_reward, as no time passes between the cases.
        ASSERT_TRUE(mgrAdv::dispatchAdv(c.point, {}, true)) << c.point;
        EXPECT_EQ(mgrAdv::bSoundPaused, c.soundPaused) << c.point << " music " << c.music;
        EXPECT_EQ(mgrAdv::soundHoldCount(), c.soundPaused ? 1 : 0) << c.point;
        EXPECT_EQ(refillPaused(), c.refillsPaused) << c.point << " music " << c.music;
        // Each play is answered before the next one starts, so the holds do not pile up from case
        // to case.
        answer(1, lastOpen());
        EXPECT_FALSE(mgrAdv::bSoundPaused) << c.point;
        EXPECT_FALSE(refillPaused()) << c.point << ": the result resumes the refills";
    }
}

TEST_F(mgrAdvPlayTest, MusicOffIsNotPaused) {
    FileRecord::setData("music", "0");
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_reward"));
    EXPECT_FALSE(mgrAdv::bSoundPaused);
    EXPECT_EQ(mgrAdv::soundHoldCount(), 0);
}

// Two plays of one point overlap, the second sent past the cool-down. Each takes its own sound
// hold, and the count goes 2, 1, 0 as the results arrive.
TEST_F(mgrAdvPlayTest, ResultsCountResumeAndAnnounce) {
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_reward", "x"));
    Json first = lastOpen();
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_reward", "y", true));
    Json second = lastOpen();
    EXPECT_EQ(mgrAdv::soundHoldCount(), 2);

    answer(1, first);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].param, "x");
    EXPECT_EQ(shown[0].actualShowCount, 1);
    EXPECT_EQ(mgrAdv::advData["v_reward"], 1);
    // Overlapping plays: the music stays paused until the last result.
    EXPECT_TRUE(mgrAdv::bSoundPaused);
    EXPECT_EQ(mgrAdv::refillHoldCount(), 1);

    answer(0, second, "没有广告");
    // A failure raises ADV_SHOW_FAIL and releases its holds like a success, but leaves the play
    // counter at 1.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(mgrAdv::advData["v_reward"], 1) << "a failure is not counted";
    EXPECT_FALSE(mgrAdv::bSoundPaused);
    EXPECT_EQ(mgrAdv::refillHoldCount(), 0);
    // One true for each play started and one false for each result, the failed one included.
    EXPECT_EQ(visible, (std::vector<bool>{true, true, false, false}));

    // A code other than 0 and 1, sent for a play that was already answered: it is logged and does
    // not announce another success.
    answer(2, first);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "广告未知code:2"));
    EXPECT_EQ(backend->sent("/c/reportEventToThird").back()["data"]["attributes"], (Json{{"adStatus", "3"}}));
}

TEST_F(mgrAdvPlayTest, WatchdogReleasesPausesButALateSuccessStillGrants) {
    // Shortened to 2 s, so that the 2.5 s below are enough to pass it.
    AdvPlaySettings::playWatchdogSeconds = 2;
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_reward"));
    Json open = lastOpen();
    seconds(2.5f);
    EXPECT_FALSE(mgrAdv::bSoundPaused);
    EXPECT_EQ(mgrAdv::refillHoldCount(), 0);
    // Running out of time gives back the pauses but grants nothing.
    EXPECT_TRUE(shown.empty());
    // The late result is still counted and announced. Its holds were already released, and the
    // count stays at 0 instead of dropping below it.
    answer(1, open);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(mgrAdv::advData["v_reward"], 1);
    EXPECT_EQ(mgrAdv::soundHoldCount(), 0);
}

// The first result is readable but its name has no row, the second cannot be parsed; neither
// raises ADV_SHOW_SUC.
TEST_F(mgrAdvPlayTest, ResultForAnUnknownPointIsDropped) {
    backend->reply("/c/openAdvResult", Json{{"code", 1}, {"userData", R"({"advName":"gone"})"}});
    backend->reply("/c/openAdvResult", Json{{"code", 1}, {"userData", "not json"}});
    EXPECT_TRUE(shown.empty());
}

// In debug mode the play is answered without the SDK: no command goes to the backend, and the
// success event comes by itself after a delay.
TEST_F(mgrAdvPlayTest, DebugModeAnswersAfterOneSecond) {
    build_config::DEBUG_MODE = true;
    ASSERT_TRUE(mgrAdv::dispatchAdv("v_never"));  // videos always pass in debug mode
    EXPECT_TRUE(backend->sent("/c/openAdv").empty());
    // Just over the one second that the answer takes.
    seconds(1.2f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].advName, "v_never");
}

// closeAdv needs no play before it. It takes the advId from the row and makes new user data from
// the name.
TEST_F(mgrAdvPlayTest, CloseAdvSendsTheRowsIdAndShowStatistic) {
    mgrAdv::closeAdv("i_main");
    auto closes = backend->sent("/c/closeAdv");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["data"]["advId"], "id_i");
    EXPECT_EQ(AdvUserData::parse(closes[0]["data"]["userData"].get<std::string>()).advName, "i_main");
    mgrAdv::closeAdv("no_row");
    // Still one command: a name without a row sends nothing.
    EXPECT_EQ(backend->sent("/c/closeAdv").size(), 1u);

    // The tag decides whether a showing is reported at all, so v_plain leaves no event and
    // v_reward does.
    mgrAdv::statisVideoShow("v_plain");  // no tag
    EXPECT_TRUE(backend->sent("/c/reportEventToThird").empty());
    mgrAdv::statisVideoShow("v_reward");
    EXPECT_EQ(backend->sent("/c/reportEventToThird").back()["data"]["attributes"], (Json{{"adStatus", "1"}}));
}

}  // namespace
}  // namespace colony::test
