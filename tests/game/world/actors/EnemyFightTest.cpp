// Enemies and fighting: the fight area's spawning, the dead-enemy holder and its pile, the
// pile's carry spot, the enemy, the gold guard, the boss reward, animation events and the
// main ant's fights, dissection, stick interruption, death and walk home.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/RoomsWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/res/ResLoader.h"
#include "framework/view/Director.h"
#include "game/state/constants/ROLE_ANI_STATUS.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrDiamondTree.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/baseEnemyScript.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "game/world/places/MoneyAddTextScript.h"
#include "game/world/places/ProgressObjectScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/enemyDeadFoodCarryAreaScript.h"
#include "game/world/places/enemyFightAreaScript.h"
#include "game/world/places/superBossRewardScript.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Template.h"

using colony::test::RoomsWorld;

namespace {
// Matches the "prefab" value of rows 1, 3001 and 3002 in role_db. cacheEnemyTemplate files the
// in-memory template under the key built from this path, so changing one side alone leaves those
// rows pointing at a prefab that is not in the cache.
constexpr const char* ENEMY_PREFAB = "Assets/Game/res/prefab/role/test_enemy.prefab";

// The property ratios are 1 so that the level values can be used as they stand in the sums below.
// An enemy of 30 hp falls to three blows of 10 from the main ant, and an enemy's blow takes 5 of
// the ant's 100. Role 3901 has a fight speed of 0 on purpose, for the test that expects no attack
// entry. Level 0 brings three enemies and level 1 a single one, which are laid out differently.
const char* kFightTables = R"({
  "role_db": {
    "1001": {"id": "1001", "roleType": 1, "propertyRatio": 1},
    "2201": {"id": "2201", "roleType": 3, "propertyRatio": 1},
    "2401": {"id": "2401", "roleType": 4, "propertyRatio": 1},
    "1": {"id": "1", "roleType": 5, "propertyRatio": 1, "deadFoodCount": 3, "dissectionPercent": 100,
          "prefab": "Assets/Game/res/prefab/role/test_enemy.prefab"},
    "3001": {"id": "3001", "roleType": 5, "propertyRatio": 1, "deadFoodCount": 0, "dissectionPercent": 40,
             "prefab": "Assets/Game/res/prefab/role/test_enemy.prefab"},
    "3002": {"id": "3002", "roleType": 5, "propertyRatio": 1, "deadFoodCount": 2, "dissectionPercent": 40,
             "prefab": "Assets/Game/res/prefab/role/test_enemy.prefab"},
    "2701": {"id": "2701", "roleType": 7, "propertyRatio": 1},
    "3901": {"id": "3901", "roleType": 5, "propertyRatio": 1}
  },
  "role_type_level_db": {
    "10": {"id": "10", "roleType": 1, "level": 0, "propertyHp": 100, "propertyCarryCount": 10,
           "propertyMoveSpeed": 3, "propertyFightSpeed": 2, "propertyFightAttack": 10, "propertyDigAttack": 20},
    "30": {"id": "30", "roleType": 3, "level": 0, "propertyHp": 10, "propertyCarryCount": 10, "propertyDigAttack": 4},
    "40": {"id": "40", "roleType": 4, "level": 0, "propertyHp": 10, "propertyCarryCount": 3, "propertyDigAttack": 10},
    "51": {"id": "51", "roleType": 5, "level": 0, "roleId": "1", "propertyHp": 30, "propertyMoveSpeed": 1,
           "propertyFightSpeed": 1, "propertyFightAttack": 5},
    "52": {"id": "52", "roleType": 5, "level": 0, "roleId": "3001", "propertyHp": 30, "propertyMoveSpeed": 1,
           "propertyFightSpeed": 1, "propertyFightAttack": 5},
    "53": {"id": "53", "roleType": 5, "level": 0, "roleId": "3002", "propertyHp": 30, "propertyMoveSpeed": 1,
           "propertyFightSpeed": 1, "propertyFightAttack": 5},
    "54": {"id": "54", "roleType": 5, "level": 0, "roleId": "3901", "propertyHp": 30, "propertyFightSpeed": 0},
    "70": {"id": "70", "roleType": 7, "level": 0, "roleId": "2701", "propertyHp": 20, "propertyFightSpeed": 2,
           "propertyFightAttack": 7}
  },
  "stage_level_db": {
    "0": {"id": "0", "stageId": "1", "enemyInfos": [3001, 3002, 3001], "toNextLevelTime": 60, "bossHitPerRewardCount": 5},
    "1": {"id": "1", "stageId": "1", "enemyInfos": [3002], "toNextLevelTime": 60, "bossHitPerRewardCount": 50}
  }
})";

