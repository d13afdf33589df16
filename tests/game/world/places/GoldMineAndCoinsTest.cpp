// Coins of a building's coin list and receive areas, the gold mine's money trees (looks by
// stock, the fell area's attack timer, a unit per attack event, rewards), the diamond
// pick-up and the character controller's solid contact with a coin.
#include <gtest/gtest.h>

#include "game/world/ActorWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/res/ResLoader.h"
#include "game/state/constants/BUILDING_STATUS.h"
#include "game/state/constants/ROLE_ANI_STATUS.h"
#include "game/state/mItem.h"
#include "game/state/mgrDiamondTree.h"
#include "game/state/mgrGame.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/baseEnemyScript.h"
#include "game/world/places/QianScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/baseGoldMineBuildingScript.h"
#include "game/world/places/carryUnlockAreaScript.h"
#include "game/world/places/yaoqianshuScripts.h"
#include "platform/engine/Asset.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Template.h"

using namespace colony::test;

namespace {

// The tests build small rooms, a gold mine and pick-ups from tables and cached prefabs held in
// this code, then trigger them by direct contact calls or attack events. Coins leave their
// building's list at once but are credited later, when their flight ends, so stock and messages
// are checked at different times. The mine takes its trees and guard from the building row and its
// places from the dig area; the trees keep their stock in mgrDiamondTree under the building id and
// tree index. Whether the guard was killed is saved there too and sets how much one felled unit
// gives. Tables, prefabs and links must therefore be in place before the mine gets its id.
const char* kTables = R"({
  "building_db": {
    "8002": {"id": "8002", "buildingType": 21, "costMoney": 100},
    "2201": {"id": "2201", "buildingType": 22, "costMoney": 0},
    "8004": {"id": "8004", "buildingType": 23, "costMoney": 0, "goldOutputItemArr": [2, 1], "goldGuardId": 2701}
  },
  "role_db": {
    "1001": {"id": "1001", "roleType": 1, "propertyRatio": 1},
    "2701": {"id": "2701", "roleType": 7, "propertyRatio": 1, "prefab": "guard.prefab"}
  },
  "role_type_level_db": {
    "10": {"id": "10", "roleType": 1, "level": 0, "propertyHp": 100, "propertyCarryCount": 2,
           "propertyMoveSpeed": 3, "propertyFightSpeed": 2, "propertyFightAttack": 10},
    "70": {"id": "70", "roleType": 7, "level": 0, "roleId": "2701", "propertyHp": 30, "propertyFightSpeed": 1,
           "propertyFightAttack": 5}
  },
  "diamond_tree_db": {
    "1": {"id": "1", "maxCount": 3, "fullGapTime": 600},
    "2": {"id": "2", "maxCount": 3, "fullGapTime": 300}
  }
})";

// The prefab paths have to match what the mine and its trees ask for, because the test prefabs are
// found only through their cache keys.
constexpr const char* kYellow = "Assets/Game/res/prefab/gold/yellowYaoqianshu.prefab";
constexpr const char* kBlue = "Assets/Game/res/prefab/gold/blueYaoqianshu.prefab";
constexpr const char* kGuard = R"({"name": "guard", "components": [{"type": "baseGoldGuardScript"}],
    "children": [{"name": "model", "components": [{"type": "Animator"}, {"type": "NpcAnimatorEventScript"}]}]})";

// This puts a parsed prefab straight into the loader's object cache, so that a later load by the
// same path finds it there and needs no asset file. The key must come from the loader's own key
// function, with the same empty second part.
void cache(const std::string& path, const std::string& json) {
    auto asset = std::make_shared<engine::PrefabAsset>(path, engine::Json::parse(json));
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(path, "")] = ResObject{"test", asset, 1};
}

