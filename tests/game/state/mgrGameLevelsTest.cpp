// mgrGame's stage levels (kills, clear, the wall-clock wait for the next level, also
// across a restart), stage guides, the game speed-up window, the base coin and diamond
// amounts, the rotating sounds with vibration, the carried-food helpers, pool keys and
// the camera requests.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "game/channel/ChannelWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/view/Director.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/state/mgrResearch.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "game/ui/dialogs/PanelEnemyCleanDialog.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Template.h"
#include "platform/tween/TweenAll.h"
#include "platform/ui/Package.h"

using colony::test::ManagerWorld;

namespace {

using G = mgrGame;

// The rows are picked for the sums in the tests. Roles with roleType 5 count as enemies and 2201
// does not, level 1 lists 3002 twice, and each level has its own waiting time. Changing a cost,
// time or pointId here changes expected numbers further down.
const char* kTables = R"({
  "item_db": {
    "1": {"id": "1", "initCount": 10, "type": 1},
    "2": {"id": "2", "initCount": 5, "type": 1},
    "510": {"id": "510", "initCount": 0, "type": 5}
  },
  "role_db": {
    "1": {"id": "1", "roleType": 5},
    "3001": {"id": "3001", "roleType": 5},
    "3002": {"id": "3002", "roleType": 5},
    "2201": {"id": "2201", "roleType": 3}
  },
  "stage_level_db": {
    "0": {"id": "0", "pointId": 0, "enemyInfos": [3001, 1], "toNextLevelTime": 60},
    "1": {"id": "1", "pointId": 11, "enemyInfos": [3002, 3002, 3001], "toNextLevelTime": 90},
    "2": {"id": "2", "pointId": 12, "enemyInfos": [3001], "toNextLevelTime": 30}
  },
  "stage_guide_db": {
    "200": {"id": "200", "bMainGuide": true, "pointId": 200},
    "201": {"id": "201", "bMainGuide": true, "pointId": 0},
    "300": {"id": "300", "bMainGuide": false, "pointId": 300}
  },
  "food_db": {"7001": {"id": "7001", "carryHeight": 0.25}, "7002": {"id": "7002", "carryHeight": 0.9}},
  "role_type_level_db": {
    "10": {"id": "10", "roleType": 1, "level": 0, "upgradeCost": 0},
    "11": {"id": "11", "roleType": 1, "level": 1, "upgradeCost": 100},
    "30": {"id": "30", "roleType": 3, "level": 0, "upgradeCost": 0},
    "31": {"id": "31", "roleType": 3, "level": 1, "upgradeCost": 150},
    "20": {"id": "20", "roleType": 2, "level": 0, "upgradeCost": 0},
    "21": {"id": "21", "roleType": 2, "level": 1, "upgradeCost": 37},
    "40": {"id": "40", "roleType": 4, "level": 0, "upgradeCost": 0},
    "41": {"id": "41", "roleType": 4, "level": 1, "upgradeCost": 1}
  },
  "research_template_db": {
    "1": {"id": "1", "layerIndex": 0, "type": 1, "typeResearchLevel": 1, "cost": 20},
    "2": {"id": "2", "layerIndex": 0, "type": 1, "typeResearchLevel": 2, "cost": 90},
    "3": {"id": "3", "layerIndex": 0, "type": 5, "typeResearchLevel": 1, "cost": 33}
  }
})";

class mgrGameLevelsTest : public ManagerWorld {
protected:
    void SetUp() override {
        ManagerWorld::SetUp();
        // Answers each asset request at once with null, so the package can be registered without
        // loading real files.
        auto noAssets = [](const std::string&, const std::string&, ui::AssetType, ui::AssetLoaded done) {
            done(nullptr);
        };
        const char* pkg = R"({"name": "main", "items": [{"name": "PanelEnemyCleanDialog", "width": 720, "height": 1280}]})";
        ASSERT_NE(ui::Packages::addPackage(pkg, "Assets/Game/kev/main/main", noAssets), nullptr);
        // Tables, sounds and watched messages are in place before the managers start, so that what
        // they read or send while starting is covered too.
        withTables(kTables);
        withSounds({"10308"});
        watch({BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED, BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET});
        start([](engine::GameObject*) {}, true);
    }
    // Reports a death through the dispatcher, as a list with the role id first, and lets one frame
    // pass before the caller looks at the result. This path filters what is counted, unlike a
    // direct addKilledEnemy call.
    void kill(const std::string& roleId) {
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, std::vector<std::string>{roleId, "u"});
        frames(1);
    }
    // Counts the open panels of this type, so a dialog opened twice would show as 2.
    static int cleanDialogs() {
        int n = 0;
        for (auto* p : Director::getPanels())
            if (dynamic_cast<PanelEnemyCleanDialog*>(p)) ++n;
        return n;
    }
};

