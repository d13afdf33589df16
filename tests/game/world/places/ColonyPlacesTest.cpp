// The colony's places: egg holes (slot states, markers, eggs in, meat to a tired ant from
// the main ant or the feed ants, the incubating dialog), the queen's room (texts, eggs
// laid one after another, eggs owed at load), incubator and food-store refreshes, the
// machine track, the snail spot, the research area and the food tip.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/world/ActorWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/res/ResLoader.h"
#include "framework/view/Director.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/state/mgrResearch.h"
#include "game/ui/dialogs/PanelHireNannyDialog.h"
#include "game/ui/dialogs/PanelIncubatingDialog.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/places/RoomBuildingScripts.h"
#include "game/world/places/baseRealMachineModelScript.h"
#include "game/world/places/buildingGeneticAreaScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/snailAreaObjectScript.h"
#include "game/world/places/tipFoodIconScript.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/ui/Package.h"

using colony::test::ActorWorld;

namespace {
// A helper ant of the colony for the holes and spots.
struct ColonyAntProbe : baseAssistantPlayerScript {
    // Counts prepareWork calls, so the snail test can tell that a spawned ant was sent to work
    // once and not twice.
    int prepared = 0;
    // Jumps to the target at once instead of walking there, so a test can compare the ant's
    // position with the requested spot a few frames after the spawn.
    void prepareWork(engine::Vector3 position) override {
        ++prepared;
        transform().setPosition(position);
    }
};
// Registration makes the type usable by name in template JSON. The cached prefabs in SetUp rely on
// it.
ENGINE_REGISTER_COMPONENT(ColonyAntProbe);

// Each test uses only a few of these rows. 8001 and 8006 have normal slots only. 8010 has its
// super slot at index 2 and 8011 at index 1, so a super hole has to be made with that same index.
// The two roles with a "prefab" path are the ones the game code itself spawns in these tests, and
// SetUp caches a template for each. The queen's levels 1 to 4 cost 5 meat each, so 5 meat is
// exactly one level-up.
const char* kColonyTables = R"({
  "role_db": {
    "1001": {"id": "1001", "roleType": 1, "propertyRatio": 1},
    "2101": {"id": "2101", "roleType": 2, "propertyRatio": 1},
    "2201": {"id": "2201", "roleType": 3, "propertyRatio": 1, "prefab": "Assets/Game/res/role/probe2201.prefab"},
    "2401": {"id": "2401", "roleType": 4, "propertyRatio": 1},
    "2402": {"id": "2402", "roleType": 4, "propertyRatio": 1},
    "2311": {"id": "2311", "roleType": 6, "propertyRatio": 1, "prefab": "Assets/Game/res/role/probe2311.prefab"}
  },
  "role_type_level_db": {
    "10": {"id": "10", "roleType": 1, "level": 0, "propertyHp": 100, "propertyCarryCount": 6,
           "propertyMoveSpeed": 3, "propertyFightSpeed": 2, "propertyFightAttack": 10},
    "20": {"id": "20", "roleType": 2, "level": 0, "propertyHp": 10, "propertyCarryCount": 3},
    "30": {"id": "30", "roleType": 3, "level": 0, "propertyHp": 10, "propertyCarryCount": 3},
    "40": {"id": "40", "roleType": 4, "level": 0, "propertyHp": 10, "propertyCarryCount": 3},
    "60": {"id": "60", "roleType": 6, "level": 0, "propertyHp": 10, "propertyCarryCount": 3}
  },
  "food_db": {
    "7002": {"id": "7002", "carryHeight": 0.2},
    "7003": {"id": "7003", "carryHeight": 0.25}
  },
  "building_db": {
    "8001": {"id": "8001", "buildingType": 24, "incubateAntId": 2201, "incubateAntTimeArr": [60, 120]},
    "8003": {"id": "8003", "buildingType": 22},
    "8005": {"id": "8005", "buildingType": 25, "costMoney": 25},
    "8006": {"id": "8006", "buildingType": 24, "incubateAntId": 2101, "incubateAntTimeArr": [90]},
    "8010": {"id": "8010", "buildingType": 24, "incubateAntId": 2401, "incubateSuperAntId": 2402,
             "incubateSuperAntIndex": 2, "incubateAntTimeArr": [120, 240, 480]},
    "8011": {"id": "8011", "buildingType": 24, "incubateAntId": 2201, "incubateSuperAntId": 2201,
             "incubateSuperAntIndex": 1, "incubateAntTimeArr": [60, 60]},
    "9999": {"id": "9999", "buildingType": 21}
  },
  "building_level_db": {
    "99990": {"id": "99990", "buildingId": "9999", "level": 0, "upgradeCost": 0},
    "99991": {"id": "99991", "buildingId": "9999", "level": 1, "upgradeCost": 5},
    "99992": {"id": "99992", "buildingId": "9999", "level": 2, "upgradeCost": 5},
    "99993": {"id": "99993", "buildingId": "9999", "level": 3, "upgradeCost": 5},
    "99994": {"id": "99994", "buildingId": "9999", "level": 4, "upgradeCost": 5}
  },
  "research_template_db": {
    "1101": {"id": "1101", "type": 11, "typeValue": 1, "typeResearchLevel": 1, "layer": 0},
    "1401": {"id": "1401", "type": 14, "typeValue": 1, "typeResearchLevel": 1, "layer": 0}
  }
})";