// The tree has four looks under its shape holder, of which one shows at a time. The fell collider
// starts disabled, so a test that finds it enabled knows the mine switched it on.
std::string treeTemplate(const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "yaoqianshuScript",
        "shapeHolderObject": {"ref": "shape"}}],
      "children": [{"name": "shape", "children": [{"name": "l0"}, {"name": "l1"}, {"name": "l2"}, {"name": "l3"}]},
                   {"name": "fell", "components": [{"type": "yaoqianshuFellAreaScript"},
                     {"type": "SphereCollider", "isTrigger": true, "radius": 1, "enabled": false}]}]})";
}

struct GoldMineAndCoinsTest : ActorWorld {
    void SetUp() override {
        ActorWorld::SetUp();
        // The tables go in before the tree manager is created and gets its first frame, so its
        // rows already exist when it starts.
        withTables(kTables);
        engine::GameObject::create("trees")->addComponent<mgrDiamondTree>();
        frames(1);
        watch({BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY, BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI});
        cache(kYellow, treeTemplate("yellow"));
        cache(kBlue, treeTemplate("blue"));
        cache("guard.prefab", kGuard);
        cache("Assets/Art/effect/prefab/943_e_stone_yellow.prefab", R"({"name": "hitYellow"})");
        cache("Assets/Art/effect/prefab/943_e_stone_blue.prefab", R"({"name": "hitBlue"})");
    }
    // Item 2 is the coin and item 1 the diamond. Tests compare against a count taken beforehand
    // and so do not depend on the starting stock.
    int64_t coins() const { return mItem::Inst->getItemCountIgnoreAdapt("2"); }
    int64_t diamonds() const { return mItem::Inst->getItemCountIgnoreAdapt("1"); }

    // A building under the stage root with `n` coins of `value` in its coin list.
    baseBuildingScript* coinRoom(int n, int32_t value, int32_t status = 1) {
        auto* obj = engine::GameObject::create("room", stageObject);
        auto* building = obj->addComponent<baseBuildingScript>();
        // The status decides whether the ant can collect here at all: 0 makes the building ignore
        // it. It is set before the frame below, in which the new components start.
        building->buildingStatus = status;
        for (int i = 0; i < n; ++i) {
            auto* coin = engine::GameObject::create("coin" + std::to_string(i), obj);
            coin->transform().setLocalPosition({static_cast<float>(i), 0, 0});
            auto* q = coin->addComponent<QianScript>();
            q->moneyValue = value;
            // The link goes both ways. The building lists the coin, and the coin knows its
            // building, which is how touching one coin can collect the whole list.
            q->targetBuildingScript = engine::Ref<baseBuildingScript>(building);
            building->qianObjectList.emplace_back(coin);
        }
        frames(1);
        return building;
    }
    // The collider is added on the first call and reused afterwards, so repeated contacts come
    // from the same collider and the ant never gets a second one here.
    engine::Collider& playerCollider() {
        auto* c = player->gameObject()->getComponent<engine::SphereCollider>();
        return c ? *c : *player->gameObject()->addComponent<engine::SphereCollider>();
    }
    int activeChildren(engine::GameObject* obj) const {
        int n = 0;
        for (int i = 0; i < obj->childCount(); ++i) n += obj->child(i)->activeSelf() ? 1 : 0;
        return n;
    }