// Shared fixture for the tests below. The make helpers build an object from JSON under stageObject
// and run a frame or two before they return it, so a test's own time counts start slightly late;
// the waits leave a margin for that.
struct FightTest : RoomsWorld {
    void SetUp() override {
        RoomsWorld::SetUp();
        withTables(kFightTables);
        cacheEnemyTemplate();
        // These are the messages the tests read back with eventsOf. A test that wants to count a
        // further message has to have it listed here before that message is sent.
        watch({BASE_MSG::MSG_ROLE_TYPE_DEAD, BASE_MSG::MSG_DISSECTION_COMPLTED, BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED,
               BASE_MSG::MSG_STRONG_ENEMY_TIP_FINISH, BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI});
    }
    void TearDown() override {
        // activeDir is static and several tests set it to true. Without the reset, a test that
        // stops at a failed ASSERT would leave the next one with a main ant that seems to be
        // steering.
        JoyStick::activeDir = false;
        RoomsWorld::TearDown();
    }
    // Describes an enemy with a trigger sphere, a model with its clips, a warning bubble and an hp
    // bar. The attack clip loops and carries two events, "attack" at 0.5 and "attackComplete" at
    // 1, so a test that lets the clip run gets those events without firing them by hand.
    static nlohmann::json enemyTemplate(const char* script = "baseEnemyScript") {
        auto t = engine::Json::parse(R"({"name": "enemy",
          "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
                         {"type": "baseEnemyScript", "hitedPlayerWarningObject": {"ref": "bubble"},
                          "scriptHpProgress": {"ref": "hp"}}],
          "children": [
            {"name": "model", "components": [
               {"type": "Animator", "states": [{"name": "idle", "loop": true}, {"name": "run", "loop": true},
                 {"name": "attack", "loop": true, "events": [{"time": 0.5, "function": "attack"},
                                                             {"time": 1, "function": "attackComplete"}]},
                 {"name": "die"}]},
               {"type": "NpcAnimatorEventScript"}]},
            {"name": "bubble", "active": false},
            {"name": "hp", "active": false, "components": [{"type": "progressHorObjectScript", "fillObject": {"ref": "hp/fill"}}],
             "children": [{"name": "fill"}]}
          ]})");
        // The script has to stay at index 1 of the components: this line swaps its type there, and
        // makeEnemy and BossTest write initRoleId into the same entry. Putting a component before
        // it would send both writes to the wrong one.
        t["components"][1]["type"] = script;
        return t;
    }
    static void cacheEnemyTemplate() {
        auto asset = std::make_shared<engine::PrefabAsset>("enemy", enemyTemplate());
        ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(ENEMY_PREFAB, "")] = ResObject{"test", asset, 1};
    }
    // T and the script name are given separately and have to agree, since the name decides what is
    // built and T what is looked up. For a guard both are passed:
    // makeEnemy<baseGoldGuardScript>(2701, pos, "baseGoldGuardScript").
    template <class T = baseEnemyScript>
    T* makeEnemy(int32_t roleId, engine::Vector3 pos, const char* script = "baseEnemyScript") {
        auto t = enemyTemplate(script);
        // Role id and position go into the JSON before the object is built, so that the script
        // already has them in its first frame and does not start with another role or at the
        // origin.
        t["components"][1]["initRoleId"] = roleId;
        t["position"] = {pos.x, pos.y, pos.z};
        auto* obj = engine::instantiate(t, stageObject);
        frames(1);
        return obj->getComponent<T>();
    }
    // The two bounds are children of the area, so their x values are local to it. The right
    // default of 3.7 is deliberately not a whole number: it shows where the area uses the bound as
    // it is and where it uses whole positions.
    enemyFightAreaScript* makeArea(float leftX = -3, float rightX = 3.7f) {
        auto t = engine::Json::parse(R"({"name": "fight", "position": [0, 0, 1],
          "components": [{"type": "enemyFightAreaScript", "leftObject": {"ref": "left"}, "rightObject": {"ref": "right"}}],
          "children": [{"name": "left"}, {"name": "right"}]})");
        t["children"][0]["position"] = {leftX, 0, 0};
        t["children"][1]["position"] = {rightX, 0, 0};
        auto* obj = engine::instantiate(t, stageObject);
        frames(2);
        return obj->getComponent<enemyFightAreaScript>();
    }
    std::vector<baseEnemyScript*> enemiesOf(enemyFightAreaScript* area) {
        return area->gameObject()->getComponentsInChildren<baseEnemyScript>(false);
    }
    // A holder like the stage template's: ring, pile, pile carry spot and trigger.
    EnemyDeadFoodHolderScript* makeHolder(baseRoleScript* dead, engine::Vector3 pos = {0, 0, 0.5f}) {
        // Holder and spot each have their own trigger of radius 0.5 at the same place, and both
        // refer to the same pile. One contact therefore serves two scripts: the holder for cutting
        // up the body and the spot for carrying the pieces away.
        auto t = engine::Json::parse(R"({"name": "holder",
          "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                         {"type": "EnemyDeadFoodHolderScript", "carryHolder": {"ref": "spot/pile"},
                          "dissectionProgress": {"ref": "ring"}}],
          "children": [
            {"name": "ring", "components": [{"type": "ProgressObjectScript"}]},
            {"name": "spot", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                                            {"type": "enemyDeadFoodCarryAreaScript", "carryHolder": {"ref": "spot/pile"}}],
             "children": [{"name": "pile"}]}
          ]})");
        t["position"] = {pos.x, pos.y, pos.z};
        auto* obj = engine::instantiate(t, stageObject);
        auto* h = obj->getComponent<EnemyDeadFoodHolderScript>();
        // The body is assigned after the holder is built but before its first frame, so the holder
        // does not run a frame without a dead role.
        h->scriptDeadRole = engine::Ref<baseRoleScript>(dead);
        frames(1);
        return h;
    }
    // Places the main ant with a collider but runs no frame. Contacts arise in the frames after
    // this call, which is why callers follow it with frames(2). The default z of 0.5 lies in the
    // lane; at 0.05 a normal enemy is not hit.
    playerScript* standingPlayer(engine::Vector3 pos = {0, 0, 0.5f}) {
        makePlayer();
        colliderOf(player);
        player->transform().setPosition(pos);
        return player;
    }
    std::vector<float> xsOf(const std::vector<baseEnemyScript*>& list) {
        std::vector<float> xs;
        for (auto* e : list) xs.push_back(e->transform().localPosition().x);
        return xs;
    }
};

// ---- fight area ----

TEST_F(FightTest, LevelZeroEnemiesComeOnUnlockAtTheirXLayoutOncePerLevel) {
    mgrGame::pauseEvent();  // no patrol steps: the enemies stay where they came
    auto* area = makeArea();
    EXPECT_TRUE(enemiesOf(area).empty());  // room 8002 still locked

    // The building is marked before the event goes out, so a listener that asks for the unlocked
    // state finds it already set.
    mgrBuilding::markUnlockedBuildingId(8002);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, std::string("8002"));
    frames(3);
    auto list = enemiesOf(area);
    ASSERT_EQ(list.size(), 3u);
    // The three enemies share the stretch from -2 to 2, which gives steps of 4/3. The first is
    // moved 0.5 inwards to -1.5, the middle one stays at -0.667, and the last, at 0.667, is moved
    // back 0.5 to 0.167.
    const std::vector<float> want{-1.5f, -2 + 4.0f / 3, -2 + 8.0f / 3 - 0.5f};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(xsOf(list)[i], want[i], 1e-4) << i;
    EXPECT_EQ(list[0]->initRoleId, 3001);
    EXPECT_EQ(list[1]->initRoleId, 3002);
    // With three enemies the patrol runs between -2 and 2, inside the area's own bounds of -3 and
    // 3.7. A single enemy, as in the next test, keeps the full right bound.
    EXPECT_FLOAT_EQ(list[0]->targetLeftPos.x, -2);
    EXPECT_FLOAT_EQ(list[0]->targetRightPos.x, 2);
    // Level 0 before its strong-enemy tip: each spawn announces a level change, which
    // brings no second wave.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED).size(), 3u);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
    frames(3);
    EXPECT_EQ(enemiesOf(area).size(), 3u);
    // Never a special enemy on level 0.
    seconds(3.2f);
    // The wait of 3.2 s is longer than the 3 s after which level 1 adds its special enemy, so an
    // unchanged count here means that none is coming and not that it is merely late.
    EXPECT_EQ(enemiesOf(area).size(), 3u);
}

TEST_F(FightTest, ASingleEnemyStartsHalfAUnitInsideAndTheSpecialOneReturnsThreeSecondsAfterEachDeath) {
    mgrGame::pauseEvent();
    // Level and room are set before the area exists. Its enemy therefore comes without an unlock
    // event, unlike in the test above, where the area was there first.
    mgrGame::setCurrLevelId(1);
    mgrBuilding::markUnlockedBuildingId(8002);
    auto* area = makeArea(-3, 3.7f);
    frames(2);
    auto list = enemiesOf(area);
    ASSERT_EQ(list.size(), 1u);
    // The left bound -3 plus 0.5 gives -2.5.
    EXPECT_NEAR(list[0]->transform().localPosition().x, -2.5f, 1e-5);
    EXPECT_FLOAT_EQ(list[0]->targetRightPos.x, 3.7f);

    // About 0.07 s have passed since the area was built, so this stops at roughly 2.97 s, just
    // short of the 3 s delay, and the next 0.2 s step over it.
    seconds(2.9f);
    EXPECT_EQ(enemiesOf(area).size(), 1u);
    seconds(0.2f);
    list = enemiesOf(area);
    ASSERT_EQ(list.size(), 2u);
    // The special enemy is told by its role id 1, so the test does not depend on the order in
    // which the children are found.
    baseEnemyScript* special = list[1]->initRoleId == 1 ? list[1] : list[0];
    EXPECT_EQ(special->initRoleId, 1);
    const float x = special->transform().localPosition().x;
    // The special enemy comes at a random whole x. With bounds -3 and 3.7 that gives -3 to 3,
    // because 3.7 leaves 3 as the last whole position.
    EXPECT_EQ(x, std::trunc(x));
    EXPECT_GE(x, -3);
    EXPECT_LE(x, 3);

    // The death starts the new 3 s wait, and the frames let its message arrive before the body
    // goes. The body is destroyed by hand because enemiesOf would otherwise go on counting it.
    special->addHp(-1000);
    frames(2);
    engine::destroy(special->gameObject());
    seconds(2.9f);
    EXPECT_EQ(enemiesOf(area).size(), 1u);
    seconds(0.2f);
    EXPECT_EQ(enemiesOf(area).size(), 2u);
}