// Base of the tests here: an actor world with the tables above, the dialogs the places open,
// cached ant prefabs and a player. The holes and spots are driven by calling onTriggerEnter and
// onTriggerExit directly, with frames or seconds run in between to let timers and queued notices
// work.
struct ColonyPlacesTest : ActorWorld {
    void SetUp() override {
        ActorWorld::SetUp();
        withTables(kColonyTables);
        ui::Packages::removePackage("main");
        withMainDialogs({"PanelAdMainPropertyUpDialog", "PanelSuperRevivalDialog", "PanelIncubatingDialog"});
        // Answers every asset request with null straight away, so the research package needs no
        // files behind it.
        auto noAssets = [](const std::string&, const std::string&, ui::AssetType, ui::AssetLoaded done) { done(nullptr); };
        ui::Packages::addPackage(
            R"({"name": "research", "items": [{"name": "PanelResearchDialog", "width": 720, "height": 1280}]})",
            "Assets/Game/kev/research/research", noAssets);
        mgrQueneDeliveryBuilding::afterLoadRecord();  // the queen's level rows of these tables
        // Puts a ready template into the loader's cache under the key of the role's prefab path.
        // Ants spawned by the incubator or the snail spot are then ColonyAntProbe objects, which
        // is how the tests find them below the stage. The paths must match the "prefab" values in
        // role_db.
        for (const char* id : {"2201", "2311"})
            ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(std::string("Assets/Game/res/role/probe") + id + ".prefab",
                                                                 "")] =
                ResObject{"test",
                          std::make_shared<engine::PrefabAsset>(
                              "tmpl", engine::Json::parse(R"({"name": "ant", "components": [{"type": "ColonyAntProbe"}]})")),
                          1};
        // The recorded events are read back with eventsOf. The watch has to be in place before the
        // first egg is dropped.
        watch({BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD});
        makePlayer();
        // Called for its side effect: it gives the player a collider if there is none yet.
        collider(player);
    }
    void TearDown() override {
        // The stick flag is static and outlives the fixture. A test that ends early while holding
        // the stick would otherwise stop the drops in the tests after it.
        JoyStick::activeDir = false;
        ActorWorld::TearDown();
    }

    // Returns the object's collider, adding a sphere if it has none, so repeated calls for one
    // actor give the same collider. The tests pass it to the trigger methods as the other side of
    // the contact.
    static engine::Collider& collider(engine::Component* c) {
        auto* go = c->gameObject();
        auto* col = go->getComponent<engine::Collider>();
        return col ? *col : *go->addComponent<engine::SphereCollider>();
    }
    // An incubator with one hole per (index, super): three markers, a count label on
    // super holes.
    baseIncubateBuildingScript* makeIncubator(int32_t id, std::vector<std::pair<int32_t, bool>> holes) {
        // "carryHolder" sits below the inactive "inner" on purpose: the incubator test checks that
        // the building still finds it there.
        nlohmann::json t = engine::Json::parse(R"({"name": "incubator", "components": [{"type": "baseIncubateBuildingScript"}],
                                                  "children": [{"name": "dropHolder1"}, {"name": "inner", "active": false,
                                                                "children": [{"name": "carryHolder"}]}]})");
        // The id is written into the template before it is instantiated, so the component has it
        // from its first step on.
        t["components"][0]["initBuildingId"] = id;
        t["position"] = {20, 0, 20};  // away from the actors: the tests make the contacts
        for (auto [index, super] : holes) {
            nlohmann::json hole = engine::Json::parse(R"({"components": [{"type": "BoxCollider", "isTrigger": true},
                {"type": "eggDropHoleScript"}], "children": [{"name": "want"}, {"name": "lock"}, {"name": "busy"}]})");
            hole["name"] = "hole" + std::to_string(index);
            hole["components"][1]["eggIndex"] = index;
            hole["components"][1]["bSuper"] = super;
            // The label goes in as the fourth child. The markers stay at positions 0 to 2, where
            // markers() reads them.
            if (super) hole["children"].push_back({{"name", "count"}, {"components", {{{"type", "CustomNumberScript"}}}}});
            t["children"].push_back(hole);
        }
        // The frame after instantiating lets the building and its holes start up before a test
        // reads their markers.
        auto* b = engine::instantiate(t, stageObject);
        frames(1);
        return b->getComponent<baseIncubateBuildingScript>();
    }
    // The index must be one that was passed to makeIncubator, because the lookup by name is used
    // without a check.
    static eggDropHoleScript* hole(baseBuildingScript* b, int32_t index) {
        return b->gameObject()->childByName("hole" + std::to_string(index))->getComponent<eggDropHoleScript>();
    }
    // Markers 0-2 as "want lock busy" flags, e.g. "110".
    static std::string markers(eggDropHoleScript* h) {
        // Reads the first three children by position, so their order in the hole template is part
        // of the contract. Each flag is the child's own active state, whatever its parents are.
        std::string s;
        for (int i = 0; i < 3; ++i) s += h->gameObject()->child(i)->activeSelf() ? '1' : '0';
        return s;
    }
    // Loads the foods from bottom to top, so the last id in the list ends up topmost. The role
    // must have room for all of them. ASSERT_NE leaves only this helper when it fails, and the
    // calling test goes on.
    void carry(baseRoleScript* role, std::vector<int32_t> foods) {
        for (int32_t f : foods) ASSERT_NE(role->tryDoHitCarryObject(food(f)), 0) << f;
        frames(30);
    }
    // Lists the food ids from the bottom of the stack to the top. Empty references and objects
    // without a food script are skipped, so the result can be shorter than the role's own list.
    std::vector<int32_t> carried(baseRoleScript* role) {
        std::vector<int32_t> out;
        for (auto& r : role->carryedGameObjestList)
            if (auto* f = r ? r->getComponent<carryFoodObjectScript>() : nullptr) out.push_back(f->getFoodId());
        return out;
    }
    // A helper ant of the role under the stage root.
    ColonyAntProbe* makeAnt(int32_t roleId, int32_t bornBuilding = 0, int32_t bornIndex = 0) {
        // The ants stand in a row at x -20 with z -20, -23, -26 and so on, far from the incubator
        // at (20, 0, 20) and apart from one another. Contacts then come only from the tests' own
        // calls. The birth building and slot tie an ant to one hole; the default 0 names no
        // building of the tables.
        auto* go = engine::GameObject::create("ant" + std::to_string(roleId), stageObject);
        go->transform().setPosition({-20, 0, -20 - 3.0f * static_cast<float>(antCount++)});
        // The anchor exists before the ant component is added, so it is there whenever the ant
        // looks for its carry point.
        engine::GameObject::create(baseRoleScript::CARRY_ANCHOR_NAME, go);
        auto* ant = go->addComponent<ColonyAntProbe>();
        go->addComponent<engine::SphereCollider>();
        ant->setRoleId(roleId);
        ant->bornBuildingId = bornBuilding;
        ant->bornBuildingEggIndex = bornIndex;
        frames(1);
        return ant;
    }
    // Spaces out the ants. GoogleTest builds a new fixture object for each test, so the row starts
    // again at 0.
    int antCount = 0;
    // Takes away exactly the hit points the ant has, which leaves it at 0 whatever its role gives
    // it. That is the state a hole treats as tired.
    void tire(baseRoleScript* ant) { ant->addHp(-ant->currHp()); }
    // Marks both guide ids in the saved state. The snail test also dispatches the completion
    // notice afterwards, because its spot is already on the stage and has to be told.
    void allGuidesDone() {
        mgrGame::markCompletedStageGuideId(200);
        mgrGame::markCompletedStageGuideId(201);
    }
    // A requested dialog may still be waiting in the Director's queue and not be findable as a
    // panel yet. Looking in both places lets a test check right after the contact, and makes the
    // "opens nothing" checks fail on a request that is merely waiting.
    template <class T>
    static bool queuedOrOpen() {
        if (Director::findPanel<T>()) return true;
        return std::any_of(Director::waitOpenPanelQueueList.begin(), Director::waitOpenPanelQueueList.end(),
                           [](const WaitOpenPanelQueueInfo& i) { return i.panelType == std::type_index(typeid(T)); });
    }
};
}  // namespace