    // The gold mine 8004 placed by a dig area whose "buildingHolder" has two marks and
    // whose "enemyFightHolder" (at (4, 0, 0)) has one at (6, 0, 0).
    baseGoldMineBuildingScript* goldMine() {
        auto* areaObj = engine::GameObject::create("dig", stageObject);
        auto* area = areaObj->addComponent<carryUnlockAreaScript>();
        auto* holder = engine::GameObject::create("buildingHolder", areaObj);
        engine::GameObject::create("m0", holder)->transform().setPosition({10, 0, 0});
        engine::GameObject::create("m1", holder)->transform().setPosition({20, 0, 5});
        auto* fightHolder = engine::GameObject::create("enemyFightHolder", areaObj);
        fightHolder->transform().setPosition({4, 0, 0});
        engine::GameObject::create("g0", fightHolder)->transform().setPosition({6, 0, 0});
        auto* obj = engine::GameObject::create("mine", stageObject);
        auto* unlock = engine::GameObject::create("unlock", obj);
        auto* mine = obj->addComponent<baseGoldMineBuildingScript>();
        // The holder for the grown objects and the dig area with its marks are linked before the
        // id is set, because setting the id leads the mine to place its trees and guard. The three
        // frames let that finish.
        mine->unlockObject = engine::Ref<engine::GameObject>(unlock);
        mine->scriptUnlockArea = engine::Ref<carryUnlockAreaScript>(area);
        mine->setBuildingId(8004);
        frames(3);
        return mine;
    }
    std::vector<baseGoldGuardScript*> guards(baseGoldMineBuildingScript* mine) {
        // Inactive objects are included, so a guard that was spawned but hidden would be counted
        // as well.
        return mine->unlockObject->getComponentsInChildren<baseGoldGuardScript>(true);
    }
    yaoqianshuScript* tree(baseGoldMineBuildingScript* mine, int index) {
        for (auto* t : mine->unlockObject->getComponentsInChildren<yaoqianshuScript>(true))
            if (t->goldTreeIndex == index) return t;
        return nullptr;
    }
    void attackEvent(baseRoleScript* who) {
        // The payload must be a reference to the base role type, even for the main ant, because a
        // std::any is read back by its exact type. The frame afterwards lets the event reach the
        // trees.
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI, engine::Ref<baseRoleScript>(who));
        frames(1);
    }
};

TEST_F(GoldMineAndCoinsTest, TouchedCoinFliesTheWholeListCreditsEachCoinAndAnnouncesTheTotalOnce) {
    makePlayer();
    auto* room = coinRoom(3, 5, BUILDING_STATUS::MONEY_CAN_GET);
    // The pointer is taken now because the touch empties the list. It is used again at the end for
    // the second touch of the same coin.
    engine::GameObject* first = room->qianObjectList.front().get();
    const int64_t before = coins();
    first->getComponent<QianScript>()->onCollisionEnter(playerCollider());
    // The list and the status change within the touch itself, long before any coin is credited. A
    // second contact during the flight therefore finds nothing left to collect.
    EXPECT_TRUE(room->qianObjectList.empty());
    EXPECT_EQ(room->buildingStatus, 1);
    seconds(0.75f);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY).empty());
    seconds(0.1f);
    auto ev = eventsOf(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY);
    ASSERT_EQ(ev.size(), 1u);
    // Three coins of 5 make one message of 15, sent between 0.75 and 0.85 s. The credits are
    // checked after another half second, when the coins have landed and are no longer showing.
    EXPECT_EQ(std::any_cast<int64_t>(ev[0].payload), 15);
    seconds(0.5f);
    EXPECT_EQ(coins(), before + 15);
    EXPECT_EQ(activeChildren(room->gameObject()), 0);
    // A second touch of a collected coin does nothing.
    first->getComponent<QianScript>()->onCollisionEnter(playerCollider());
    seconds(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY).size(), 1u);
    EXPECT_EQ(coins(), before + 15);
}

TEST_F(GoldMineAndCoinsTest, MainAntControllerTouchesASolidCoin) {
    makePlayer();
    auto* room = coinRoom(2, 7);
    engine::GameObject* coin = room->qianObjectList.front().get();
    // This collider is solid, not a trigger, and no contact method is called by hand. Placing the
    // ant on the coin makes the character controller itself report the contact, and 2 coins of 7
    // then give 14.
    coin->addComponent<engine::SphereCollider>()->radius = 0.3f;
    player->gameObject()->addComponent<engine::CharacterController>()->radius = 0.3f;
    player->transform().setPosition(coin->transform().position());
    const int64_t before = coins();
    seconds(1.5f);
    EXPECT_EQ(coins(), before + 14);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY).size(), 1u);
}

