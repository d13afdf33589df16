// Drop areas (registration, the 80 ms poll, top-first meat drops into the food store),
// the building base's load notice, the progress widgets and the sound areas.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/world/ActorWorld.h"
#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/res/ResLoader.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/ProgressObjectScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/baseDropAreaScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/SoundAreaScripts.h"
#include "game/world/places/progressHorObjectScript.h"
#include "game/state/mgrSound.h"
#include "platform/engine/Audio.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"

using colony::test::ActorWorld;

namespace {
// A helper ant for the incubator's templates.
struct HelperAntProbe : baseAssistantPlayerScript {};
// Registration makes the type creatable by name: the incubator test's templates ask for
// "HelperAntProbe" in their component lists.
ENGINE_REGISTER_COMPONENT(HelperAntProbe);
// Shared ground for the place tests. The tests call trigger handlers by hand or move the ant, let
// time pass with frames() or seconds(), then read the components' state and the recorded messages.
struct PlacesTest : ActorWorld {
    void SetUp() override {
        ActorWorld::SetUp();
        // Watching starts before any building or area exists, so the later message counts also
        // cover what these send on their first frame.
        watch({BASE_MSG::BUILDING_LOAD_SUCCESS, BASE_MSG::MSG_ENTER_BUILDING_DROP_AREA,
               BASE_MSG::MSG_EXIT_BUILDING_DROP_AREA, BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD});
    }
    // A food store 2201 with its meat drop spot and holder.
    baseFoodStoreMeatDropScript* makeStore() {
        // The "ref" entry ties the drop area to its sibling "holder" by name. The area sits below
        // the object carrying building id 2201, and that id comes back in its food info.
        auto* building = engine::instantiate(engine::Json::parse(R"({"name": "store",
            "components": [{"type": "baseBuildingScript", "initBuildingId": 2201}],
            "children": [{"name": "drop", "components": [{"type": "baseFoodStoreMeatDropScript",
                          "dropFoodHolderObject": {"ref": "holder"}}]},
                         {"name": "holder"}]})"),
                                             stageObject);
        // The building gets its first frame before the area is handed out, so callers work with
        // components that have already started.
        frames(1);
        return building->findInDescendants("drop")->getComponent<baseFoodStoreMeatDropScript>();
    }
    // Hands out the ant's own sphere collider and adds one only if there is none. Repeated calls
    // therefore pass the same collider to enter and exit, and the handlers can find the ant from
    // it.
    engine::Collider& antCollider() {
        auto* c = player->gameObject()->getComponent<engine::SphereCollider>();
        return c ? *c : *player->gameObject()->addComponent<engine::SphereCollider>();
    }
};
}  // namespace

// Follows one visit from entry to exit. The stack holds meat, block, meat from bottom to top,
// which separates two rules: the search starts at the top, and it skips food the store does not
// take.
TEST_F(PlacesTest, FoodStoreTakesTheStackTopMeatFirstOnePer80MsWhileTheStickIsReleased) {
    auto* drop = makeStore();
    makePlayer();
    auto* meat1 = food(7003);
    auto* block = food(7001);
    auto* meat2 = food(7003);
    // The reference turns false once its object is destroyed, so it can be tested after the drop.
    // The raw pointer meat1 must not be used by then.
    engine::Ref<engine::GameObject> meat1Ref(meat1);
    for (auto* o : {meat1, block, meat2}) player->tryDoHitCarryObject(o);
    // Gives the pickups time to finish before the area is entered.
    seconds(0.3f);

    // Even a zero direction counts as a held stick. What holds the drop back is the started stick,
    // not the ant's movement.
    JoyStick::startDir({0, 0});
    // Calls the handler directly, without a physics pass. The ant is registered at once although
    // the stick is held; only the dropping waits.
    drop->onTriggerEnter(antCollider());
    EXPECT_EQ(drop->hitedPlayerScript.get(), player);
    seconds(0.3f);
    EXPECT_EQ(player->carryedGameObjestList.size(), 3u);  // nothing while the stick is held

    JoyStick::endDir();
    // 0.1 s is longer than one 80 ms period, so a poll falls within this wait and takes one food:
    // 3 becomes 2.
    seconds(0.1f);
    // The topmost meat went first; the block stays.
    EXPECT_EQ(player->carryedGameObjestList.size(), 2u);
    // The back of the list is the top of the stack. With the block there, meat2 must have gone;
    // had meat1 left first, meat2 would still be at the back.
    EXPECT_EQ(player->carryedGameObjestList.back().get(), block);
    seconds(0.1f);
    // The next poll finds the block on top, passes over it and takes meat1 from below: 2 becomes
    // 1.
    EXPECT_EQ(player->carryedGameObjestList.size(), 1u);
    EXPECT_EQ(player->carryedGameObjestList[0].get(), block);
    // Several more polls go by with only the block left. It stays on the ant, and the store counts
    // 2, one for each 7003.
    seconds(0.3f);
    EXPECT_EQ(mgrFoodStoreBuilding::getMeatCount(), 2);
    EXPECT_EQ(player->carryedGameObjestList.size(), 1u);
    frames(2);
    EXPECT_FALSE(meat1Ref);  // booked and destroyed
    // One message for each food handed over, so two for the two meats and none for the block.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD).size(), 2u);

    // Leaving must clear both the ant and the hitting flag at once, without waiting for a frame,
    // although the ant still carries the block.
    drop->onTriggerExit(antCollider());
    EXPECT_FALSE(drop->hitedPlayerScript);
    EXPECT_FALSE(drop->bHiting);
    frames(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_ENTER_BUILDING_DROP_AREA).size(), 1u);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_EXIT_BUILDING_DROP_AREA).size(), 1u);
}