// ---- egg holes ----

// Before all stage guides are done only 8001's holes take eggs; one egg starts a normal
// slot's incubation and its markers switch from "wants, locked" to "incubating".
TEST_F(ColonyPlacesTest, OnlyTheFirstIncubatorTakesEggsBeforeTheGuidesAreDone) {
    struct Case {
        int32_t building;
        bool guidesDone;
        bool takes;
    };
    // The order of the cases matters. The guides stay done once marked, so the case that needs
    // them comes last. 8006 appears twice and can be used again because its first round must
    // refuse the egg and leave slot 0 empty.
    for (const Case& c : {Case{8001, false, true}, Case{8006, false, false}, Case{8006, true, true}}) {
        SCOPED_TRACE(std::to_string(c.building) + (c.guidesDone ? " guides done" : " guides open"));
        mgrBuilding::markUnlockedBuildingId(c.building);
        if (c.guidesDone) allGuidesDone();
        auto* h = hole(makeIncubator(c.building, {{0, false}}), 0);
        EXPECT_EQ(markers(h), "110");
        carry(player, {mgrGame::FOOD_ID_EGG});
        // The contact only registers the main ant; the drop follows from the hole's poll, which
        // gets half a second to take the egg and land it.
        h->onTriggerEnter(collider(player));
        seconds(0.5f);
        EXPECT_EQ(mgrIncubateBuilding::isBuildingAntIndex(std::to_string(c.building), 0), c.takes);
        EXPECT_EQ(player->carryedGameObjestList.empty(), c.takes);
        EXPECT_EQ(markers(h), c.takes ? "001" : "110");
        EXPECT_EQ(h->gameObject()->childCount(), 3) << "the egg is gone once it landed";
        // Leaves nothing over for the next case: the main ant is taken out of the hole, an egg
        // that was refused is removed from its stack, and the incubator goes away together with
        // its hole.
        h->onTriggerExit(collider(player));
        player->cleanCarryedFoodObject();
        h->gameObject()->parent()->setActive(false);
        engine::destroy(h->gameObject()->parent());
        frames(1);
    }
    // Two of the three cases take an egg, hence two notices. The payload is the food id, here the
    // egg's.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD).size(), 2u);
    EXPECT_EQ(textOf(eventsOf(BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD).front().payload), "7002");
}