TEST_F(FightTest, StrongEnemyTipVisitsTheFirstLivingEnemyThenReportsTheFinish) {
    mgrBuilding::markUnlockedBuildingId(8002);
    auto* area = makeArea();
    frames(3);
    auto list = enemiesOf(area);
    ASSERT_EQ(list.size(), 3u);
    // The first enemy is killed so that the camera has to skip it. If the search took the first
    // entry without a look at its hp, the move would go to list[0] and the check on list[1] would
    // fail.
    list[0]->addHp(-1000);
    std::vector<mgrGame::CommonParamObjectStruct> moves;
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET, [&](const std::any& e) {
        // The pointer form of any_cast gives null for a payload of another type. A wrong payload
        // then shows up as an empty list in the size check and does not end the test with an
        // exception.
        if (auto* p = std::any_cast<mgrGame::CommonParamObjectStruct>(&e)) moves.push_back(*p);
    });
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_STRONG_ENEMY_TIP_COMPLETED);
    frames(2);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].paramGO1.get(), list[1]->gameObject());
    EXPECT_FLOAT_EQ(moves[0].paramFloat1, 1.6f);
    EXPECT_FLOAT_EQ(moves[0].paramFloat2, 0.5f);
    EXPECT_TRUE(moves[0].paramString1.empty());
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_STRONG_ENEMY_TIP_FINISH).empty());
    // action2 is what the camera move calls when it is done. No camera answers here, so the test
    // calls it, and the finish is reported after that call and not when the move is requested.
    ASSERT_TRUE(moves[0].action2);
    moves[0].action2();
    frames(2);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_STRONG_ENEMY_TIP_FINISH).size(), 1u);
}

TEST_F(FightTest, MalformedDeathNoticesAreLoggedAndIgnored) {
    mgrGame::setCurrLevelId(1);
    auto* area = makeArea();
    // Set by hand, since a valid notice about role 1 would be the thing to clear it. The two
    // notices below both name role 1 but have the wrong shape, one with a single string in the
    // list and one with a bare string, so a handler that read them loosely would change this flag.
    area->bSpecialEnemyExist = true;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, std::vector<std::string>{"1"});
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, std::string("1"));
    frames(2);
    EXPECT_TRUE(area->bSpecialEnemyExist);
    EXPECT_TRUE(log->contains("MSG_ROLE_TYPE_DEAD without"));
}

// ---- holder, pile and carry spot ----

TEST_F(FightTest, OneDissectorAtATimeProgressCarriesOverAndTheBodyTurnsIntoAPile) {
    // The main ant waits 10 units from the holder. No contact can make it start on the body by
    // itself, so the calls below alone decide who holds the slot.
    standingPlayer({5, 0, 5});
    auto* deadEnemy = makeEnemy(3001, {5, 0, -5});
    deadEnemy->addHp(-1000);
    // The handle is taken while the body exists. It reads false once the body is destroyed, which
    // the raw pointer could not show.
    engine::Ref<baseEnemyScript> dead(deadEnemy);
    auto* holder = makeHolder(deadEnemy, {5, 0, -5});
    auto* ant = makeDigAnt(2401);  // digAttack 10, ratio 1

    // The slot belongs to the first that claims it. While the ant has it, a second start is
    // refused, canDissection is false for everyone, and a stop from the player, who does not hold
    // it, changes nothing.
    EXPECT_TRUE(holder->startDissection(ant));
    EXPECT_FALSE(holder->startDissection(player));
    EXPECT_FALSE(holder->canDissection());
    EXPECT_TRUE(holder->isOtherRoleDissection(player));
    EXPECT_FALSE(holder->stopDissection(player));
    seconds(1.0f);
    EXPECT_NEAR(holder->dissectionPercent, 10, 0.3f);
    // Progress is the share of the row's dissectionPercent and not of 100: after one second at 10
    // per second it is 10 / 40 = 0.25.
    EXPECT_NEAR(holder->dissectionProgress->Progress(), 10.0f / 40, 0.01f);
    EXPECT_EQ(ant->aniStatus, ROLE_ANI_STATUS::dissection);
    EXPECT_TRUE(holder->stopDissection(ant));
    seconds(0.5f);
    // Half a second without a cutter neither adds to the value nor lowers it, so the next one goes
    // on from about 10.
    const float kept = holder->dissectionPercent;
    EXPECT_NEAR(kept, 10, 0.3f);

    // The main ant (digAttack 20) finishes the remaining 30 in 1.5 s.
    EXPECT_TRUE(holder->startDissection(player));
    seconds(1.6f);
    EXPECT_FALSE(dead);  // destroyed at completion
    // 10 + 1.6 s x 20 would be 42; the value stops at the row's 40.
    EXPECT_FLOAT_EQ(holder->dissectionPercent, 40);
    EXPECT_FALSE(holder->isDissectioning());
    EXPECT_FALSE(holder->dissectionProgress->gameObject()->activeSelf());
    const auto done = eventsOf(BASE_MSG::MSG_DISSECTION_COMPLTED);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(std::any_cast<engine::Ref<EnemyDeadFoodHolderScript>>(done[0].payload).get(), holder);
    // deadFoodCount 0 -> 10 pieces stacked 0.2 apart, all idle.
    engine::GameObject* pile = holder->carryHolder.get();
    ASSERT_EQ(pile->childCount(), 10);
    // The tenth piece lies at 2.0, so the stack begins one step up: (9 + 1) x 0.2. Counted from 0
    // it would end at 1.8.
    EXPECT_NEAR(pile->child(9)->transform().localPosition().z, 2.0f, 1e-5);
    EXPECT_TRUE(pile->child(0)->getComponent<carryFoodObjectScript>()->bIdle);
    EXPECT_TRUE(holder->canCarryFood());
}