// The ant's controller walking into the drop area's trigger, through the frame's physics
// pass: the area takes the carrying ant on entering and lets it go on leaving.
TEST_F(PlacesTest, TheAntsControllerEntersAndLeavesTheDropAreaThroughThePhysicsPass) {
    auto* drop = makeStore();
    auto* trigger = drop->gameObject()->addComponent<engine::BoxCollider>();
    // The box is one unit wide and sits at x 5, so the ant's positions 0 and -5 used below are
    // well outside it.
    trigger->isTrigger = true;
    trigger->size = {1, 1, 1};
    drop->gameObject()->transform().setPosition({5, 0, 0});
    makePlayer();
    // Here the controller is the ant's shape for the physics pass. The sphere from antCollider()
    // is not used in this test.
    player->gameObject()->addComponent<engine::CharacterController>();
    player->transform().setPosition({0, 0, 0});
    // The ant needs food before it walks in, because an empty-handed ant is not registered on
    // entering.
    player->tryDoHitCarryObject(food(7003));
    seconds(0.3f);
    EXPECT_FALSE(drop->hitedPlayerScript);

    // Only the position changes; the next frame's physics pass has to notice the overlap and call
    // the area's enter handler.
    player->transform().setPosition({5, 0, 0});
    frames(1);
    EXPECT_EQ(drop->hitedPlayerScript.get(), player);
    // The jump goes straight out past the other side, and one frame is again enough for the exit
    // to be noticed.
    player->transform().setPosition({-5, 0, 0});
    frames(1);
    EXPECT_FALSE(drop->hitedPlayerScript);
    frames(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_ENTER_BUILDING_DROP_AREA).size(), 1u);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_EXIT_BUILDING_DROP_AREA).size(), 1u);
}

// Registration is decided at the moment of entering. An ant that picks up food while already
// standing in the area is not taken on afterwards.
TEST_F(PlacesTest, AnEmptyHandedAntIsNotRegisteredAndKeepsNoLaterRegistration) {
    auto* drop = makeStore();
    makePlayer();
    drop->onTriggerEnter(antCollider());
    EXPECT_FALSE(drop->hitedPlayerScript);
    // An empty timer id means that no poll was started for this visit.
    EXPECT_TRUE(drop->currTimerUid.empty());
    player->tryDoHitCarryObject(food(7003));
    // 0.5 s would hold about six 80 ms polls, so a running timer would have taken the meat by now.
    seconds(0.5f);
    EXPECT_EQ(player->carryedGameObjestList.size(), 1u);
    frames(1);
    // The enter message is sent even for an ant that is not registered, so listeners must not take
    // it as a sign that food will be dropped.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_ENTER_BUILDING_DROP_AREA).size(), 1u);
}