// A super slot needs three eggs, one per step with one in flight at a time; its label
// counts them as "{0}G{1}". While the stick is held nothing is dropped.
TEST_F(ColonyPlacesTest, ASuperSlotCountsThreeEggsOneInFlightAtATime) {
    mgrBuilding::markUnlockedBuildingId(8011);
    allGuidesDone();
    // Set before the incubator is made, so the super slot is already open at the hole's first
    // refresh and no research notice is needed.
    mgrResearch::currSaveInfo.researchedDict["1401"] = true;
    auto* h = hole(makeIncubator(8011, {{1, true}}), 1);
    auto* label = h->gameObject()->getComponentInChildren<CustomNumberScript>(true);
    EXPECT_EQ(label->numberValue(), "0G3");
    carry(player, {7002, 7002, 7002, 7002});

    // This direct call takes an egg off the ant but does not book it for the slot. The three eggs
    // loaded afterwards all go in and the count ends at 3, where a booked fourth would have left
    // one in the stack.
    EXPECT_EQ(h->tryDoHitDropObject(player, {}), 7002);
    EXPECT_EQ(h->tryDoHitDropObject(player, {}), 0) << "one object flies at a time";
    seconds(0.3f);
    // Drops the rest of the first load, so the ant carries exactly the three eggs the slot needs
    // and the final check for an empty stack means something.
    player->cleanCarryedFoodObject();
    carry(player, {7002, 7002, 7002});

    JoyStick::activeDir = true;
    h->onTriggerEnter(collider(player));
    seconds(0.5f);
    EXPECT_EQ(carried(player).size(), 3u) << "the held stick drops nothing";
    JoyStick::activeDir = false;
    // Long enough for the poll to start one egg and too short for the second, so the count reads 1
    // here. The further second below brings the other two. The markers keep showing "110" until
    // the third egg, which starts the incubation.
    seconds(0.19f);
    EXPECT_EQ(label->numberValue(), "1G3");
    EXPECT_EQ(mgrIncubateBuilding::getDropedEgg("8011", 1), 1) << "booked at the start of the flight";
    EXPECT_EQ(markers(h), "110");
    seconds(1);
    EXPECT_EQ(mgrIncubateBuilding::getDropedEgg("8011", 1), 3);
    EXPECT_EQ(label->numberValue(), "3G3");
    EXPECT_TRUE(mgrIncubateBuilding::isBuildingAntIndex("8011", 1));
    EXPECT_EQ(markers(h), "001");
    EXPECT_EQ(carried(player).size(), 0u);
}

// A super fight-ant slot stays closed without research 11: no marker, no egg.
TEST_F(ColonyPlacesTest, ASuperFightSlotWithoutItsResearchIsClosed) {
    mgrBuilding::markUnlockedBuildingId(8010);
    allGuidesDone();
    // The normal hole 0 of the same building is the control: it shows its markers while the super
    // hole shows none, so the closing comes from the slot and not from the building.
    auto* building = makeIncubator(8010, {{0, false}, {2, true}});
    auto* super = hole(building, 2);
    EXPECT_TRUE(super->isClosed());
    EXPECT_EQ(markers(super), "000");
    EXPECT_EQ(markers(hole(building, 0)), "110");
    carry(player, {7002});
    super->onTriggerEnter(collider(player));
    seconds(0.5f);
    EXPECT_EQ(mgrIncubateBuilding::getDropedEgg("8010", 2), 0);
    EXPECT_EQ(carried(player).size(), 1u);

    // The dictionary is changed first and the notice sent second, because the refresh that the
    // notice causes reads the dictionary.
    mgrResearch::currSaveInfo.researchedDict["1101"] = true;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, std::string("1101"));
    frames(2);
    EXPECT_EQ(markers(super), "110") << "the research notice refreshes the markers";
    // There is no second onTriggerEnter. The main ant has been registered in the hole since the
    // refused attempt, and the running poll takes the egg as soon as the slot is open.
    seconds(0.5f);
    EXPECT_EQ(mgrIncubateBuilding::getDropedEgg("8010", 2), 1);
}

