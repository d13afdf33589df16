// Carry areas (the food store's meat spot and the queen's egg spot), the trash can, the
// pay-to-build spot and its price display.
#include <gtest/gtest.h>

#include "game/world/RoomsWorld.h"
#include "framework/core/BASE_MSG.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/baseCarryAreaScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/moneyUnlockAreaScript.h"
#include "game/world/places/needMoneyContainerScript.h"
#include "game/world/places/trashCanScript.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

using namespace colony::test;

namespace {
// Sets up rooms with carry spots, ants and food. Contacts are made by calling the trigger methods
// directly, and the spots then hand over or take goods in timed steps of about 0.1 s. Waits of
// 0.05 s therefore cover one step. The joystick state is shared by the whole process, so a test
// that starts a drag also has to end it.
struct CarryAreaTest : RoomsWorld {
    void SetUp() override {
        RoomsWorld::SetUp();
        // Messages are recorded only from here on, so the list has to be in place before a test
        // makes its first contact.
        watch({BASE_MSG::MSG_ENTER_BUILDING_CARRY_AREA, BASE_MSG::MSG_EXIT_BUILDING_CARRY_AREA,
               BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA, BASE_MSG::MSG_EXIT_MACHINE_MONEY_UNLOCK_AREA});
    }
    // The food store 2201 with its meat spot (count label as first child) and holder.
    baseFoodStoreMeatCarryScript* makeStoreSpot() {
        auto* building = engine::instantiate(engine::Json::parse(R"({"name": "store",
            "components": [{"type": "baseFoodStoreBuildingScript", "initBuildingId": 2201}],
            "children": [{"name": "carry", "components": [{"type": "baseFoodStoreMeatCarryScript",
                          "carryHolder": {"ref": "holder"}}],
                          "children": [{"name": "label", "active": false, "components": [{"type": "CustomNumberScript"}]}]},
                         {"name": "holder"}]})"),
                                             stageObject);
        frames(1);
        return building->findInDescendants("carry")->getComponent<baseFoodStoreMeatCarryScript>();
    }
    // Step 10 is the one in which the meat spot accepts a feed ant on entry; one test passes 3 to
    // be refused.
    baseAssistantPlayerScript* feedAnt(int32_t step = 10) {
        engine::GameObject* obj = engine::GameObject::create("feedAnt", stageObject);
        // The carry anchor, found by this exact name. An ant without it refuses meat, and it is
        // made before the script is added.
        engine::GameObject::create("Guadian_carray", obj);
        auto* ant = obj->addComponent<baseAssistantPlayerScript>();
        ant->setRoleId(2001);
        ant->assistantStep = step;
        frames(1);
        return ant;
    }
    // Loads blocks up to the carry limit. The role must be able to take them, since the loop has
    // no other way to end.
    void fill(baseRoleScript* role) {
        while (!role->isMaxCarryed()) role->tryDoHitCarryObject(food(7001));
    }
};
}  // namespace

TEST_F(CarryAreaTest, MeatGoesToTheStandingMainAntFirstThenToFeedAntsOnePerStep) {
    makePlayer();
    auto* spot = makeStoreSpot();
    // Two pieces for four takers, so the order of service shows in who goes without.
    mgrFoodStoreBuilding::addMeatCount(2);
    auto* a = feedAnt();
    auto* b = feedAnt();
    auto* c = feedAnt();
    // The feed ants enter before the player, so the main ant's first turn cannot come from its
    // place in the order of entry.
    for (auto* ant : {a, b, c}) spot->onTriggerEnter(colliderOf(ant));
    spot->onTriggerEnter(colliderOf(player));
    frames(1);
    // Four ants entered but one message was sent: feed ants use the spot without announcing it.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_ENTER_BUILDING_CARRY_AREA).size(), 1u);
    seconds(0.05f);
    // First step: the standing main ant only.
    EXPECT_EQ(player->getCarryingFoodCount(7003), 1);
    EXPECT_EQ(a->getCarryingFoodCount(7003), 0);
    EXPECT_EQ(mgrFoodStoreBuilding::getMeatCount(), 1);

    // While the stick is held the feed ants are served, in list order.
    JoyStick::startDir({0, 0});
    seconds(0.2f);
    // One piece goes out per step and the first feed ant in the list takes it. The stock is then
    // 0, so the second gets nothing although several steps follow.
    EXPECT_EQ(a->getCarryingFoodCount(7003), 1);
    EXPECT_EQ(b->getCarryingFoodCount(7003), 0);
    EXPECT_EQ(mgrFoodStoreBuilding::getMeatCount(), 0);
    EXPECT_EQ(spot->carryHolder->childCount(), 0) << "no meat object is made without meat";
    JoyStick::endDir();

    auto* label = spot->carryAreaCountNumberScript.get();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    // The part before the underscore is the remaining stock, here 0. The label starts switched off
    // in the template, and the spot has turned it on by itself.
    EXPECT_EQ(label->numberValue(), "0_50");

    spot->onTriggerExit(colliderOf(player));
    for (auto* ant : {a, b, c}) spot->onTriggerExit(colliderOf(ant));
    // The flag falls only with everybody out; the main ant and each feed ant have to leave.
    EXPECT_FALSE(spot->bHiting);
}