// A building's tip and icon backgrounds face the camera, wherever the building is turned.
TEST_F(PlacesTest, BuildingTipsFaceTheCamera) {
    // The camera rotation is set before the building is made. Its angles differ from the
    // building's 90 degree turn, so an object that merely keeps its parent's rotation fails the
    // check.
    mgrGame::mainCameraLookRot = engine::Quaternion::euler(40, 20, 0);
    // "tipObject" lies two levels down and the icon backgrounds one level down. "other" is the
    // control: it must keep the building's rotation.
    auto* building = engine::instantiate(engine::Json::parse(R"({"name": "b", "rotation": [0, 90, 0],
        "components": [{"type": "baseBuildingScript"}],
        "children": [{"name": "deep", "children": [{"name": "tipObject"}]},
                     {"name": "spriteIconBg1"}, {"name": "spriteIconBg2"}, {"name": "other"}]})"),
                                         stageObject);
    frames(1);
    // Compares where the two forward vectors point, with a small tolerance for float rounding. A
    // roll around the forward axis would not be noticed.
    auto facing = [](engine::GameObject* o) {
        const engine::Vector3 f = o->transform().rotation() * engine::Vector3::forward();
        const engine::Vector3 want = mgrGame::mainCameraLookRot * engine::Vector3::forward();
        return engine::Vector3::distance(f, want) < 1e-4f;
    };
    EXPECT_TRUE(facing(building->findInDescendants("tipObject")));
    EXPECT_TRUE(facing(building->childByName("spriteIconBg1")));
    EXPECT_TRUE(facing(building->childByName("spriteIconBg2")));
    EXPECT_FALSE(facing(building->childByName("other")));
}

// An incubator loads one helper per hatched slot, whatever the number of refreshes, and
// the super ant's camera visit happens once per save, not once per building instance.
TEST_F(PlacesTest, IncubatorLoadsOneHelperPerHatchedSlotAndVisitsTheSuperAntOnce) {
    // Puts a ready prefab into the loader's cache under each helper's path, so that loading 2101
    // or 2102 yields an object with a HelperAntProbe that can be counted.
    for (const char* id : {"2101", "2102"})
        ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(std::string("Assets/Game/res/role/ant") + id + ".prefab", "")] =
            ResObject{"test",
                      std::make_shared<engine::PrefabAsset>(
                          "tmpl", engine::Json::parse(R"({"name": "helper", "components": [{"type": "HelperAntProbe"}]})")),
                      1};
    watch({BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET});
    // Building 8010 is unlocked with slots 0 and 2 hatched. Slot 1 stays unhatched and must not
    // get a helper.
    mgrBuilding::markUnlockedBuildingId(8010);
    for (int32_t slot : {0, 2}) mgrIncubateBuilding::markBuildingUnlockAntIndex("8010", slot);
    // Builds another instance of the same building id. The holes are added and set up before the
    // frame runs, so their index and super mark are in place when the components start. Only slot
    // 2 is super.
    auto makeIncubator = [&] {
        auto* b = engine::instantiate(
            engine::Json::parse(R"({"name": "incubator", "components": [{"type": "baseBuildingScript", "initBuildingId": 8010}]})"),
            stageObject);
        for (int32_t slot = 0; slot < 3; ++slot) {
            auto* hole = engine::GameObject::create("hole" + std::to_string(slot), b)->addComponent<eggDropHoleScript>();
            hole->eggIndex = slot;
            hole->bSuper = slot == 2;
        }
        frames(1);
        return b->getComponent<baseBuildingScript>();
    };
    // Gathers helpers from the whole stage, so those of an earlier building instance count too.
    // Sorting makes the comparison independent of loading order.
    auto helpers = [&] {
        std::vector<int32_t> roles;
        for (auto* h : stage->gameObject()->getComponentsInChildren<HelperAntProbe>(true)) roles.push_back(h->roleId());
        std::sort(roles.begin(), roles.end());
        return roles;
    };

    baseBuildingScript* first = makeIncubator();
    // With -1 the call serves all slots of the building: both hatched ones get their helper and
    // slot 1 gets none.
    first->adaptAntHolder(-1);
    frames(2);
    EXPECT_EQ(helpers(), (std::vector<int32_t>{2101, 2102}));
    // One repeat for all slots and one for slot 2 alone. Both slots are already filled, so the
    // count has to stay at 2.
    first->adaptAntHolder(-1);
    first->adaptAntHolder(2);
    frames(2);
    EXPECT_EQ(helpers().size(), 2u) << "one helper per hatched slot";
    EXPECT_EQ(eventsOf(BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET).size(), 1u);
    // The visit is recorded under building id and slot, not in the component, which is why another
    // instance can see it.
    EXPECT_TRUE(mgrIncubateBuilding::isSuperAntShowed("8010", 2));

    // The second instance loads helpers of its own, 2 + 2 = 4, but shares the record for 8010, so
    // no second camera message follows.
    baseBuildingScript* second = makeIncubator();
    second->adaptAntHolder(-1);
    frames(2);
    EXPECT_EQ(helpers().size(), 4u);
    EXPECT_EQ(eventsOf(BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET).size(), 1u) << "the super ant is visited once per save";
}