// A hatched hole takes meat only while its own ant is inside and tired: the topmost meat
// of the main ant, which revives the ant.
TEST_F(ColonyPlacesTest, ATiredOwnAntIsRevivedByTheTopmostMeat) {
    mgrBuilding::markUnlockedBuildingId(8001);
    // Marked as hatched before the incubator is made, so the ant comes from the incubator's own
    // start-up and not from a hatching notice.
    mgrIncubateBuilding::markBuildingUnlockAntIndex("8001", 0);
    auto* building = makeIncubator(8001, {{0, false}});
    auto* h = hole(building, 0);
    EXPECT_EQ(markers(h), "000");
    frames(2);
    auto* own = stage->gameObject()->getComponentInChildren<ColonyAntProbe>(true);
    ASSERT_NE(own, nullptr) << "the incubator spawns the hatched slot's ant";
    EXPECT_EQ(own->bornBuildingId, 8001);

    // From bottom to top: meat, egg, meat, egg. The topmost object is an egg, so the hole has to
    // look past it. The third object is the topmost meat, and taking it leaves 7003, 7002, 7002.
    carry(player, {7003, 7002, 7003, 7002});
    h->onTriggerEnter(collider(player));
    seconds(0.5f);
    EXPECT_EQ(carried(player).size(), 4u) << "an ant that is not in the hole takes nothing";

    h->onTriggerEnter(collider(own));
    seconds(0.5f);
    EXPECT_EQ(carried(player).size(), 4u) << "an ant with hit points takes nothing";
    EXPECT_FALSE(h->isAntTiredWaittingMeat());

    tire(own);
    // Refreshed by hand so that the "wants" marker can be seen before the poll feeds the ant.
    h->adaptHoleUi();
    EXPECT_TRUE(h->isAntTiredWaittingMeat());
    EXPECT_EQ(markers(h), "100");
    // Half a second would be enough for more than one drop, yet one meat goes: it fills the ant
    // up, and an ant that is not tired takes nothing.
    seconds(0.5f);
    EXPECT_EQ(carried(player), (std::vector<int32_t>{7003, 7002, 7002})) << "the topmost meat, no egg";
    EXPECT_EQ(own->currHp(), own->totalHp());
    EXPECT_EQ(markers(h), "000");

    h->onTriggerExit(collider(own));
    h->onTriggerExit(collider(player));
    EXPECT_FALSE(h->bHiting);
    EXPECT_TRUE(h->currTimerUid.empty()) << "the last registered actor stops the poll";
}

// Feed ants feed a tired own ant: the claiming one only when the hole is claimed, else
// the first in the list; a main ant standing in the hole blocks them, a walking one not.
// A claim whose ant is gone counts as none.
TEST_F(ColonyPlacesTest, FeedAntsFeedByClaimAndOnlyWhileTheMainAntWalks) {
    mgrBuilding::markUnlockedBuildingId(8001);
    mgrIncubateBuilding::markBuildingUnlockAntIndex("8001", 0);
    auto* h = hole(makeIncubator(8001, {{0, false}}), 0);
    // Born in slot 0 of 8001, which makes it this hole's own ant. The digger below has the same
    // role but no birth slot, so it counts neither as the own ant nor as a feed ant.
    auto* own = makeAnt(2201, 8001, 0);
    auto* first = makeAnt(2101);
    auto* second = makeAnt(2101);
    auto* digger = makeAnt(2201);
    for (auto* a : {first, second}) carry(a, {7003});
    h->onTriggerEnter(collider(own));
    // The order of entering is the order of the feed list, so "first" stands ahead of "second" in
    // the unclaimed rounds.
    for (auto* a : {first, second, digger}) h->onTriggerEnter(collider(a));
    EXPECT_EQ(h->scriptFeedAssistantList.size(), 2u) << "only feed ants join the list";

    // One feeding round: the own ant drops to 0 hit points and the poll gets time to react. A
    // successful round costs one meat in all, because the revived ant asks for no more.
    auto round = [&] {
        tire(own);
        seconds(0.4f);
    };
    // The claim goes to the ant that is second in the list, so the result shows that a claim beats
    // the list order.
    h->claimByFeedAnt(second);
    EXPECT_EQ(h->feedClaimUniqueId(), second->currUniqueId);
    round();
    EXPECT_EQ(carried(first).size(), 1u);
    EXPECT_EQ(carried(second).size(), 0u) << "the claiming ant feeds";
    EXPECT_EQ(h->feedClaimUniqueId(), 0) << "a revival ends the claim";
    EXPECT_GT(own->currHp(), 0);

    // Both feed ants hold one meat again. Whichever of them feeds next shows up in the counts.
    carry(second, {7003});
    h->onTriggerEnter(collider(player));
    round();
    EXPECT_EQ(carried(first).size(), 1u) << "the standing main ant blocks the feed ants";
    // The own ant is still tired from the blocked round, so moving the stick is enough to let a
    // feed ant through. The main ant carries nothing and cannot be the source of the meat.
    JoyStick::activeDir = true;
    seconds(0.4f);
    EXPECT_EQ(carried(first).size(), 0u) << "unclaimed: the first in the list feeds";
    EXPECT_EQ(carried(second).size(), 1u);
    JoyStick::activeDir = false;
    // With the stick released the main ant would count as standing and block the feed ants again,
    // so it leaves the hole before the last round.
    h->onTriggerExit(collider(player));

    carry(first, {7003});
    h->claimByFeedAnt(second);
    // The claiming ant leaves and is destroyed without calling releaseFeedClaim, so the hole has
    // to notice by itself that the claim is stale. The round after it shows that the other ant is
    // then free to feed.
    h->onTriggerExit(collider(second));
    engine::destroy(second->gameObject());
    frames(1);
    EXPECT_EQ(h->feedClaimUniqueId(), 0) << "no hole stays claimed by an ant that is gone";
    round();
    EXPECT_EQ(carried(first).size(), 0u);

    h->claimByFeedAnt(first);
    h->releaseFeedClaim(second);
    EXPECT_EQ(h->feedClaimUniqueId(), first->currUniqueId) << "only the claiming ant releases";
    h->releaseFeedClaim(first);
    EXPECT_EQ(h->feedClaimUniqueId(), 0);
}