TEST_F(CarryAreaTest, AFullMainAntStandingInTheSpotBlocksTheFeedAnts) {
    makePlayer();
    auto* spot = makeStoreSpot();
    mgrFoodStoreBuilding::addMeatCount(5);
    // Full of blocks, the main ant cannot take meat. It still holds the first turn because it
    // stands in the spot with the stick released.
    fill(player);
    auto* a = feedAnt();
    spot->onTriggerEnter(colliderOf(player));
    spot->onTriggerEnter(colliderOf(a));
    seconds(0.5f);
    EXPECT_EQ(a->getCarryingFoodCount(7003), 0);
    // Its leaving is the only change, so the meat that then reaches the feed ant shows that the
    // main ant was what held it back.
    spot->onTriggerExit(colliderOf(player));
    seconds(0.1f);
    EXPECT_GE(a->getCarryingFoodCount(7003), 1);
}

TEST_F(CarryAreaTest, MeatRefusedByAnAntWithoutACarryAnchorLeavesNoObjectBehind) {
    auto* spot = makeStoreSpot();
    mgrFoodStoreBuilding::addMeatCount(3);
    auto* bare = feedAnt();
    // Without its anchor this ant enters the spot normally but refuses each piece offered.
    engine::destroy(bare->gameObject()->childByName("Guadian_carray"));
    frames(1);
    auto* ant = feedAnt();
    // The refusing ant enters first and so is tried first. The ant behind it is reached only if a
    // refusal does not end the step.
    spot->onTriggerEnter(colliderOf(bare));
    spot->onTriggerEnter(colliderOf(ant));
    seconds(0.5f);  // six polls
    EXPECT_EQ(spot->carryHolder->childCount(), 0) << "no stray meat under the holder";
    EXPECT_EQ(bare->getCarryingFoodCount(7003), 0);
    // The ant after it is still served, and only taken meat is booked off the store.
    EXPECT_EQ(ant->getCarryingFoodCount(7003), 3);
    EXPECT_EQ(mgrFoodStoreBuilding::getMeatCount(), 0);
    // Counts meat over all objects of the host, not just under the holder, so a refused piece left
    // anywhere would push the total above the 3 that were taken.
    size_t meatObjects = 0;
    for (const auto& obj : host->objects())
        if (auto* f = obj->getComponent<carryFoodObjectScript>(); f && f->getFoodId() == 7003) ++meatObjects;
    EXPECT_EQ(meatObjects, 3u) << "refused objects are removed";
}

TEST_F(CarryAreaTest, AFeedAntEnteredInAnotherStepIsNeverServedByThatVisit) {
    auto* spot = makeStoreSpot();
    mgrFoodStoreBuilding::addMeatCount(5);
    auto* a = feedAnt(3);
    spot->onTriggerEnter(colliderOf(a));
    // The step is checked on entry only. The ant was not listed then, so changing to 10 inside the
    // spot does not help until it enters again.
    a->assistantStep = 10;
    seconds(0.3f);
    EXPECT_EQ(a->getCarryingFoodCount(7003), 0);
    EXPECT_TRUE(spot->hitedAssistantScriptList.empty());
}