// Fullness is measured against the holder's children and the limit in the food info. Both depend
// on the holder, so the last part removes it.
TEST_F(PlacesTest, DropAreaFullnessAndTheInfoRecord) {
    auto* drop = makeStore();
    EXPECT_FALSE(drop->isDropFulled(false));
    auto info = drop->getFoodInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->buildingId, 2201);
    EXPECT_EQ(info->foodId, 1);
    EXPECT_EQ(info->maxCount, 50);
    auto* holder = drop->dropFoodHolderObject.get();
    // Plain empty objects are enough: the area counts children and does not look at what they are.
    // 50 children reach maxCount 50.
    for (int i = 0; i < 50; ++i) engine::GameObject::create("x", holder);
    EXPECT_TRUE(drop->isDropFulled(false));
    // Without a holder there is nothing to count, and the answer depends on the argument alone:
    // full for false, not full for true. The food info is empty as well.
    drop->dropFoodHolderObject.reset();
    EXPECT_TRUE(drop->isDropFulled(false));
    EXPECT_FALSE(drop->isDropFulled(true));
    EXPECT_FALSE(drop->getFoodInfo());
    // The position for an index is still computed with the holder gone.
    EXPECT_EQ(drop->getPosByObjectIndex(3, 0.4f).y, 0.6f);
}

// Two buildings start side by side, one with an id set beforehand and one without. Only the first
// may announce itself; the other can still be given an id later.
TEST_F(PlacesTest, BuildingAnnouncesItselfOnlyWithAnInitialId) {
    auto* a = engine::GameObject::create("a", stageObject)->addComponent<baseBuildingScript>();
    auto* bObj = engine::GameObject::create("b", stageObject);
    // The object is kept inactive while the component is added, so initBuildingId is already set
    // when the component first becomes active.
    bObj->setActive(false);
    auto* b = bObj->addComponent<baseBuildingScript>();
    b->initBuildingId = 8002;
    bObj->setActive(true);
    frames(2);
    const auto loaded = eventsOf(BASE_MSG::BUILDING_LOAD_SUCCESS);
    ASSERT_EQ(loaded.size(), 1u);
    // The payload is a reference to the building's script. any_cast needs exactly this type and
    // throws on any other, so senders and listeners must agree on it.
    EXPECT_EQ(std::any_cast<engine::Ref<baseBuildingScript>>(loaded[0].payload).get(), b);
    EXPECT_EQ(b->getBuildingId(), 8002);
    ASSERT_NE(b->buildingData, nullptr);
    EXPECT_EQ(a->getBuildingId(), 0);
    EXPECT_EQ(a->buildingData, nullptr);
    // Setting the id later also looks up the building's row, so buildingData changes from null to
    // the row of type 22.
    a->setBuildingId(2201);
    EXPECT_EQ(a->buildingData->buildingType, 22);
    EXPECT_EQ(a->getCarryStackCount(), 50);
}