// Entering an incubating hole opens the incubating dialog 2 ms later, for that slot;
// leaving closes it; entering and leaving within one tick opens nothing.
TEST_F(ColonyPlacesTest, TheIncubatingDialogFollowsTheMainAntInTheHole) {
    mgrBuilding::markUnlockedBuildingId(8001);
    // The egg is booked and the slot set to incubating before the incubator exists, so the hole
    // shows "001" from its first refresh.
    mgrIncubateBuilding::addDropedEgg("8001", 1, 1);
    mgrIncubateBuilding::markBuildingStartBuildAntIndex("8001", 1);
    auto* h = hole(makeIncubator(8001, {{1, false}}), 1);
    EXPECT_EQ(markers(h), "001");

    h->onTriggerEnter(collider(player));
    // No frame runs between entering and leaving, so the delayed opening is still pending when the
    // main ant goes. The ten frames after it would bring the dialog up if leaving did not cancel
    // it.
    h->onTriggerExit(collider(player));
    frames(10);
    EXPECT_FALSE(queuedOrOpen<PanelIncubatingDialog>());

    h->onTriggerEnter(collider(player));
    frames(10);
    auto* dialog = Director::findPanel<PanelIncubatingDialog>();
    ASSERT_TRUE(dialog);
    // The dialog must know which slot it was opened for. Slot 1 is used here so that a context
    // left at index 0 would be noticed.
    ASSERT_TRUE(dialog->ctx.has_value());
    EXPECT_EQ(dialog->ctx->buildingId, "8001");
    EXPECT_EQ(dialog->ctx->eggIndex, 1);
    h->onTriggerExit(collider(player));
    frames(30);
    EXPECT_FALSE(Director::findPanel<PanelIncubatingDialog>());
}

// ---- the queen's room ----

struct QueenRoomTest : ColonyPlacesTest {
    // Builds the queen's room with its object references resolved by child name. The effect starts
    // inactive, so finding it active later proves that the laying switched it on. Saved levels,
    // meat and eggs must be set before this call, as the room works out the eggs it owes when it
    // loads.
    baseQueneDeliveryBuildingScript* makeQueen(bool withHolder = true) {
        nlohmann::json t = engine::Json::parse(R"({"name": "queen",
          "components": [{"type": "baseQueneDeliveryBuildingScript", "initBuildingId": 9999, "unlockObject": {"ref": "unlock"},
                          "textLevel": {"ref": "level"}, "textMeatCount": {"ref": "meat"}, "effbornEggObj": {"ref": "eff"}}],
          "children": [{"name": "unlock", "children": [{"name": "body", "position": [2, 0, 0],
                          "components": [{"type": "Animator", "states": [{"name": "idle", "length": 1}, {"name": "yunyu", "length": 1}]}]}]},
                       {"name": "level", "components": [{"type": "TextMesh"}]},
                       {"name": "meat", "components": [{"type": "TextMesh"}]},
                       {"name": "eff", "active": false, "components": [{"type": "ParticleSystem"}]},
                       {"name": "carryHolder"}]})");
        // Index 4 is "carryHolder", the last child of the template. It has to follow if children
        // are added or moved.
        if (!withHolder) t["children"].erase(4);
        auto* q = engine::instantiate(t, stageObject);
        frames(1);
        return q->getComponent<baseQueneDeliveryBuildingScript>();
    }
    // Eggs lying on the holder, or 0 when the room was built without one.
    int eggs(baseQueneDeliveryBuildingScript* q) {
        auto* holder = q->gameObject()->childByName("carryHolder");
        return holder ? holder->childCount() : 0;
    }
};

// Level index 3 with one egg already in an incubator: two eggs laid one after the other,
// and a level-up while laying adds a third after them.
TEST_F(QueenRoomTest, TheQueenLaysTheEggsItOwesOneAfterAnother) {
    mgrQueneDeliveryBuilding::currSaveInfo.currLevel = 3;
    mgrIncubateBuilding::addDropedEgg("8001", 0, 1);
    auto* q = makeQueen();
    EXPECT_TRUE(q->bGeningEgg);
    // Level index 3 stands for three eggs in all. One is in the incubator, so two are owed; one of
    // these is being laid already and one is left.
    EXPECT_EQ(q->leftNeedGenEggCount, 1);
    EXPECT_TRUE(q->effbornEggObj->activeSelf());
    EXPECT_TRUE(q->queneAnimator->isCurrentState("yunyu"));
    seconds(0.9f);
    EXPECT_EQ(eggs(q), 0) << "an egg comes 1 s after the laying starts";
    seconds(0.4f);
    EXPECT_EQ(eggs(q), 1);
    // Exactly the cost of the next level, so the index goes from 3 to 4, shown as 5. The second
    // egg is already being laid and nothing else was left, so the new egg brings the remaining
    // count to 1.
    mgrQueneDeliveryBuilding::addMeatCount(5);
    frames(2);
    EXPECT_EQ(q->textLevel->text, "等级:5");
    EXPECT_EQ(q->leftNeedGenEggCount, 1) << "the level-up waits for the egg being laid";
    seconds(1.3f);
    EXPECT_EQ(eggs(q), 2);
    seconds(1.3f);
    EXPECT_EQ(eggs(q), 3);
    // A longer wait to show that the laying has stopped: three eggs here and one in the incubator
    // make the four that level index 4 stands for.
    seconds(3);
    EXPECT_EQ(eggs(q), 3);
    EXPECT_FALSE(q->bGeningEgg);
    auto* egg = q->gameObject()->childByName("carryHolder")->child(0)->getComponent<carryFoodObjectScript>();
    EXPECT_EQ(egg->getFoodId(), mgrGame::FOOD_ID_EGG);
    EXPECT_TRUE(egg->bIdle);
}