TEST_F(mgrGameLevelsTest, LevelZeroCountsTheSpecialEnemyAndClearsOnceThenWaitsOnTheClock) {
    EXPECT_EQ(G::getCurrLevelId(), 0);
    EXPECT_EQ(G::getLeftEnemyInfoList(), (std::vector<int32_t>{3001, 1}));
    EXPECT_TRUE(G::hasLeftEnemy());  // before the level's first kill
    kill("2201");  // not an enemy
    kill("1");
    EXPECT_EQ(G::getLeftEnemyInfoList(), (std::vector<int32_t>{3001}));
    EXPECT_TRUE(G::hasLeftEnemy());
    EXPECT_FALSE(G::isKilledAllEnemy());
    // While the level has enemies left this is the current id + 1, and once it is cleared id + 2.
    // Moving from 0 to 1 therefore keeps the value at 2 instead of making it jump.
    EXPECT_EQ(G::getQuestCheckLevelId(), 1);
    kill("3001");
    EXPECT_TRUE(G::isKilledAllEnemy());
    EXPECT_FALSE(G::hasLeftEnemy());
    EXPECT_EQ(G::getLeftToNextStageTime(), 60);
    EXPECT_EQ(G::getQuestCheckLevelId(), 2);
    // Kills after the clear are not counted.
    kill("3001");
    EXPECT_TRUE(G::isKilledAllEnemy());
    frames(2);
    // Still one dialog, although an enemy died after the clear.
    EXPECT_EQ(cleanDialogs(), 1);

    // 59.5 s and then 60.5 s lie on either side of the 60 s wait of level 0.
    seconds(59.5f);
    EXPECT_EQ(G::getCurrLevelId(), 0);
    seconds(1.0f);
    EXPECT_EQ(G::getCurrLevelId(), 1);
    ASSERT_FALSE(GameStatistics::commonEvents.empty());
    // The reported id is the pointId of the level just entered, 11 for level 1, and not the level
    // id.
    EXPECT_EQ(GameStatistics::commonEvents.back().id, "11");
    frames(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED).size(), 1u);
    EXPECT_EQ(G::getQuestCheckLevelId(), 2);
}

// Each enemy killed while the level still has enemies is heard (the last one too);
// kills after the clear and deaths of other roles are not.
TEST_F(mgrGameLevelsTest, AnEnemysDeathIsHeardUntilTheLevelIsCleared) {
    kill("2201");  // not an enemy
    EXPECT_TRUE(soundsHeard().empty());
    kill("1");
    EXPECT_EQ(soundsHeard(), std::vector<std::string>{"10308"});
    kill("3001");
    EXPECT_TRUE(G::isKilledAllEnemy());
    EXPECT_EQ(soundsHeard(), (std::vector<std::string>{"10308", "10308"}));
    kill("3001");
    EXPECT_EQ(soundsHeard().size(), 2u);
}

TEST_F(mgrGameLevelsTest, LaterLevelsIgnoreTheSpecialEnemyAndNeedExactCounts) {
    G::setCurrLevelId(1);
    kill("1");
    kill("3002");
    kill("3001");
    // The list holds one entry for each kill still missing: 3002, 3002, 3001 minus one 3002 and
    // the 3001 leaves a single 3002.
    EXPECT_EQ(G::getLeftEnemyInfoList(), (std::vector<int32_t>{3002}));
    EXPECT_TRUE(G::hasLeftEnemy());  // an id listed twice, killed once
    // Kills are saved by level id and then by role id, both as strings. Role 1 gets no entry here
    // at all, rather than one that is ignored later.
    EXPECT_EQ(G::currSaveInfo.levelId2KilledEnemyCountDict["1"].count("1"), 0u);
    kill("3002");
    EXPECT_TRUE(G::isKilledAllEnemy());
    // A direct extra kill breaks the exact count.
    G::addKilledEnemy("3002");
    EXPECT_FALSE(G::isKilledAllEnemy());
}