TEST_F(FightTest, PileCountFollowsTheRowAndResearchAndTheEmptyHolderLeavesThreeSecondsLater) {
    auto* dead = makeEnemy(3002, {5, 0, -5});
    auto* holder = makeHolder(dead, {5, 0, -5});
    // genDeadFood is called directly, with no body cut up first. It adds to the pile and does not
    // replace it, so the 2 pieces of this row and the default 10 of the next call make 12.
    holder->genDeadFood(3002);
    EXPECT_EQ(holder->carryHolder->childCount(), 2);
    holder->genDeadFood(424242);  // no row: the default 10
    EXPECT_EQ(holder->carryHolder->childCount(), 12);

    // Runs from the last child to the first, so that the indexes still to come stay valid even if
    // a child leaves the list at once.
    for (int i = holder->carryHolder->childCount() - 1; i >= 0; --i) engine::destroy(holder->carryHolder->child(i));
    frames(2);
    // The emptied pile starts the holder's own countdown. Two frames and 2.8 s are about 2.83 s,
    // still inside the 3 s; the further 0.3 s go past them.
    EXPECT_NE(holder->markCleanSelfTime, 0);
    EXPECT_FALSE(holder->canCarryFood());
    engine::Ref<EnemyDeadFoodHolderScript> ref(holder);
    seconds(2.8f);
    EXPECT_TRUE(ref);
    seconds(0.3f);
    EXPECT_FALSE(ref);
}

TEST_F(FightTest, PileSpotServesTheMainAntOnePiecePerStepAndAFullAntDoesNotBlockFightAnts) {
    auto* dead = makeEnemy(3001, {5, 0, -5});
    auto* holder = makeHolder(dead, {0, 0, 3});
    holder->genDeadFood(3002);  // 2 pieces
    auto* spot = holder->gameObject()->findInDescendants("spot")->getComponent<enemyDeadFoodCarryAreaScript>();

    standingPlayer({0, 0, 3});
    frames(2);
    ASSERT_TRUE(spot->hitedPlayerScript);
    // Two short waits with one piece more after each: the pile is handed over step by step and not
    // as a whole on contact.
    seconds(0.04f);
    EXPECT_EQ(player->carryedGameObjestList.size(), 1u);
    seconds(0.08f);
    EXPECT_EQ(player->carryedGameObjestList.size(), 2u);
    EXPECT_EQ(holder->carryHolder->childCount(), 0);

    // A full main ant: helpers in TO_OUT still take meat; others do not.
    holder->genDeadFood(3002);
    while (!player->isMaxCarryed()) player->tryDoHitCarryObject(food(7001));
    // Fills the ant up to its limit with other food. From here on the full main ant stands in the
    // spot and can take nothing more, which must not keep the helpers from being served.
    auto* fightAnt = makeDigAnt(2401);
    auto* idleAnt = makeDigAnt(2201);
    fightAnt->switchAssistantStatus(enemyDeadFoodCarryAreaScript::TO_OUT_STEP);
    colliderOf(fightAnt);
    colliderOf(idleAnt);
    fightAnt->transform().setPosition({0, 0, 3});
    idleAnt->transform().setPosition({0, 0, 3});
    frames(2);
    EXPECT_EQ(spot->hitedAssistantScriptList.size(), 2u);
    seconds(0.2f);
    // The fight ant can carry 3 and the pile has 2, so it takes both. The other ant stands in the
    // same place with room for 10 and gets nothing, because it was not switched to TO_OUT_STEP.
    EXPECT_EQ(fightAnt->carryedGameObjestList.size(), 2u);
    EXPECT_TRUE(idleAnt->carryedGameObjestList.empty());
}

// ---- enemy ----

TEST_F(FightTest, PatrolKeepsItsRandomBoundTurnsOnlyAtABoundAndMovesOnTheLocalXAxis) {
    auto* enemy = makeEnemy(3001, {0.5f, 0, 2});
    // The bounds are passed with y and z of 7 to show that these are dropped: the enemy keeps its
    // own height 0 and its own z 2, and patrols along x.
    enemy->setTargetPos({-1, 7, 7}, {1, 7, 7});
    EXPECT_FLOAT_EQ(enemy->targetLeftPos.y, 0);
    EXPECT_FLOAT_EQ(enemy->targetLeftPos.z, 2);
    enemy->startMove();
    // The first direction is random, so the test reads the chosen one and checks that the movement
    // agrees with it. In 0.2 s at speed 1 the enemy covers about 0.2.
    const bool toLeft = enemy->targetPos.x < 0;
    EXPECT_EQ(enemy->rootObject.get(), enemy->gameObject()->findInDescendants("model"));
    seconds(0.2f);
    const float x1 = enemy->transform().localPosition().x;
    EXPECT_NEAR(std::fabs(x1 - 0.5f), 0.2f, 0.03f);
    EXPECT_EQ(x1 < 0.5f, toLeft);
    EXPECT_FLOAT_EQ(enemy->transform().localPosition().z, 2);

    // At a bound it is put 0.1 inside and turns.
    enemy->transform().setLocalPosition({-1.2f, 0, 2});
    // At -1.2 the enemy is past the left bound of -1, so it is put at -1 + 0.1 = -0.9 and sent to
    // the right bound. The outcome is the same whichever way the random start had sent it.
    enemy->tryDdaptMoveDirection(false);
    EXPECT_NEAR(enemy->transform().localPosition().x, -0.9f, 1e-5);
    EXPECT_FLOAT_EQ(enemy->targetPos.x, 1);
    EXPECT_NEAR(enemy->direction.x, 1, 1e-5);
    enemy->transform().setLocalPosition({0.3f, 0, 2});
    enemy->tryDdaptMoveDirection(false);  // between the bounds: unchanged
    EXPECT_FLOAT_EQ(enemy->targetPos.x, 1);
}

TEST_F(FightTest, SteeringAntIsListedButNotAttackedAndAStandingOneIsHitOneIntervalLaterAfterTheBubble) {
    auto* enemy = makeEnemy(3001, {0, 0, 0.5f});
    enemy->setTargetPos({-2, 0, 0}, {2, 0, 0});
    enemy->startMove();
    // Set before the ant steps into the reach, so that the contact itself happens while steering.
    // The enemy lists the ant but neither pauses nor strikes.
    JoyStick::activeDir = true;
    standingPlayer(enemy->transform().position());
    frames(2);
    ASSERT_EQ(enemy->attackTargetRoleList.size(), 1u);
    seconds(0.5f);
    EXPECT_FALSE(enemy->bPauseMove);
    EXPECT_EQ(player->currHp(), 100);

    JoyStick::activeDir = false;
    // The patrol went on for the half second above, so the ant is put on the enemy's present
    // position again before the standing case begins.
    player->transform().setPosition(enemy->transform().position());
    frames(2);
    EXPECT_TRUE(enemy->bPauseMove);
    auto* bubble = enemy->hitedPlayerWarningObject.get();
    EXPECT_TRUE(bubble->activeSelf());
    seconds(0.3f);
    EXPECT_NEAR(bubble->transform().localScale().x, 1, 0.05f);
    seconds(0.8f);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_FALSE(enemy->seqWarning);
    // Fight speed 1: first blow 1000 ms after the pause.
    EXPECT_EQ(player->currHp(), 95);
}