// The shown level is the index plus one, and the meat is shown against the cost of the next level:
// index 0 with 2 meat reads "2/5", the 5 coming from the level 1 row. Adding 3 reaches that cost.
// The egg then owed stays in the remaining count, since there is no holder to lay it on.
TEST_F(QueenRoomTest, TheQueenShowsItsLevelAndMeatAndNeedsItsHolderToLay) {
    mgrQueneDeliveryBuilding::currSaveInfo.currLevel = 0;
    mgrQueneDeliveryBuilding::currSaveInfo.ownMeadCount = 2;
    auto* q = makeQueen(false);
    EXPECT_EQ(q->textLevel->text, "等级:1");
    EXPECT_EQ(q->textMeatCount->text, "2/5");
    mgrQueneDeliveryBuilding::addMeatCount(3);
    frames(2);
    EXPECT_EQ(q->textLevel->text, "等级:2");
    EXPECT_FALSE(q->bGeningEgg) << "no \"carryHolder\" child: no laying";
    EXPECT_EQ(q->leftNeedGenEggCount, 1);
}

// ---- incubator, food store, machine model ----

TEST_F(ColonyPlacesTest, AnIncubatorRefreshesOnlyOnItsOwnHatchingNotice) {
    mgrBuilding::markUnlockedBuildingId(8001);
    auto* b = makeIncubator(8001, {{0, false}});
    EXPECT_EQ(b->dropHolder1->name(), "dropHolder1");
    EXPECT_EQ(b->carryHolder->name(), "carryHolder") << "found below inactive objects too";
    auto* h = hole(b, 0);
    // The hole counts its refreshes, and the test compares differences because start-up has
    // already caused some. The notice for 8006 adds one and the notice for 8001 adds two, which
    // gives three in total.
    const int before = h->adaptHoleUiCount;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_BUILDING_INDEX_INCUBATE_COMPLETED,
                                      std::vector<std::string>{"8006", "0"});
    frames(2);
    EXPECT_EQ(h->adaptHoleUiCount, before + 1) << "only the hole's own refresh";
    mgrIncubateBuilding::markBuildingUnlockAntIndex("8001", 0);  // queues the hatching notice
    frames(3);
    EXPECT_EQ(h->adaptHoleUiCount, before + 3) << "the hole's own refresh and the building's";
    // One ant in all: the notice for the other building spawned none and the building's own notice
    // spawned one.
    EXPECT_EQ(stage->gameObject()->getComponentsInChildren<ColonyAntProbe>(true).size(), 1u);
}

TEST_F(ColonyPlacesTest, TheFoodStoreShowsItsMeat) {
    // Stored before the building exists, so the first text comes from the saved count. The later
    // change of -1 checks that a standing building follows the count.
    mgrFoodStoreBuilding::addMeatCount(4);
    auto* store = engine::instantiate(engine::Json::parse(R"({"name": "store",
        "components": [{"type": "baseFoodStoreBuildingScript", "initBuildingId": 8003, "textMeatCount": {"ref": "text"}}],
        "children": [{"name": "text", "components": [{"type": "TextMesh"}]}]})"),
                                      stageObject)
                       ->getComponent<baseFoodStoreBuildingScript>();
    frames(1);
    EXPECT_EQ(store->textMeatCount->text, "4");
    mgrFoodStoreBuilding::addMeatCount(-1);
    frames(2);
    EXPECT_EQ(store->textMeatCount->text, "3");
}

TEST_F(ColonyPlacesTest, TheMachineTrackScrollsAndWraps) {
    auto* machine = engine::instantiate(engine::Json::parse(R"({"name": "machine",
        "components": [{"type": "baseRealMachineModelScript"}],
        "children": [{"name": "mesh", "components": [{"type": "SkinnedMeshRenderer"}]}]})"),
                                        stageObject)
                        ->getComponent<baseRealMachineModelScript>();
    auto* mesh = machine->gameObject()->findInDescendants("mesh")->getComponent<engine::SkinnedMeshRenderer>();
    auto body = std::make_shared<engine::Material>("machine_1");
    auto track = std::make_shared<engine::Material>("machine_2");
    // Close to the end of the scroll range, so a single short step is enough to pass it.
    track->setTextureOffset("_BaseMap", {99.9f, 0.5f});
    // Both materials are in place before the first frame, in which the machine looks up its track
    // and remembers the start offset.
    mesh->sharedMaterials = {body, track};
    frames(1);
    ASSERT_TRUE(machine->trackMat);
    EXPECT_EQ(machine->trackMat, mesh->materials()[1]) << "the renderer's own copy of the track material";
    EXPECT_FLOAT_EQ(machine->startOffset.x, 99.9f);
    machine->trackMat->setTextureOffset("_BaseMap", {99.9f, 0.5f});  // back from the first frame's step
    machine->scrollTrack(0.15f);
    // The step carries x from 99.9 past the end of the range and back to 0.2, while y keeps its
    // 0.5. The tolerance is wide because a float near 100 is far coarser than one near 0.2.
    EXPECT_NEAR(machine->trackMat->getTextureOffset("_BaseMap").x, 0.2f, 1e-3);
    EXPECT_FLOAT_EQ(machine->trackMat->getTextureOffset("_BaseMap").y, 0.5f);
}