TEST_F(GoldMineAndCoinsTest, ReceiveAreaMarksItsKeyThenCreditsAtMostOneCoin) {
    makePlayer();
    auto* room = coinRoom(3, 5);
    auto* areaObj = engine::GameObject::create("area", room->gameObject());
    auto* area = areaObj->addComponent<baseReceiveMoneyAreaScript>();
    // The key is set before the area's first frame, in which an area whose key is already marked
    // hides itself. The number 42 is saved as the text "42".
    area->receiveGuideMoneyKey = 42;
    frames(1);
    const int64_t before = coins();
    area->onTriggerEnter(playerCollider());
    seconds(0.3f);
    EXPECT_TRUE(mgrGame::isReceiveGuideMoney("42"));
    EXPECT_TRUE(room->qianObjectList.empty());
    // At 0.3 s the list is empty and the key is marked, but nothing has been credited. Later the
    // three coins of 5 add just 1 in total: here they are a show, and their values do not count.
    EXPECT_EQ(coins(), before);
    seconds(1.2f);
    EXPECT_EQ(coins(), before + 1);
    auto ev = eventsOf(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY);
    ASSERT_EQ(ev.size(), 1u);
    // This message carries a 32-bit amount, while a touched coin sends a 64-bit one. any_cast
    // throws when the type differs, so a receiver has to know which of the two it reads.
    EXPECT_EQ(std::any_cast<int32_t>(ev[0].payload), 1);

    // The same key in a later stage: the area is gone at once.
    auto* again = engine::GameObject::create("again", stageObject);
    again->addComponent<baseReceiveMoneyAreaScript>()->receiveGuideMoneyKey = 42;
    frames(1);
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(GoldMineAndCoinsTest, ReceiveAreaCases) {
    makePlayer();
    struct Case {
        const char* name;
        bool inBuilding;
        int32_t status;
        bool directBox;
        int listCoins;
        int boxCoins;
        int64_t credited;
        int leftInList;
    } cases[] = {
        // A building without a status ignores the ant (kept as written).
        {"no status yet", true, 0, false, 3, 0, 0, 3},
        // 25 coins: the first 20 fly, the other 5 vanish at once; 1 is credited.
        {"twenty five", true, 1, false, 25, 0, 1, 0},
        // A direct box outside any building: its coins fly, nothing is credited.
        {"box outside", false, 0, true, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        engine::GameObject* parent = stageObject;
        baseBuildingScript* room = nullptr;
        if (c.inBuilding) {
            room = coinRoom(c.listCoins, 5, c.status);
            parent = room->gameObject();
        }
        auto* areaObj = engine::GameObject::create("area", parent);
        auto* area = areaObj->addComponent<baseReceiveMoneyAreaScript>();
        area->bDirectReceiveBox = c.directBox;
        for (int i = 0; i < c.boxCoins; ++i) engine::GameObject::create("c", areaObj)->addComponent<QianScript>()->moneyValue = 3;
        frames(1);
        const int64_t before = coins();
        // The list is copied before the trigger empties it. Otherwise the 25 coins could not be
        // found again to count how many are still flying at 0.25 s.
        const auto listed = room ? room->qianObjectList : std::vector<engine::Ref<engine::GameObject>>{};
        area->onTriggerEnter(playerCollider());
        seconds(0.25f);
        if (c.listCoins == 25) {
            int flying = 0;
            for (const auto& q : listed) flying += q->activeSelf() ? 1 : 0;
            EXPECT_EQ(flying, 20);
        }
        seconds(1.5f);
        EXPECT_EQ(coins(), before + c.credited);
        EXPECT_EQ(eventsOf(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY).size(), c.credited > 0 ? 1u : 0u);
        if (room) {
            EXPECT_EQ(static_cast<int>(room->qianObjectList.size()), c.leftInList);
        }
        if (c.boxCoins) {
            EXPECT_EQ(areaObj->childCount(), 0);
        }
        area->onTriggerExit(playerCollider());
        // A room takes its area with it when destroyed. Without a room the parent is the stage
        // itself, which later cases still need, so only the area goes.
        engine::destroy(parent == stageObject ? areaObj : parent);
        frames(1);
    }
}

TEST_F(GoldMineAndCoinsTest, GoldMineGrowsItsTreesByOutputItemAtTheHolderMarks) {
    // The output list is 2, 1. Index 0 gives item 2, the yellow tree at the first mark (10, 0, 0),
    // and index 1 gives item 1, the blue tree at the second mark (20, 0, 5).
    auto* mine = goldMine();
    auto* yellow = tree(mine, 0);
    auto* blue = tree(mine, 1);
    ASSERT_TRUE(yellow && blue);
    EXPECT_EQ(yellow->gameObject()->name(), "yellow");
    EXPECT_EQ(yellow->downItemId, 2);
    EXPECT_EQ(blue->gameObject()->name(), "blue");
    EXPECT_EQ(blue->downItemId, 1);
    EXPECT_EQ(blue->transform().position(), (engine::Vector3{20, 0, 5}));
    EXPECT_EQ(yellow->transform().position(), (engine::Vector3{10, 0, 0}));
    EXPECT_TRUE(blue->gameObject()->findInDescendants("fell")->getComponent<engine::SphereCollider>()->enabled());
    // Asked again, it grows nothing more.
    mine->onBuildingIdInited();
    frames(2);
    EXPECT_EQ(mine->unlockObject->getComponentsInChildren<yaoqianshuScript>(true).size(), 2u);
}

TEST_F(GoldMineAndCoinsTest, GoldMineStandsItsGuardAtTheFightHolderWhileItLives) {
    auto* mine = goldMine();
    auto found = guards(mine);
    ASSERT_EQ(found.size(), 1u);
    baseGoldGuardScript* guard = found[0];
    // The kill further down subtracts the full health, so a guard without any would make that step
    // meaningless.
    ASSERT_GT(guard->totalHp(), 0);
    EXPECT_TRUE(guard->gameObject()->activeInHierarchy());
    EXPECT_EQ(guard->roleId(), 2701);
    EXPECT_EQ(guard->roleType, ROLE_TYPE::GOLD_GUARD);
    EXPECT_EQ(guard->bornBuildingId, 8004);
    EXPECT_EQ(guard->transform().position(), (engine::Vector3{6, 0, 0}));
    // Its model faces the holder.
    const engine::Vector3 facing = guard->rootObject->transform().forward();
    EXPECT_NEAR(facing.x, -1, 1e-4);
    EXPECT_NEAR(facing.z, 0, 1e-4);
    // Killed, it records the kill for its mine.
    guard->addHp(-guard->totalHp());
    frames(1);
    EXPECT_TRUE(mgrDiamondTree::isGoldGuardKilled(8004));
    EXPECT_FALSE(guard->gameObject()->activeSelf());
}

TEST_F(GoldMineAndCoinsTest, GoldMineWhoseGuardWasKilledSpawnsNone) {
    // The kill is saved before the mine is placed, so no guard is spawned at all. The empty log
    // shows that this is a normal case and not a failed spawn.
    mgrDiamondTree::markGoldGuardKilled(8004);
    EXPECT_TRUE(guards(goldMine()).empty());
    EXPECT_FALSE(log->contains("guard"));
}

TEST_F(GoldMineAndCoinsTest, TreeLookFollowsItsStock) {
    auto* mine = goldMine();
    auto* t = tree(mine, 0);
    engine::GameObject* shape = t->shapeHolderObject.get();
    // It returns the first look that is active, or -1 if none is. It would not notice a second
    // look showing at the same time.
    auto shown = [&] {
        for (int i = 0; i < shape->childCount(); ++i)
            if (shape->child(i)->activeSelf()) return i;
        return -1;
    };
    // 3 units, 4 looks: 3 and 2 left show look 0, 1 left look 1, none look 3.
    const int expected[] = {0, 0, 1, 3};
    for (int left = 3; left >= 0; --left) {
        SCOPED_TRACE(left);
        EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8004, 0), left);
        t->adaptDiamondTree();
        EXPECT_EQ(shown(), expected[3 - left]);
        // The stock is lowered directly in the manager, without an attack, so the tree does not
        // hear of it. That is why the look is refreshed by hand at the top of the next pass.
        mgrDiamondTree::downOneDiamond(8004, 0);
    }
}