TEST_F(FightTest, PausedAndResumedInOneTickKeepsOneAttackEntryAndTheFirstBlowWaitsAnInterval) {
    auto* enemy = makeEnemy(3001, {0, 0, 0.5f});
    enemy->setTargetPos({-2, 0, 0}, {2, 0, 0});
    standingPlayer({0, 0, 0.5f});
    frames(2);
    enemy->bPauseMove = true;
    enemy->startTimer();
    const std::string first = enemy->currTimerUid;
    // restartMove ends the first attack entry, so the start after it has to get a new id. The
    // third start finds an entry running and must not add another; with two entries side by side
    // the ant would lose 10 per second.
    enemy->restartMove();
    enemy->bPauseMove = true;
    enemy->startTimer();
    EXPECT_NE(enemy->currTimerUid, first);
    enemy->startTimer();
    enemy->_currHp = 1000;  // outlives the main ant's blows
    seconds(0.95f);
    // At 0.95 s nothing has struck yet, at 1.05 s one blow has, and at 2.05 s two. An entry left
    // over from before the restart would show as an additional loss of 5.
    EXPECT_EQ(player->currHp(), 100);
    seconds(0.1f);
    EXPECT_EQ(player->currHp(), 95);
    seconds(1.0f);
    EXPECT_EQ(player->currHp(), 90);
}

TEST_F(FightTest, AnAttackTickWithoutTargetsDoesNothingAndTheEnemyStaysPaused) {
    auto* enemy = makeEnemy(3001, {0, 0, 0.5f});
    enemy->setTargetPos({-2, 0, 0}, {2, 0, 0});
    enemy->startMove();
    standingPlayer(enemy->transform().position());
    frames(2);
    ASSERT_TRUE(enemy->bPauseMove);
    // Its target leaves the world without an exit: the list empties at the next tick.
    engine::destroy(player->gameObject());
    frames(1);
    // Taken after the target is gone. If an attack tick with an empty list restarted the patrol,
    // the enemy would move away from this x during the wait.
    const float x = enemy->transform().localPosition().x;
    seconds(2.5f);  // two attack ticks (fight speed 1)
    EXPECT_TRUE(enemy->attackTargetRoleList.empty());
    EXPECT_TRUE(enemy->bPauseMove) << "no patrol restart from an attack tick";
    EXPECT_FALSE(enemy->currTimerUid.empty());
    EXPECT_FLOAT_EQ(enemy->transform().localPosition().x, x);
    EXPECT_NE(enemy->aniStatus, ROLE_ANI_STATUS::run);
}

TEST_F(FightTest, DigAntIsHitOnceOnEachEntryAndEnemiesIgnoreEachOther) {
    auto* enemy = makeEnemy(3001, {0, 0, 0.5f});
    auto* other = makeEnemy(3002, {0, 0, 0.5f});
    auto* ant = makeDigAnt(2201);
    colliderOf(ant);
    ant->transform().setPosition({0, 0, 0.5f});
    frames(2);
    EXPECT_EQ(ant->currHp(), 10 - 5 - 5);  // both enemies hit it once
    // A dig ant is struck on contact and not put on the list, so no attack entry goes on hitting
    // it while it stays.
    EXPECT_TRUE(enemy->attackTargetRoleList.empty());
    EXPECT_TRUE(other->attackTargetRoleList.empty());
    seconds(2);
    EXPECT_EQ(ant->currHp(), 0);
    // The hp is refilled so that a further hit can be seen, and the ant is moved out of both
    // reaches, because the next hit needs a new entry. On its return each enemy strikes once more
    // and 10 - 5 - 5 is 0 again.
    ant->fullHp();
    ant->transform().setPosition({9, 0, 9});
    frames(2);
    ant->transform().setPosition({0, 0, 0.5f});
    frames(2);
    EXPECT_EQ(ant->currHp(), 0);
}

TEST_F(FightTest, EnemyDeathTurnsItsColliderOffStopsBothEntriesAndLeavesListsWithoutAnExit) {
    auto* enemy = makeEnemy(3001, {0, 0, 0.5f});
    enemy->setTargetPos({-2, 0, 0}, {2, 0, 0});
    enemy->startMove();
    standingPlayer({0, 0, 0.5f});
    frames(3);
    ASSERT_EQ(player->attackTargetRoleList.size(), 1u);
    // No frame runs between this call and the checks below, so the collider, both timer entries
    // and the die animation have to be dealt with inside addHp itself.
    enemy->addHp(-1000);
    EXPECT_FALSE(enemy->gameObject()->getComponent<engine::SphereCollider>()->enabled());
    EXPECT_TRUE(enemy->currMoveTimerUid.empty());
    EXPECT_TRUE(enemy->currTimerUid.empty());
    EXPECT_EQ(enemy->aniStatus, ROLE_ANI_STATUS::die);
    frames(3);
    // Dropped silently: the main ant keeps the handle, which reads as no valid target.
    EXPECT_EQ(player->getHitedValidTargetRole(), nullptr);
}

TEST_F(FightTest, AttackEventsAreForwardedAndAttackCompleteFallsBackToIdleExceptForTheBoss) {
    auto* enemy = makeEnemy(3001, {0, 0, 3});
    auto* anim = enemy->gameObject()->findInDescendants("model")->getComponent<engine::Animator>();
    enemy->playAttack();
    // The event is fired by hand and a single frame follows. That is far less than the 0.5 at
    // which the clip would raise its own "attack", so exactly one message is expected.
    anim->fireEvent("attack");
    frames(1);
    const auto attacks = eventsOf(BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(std::any_cast<engine::Ref<baseRoleScript>>(attacks[0].payload).get(), enemy);
    anim->fireEvent("attackComplete");
    EXPECT_EQ(enemy->aniStatus, ROLE_ANI_STATUS::idle);

    auto* boss = makeEnemy<baseSuperBossScript>(3901, {0, 0, 3}, "baseSuperBossScript");
    boss->playAttack();
    boss->gameObject()->findInDescendants("model")->getComponent<engine::Animator>()->fireEvent("attackComplete");
    // The boss goes on attacking after a finished clip, since its visit consists of one blow after
    // another. Falling back to idle would stop the clip that produces them.
    EXPECT_EQ(boss->aniStatus, ROLE_ANI_STATUS::attack);
}

TEST_F(FightTest, GoldGuardAttacksOnlyTheMainAntAndItsDeathIsRecordedForItsBuilding) {
    auto* guard = makeEnemy<baseGoldGuardScript>(2701, {0, 0, -3}, "baseGoldGuardScript");
    // The kill is recorded under this id, so it has to be set before the guard dies.
    guard->bornBuildingId = 2301;
    auto* ant = makeDigAnt(2201);
    colliderOf(ant);
    ant->transform().setPosition({0, 0, -3});
    standingPlayer({0, 0, -3});
    frames(2);
    ASSERT_EQ(guard->attackTargetRoleList.size(), 1u);
    EXPECT_TRUE(guard->hitedPlayerWarningObject->activeSelf());
    seconds(0.52f);  // fight speed 2
    // At fight speed 2 the guard strikes every 500 ms. About 0.55 s after the contact that is one
    // blow: 100 - 7 = 93. The dig ant stands in the same place with its 10 hp untouched, as it is
    // not on the guard's list.
    EXPECT_EQ(player->currHp(), 93);
    EXPECT_EQ(ant->currHp(), 10);

    // The main ant hits a guard also below the lane.
    guard->addHp(-1000);
    // A guard is switched off and entered in mgrDiamondTree, while other enemies announce their
    // death with MSG_ROLE_TYPE_DEAD. Listeners to that message therefore do not learn of a guard's
    // death.
    EXPECT_FALSE(guard->gameObject()->activeSelf());
    EXPECT_TRUE(mgrDiamondTree::isGoldGuardKilled(2301));
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_ROLE_TYPE_DEAD).empty());
}