TEST_F(mgrGameLevelsTest, WaitForTheNextLevelRunsOnTheWallClockAcrossRestarts) {
    kill("1");
    kill("3001");
    // The 30 s away are taken off the 60 s wait, which leaves 30. The steps after it end at 29.5 s
    // and 30.5 s, on either side of the rest.
    restartAll(30);
    EXPECT_EQ(G::getCurrLevelId(), 0);
    EXPECT_EQ(G::getLeftToNextStageTime(), 30);
    seconds(29.5f);
    EXPECT_EQ(G::getCurrLevelId(), 0);
    seconds(1.0f);
    EXPECT_EQ(G::getCurrLevelId(), 1);

    G::setCurrLevelId(2);
    kill("3001");
    EXPECT_TRUE(G::isKilledAllEnemy());
    // The last level stays cleared for good: id + 2 while its time runs, then id + 1.
    EXPECT_EQ(G::getQuestCheckLevelId(), 4);
    // 120 s is longer than the 30 s of level 2. With no next level row to move to, the id stays at
    // 2 and the quest check falls from 4 to 3.
    restartAll(120);
    EXPECT_EQ(G::getCurrLevelId(), 2);
    EXPECT_EQ(G::getQuestCheckLevelId(), 3);

    G::setCurrLevelId(1);
    for (const char* id : {"3002", "3002", "3001"}) kill(id);
    // The 90 s wait of level 1 ends while the game is away, so the level change has to be caught
    // up on after the restart.
    restartAll(200);
    EXPECT_EQ(G::getCurrLevelId(), 2);
}

TEST_F(mgrGameLevelsTest, MissingLevelRowNeverClearsAndDoesNotCrash) {
    G::setCurrLevelId(7);
    kill("3001");
    // A level without a row is neither cleared nor has enemies left. The two questions are not
    // opposites here, so code must not derive one from the other.
    EXPECT_FALSE(G::isKilledAllEnemy());
    EXPECT_TRUE(G::getLeftEnemyInfoList().empty());
    EXPECT_FALSE(G::hasLeftEnemy());
    EXPECT_EQ(G::getLeftToNextStageTime(), 0);
    EXPECT_TRUE(log->contains("stage_level_db"));
    // A role id without a row is logged in the same way, and the death is otherwise passed over.
    kill("9999");
    EXPECT_TRUE(log->contains("role_db"));
}

TEST_F(mgrGameLevelsTest, StageGuidesLatchAllCompletedOnlyForMainGuides) {
    // Ids of 0 or below count as completed without having been marked.
    EXPECT_TRUE(G::isCompletedStageGuideId(0));
    EXPECT_TRUE(G::isCompletedStageGuideId(-5));
    G::markCompletedStageGuideId(200);
    EXPECT_FALSE(G::isAllStageGuideCompleted());
    // 200 and 201 are the main guides of the table. Guide 300 is not one, so it stays unmarked and
    // does not hold the latch back.
    G::markCompletedStageGuideId(201);
    EXPECT_TRUE(G::isAllStageGuideCompleted());
    G::markUncompletedStageGuideId(201);
    EXPECT_FALSE(G::isCompletedStageGuideId(201));
    // Taking back 201 undoes that guide alone. The latch stays set, also through the restart
    // below.
    EXPECT_TRUE(G::isAllStageGuideCompleted());
    // One event for each of the two marks and none for the unmarking. The second carries the
    // pointId of 201, which is 0 and is sent all the same.
    ASSERT_EQ(GameStatistics::commonEvents.size(), 2u);
    EXPECT_EQ(GameStatistics::commonEvents[1].id, "0");
    restartAll(1);
    EXPECT_TRUE(G::isAllStageGuideCompleted());

    G::markBuildingCameraWordGuide("");
    EXPECT_FALSE(G::isBuildingCameraWordGuided(""));
    G::markBuildingCameraWordGuide("8001");
    EXPECT_TRUE(G::isBuildingCameraWordGuided("8001"));
}