TEST_F(GoldMineAndCoinsTest, FellAreaAttacksAtFightSpeedAndEachMainAntAttackFellsAUnit) {
    makePlayer();
    auto* mine = goldMine();
    auto* t = tree(mine, 0);
    auto* area = t->gameObject()->findInDescendants("fell")->getComponent<yaoqianshuFellAreaScript>();
    const int64_t before = coins();
    area->onTriggerEnter(playerCollider());
    EXPECT_EQ(t->scriptPlayer.get(), player);
    // Fight speed 2: an attack every 500 ms, the first at the first tick.
    frames(2);
    EXPECT_EQ(player->getCurrAniStatus(), ROLE_ANI_STATUS::attack);
    // The ant is put back to idle so that the next attack shows up as a change. At 0.45 s the 500
    // ms interval is not over yet; at 0.55 s it is.
    player->playIdle();
    seconds(0.45f);
    EXPECT_NE(player->getCurrAniStatus(), ROLE_ANI_STATUS::attack);
    seconds(0.1f);
    EXPECT_EQ(player->getCurrAniStatus(), ROLE_ANI_STATUS::attack);

    // Steering pauses the attacks without leaving the area.
    player->playIdle();
    JoyStick::activeDir = true;
    // The wait is longer than one interval, so an attack would certainly have fallen into it if
    // steering did not hold it back.
    seconds(0.6f);
    EXPECT_NE(player->getCurrAniStatus(), ROLE_ANI_STATUS::attack);
    JoyStick::activeDir = false;

    // Guard alive: 1 coin a unit; another actor's attack never hits the tree.
    attackEvent(player);
    // The stock has gone from 3 to 2 by this one event. The attacks played by the timer above cost
    // nothing, so a unit falls on the attack event and not when the timer starts the animation.
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8004, 0), 2);
    EXPECT_EQ(coins(), before + 1);
    // This role is not the ant standing in the fell area, so its attack event leaves stock and
    // coins unchanged.
    auto* other = engine::GameObject::create("enemy", stageObject)->addComponent<baseRoleScript>();
    attackEvent(other);
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8004, 0), 2);
    // Guard dead: 10 a unit.
    mgrDiamondTree::markGoldGuardKilled(8004);
    attackEvent(player);
    EXPECT_EQ(coins(), before + 11);
    EXPECT_TRUE(t->fellEffectObject);
    // 1 of 3 left shows look 1 of the four; the hit effect below the looks is not one.
    engine::GameObject* shape = t->shapeHolderObject.get();
    EXPECT_TRUE(shape->child(1)->activeSelf());
    EXPECT_FALSE(shape->child(0)->activeSelf() || shape->child(2)->activeSelf() || shape->child(3)->activeSelf());
    EXPECT_TRUE(t->fellEffectObject->activeSelf());
    attackEvent(player);
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8004, 0), 0);
    // An empty tree gives nothing.
    attackEvent(player);
    // The sum is 1 with the guard alive plus 10 and 10 after its death, which makes 21. The fourth
    // hit finds an empty tree and adds nothing.
    EXPECT_EQ(coins(), before + 21);

    // Leaving stops the attacks; entering the empty tree starts none.
    area->onTriggerExit(playerCollider());
    EXPECT_FALSE(t->scriptPlayer);
    area->onTriggerEnter(playerCollider());
    EXPECT_TRUE(area->currTimerUid.empty());
    EXPECT_FALSE(t->scriptPlayer);
}