TEST_F(CarryAreaTest, QueenSpotHandsTheNewestIdleEggAndNeverTheFlyingOne) {
    makePlayer();
    auto* building = engine::instantiate(engine::Json::parse(R"({"name": "queen",
        "components": [{"type": "baseQueneDeliveryBuildingScript", "initBuildingId": 2201}],
        "children": [{"name": "spot", "components": [{"type": "queneDeliveryCarryAreaScript"}]},
                     {"name": "body", "children": [{"name": "carryHolder"}]}]})"),
                                         stageObject);
    frames(1);
    auto* spot = building->findInDescendants("spot")->getComponent<queneDeliveryCarryAreaScript>();
    engine::GameObject* holder = building->findInDescendants("carryHolder");
    std::vector<engine::GameObject*> eggs;
    for (int i = 0; i < 3; ++i) {
        // The eggs are marked idle by hand, and the last one made is the newest.
        eggs.push_back(mgrGame::genCarryFoodObject(7002, holder));
        eggs.back()->getComponent<carryFoodObjectScript>()->bIdle = true;
    }
    // A tween of 5 s outlasts the test. The third egg is marked idle but still moving, so it is
    // left out: 3 - 1 = 2 can be handed over, and the newest of those is eggs[1].
    tween::localMove(eggs[2]->transform(), {0, 1, 0}, 5);  // still flying in
    EXPECT_EQ(spot->getOwnedCarryObjectCount(), 2);
    EXPECT_EQ(spot->getValidCarryObject(player), eggs[1]);
    EXPECT_FALSE(spot->enableAssistantCarry());
    auto* ant = feedAnt();
    spot->onTriggerEnter(colliderOf(ant));
    // The queen's spot does not let assistants carry, so even an ant in the accepted step is not
    // listed.
    EXPECT_TRUE(spot->hitedAssistantScriptList.empty());
}

TEST_F(CarryAreaTest, TrashCanTakesOneBlockPerStepPerListingAndLeavesOtherFood) {
    makePlayer();
    auto* can = engine::GameObject::create("can", stageObject)->addComponent<trashCanScript>();
    // The meat is picked up first and lies under the blocks, so the can must choose by food id and
    // not by place in the stack.
    auto* meat = food(7003);
    player->tryDoHitCarryObject(meat);
    player->tryDoHitCarryObject(food(7001));
    player->tryDoHitCarryObject(food(7001));
    seconds(0.3f);
    // The can, unlike the meat spot, also serves a player who is walking. Two blocks then go in
    // two steps, 2 to 1 to 0.
    JoyStick::startDir({0, 0});  // walking through
    can->onTriggerEnter(colliderOf(player));
    seconds(0.05f);
    EXPECT_EQ(player->getCarryingFoodCount(7001), 1);
    seconds(0.08f);
    EXPECT_EQ(player->getCarryingFoodCount(7001), 0);
    // Further steps pass with only meat left, which must stay with the player as the very same
    // object.
    seconds(0.2f);
    ASSERT_EQ(player->carryedGameObjestList.size(), 1u);
    EXPECT_EQ(player->carryedGameObjestList[0].get(), meat);
    can->onTriggerExit(colliderOf(player));
    EXPECT_FALSE(can->bHiting);
    JoyStick::endDir();

    // Listed twice (two colliders): two blocks per step.
    auto* ant = makeDigAnt();
    for (int i = 0; i < 4; ++i) ant->tryDoHitCarryObject(food(7001));
    seconds(0.3f);
    // Entering twice lists the ant twice and each listing takes one block per step, so 4 becomes 2
    // after the first step.
    can->onTriggerEnter(colliderOf(ant));
    can->onTriggerEnter(colliderOf(ant));
    seconds(0.05f);
    EXPECT_EQ(ant->getCarryingFoodCount(7001), 2);
}