TEST_F(mgrGameLevelsTest, SpeedUpWindowGrowsByTheCountsTableAndIsCappedTwelveHoursAhead) {
    EXPECT_EQ(G::getGameSpeedUpTime(), 120);
    G::gameSpeedUpOnce();
    EXPECT_EQ(mItem::Inst->getItemAmount("510"), 1);
    EXPECT_EQ(G::getGameSpeedUpLeftTime(), 120);
    for (int i = 0; i < 3; ++i) G::gameSpeedUpOnce();
    EXPECT_EQ(G::getGameSpeedUpLeftTime(), 480);
    // The first four speed-ups of a day give 120 s each, 480 s together, and the fifth gives 43200
    // s.
    EXPECT_EQ(G::getGameSpeedUpTime(), 43200);
    G::gameSpeedUpOnce();
    // 480 + 43200 would be 43680, but the end of the window may lie at most 43200 s ahead of now.
    EXPECT_EQ(G::getGameSpeedUpLeftTime(), 43200);
    EXPECT_EQ(G::getDailySpeedUpCount(), 5);
    EXPECT_EQ(G::getGameSpeedUpTotalTimeByCount(2), 240);
    // This sum is not capped like the window: 4 x 120 + 43200 = 43680. Asking for 9 adds nothing
    // beyond the fifth speed-up.
    EXPECT_EQ(G::getGameSpeedUpTotalTimeByCount(9), 43680);

    // The window ends on the wall clock, also across a restart.
    restartAll(43000);
    // 43200 - 43000 = 200 s are left, so the 201 s that follow end the window.
    EXPECT_EQ(G::getGameSpeedUpLeftTime(), 200);
    engine::WallClock::advanceSeconds(201);
    EXPECT_EQ(G::getGameSpeedUpLeftTime(), 0);
    // A new day restarts the daily cycle; the next grant after an expired window counts from now.
    restartAll(86400);
    EXPECT_EQ(G::getDailySpeedUpCount(), 0);
    G::gameSpeedUpOnce();
    EXPECT_EQ(G::getGameSpeedUpLeftTime(), 120);
    // The daily count went back to 0 with the new day while the history went on from 5.
    EXPECT_EQ(G::getHistorySpeedUpCount(), 6);
}

// The window of the next speed-up follows today's count, not the count of all days.
TEST_F(mgrGameLevelsTest, SpeedUpWindowFollowsTheDailyCountNotTheTotal) {
    // The item amount is the same in all cases, so a window that differs between them cannot come
    // from the items held.
    mItem::Inst->addItem("510", 9, -1, 0, false);
    struct Case {
        int32_t daily, history, window;
    } cases[] = {{1, 4, 120}, {4, 6, 43200}, {0, 9, 120}};
    for (const auto& c : cases) {
        // The counts are written straight into the save, which allows pairs that are awkward to
        // reach by granting speed-ups, such as none today and nine in total.
        G::currSaveInfo.dailySpeedGameUpCout = c.daily;
        G::currSaveInfo.historySpeedGameUpCout = c.history;
        EXPECT_EQ(G::getGameSpeedUpTime(), c.window) << c.daily << "/" << c.history;
    }
}