// The ring works from 0 to 1 and keeps values beyond its range, while the bar works from 0 to 100
// and clamps what it is given.
TEST_F(PlacesTest, ProgressRingTweensByFullChangeDurationAndBarClamps) {
    auto* ringObj = engine::GameObject::create("ring", stageObject);
    auto* sprite = engine::GameObject::create("spriteProgress", ringObj)->addComponent<engine::SpriteRenderer>();
    auto* ring = ringObj->addComponent<ProgressObjectScript>();
    ring->setProgress(0.25f);
    int done = 0;
    // The 1000 ms are for a full change from 0 to 1. From 0.25 to 1 is three quarters of that, so
    // this tween lasts 750 ms: unfinished after 0.7 s, done after 0.8 s.
    ring->tweenToProgress(1, [&] { ++done; }, 1000);
    EXPECT_FLOAT_EQ(ring->currChangeDur, 750);
    seconds(0.7f);
    EXPECT_EQ(done, 0);
    EXPECT_GT(ring->Progress(), 0.8f);
    seconds(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ring->Progress(), 1);
    // More time after the end shows that the callback runs once and not on every later frame.
    seconds(0.1f);
    EXPECT_EQ(done, 1);
    // The stored value stays 1.5, but the angle given to the material stops at a full circle, 360,
    // instead of 1.5 * 360 = 540.
    ring->setProgress(1.5f);
    EXPECT_EQ(ring->Progress(), 1.5f);
    EXPECT_EQ(sprite->material().getFloat("_Angle"), 360);

    auto* barObj = engine::GameObject::create("bar", stageObject);
    auto* fill = engine::GameObject::create("fill", barObj);
    auto* bar = barObj->addComponent<progressHorObjectScript>();
    bar->fillObject = engine::Ref<engine::GameObject>(fill);
    EXPECT_EQ(bar->progressValue(), 0);
    // The fill's x scale is the clamped value divided by 100: 150 becomes 100 and scale 1, and -5
    // becomes 0 and scale 0, so the bar never grows past its frame or turns inside out.
    bar->setProgressValue(150);
    EXPECT_EQ(bar->progressValue(), 100);
    EXPECT_EQ(fill->transform().localScale().x, 1);
    bar->setProgressValue(-5);
    EXPECT_EQ(bar->progressValue(), 0);
    EXPECT_EQ(fill->transform().localScale().x, 0);
}

TEST_F(PlacesTest, CarriedFoodBindsOnceAndMeasuresItsHeight) {
    auto* obj = engine::GameObject::create("f", stageObject);
    auto* f = obj->addComponent<carryFoodObjectScript>();
    f->setFoodId(7003);
    f->setFoodId(7001);
    EXPECT_EQ(f->getFoodId(), 7003);
    EXPECT_FLOAT_EQ(f->getHeight(), 0.25f);
    // Recovering sets the id back to 0, and only then can the object be bound again, here to an id
    // without a table row, which gives the default height 0.4.
    f->recoverFoodObject(7003);
    EXPECT_EQ(f->getFoodId(), 0);
    f->setFoodId(9999);  // no row
    EXPECT_FLOAT_EQ(f->getHeight(), 0.4f);
}

// The height must never be a stale value: it has to change when foodId is written past the setter
// and when the tables are replaced under the same id.
TEST_F(PlacesTest, CarriedFoodHeightFollowsItsIdAndTheLoadedTables) {
    auto* f = engine::GameObject::create("f", stageObject)->addComponent<carryFoodObjectScript>();
    f->foodId = 7001;  // written directly, as some callers do
    EXPECT_FLOAT_EQ(f->getHeight(), 0.3f);
    f->foodId = 7003;
    EXPECT_FLOAT_EQ(f->getHeight(), 0.25f);
    // The tables are global, so the originals are moved aside here and must be moved back below;
    // otherwise later lookups would use the small table.
    auto loaded = std::move(db::_allDbs);
    // The same id gets another height, 0.1 instead of 0.25, so a height remembered by id alone
    // would be caught.
    db::_allDbs = db::AllDbType::parse(R"({"food_db": {"7003": {"id": "7003", "carryHeight": 0.1}}})");
    EXPECT_FLOAT_EQ(f->getHeight(), 0.1f);
    // With no tables at all the height falls back to 0.4, the same default as for a missing row.
    db::_allDbs.reset();
    EXPECT_FLOAT_EQ(f->getHeight(), 0.4f);
    db::_allDbs = std::move(loaded);
    EXPECT_FLOAT_EQ(f->getHeight(), 0.25f);
    f->foodId = 7001;
    EXPECT_FLOAT_EQ(f->getHeight(), 0.3f);
}