TEST_F(GoldMineAndCoinsTest, HitEffectHidesThreeSecondsAfterTheLastHit) {
    makePlayer();
    auto* mine = goldMine();
    auto* t = tree(mine, 1);
    // The ant is set directly instead of entering the fell area, so no attack timer runs and the
    // only hits are the events sent here.
    t->scriptPlayer = engine::Ref<playerScript>(player);
    const int64_t before = diamonds();
    attackEvent(player);
    frames(2);
    ASSERT_TRUE(t->fellEffectObject);
    EXPECT_EQ(t->fellEffectObject->name(), "hitBlue");
    attackEvent(player);
    seconds(2.0f);
    attackEvent(player);
    seconds(2.0f);
    // The third hit came 2 s ago and the first two about 4 s ago. The effect still shows, so a new
    // hit restarts the 3 s; after another 1.2 s it is gone.
    EXPECT_TRUE(t->fellEffectObject->activeSelf());
    seconds(1.2f);
    EXPECT_FALSE(t->fellEffectObject->activeSelf());
    // The tree holds 3 units, just enough for the three hits, and with the guard alive each gives
    // one diamond.
    EXPECT_EQ(diamonds(), before + 3);
}

TEST_F(GoldMineAndCoinsTest, FellAreaWithoutFightSpeedStartsNoTimerAndLogsOnce) {
    // The row with fight speed 0 is loaded before the ant is made. The building and tree rows from
    // the setup still apply, since the mine below grows its trees from them.
    withTables(R"({"role_type_level_db": {"10": {"id": "10", "roleType": 1, "level": 0, "propertyHp": 100,
                   "propertyCarryCount": 2, "propertyMoveSpeed": 3, "propertyFightSpeed": 0}}})");
    makePlayer();
    auto* mine = goldMine();
    auto* area = tree(mine, 0)->gameObject()->findInDescendants("fell")->getComponent<yaoqianshuFellAreaScript>();
    area->onTriggerEnter(playerCollider());
    area->onTriggerExit(playerCollider());
    area->onTriggerEnter(playerCollider());
    // An interval of 1000 / 0 ms does not exist, so entering starts no timer. The second entry
    // behaves the same way but adds no second log line.
    EXPECT_TRUE(area->currTimerUid.empty());
    EXPECT_EQ(log->count("no fight speed"), 1);
}