TEST_F(mgrGameLevelsTest, BaseCoinAndDiamondAmountsOnColonyStates) {
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> roleLevels;
        int32_t layer;
        // Finished research moves its type on to the next level. With 1 done, type 1 offers its
        // row of cost 90, so the largest of 90 and 33 gives 90 x 0.3 = 27. With nothing done, 33 x
        // 0.3 = 9.9 is cut to 9.
        std::vector<std::string> researched;
        int32_t coins;
        int32_t diamonds;
    } cases[] = {
        // next-level rows: 100, 150, 37, 1 -> 150 x 0.6; front research 20 and 33 -> 33 x 0.3
        {"start", {}, 0, {}, 90, 9},
        // type 3 at its top level uses its current row (150) still
        {"top dig ant", {{3, 1}}, 0, {"1"}, 90, 27},
        // every type at the top: current rows 100, 150, 37, 1
        {"all top", {{1, 1}, {3, 1}, {2, 1}, {4, 1}}, 0, {}, 90, 9},
        // a layer without entries gives 1 diamond
        {"empty layer", {}, 5, {}, 90, 1},
    };
    for (const auto& c : cases) {
        // Both saves are emptied for each case, so that levels and research of the previous one do
        // not carry over.
        mgrMainRole::currSaveInfo = {};
        for (auto [type, level] : c.roleLevels) mgrMainRole::currSaveInfo.roleType2LevelDict[std::to_string(type)] = level;
        mgrResearch::currSaveInfo = {};
        mgrResearch::currSaveInfo.currResearchLayer = c.layer;
        for (const auto& id : c.researched) mgrResearch::currSaveInfo.researchedDict[id] = true;
        EXPECT_EQ(G::getBasicCoinMoneyCount(), c.coins) << c.name;
        EXPECT_EQ(G::getBasicDiamondMoneyCount(), c.diamonds) << c.name;
    }

    // Upgrade costs below 2 give 1 coin.
    withTables(R"({"role_type_level_db": {"10": {"id": "10", "roleType": 1, "level": 0, "upgradeCost": 1}}})");
    mgrMainRole::currSaveInfo = {};
    // 1 x 0.6 lies below 1, and the amount is not allowed to drop to 0.
    EXPECT_EQ(G::getBasicCoinMoneyCount(), 1);
}

TEST_F(mgrGameLevelsTest, GrandfatherRewardGivesCoinsUntilResearchTabTwoOpens) {
    // The kind of reward is drawn at random, so one draw would prove little. With tab 2 closed,
    // all twenty must be coins, each three times the basic amount.
    for (int i = 0; i < 20; ++i) {
        ItemInfo r = G::genGrandfatherAdReward(3);
        EXPECT_EQ(r.itemId, "2");
        EXPECT_EQ(r.count, 3 * G::getBasicCoinMoneyCount());
    }
    EXPECT_FALSE(G::isUnlockedResearchTab(3));
    // Owning the snail is enough for tab 3. Tab 2 depends on the role levels set below.
    mgrQueneDeliveryBuilding::currSaveInfo.bOwnedSnail = true;
    EXPECT_TRUE(G::isUnlockedResearchTab(3));
    EXPECT_TRUE(G::isUnlockedResearchTab(1));
    // Level 9 is above the highest level in the table, which puts all four role types past their
    // last upgrade.
    for (int type : {1, 2, 3, 4}) mgrMainRole::currSaveInfo.roleType2LevelDict[std::to_string(type)] = 9;
    EXPECT_TRUE(G::isUnlockedResearchTab(2));
    int diamonds = 0;
    // Each comparison adds 0 or 1, so the sum is the number of diamond rewards. The bounds accept
    // a share between 10 and 30 percent of 400 draws, wide enough for chance.
    for (int i = 0; i < 400; ++i) diamonds += G::genGrandfatherAdReward(1).itemId == "1";
    EXPECT_GT(diamonds, 40);
    EXPECT_LT(diamonds, 120);
}