// ---- boss reward ----

struct BossTest : FightTest {
    superBossRewardScript* reward = nullptr;
    baseSuperBossScript* boss = nullptr;
    void SetUp() override {
        FightTest::SetUp();
        auto t = engine::Json::parse(R"({"name": "bossReward", "position": [2, 0, 4],
          "components": [{"type": "superBossRewardScript", "scriptBoss": {"ref": "boss"}}],
          "children": []})");
        auto e = enemyTemplate("baseSuperBossScript");
        // The name has to be "boss", because scriptBoss refers to the child by it. The enemy
        // template comes with the name "enemy", which would leave that reference without a target.
        e["name"] = "boss";
        e["components"][1]["initRoleId"] = 3901;
        t["children"].push_back(e);
        auto* obj = engine::instantiate(t, stageObject);
        frames(2);
        reward = obj->getComponent<superBossRewardScript>();
        boss = obj->findInDescendants("boss")->getComponent<baseSuperBossScript>();
    }
    engine::Animator* anim() { return boss->gameObject()->findInDescendants("model")->getComponent<engine::Animator>(); }
    // Sends the message that an attack event of the clip leads to, so a test can count blows
    // without waiting for the clip. The payload says who struck, and the reward depends on that.
    void blow(baseRoleScript* who) {
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI, engine::Ref<baseRoleScript>(who));
        frames(1);
    }
};

TEST_F(BossTest, AVisitRisesPaysTenBlowsAndSinks) {
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED);
    frames(2);
    EXPECT_FALSE(reward->bComing);  // level 0: nothing

    mgrGame::setCurrLevelId(1);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED);
    frames(2);
    EXPECT_TRUE(reward->bComing);
    EXPECT_TRUE(anim()->isCurrentState("run"));
    // The boss rests at -30 and needs about 3 s to come up, so after these few frames it is still
    // well below -25.
    EXPECT_LT(boss->transform().localPosition().y, -25);
    const int64_t coins = mItem::Inst->getItemAmount("2");
    blow(boss);  // not seated yet
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins);
    seconds(3.1f);
    EXPECT_TRUE(reward->bSited);
    EXPECT_NEAR(boss->transform().localPosition().y, 0, 1e-4);
    EXPECT_TRUE(anim()->isCurrentState("attack"));

    makePlayer();
    blow(player);  // the main ant's attacks pay nothing
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins);
    // Each blow shows "+50" with the coin icon beside the boss, on the ground.
    auto* textTemplate = engine::GameObject::create("addText", stageObject);
    textTemplate->setActive(false);
    // The template is set up here, after the checks that pay nothing and before the first paid
    // blow, so the text found below belongs to that blow.
    stage->scriptMoneyAddTextTemplate = engine::Ref<MoneyAddTextScript>(textTemplate->addComponent<MoneyAddTextScript>());
    blow(boss);
    MoneyAddTextScript* shown = nullptr;
    for (auto* t : stageObject->getComponentsInChildren<MoneyAddTextScript>(false)) shown = t;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownText, "+50");
    EXPECT_EQ(shown->shownHeadIconItemId, 2);
    const engine::Vector3 bossPos = boss->transform().position();
    EXPECT_NEAR(shown->transform().position().x, bossPos.x + 1, 1e-4);
    EXPECT_NEAR(shown->transform().position().z, bossPos.z + 1.5f, 1e-4);
    EXPECT_NEAR(shown->transform().position().y, 0, 1e-4);
    for (int i = 0; i < 8; ++i) blow(boss);
    // One blow with the text and eight more make nine, at 50 each from the level 1 row: 450. The
    // visit still lasts; the tenth brings it to 500 and starts the way down.
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 450);
    EXPECT_TRUE(reward->bSited);
    blow(boss);
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 500);
    EXPECT_TRUE(reward->bBacking);
    // The count goes back to 0 with the tenth blow and not at the end of the sink, so a visit that
    // begins during the sink starts counting afresh.
    EXPECT_EQ(reward->currRewardCount, 0);
    EXPECT_NEAR(boss->transform().localEulerAngles().z, 180, 1e-3);
    seconds(3.1f);
    EXPECT_FALSE(reward->bBacking);
    EXPECT_NEAR(boss->transform().localPosition().y, -30, 1e-4);
    EXPECT_TRUE(anim()->isCurrentState("idle"));
}

TEST_F(BossTest, AVisitStartedWhileTheBossStillSinksPaysTenBlowsAndEnds) {
    mgrGame::setCurrLevelId(1);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED);
    seconds(3.1f);
    ASSERT_TRUE(reward->bSited);
    for (int i = 0; i < 10; ++i) blow(boss);
    ASSERT_TRUE(reward->bBacking);
    // The sink takes about 3 s, so the boss is roughly a third of the way down with some 2 s left
    // when the next visit is called.
    seconds(1);  // sinking

    // The next level is cleared while the boss is on its way down.
    const int64_t coins = mItem::Inst->getItemAmount("2");
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED);
    frames(2);
    EXPECT_TRUE(reward->bComing);
    // Long enough for the rise and also for the 2 s the old sink still had. If that sink had kept
    // running, its end would fall into this wait and show in the position or the flags below.
    seconds(3.1f);
    EXPECT_FALSE(reward->bBacking) << "the sink ended beside the rise";
    EXPECT_TRUE(reward->bSited);
    EXPECT_NEAR(boss->transform().localPosition().y, 0, 1e-4);
    EXPECT_TRUE(anim()->isCurrentState("attack"));

    // The attack clip goes on blowing: ten are paid, then the boss sinks and stays below.
    for (int i = 0; i < 30; ++i) blow(boss);
    // Of the 30 blows the first ten pay 10 x 50 = 500. The tenth clears bSited, and the other
    // twenty arrive during the sink and pay nothing.
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 500);
    EXPECT_TRUE(reward->bBacking);
    EXPECT_FALSE(reward->bSited);
    seconds(3.1f);
    EXPECT_FALSE(reward->bBacking);
    EXPECT_NEAR(boss->transform().localPosition().y, -30, 1e-4);
    EXPECT_TRUE(anim()->isCurrentState("idle"));
}

TEST_F(BossTest, ABlowWithoutALevelRowPaysNothingAndIsLoggedOnce) {
    // The stage table has rows 0 and 1, so level 7 finds none. bSited is set by hand to spare the
    // rise.
    mgrGame::setCurrLevelId(7);
    reward->bSited = true;
    const int64_t coins = mItem::Inst->getItemAmount("2");
    blow(boss);
    blow(boss);
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins);
    // Blows that pay nothing are still counted, and it is this count that ends a visit.
    EXPECT_EQ(reward->currRewardCount, 2);
    EXPECT_EQ(log->count("stage_level_db has no row \"7\""), 1);
}