// The water area: only the main ant counts; its effect is made once (under the area's
// parent), shown while the ant is inside with the area's sound, and pooled when the area
// goes, so the next area takes the same object. The building area marks the ant inside
// only for an unlocked building.
TEST_F(PlacesTest, SoundAreasFollowTheMainAntAndShareOneWaterEffect) {
    withSounds({"10500"});
    mainObject()->addComponent<mgrSound>();
    frames(1);
    // The clip and the effect's prefab go straight into the caches, so the area finds both under
    // their keys.
    mgrSound::clipCache["10500"] = std::make_shared<engine::AudioClip>("10500", 0.1f);
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(objectSoundAreaScript::EFFECT_ASSET, "")] =
        ResObject{"test", std::make_shared<engine::PrefabAsset>("fx", engine::Json::parse(R"({"name": "water"})")), 1};
    makePlayer();
    // Each area gets a parent of its own, so the parent checks below can tell whether the effect
    // moved along to the second area.
    auto waterArea = [&](const char* name) {
        auto* parent = engine::GameObject::create(name, stageObject);
        auto* area = engine::instantiate(
            engine::Json::parse(R"({"name": "area", "components": [{"type": "objectSoundAreaScript", "soundId": "10500"}]})"),
            parent);
        frames(1);
        return area->getComponent<objectSoundAreaScript>();
    };
    // The enemy has a role and a collider like the ant, so it is turned away for not being the
    // main ant, not for lacking a role.
    auto* enemyObj = engine::GameObject::create("enemy", stageObject);
    enemyObj->addComponent<baseRoleScript>()->setRoleId(5001);
    engine::Collider& enemy = *enemyObj->addComponent<engine::SphereCollider>();

    objectSoundAreaScript* a = waterArea("riverA");
    a->onTriggerEnter(enemy);
    frames(2);
    EXPECT_FALSE(a->bPlayerRiverArea);
    EXPECT_FALSE(a->riverPsObject);
    EXPECT_TRUE(soundsHeard().empty());

    a->onTriggerEnter(antCollider());
    frames(2);
    EXPECT_TRUE(a->bPlayerRiverArea);
    // This raw pointer is still read after the area is destroyed. That works only because the
    // effect is pooled and not destroyed with it.
    engine::GameObject* eff = a->riverPsObject.get();
    ASSERT_NE(eff, nullptr);
    // The effect is a sibling of the area and not its child, so destroying the area does not take
    // the effect with it.
    EXPECT_EQ(eff->parent(), a->gameObject()->parent());
    EXPECT_TRUE(eff->activeSelf());
    EXPECT_EQ(soundsHeard(), (std::vector<std::string>{"10500"}));
    // Hiding happens within the exit call, without a frame in between. Entering again shows the
    // same object and plays the sound a second time.
    a->onTriggerExit(antCollider());
    EXPECT_FALSE(eff->activeSelf());
    a->onTriggerEnter(antCollider());
    frames(2);
    EXPECT_EQ(a->riverPsObject.get(), eff) << "made once per area";
    EXPECT_TRUE(eff->activeSelf());
    EXPECT_EQ(soundsHeard().size(), 2u);

    // Destroying an area while the ant is still inside must also hide the effect, since no exit
    // call comes first.
    engine::destroy(a->gameObject());
    frames(1);
    EXPECT_FALSE(eff->activeSelf());
    objectSoundAreaScript* b = waterArea("riverB");
    b->onTriggerEnter(antCollider());
    frames(2);
    EXPECT_EQ(b->riverPsObject.get(), eff) << "the second area takes the pooled effect";
    EXPECT_EQ(eff->parent(), b->gameObject()->parent());
    EXPECT_TRUE(eff->activeSelf());

    // The steps below separate the two conditions: first the right ant in a locked room, then the
    // room unlocked but the wrong role, and last both met.
    auto* building = engine::instantiate(engine::Json::parse(R"({"name": "room",
        "components": [{"type": "baseBuildingScript", "initBuildingId": 8002}],
        "children": [{"name": "sound", "components": [{"type": "buildingSoundAreaScript"}]}]})"),
                                         stageObject);
    frames(1);
    auto* inRoom = building->findInDescendants("sound")->getComponent<buildingSoundAreaScript>();
    inRoom->onTriggerEnter(antCollider());
    EXPECT_FALSE(inRoom->bPlayerInArea) << "8002 is locked";
    mgrBuilding::markUnlockedBuildingId(8002);
    // The flag is still false after the unlock, so unlocking alone does not mark the ant inside;
    // it has to enter again.
    inRoom->onTriggerEnter(enemy);
    EXPECT_FALSE(inRoom->bPlayerInArea);
    inRoom->onTriggerEnter(antCollider());
    EXPECT_TRUE(inRoom->bPlayerInArea);
    inRoom->onTriggerExit(antCollider());
    EXPECT_FALSE(inRoom->bPlayerInArea);
}