// ---- snail spot, research area, food tip ----

TEST_F(ColonyPlacesTest, TheSnailSpotShowsAfterTheGuidesAndSpawnsOneOwnedSnail) {
    auto* spot = engine::instantiate(engine::Json::parse(R"({"name": "snailSpot", "position": [1, 0, 2],
        "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "snailAreaObjectScript"}],
        "children": [{"name": "marker"}]})"),
                                     stageObject)
                     ->getComponent<snailAreaObjectScript>();
    frames(1);
    // Until the guides are done the spot is kept 10 below the ground; x and z stay as placed.
    // Afterwards it must return to the position from its template.
    EXPECT_FLOAT_EQ(spot->transform().localPosition().y, -10);
    allGuidesDone();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_All_STAGE_GUIDE_COMPLETE);
    frames(2);
    EXPECT_EQ(spot->transform().localPosition(), (engine::Vector3{1, 0, 2}));
    auto* col = spot->gameObject()->getComponent<engine::Collider>();
    EXPECT_TRUE(col->enabled());

    spot->onTriggerEnter(collider(player));
    // The queue counts too, as the test only asks whether the contact requested the dialog.
    EXPECT_TRUE(queuedOrOpen<PanelHireNannyDialog>());

    mgrQueneDeliveryBuilding::markSnailOwned();
    frames(3);
    EXPECT_FALSE(col->enabled());
    EXPECT_FALSE(spot->gameObject()->child(0)->activeSelf());
    // The spot has already reacted to the purchase by now. Sending the notice once more checks
    // that a repeated notice does not bring a second snail.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_QUENE_SNAIL_OWN);
    frames(3);
    auto snails = stage->gameObject()->getComponentsInChildren<ColonyAntProbe>(true);
    ASSERT_EQ(snails.size(), 1u);
    EXPECT_EQ(snails[0]->roleId(), 2311);
    // The spot sent the new snail to work once, with its own position as the target; the probe
    // jumps there, which the next check relies on.
    EXPECT_EQ(snails[0]->prepared, 1);
    EXPECT_EQ(snails[0]->transform().position(), (engine::Vector3{1, 0, 2}));
}

TEST_F(ColonyPlacesTest, TheResearchAreaOpensOnlyAtAnUnlockedBuilding) {
    auto* b = engine::instantiate(engine::Json::parse(R"({"name": "research", "position": [20, 0, -20],
        "components": [{"type": "baseGeneticBuildingScript", "initBuildingId": 8005}],
        "children": [{"name": "area", "components": [{"type": "BoxCollider", "isTrigger": true},
                                                      {"type": "buildingGeneticAreaScript"}]}]})"),
                                  stageObject);
    frames(1);
    auto* area = b->findInDescendants("area")->getComponent<buildingGeneticAreaScript>();
    area->onTriggerEnter(collider(player));
    // Checked with the queue included and before the building is unlocked, so a request that is
    // only waiting would fail here. The second contact needs no exit in between.
    EXPECT_FALSE(queuedOrOpen<PanelResearchDialog>());
    mgrBuilding::markUnlockedBuildingId(8005);
    area->onTriggerEnter(collider(player));
    frames(5);
    EXPECT_TRUE(Director::findPanel<PanelResearchDialog>());
    // Any actor with a collider can leave the area, so the closing must depend on the main ant.
    // This ant never entered, and its exit alone must not touch the dialog.
    auto* ant = makeAnt(2201);
    area->onTriggerExit(collider(ant));
    frames(5);
    EXPECT_TRUE(Director::findPanel<PanelResearchDialog>()) << "another actor leaving closes nothing";
    area->onTriggerExit(collider(player));
    frames(40);
    EXPECT_FALSE(Director::findPanel<PanelResearchDialog>());
}

TEST_F(ColonyPlacesTest, TheBuildingHidesItsFoodTip) {
    // The references are paths from the root of the template, so "tipObject/tip/bg" must follow
    // the nesting of the children.
    auto* b = engine::instantiate(engine::Json::parse(R"({"name": "room",
        "components": [{"type": "baseBuildingScript"}],
        "children": [{"name": "tipObject", "children": [{"name": "tip",
            "components": [{"type": "tipFoodIconScript", "bgObjectSpriteRenderer": {"ref": "tipObject/tip/bg"},
                            "tipHolderObject": {"ref": "tipObject/tip/icons"}}],
            "children": [{"name": "bg", "components": [{"type": "SpriteRenderer"}]}, {"name": "icons"}]}]}]})"),
                                  stageObject);
    frames(1);
    auto* tip = b->findInDescendants("tip");
    EXPECT_FLOAT_EQ(tip->getComponent<tipFoodIconScript>()->foodBgInitHeight, 0.42f);
    b->getComponent<baseBuildingScript>()->hideNeedFoodTip();
    EXPECT_FALSE(tip->childByName("bg")->activeSelf());
    EXPECT_FALSE(tip->childByName("icons")->activeSelf());
    // Hiding works on the background and the icon holder, and leaves the tip object itself active.
    EXPECT_TRUE(tip->activeSelf());
}