TEST_F(CarryAreaTest, ASpotLockedAtStartStaysBelowAndOnlyBuildingTellsOfTheAnt) {
    makePlayer();
    // The building id is set after the object is made but before its first frame, because the spot
    // decides at its start whether it is locked.
    auto make = [&](int32_t id) {
        auto* obj = engine::instantiate(engine::Json::parse(R"({"name": "spot", "position": [1, 0, 2],
            "components": [{"type": "moneyUnlockAreaScript", "buildingEffectObj": {"ref": "eff"}}],
            "children": [{"name": "eff", "active": false}, {"name": "container", "scale": [0.5, 0.5, 0.5]}]})"),
                                        stageObject);
        auto* s = obj->getComponent<moneyUnlockAreaScript>();
        s->buildingId = id;
        frames(1);
        return s;
    };
    auto* locked = make(8001);
    EXPECT_FLOAT_EQ(locked->transform().position().y, -1000);
    // The unlock comes after the start, when the height has already been settled, so the spot
    // stays at -1000.
    mgrBuilding::markUnlockedBuildingId(8001);
    frames(2);
    EXPECT_FLOAT_EQ(locked->transform().position().y, -1000) << "kept as it stands: it stays below";

    // The same building id, now unlocked before the start: this spot keeps the height it was
    // placed at.
    auto* unlocked = make(8001);
    EXPECT_FLOAT_EQ(unlocked->transform().position().y, 0);
    unlocked->onTriggerEnter(colliderOf(player));
    unlocked->onTriggerExit(colliderOf(player));
    // The building is not under construction, so neither entering nor leaving is announced.
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA).empty());
    frames(3);
    // The container is scaled to 0.5 in the template and must be back at full size within a few
    // frames.
    EXPECT_FLOAT_EQ(unlocked->gameObject()->findInDescendants("container")->transform().localScale().x, 1);

    // The payment has to come before the spot is made, so that its start already finds
    // construction under way and switches the effect on.
    mgrBuilding::addUnlockBuildingCostedMoney(8007, 5);  // paid: under construction
    ASSERT_TRUE(mgrBuilding::isBuildingBuild(8007));
    auto* building = make(8007);
    EXPECT_TRUE(building->buildingEffectObj->activeSelf());
    building->onTriggerEnter(colliderOf(player));
    building->onTriggerExit(colliderOf(player));
    ASSERT_EQ(eventsOf(BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA).size(), 1u);
    // The message carries the building id as text, which tells the listener which spot was
    // entered.
    EXPECT_EQ(textOf(eventsOf(BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA)[0].payload), "8007");
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_EXIT_MACHINE_MONEY_UNLOCK_AREA).size(), 1u);
}

TEST_F(CarryAreaTest, PriceDisplayCentresIconAndNumberFromTheNumbersWidth) {
    auto t = engine::Json::parse(R"({"name": "price",
        "components": [{"type": "needMoneyContainerScript", "needMoneyIcon": {"ref": "icon"},
                        "scriptNumber": {"ref": "num"}, "rendererBg": {"ref": "bg"}}],
        "children": [{"name": "bg", "components": [{"type": "SpriteRenderer"}]}, {"name": "icon"},
                     {"name": "num", "components": [{"type": "CustomNumberScript"}],
                      "children": [{"name": "originNumber", "active": false, "children": []}, {"name": "showNumber"}]}]})");
    // Adds one child per digit, named after it, under the hidden originNumber. These are the
    // glyphs the number is built from, so they have to exist before the object is made.
    for (const char* c = "0123456789"; *c; ++c) t["children"][2]["children"][0]["children"].push_back({{"name", std::string(1, *c)}});
    auto* obj = engine::instantiate(t, stageObject);
    frames(1);
    auto* price = obj->getComponent<needMoneyContainerScript>();
    CustomNumberScript* number = price->scriptNumber.get();
    struct Case {
        const char* value;
        // With w as the total width, the icon sits at -(w / 2 + 0.05) and the background is w +
        // 0.46 but at least 1. For "1250", w = 2.43 gives -1.265 and 2.89. For "7", w = 0.5 gives
        // -0.3, and 0.96 is raised to 1. The number itself stays at 0.23.
        float numberWidth, width, bg, icon, x;
    } cases[] = {
        {"7", 1.02f, 0.5f, 1, -0.3f, 0.23f},         // (1.02 - 0.02) / 2: the background stays at 1
        {"1250", 0.68f, 2.43f, 2.89f, -1.265f, 0.23f},  // four glyphs of the defaults
        {nullptr, 0.68f, 0, 1, -0.05f, 0.23f},        // reset: nothing shown
    };
    for (const auto& c : cases) {
        // The glyph width goes in before the value, so the glyphs are laid out with the width of
        // this case and not the previous one.
        number->numberWidth = c.numberWidth;
        if (c.value) number->setNumberValue(c.value);
        else number->resetNumber();
        // Runs after the number has changed, since icon and background are placed from the width
        // it has at this moment.
        price->adaptUi();
        const std::string at = c.value ? c.value : "reset";
        EXPECT_NEAR(number->totalNumberWidth(), c.width, 1e-5) << at;
        EXPECT_NEAR(price->rendererBg->size.x, c.bg, 1e-5) << at;
        EXPECT_NEAR(price->needMoneyIcon->transform().localPosition().x, c.icon, 1e-5) << at;
        EXPECT_NEAR(number->transform().localPosition().x, c.x, 1e-5) << at;
    }
}