TEST_F(mgrGameLevelsTest, RotatingSoundsClimbWithinTheGapAndVibrateUnlessSwitchedOff) {
    auto backend = std::make_shared<colony::test::ScriptedBackend>();
    // The backend records what is sent, so the vibrations can be counted from its requests.
    MavSdkMiddleware::setSdkBridge(backend);
    G::playCarrySound();
    EXPECT_EQ(G::carrySoundPlayedIndex, 0);
    engine::WallClock::advanceSeconds(0.1);
    G::playCarrySound();
    EXPECT_EQ(G::carrySoundPlayedIndex, 1);
    // Within ~10 ms of the previous play: dropped.
    engine::WallClock::advanceSeconds(0.005);
    G::playCarrySound();
    EXPECT_EQ(G::carrySoundPlayedIndex, 1);
    for (int i = 0; i < 8; ++i) {
        engine::WallClock::advanceSeconds(0.05);
        G::playCarrySound();
    }
    // Eight more plays from index 1 would reach 9, but the index stops at 6 and stays there
    // instead of going round.
    EXPECT_EQ(G::carrySoundPlayedIndex, 6);
    EXPECT_EQ(G::carrySoundList()[6], "10207");
    // The drop rotation is its own.
    G::playDropSound();
    // The drop sound starts at 0 although the carry sound stands at 6.
    EXPECT_EQ(G::dropSoundPlayedIndex, 0);
    // A gap of 0.2 s is too long to keep climbing, so the carry index falls back to 0, whereas the
    // 0.1 s gap at the beginning still raised it.
    engine::WallClock::advanceSeconds(0.2);
    G::playCarrySound();
    EXPECT_EQ(G::carrySoundPlayedIndex, 0);
    const size_t vibrations = backend->sent("/c/phoneVibrate").size();
    // 2 + 8 + 1 carry plays and 1 drop play make 12. The play dropped for coming after 5 ms sends
    // no vibration.
    EXPECT_EQ(vibrations, 12u);
    EXPECT_EQ(backend->sent("/c/phoneVibrate")[0]["data"],
              (engine::Json{{"type", "short"}, {"intensity", "light"}, {"userData", nullptr}}));

    G::setVibrateEnable(false);
    engine::WallClock::advanceSeconds(0.2);
    G::playCostMoneySound();
    EXPECT_EQ(backend->sent("/c/phoneVibrate").size(), vibrations);
    G::setVibrateEnable(true);
    // Switching vibration on sends one by itself. Switching it off sent none, nor did the sound
    // played while it was off.
    EXPECT_EQ(backend->sent("/c/phoneVibrate").size(), vibrations + 1);
}

TEST_F(mgrGameLevelsTest, CarriedFoodStacksByHeightAndRestackSkipsTweenedChildren) {
    auto* holder = engine::GameObject::create("holder");
    auto* a = G::genCarryFoodObject(7001, holder);
    auto* b = G::genCarryFoodObject(7002, holder);
    auto* c = G::genCarryFoodObject(7001, holder);
    EXPECT_EQ(a->name(), "carryFoodObject");
    EXPECT_FALSE(a->getComponent<carryFoodObjectScript>()->bIdle);
    // The height 0.9 of food 7002 is counted as 0.4, so one tall item cannot push the stack up by
    // its full height.
    EXPECT_FLOAT_EQ(G::getHolderNextCarryObjectPosY(holder), 0.25f + 0.4f + 0.25f);
    for (auto* o : {a, b, c}) o->getComponent<carryFoodObjectScript>()->bIdle = true;
    // An odd position, so that a restack which wrongly touched this child would show.
    b->transform().setLocalPosition({5, 5, 5});
    auto t = tween::localMove(b->transform(), {0, 9, 0}, 10.0f);
    G::repositionCarryObject(holder);
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 0.125f);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 5);
    // Each object sits at the middle of its own height, so a is at 0.25 / 2 = 0.125. The tweened b
    // takes up no room: c follows a directly at 0.25 + 0.125.
    EXPECT_FLOAT_EQ(c->transform().localPosition().y, 0.25f + 0.125f);

    // A pooled object comes back bound, active, under the new parent at zero.
    c->setActive(false);
    // It is stored under the key that genCarryFoodObject uses for this food, and the next request
    // therefore returns this very object instead of creating one.
    ASSERT_TRUE(Pool::Inst().putByKey(*G::getCarryObjectPoolKey(7001), engine::Ref<engine::GameObject>(c)));
    auto* other = engine::GameObject::create("other");
    EXPECT_EQ(G::genCarryFoodObject(7001, other), c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(c->transform().parent(), &other->transform());
    EXPECT_FLOAT_EQ(c->transform().localPosition().y, 0);
}