// ---- main ant ----

TEST_F(FightTest, MainAntHitsTheLastLivingEntrantFirstEveryFiveHundredMsWithDoubleDamageWhenSuper) {
    auto* a = makeEnemy(3001, {0, 0, 0.5f});
    auto* b = makeEnemy(3002, {0, 0, 0.5f});
    standingPlayer({0, 0, 0.5f});
    frames(2);
    ASSERT_EQ(player->attackTargetRoleList.size(), 2u);
    ASSERT_FALSE(player->currFightTimerUid.empty());
    // Fight speed 2: a blow of 10 every 500 ms, the first one interval after the start.
    seconds(0.4f);
    EXPECT_EQ(b->currHp(), 30);
    // Both enemies entered together and b is the later one on the list, so b takes the blows at
    // 0.5, 1.0 and 1.5 s and drops from 30 to 0. The list then falls back to a, which gets the
    // blow at 2.0 s.
    seconds(0.2f);
    EXPECT_EQ(b->currHp(), 20);
    EXPECT_EQ(a->currHp(), 30);
    seconds(1.0f);
    EXPECT_EQ(b->currHp(), 0);
    EXPECT_EQ(a->currHp(), 30);
    seconds(0.5f);
    EXPECT_EQ(a->currHp(), 20);
    EXPECT_EQ(player->attackTargetRoleList.size(), 1u);

    // Super-evolved ("512" = 0): every 1000 / (2 x 1.5) = 333 ms, 20 a blow.
    mItem::Inst->setItem("512", 0);
    // Started again after the item is set, so the wait counts from here: at 0.30 s the 333 ms are
    // not over, at 0.36 s they are, and one blow of 20 takes the last 20 hp of a.
    player->startFightTimer();
    seconds(0.3f);
    EXPECT_EQ(a->currHp(), 20);
    seconds(0.06f);
    EXPECT_EQ(a->currHp(), 0);
    EXPECT_TRUE(player->attackTargetRoleList.empty());
}

TEST_F(FightTest, NormalEnemiesAreHitOnlyFromTheLaneTheGuardAnywhere) {
    auto* enemy = makeEnemy(3001, {0, 0, 0.05f});
    standingPlayer({0, 0, 0.05f});
    frames(2);
    // Time for two blows. The fight timer runs, as the check below shows, but its ticks find no
    // valid target in a normal enemy at this z. The guard added at the same place is hit within
    // one interval.
    seconds(1.2f);
    EXPECT_EQ(enemy->currHp(), 30);
    EXPECT_FALSE(player->currFightTimerUid.empty());
    auto* guard = makeEnemy<baseGoldGuardScript>(2701, {0, 0, 0.05f}, "baseGoldGuardScript");
    frames(2);
    seconds(0.6f);
    EXPECT_LT(guard->currHp(), 20);
}

TEST_F(FightTest, StickTouchStopsTheFightAtOnceAndReleaseResumesWithinTheActorStep) {
    auto* enemy = makeEnemy(3001, {0, 0, 0.5f});
    standingPlayer({0, 0, 0.5f});
    frames(2);
    seconds(0.52f);
    EXPECT_EQ(enemy->currHp(), 20);
    EXPECT_EQ(player->aniStatus, ROLE_ANI_STATUS::attack);
    // A touch in the tick the fight timer (re)starts leaves one timer, then none.
    JoyStick::activeDir = true;
    // Timer start and stick touch fall into the same tick, and DispatchEventImm delivers at once.
    // The id has to be empty right after it, with no frame in between, or a timer just started
    // would outlive the touch.
    player->startFightTimer();
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
    EXPECT_TRUE(player->currFightTimerUid.empty());
    EXPECT_EQ(player->aniStatus, ROLE_ANI_STATUS::run);
    seconds(1.0f);
    EXPECT_EQ(enemy->currHp(), 20);
    JoyStick::activeDir = false;
    // The fight resumes somewhere within these 0.32 s. Together with the 0.52 s below, the new
    // timer has then run between 0.52 and 0.84 s, which is exactly one blow at 500 ms, whatever
    // the moment of the restart.
    seconds(0.32f);
    EXPECT_FALSE(player->currFightTimerUid.empty());
    seconds(0.52f);
    EXPECT_EQ(enemy->currHp(), 10);
}

TEST_F(FightTest, BodyIsDissectedOnlyOnceNoValidTargetRemainsAndTheClaimStopsTheFight) {
    // The enemy dies far away at (9, 9), while its holder stands where the ant is. The ant thus
    // meets the holder and the living enemy together, and the order of fight and dissection can be
    // told apart.
    auto* dead = makeEnemy(3001, {9, 0, 9});
    dead->addHp(-1000);
    auto* holder = makeHolder(dead, {0, 0, 0.5f});
    auto* enemy = makeEnemy(3002, {0, 0, 0.5f});
    standingPlayer({0, 0, 0.5f});
    frames(2);
    ASSERT_EQ(player->hitedScriptDeadFoodList.size(), 1u);
    seconds(0.4f);
    EXPECT_FALSE(player->dissectionEnemyDeadArea);
    enemy->addHp(-1000);
    // Like the resumed fight above, the claim comes with the actor's own step, so the test allows
    // a little more than 0.3 s for it.
    seconds(0.35f);
    EXPECT_EQ(player->dissectionEnemyDeadArea.get(), holder);
    EXPECT_TRUE(player->currFightTimerUid.empty());
    // Stick touch releases the slot.
    JoyStick::activeDir = true;
    // The slot is given back inside the event, with no frame run. If the ant walked off with it,
    // the holder would refuse others.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
    EXPECT_FALSE(player->dissectionEnemyDeadArea);
    EXPECT_FALSE(holder->isDissectioning());
    JoyStick::activeDir = false;
    seconds(0.35f);
    EXPECT_TRUE(holder->isDissectioning());
    // The body needs 40 / 20 = 2 s in all, part of which was done before the touch, so 2.5 s are
    // enough to reach the end and the return to idle.
    seconds(2.5f);  // 40 at 20 per second
    EXPECT_FALSE(player->dissectionEnemyDeadArea);
    EXPECT_EQ(player->aniStatus, ROLE_ANI_STATUS::idle);
}