TEST_F(GoldMineAndCoinsTest, DiamondPickUpGrantsOneAndGoesToItsPool) {
    makePlayer();
    auto* obj = engine::GameObject::create("zuan", stageObject);
    auto* eff = engine::GameObject::create("eff", obj);
    auto* unit = obj->addComponent<yaoqianshuZuanshiUnitScript>();
    unit->effectObject = engine::Ref<engine::GameObject>(eff);
    auto* c = obj->addComponent<engine::SphereCollider>();
    // The pick-up works as a trigger, unlike the solid coin, and its collider must be off after
    // the pick-up so that one diamond is not granted twice.
    c->isTrigger = true;
    frames(1);
    const int64_t before = diamonds();
    unit->onTriggerEnter(playerCollider());
    EXPECT_EQ(diamonds(), before + 1);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_FALSE(c->enabled());
    // The object is detached from the stage, so it does not go away with the stage while the pool
    // holds it.
    EXPECT_EQ(obj->transform().parent(), nullptr);
    // Getting the very same object back by its key proves that it was handed to the pool and not
    // destroyed.
    auto pooled = Pool::Inst().getByKey<engine::Ref<engine::GameObject>>("zuanshi_object_key", false);
    EXPECT_EQ(pooled.get(), obj);
}

}  // namespace