TEST_F(mgrGameLevelsTest, PoolKeysAndAddTextAndEyeArea) {
    EXPECT_EQ(G::getCarryObjectPoolKey(7003), "carryFoodObject7003");
    // An id of 0 has no pool key, so callers get an empty optional and must check it before use.
    EXPECT_EQ(G::getFoodObjectPoolKey(0), std::nullopt);
    EXPECT_EQ(G::getNumberObjectPoolKey(""), std::nullopt);
    EXPECT_EQ(G::getNumberObjectPoolKey("a"), "custom_number_key_a");
    EXPECT_EQ(G::getSkinObjectPoolKey(301), "skinId301");
    EXPECT_EQ(G::getStageEffectObject("943_hit_01"), "state_effect_object_943_hit_01");

    // Without a stage there is no camera to measure from, and the answer is false.
    EXPECT_FALSE(G::isPosInPlayerEyeArea({0, 0, 0}));
    G::showAddText(120, {1, 2, 3}, 2);  // no stage: nothing, no crash
    auto* stageObj = engine::GameObject::create("stage");
    auto* stage = stageObj->addComponent<stageBase>();
    auto* cam = engine::GameObject::create("MainCamera", stageObj);
    // The area is measured from here and its edges are outside: less than 15 to the left in x
    // (-4.9 is in, -5 is out), and in z up to 50 ahead (59.9 is in, 60 is out) but not as much as
    // 20 behind.
    cam->transform().setPosition({10, 0, 10});
    stage->mainCameraObject = engine::Ref<engine::GameObject>(cam);
    auto* tmplObj = engine::GameObject::create("moneyText", stageObj);
    stage->scriptMoneyAddTextTemplate = engine::Ref<MoneyAddTextScript>(tmplObj->addComponent<MoneyAddTextScript>());
    G::currStageBase = engine::Ref<stageBase>(stage);
    struct Case {
        engine::Vector3 p;
        bool in;
    } cases[] = {{{10, 0, 10}, true}, {{-4.9f, 0, 10}, true}, {{-5, 0, 10}, false}, {{10, 0, -10}, false},
                 {{10, 0, 59.9f}, true}, {{10, 0, 60}, false}};
    for (const auto& c : cases) EXPECT_EQ(G::isPosInPlayerEyeArea(c.p), c.in) << c.p.x << "," << c.p.z;

    G::showAddText(120, {1, 2, 3}, 2);
    MoneyAddTextScript* shown = nullptr;
    // The shown text is a second script object under the stage, so the search has to pass over the
    // template, which is a child of the same parent.
    for (auto* ch : stageObj->transform().children())
        if (auto* s = ch->gameObject()->getComponent<MoneyAddTextScript>(); s && s != stage->scriptMoneyAddTextTemplate.get())
            shown = s;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownText, "+120");
    EXPECT_EQ(shown->shownHeadIconItemId, 2);
    EXPECT_FLOAT_EQ(shown->transform().position().z, 3);
}

TEST_F(mgrGameLevelsTest, CameraRequestsCarryDefaultsForStayAndMove) {
    int arrived = 0;
    G::addForceCameraMoveToTarget({1, 0, 2}, nullptr, 0, [&] { ++arrived; }, nullptr, nullptr, 0, "看这里", 0);
    G::addFollowBuildingCameraMove(8001, {3, 0, 4}, nullptr, nullptr, nullptr);
    auto moves = eventsOf(BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET);
    ASSERT_EQ(moves.size(), 2u);
    // The payload must hold exactly this type, or the cast throws. The reference points into the
    // local list, which has to stay unchanged while p and q are in use.
    const auto& p = std::any_cast<const G::CommonParamObjectStruct&>(moves[0].payload);
    // The zeros passed in are sent as 1 and 0.5, so a receiver can use the values as they are.
    EXPECT_FLOAT_EQ(p.paramFloat1, 1);
    EXPECT_FLOAT_EQ(p.paramFloat2, 0.5f);
    EXPECT_EQ(p.paramString1, "看这里");
    EXPECT_FLOAT_EQ(p.paramVe31.z, 2);
    // The callback travels inside the message and sending it does not run it. The test plays the
    // receiver here, and a count of 1 shows that nothing had called it before.
    p.action1();
    EXPECT_EQ(arrived, 1);
    const auto& q = std::any_cast<const G::CommonParamObjectStruct&>(moves[1].payload);
    // The building request uses the same message, with the building id in the integer field.
    EXPECT_EQ(q.paramInt1, 8001);
    EXPECT_FLOAT_EQ(q.paramVe31.x, 3);
}

}  // namespace