TEST_F(FightTest, DeathIsRecognisedByIdentityAndTheOfferDecidesRevivalOrTheWalkHome) {
    standingPlayer({3, 0, 0.11f});
    // Another actor whose row says type 1 opens nothing.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, std::vector<std::string>{"1001", "99999"});
    frames(2);
    EXPECT_EQ(Director::findPanel<PanelSuperRevivalDialog>(), nullptr);

    player->addHp(-1000);
    frames(3);
    auto* dialog = Director::findPanel<PanelSuperRevivalDialog>();
    ASSERT_NE(dialog, nullptr);
    // The dialog pauses the game while it is open; closed without the video, it reports
    // false at its disposal and the game runs again.
    Director::closePanel(dialog);
    // Closing does not destroy the dialog at once. The handle lets the loop run until its
    // disposal, which is when the answer false is reported and the walk home begins.
    engine::Ref<PanelSuperRevivalDialog> open(dialog);
    host->runUntil([&open] { return !open; }, 60);
    ASSERT_FALSE(open);
    EXPECT_EQ(player->assistantStep, 16);
    // The ant at x = 3 first walks to x = 0 and so faces -x, a turn of -90 degrees. The angle is
    // read back as 270, hence the + 360.
    EXPECT_NEAR(player->rootObject->transform().localEulerAngles().y, -90 + 360, 1e-2);
    seconds(1.0f);  // 3 / speed 3
    EXPECT_NEAR(player->transform().position().x, 0, 0.05f);
    // The second leg goes from z 0.11 to -1.13, which is 1.24 units or 0.41 s at speed 3; the wait
    // is about 0.48 s. assistantStep stays 16 during the walk and goes back to 0 with the full hp
    // on arrival.
    seconds(1.13f / 3 + 0.1f);
    EXPECT_NEAR(player->transform().position().z, -1.13f, 1e-3);
    EXPECT_EQ(player->assistantStep, 0);
    EXPECT_EQ(player->currHp(), 100);
}

TEST_F(FightTest, DeathBelowTheColonyPlacesTheAntAtOnceAndAVideoRevivalFightsOnSuperEvolved) {
    standingPlayer({0, 0, -2});
    // From below the colony there is no walk: the position is checked straight after the call,
    // with no frame run. The step is still 16 at that point and returns to 0 shortly afterwards.
    player->gotoBorn();
    EXPECT_NEAR(player->transform().position().z, -1.13f, 1e-5);
    EXPECT_EQ(player->assistantStep, 16);
    seconds(0.12f);
    EXPECT_EQ(player->assistantStep, 0);

    player->transform().setPosition({1, 0, 0.5f});
    makeEnemy(3001, {1, 0, 0.5f});
    frames(2);
    player->addHp(-1000);
    frames(3);
    auto* dialog = Director::findPanel<PanelSuperRevivalDialog>();
    ASSERT_NE(dialog, nullptr);
    // any_cast by value copies the context, so the callback called here is the test's own copy and
    // does not depend on the dialog staying open.
    auto ctx = std::any_cast<PanelSuperRevivalDialogContext>(dialog->context);
    ctx.callback(true);
    EXPECT_EQ(mItem::Inst->getItemAmount("512"), 0);
    EXPECT_EQ(player->currHp(), 100);
    // The revived ant is still in contact with the enemy it fell to. The timer runs again within
    // the callback, without the ant having to leave and enter the reach anew.
    EXPECT_FALSE(player->currFightTimerUid.empty());
}

TEST_F(FightTest, ADialogThatCannotOpenSendsTheAntHome) {
    standingPlayer({0, 0, -2});
    // Another panel is opening: the offer waits in the queue and is disposed there.
    Director::openingWaitPanelID = "busy";
    player->addHp(-1000);
    frames(2);
    ASSERT_EQ(Director::waitOpenPanelQueueList.size(), 1u);
    Director::waitOpenPanelQueueList[0].panel->dispose();
    Director::openingWaitPanelID.clear();
    Director::openPanelByQuene<PanelSuperRevivalDialog>();  // the queue moves on and reports the loss
    // A lost offer counts as a refusal. The ant lies at z = -2, so it is placed at once as in the
    // test above, and the death does not leave it waiting for an answer.
    EXPECT_NEAR(player->transform().position().z, -1.13f, 1e-5);
    EXPECT_EQ(player->assistantStep, 16);
    seconds(0.2f);
    EXPECT_EQ(player->currHp(), 100);
}

TEST_F(FightTest, NoFightSpeedStartsNoEntryAndIsLoggedOnce) {
    auto* boss = makeEnemy(3901, {0, 0, 0.5f});
    // The time between blows is 1000 / fight speed, which has no usable value at 0, so no entry is
    // made. The second call shows that the log line is not repeated.
    boss->startTimer();
    boss->startTimer();
    EXPECT_TRUE(boss->currTimerUid.empty());
    EXPECT_EQ(log->count("role 3901 has a fight speed of 0 or less"), 1);
}

// While the main ant steers through the reach it is no valid target; a fight ant standing
// there pauses the enemy only once it attacks it, and then takes the enemy's blows.
TEST_F(FightTest, AnAttackingFightAntMakesTheEnemyPauseAndHitBackWhileTheMainAntSteersNear) {
    auto* enemy = makeEnemy(3001, {0, 0, 0.5f});
    enemy->setTargetPos({-2, 0, 0}, {2, 0, 0});
    enemy->startMove();
    JoyStick::activeDir = true;
    standingPlayer(enemy->transform().position());
    // Built as a plain baseRoleScript, so that nothing but the test puts an enemy on its target
    // list. The fighter stays passive until that entry is added below.
    auto* fighter = engine::GameObject::create("fightAnt", stageObject)->addComponent<baseRoleScript>();
    fighter->setRoleId(2401);
    colliderOf(fighter);
    fighter->transform().setPosition(enemy->transform().position());
    frames(2);
    ASSERT_EQ(enemy->attackTargetRoleList.size(), 2u);
    seconds(0.5f);
    EXPECT_FALSE(enemy->bPauseMove) << "a fight ant that does not attack keeps the patrol going";

    fighter->attackTargetRoleList.push_back(engine::Ref<baseRoleScript>(enemy));  // it turns on the enemy
    frames(2);
    EXPECT_TRUE(enemy->bPauseMove);
    EXPECT_TRUE(enemy->hitedPlayerWarningObject->activeSelf());
    seconds(1.05f);
    // The blow comes about 1.08 s after the fighter turned on the enemy, one interval at fight
    // speed 1. The fighter has 10 hp, so a second blow would already have killed it.
    EXPECT_EQ(fighter->currHp(), 10 - 5) << "hit back one interval later";
    EXPECT_EQ(player->currHp(), 100) << "the steering main ant is spared";
}

// The dog only speeds up its animator: the first one among its children plays at 3.
TEST_F(FightTest, TheDogPlaysItsAnimatorThreeTimesAsFast) {
    // "body" stands before "tail" so that a search in child order meets it first; the untouched
    // speed of the tail shows that the search stops there.
    auto* dog = engine::instantiate(engine::Json::parse(R"({"name": "dog",
        "components": [{"type": "baseDogScript"}],
        "children": [{"name": "body", "components": [{"type": "Animator"}]},
                     {"name": "tail", "components": [{"type": "Animator"}]}]})"),
                                    stageObject)
                    ->getComponent<baseDogScript>();
    ASSERT_NE(dog, nullptr);
    engine::Animator* body = dog->gameObject()->findInDescendants("body")->getComponent<engine::Animator>();
    engine::Animator* tail = dog->gameObject()->findInDescendants("tail")->getComponent<engine::Animator>();
    EXPECT_EQ(dog->dogAnimator.get(), body);
    EXPECT_FLOAT_EQ(body->speed, 3);
    EXPECT_FLOAT_EQ(tail->speed, 1);
}


}  // namespace
