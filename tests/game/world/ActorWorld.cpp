/*
 * Sets up a small game world for actor tests and builds the main ant in it. SetUp loads the tables
 * and dialogs, starts the managers, then creates two stage objects: an inactive one for the stage
 * component and an active one that parents the player and the food. Tests call makePlayer next,
 * which fills the player pointer that the animator and anchor lookups depend on. Those lookups go
 * by object name, so they are tied to the names in the player template.
 */
#include "ActorWorld.h"

#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/state/mgrResearch.h"
#include "platform/engine/Template.h"

namespace colony::test {

namespace {
// Keyed by table name, then by row id, with the id repeated inside the row. Some rows point at
// others: level row 50 names role 5001, and building 8010 names ants 2101 and 2102, so an id has
// to be changed in both places. Guide row 200 is the one that makePlayer marks as completed.
const char* kTables = R"({
  "item_db": {
    "1": {"id": "1", "initCount": 10, "type": 1},
    "2": {"id": "2", "initCount": 100, "type": 1},
    "511": {"id": "511", "initCount": 1, "type": 5},
    "512": {"id": "512", "initCount": 1, "type": 5},
    "554": {"id": "554", "initCount": 0, "type": 5}
  },
  "role_db": {
    "1001": {"id": "1001", "roleType": 1, "propertyRatio": 1},
    "2001": {"id": "2001", "roleType": 2, "propertyRatio": 1.5},
    "5001": {"id": "5001", "roleType": 5, "propertyRatio": 2},
    "2101": {"id": "2101", "roleType": 2, "propertyRatio": 1, "prefab": "Assets/Game/res/role/ant2101.prefab"},
    "2102": {"id": "2102", "roleType": 2, "propertyRatio": 1, "prefab": "Assets/Game/res/role/ant2102.prefab"}
  },
  "role_type_level_db": {
    "10": {"id": "10", "roleType": 1, "level": 0, "propertyHp": 100, "propertyCarryCount": 2,
           "propertyMoveSpeed": 3, "propertyFightSpeed": 2, "propertyFightAttack": 10},
    "20": {"id": "20", "roleType": 2, "level": 0, "propertyHp": 10, "propertyCarryCount": 3},
    "50": {"id": "50", "roleType": 5, "level": 0, "roleId": "5001", "propertyHp": 25}
  },
  "main_role_property_level_db": {
    "100": {"id": "100", "propertyType": 1, "level": 0, "targetValue": 1},
    "101": {"id": "101", "propertyType": 1, "level": 1, "targetValue": 2},
    "200": {"id": "200", "propertyType": 2, "level": 0, "targetValue": 0},
    "201": {"id": "201", "propertyType": 2, "level": 1, "targetValue": 0},
    "202": {"id": "202", "propertyType": 2, "level": 2, "targetValue": 0},
    "203": {"id": "203", "propertyType": 2, "level": 3, "targetValue": 0}
  },
  "cherry_dress_shape_db": {
    "301": {"id": "301", "type": 3, "carryCountAdd": 1, "prefab": "Assets/Game/res/role/skin/skin301.prefab"},
    "302": {"id": "302", "type": 3, "carryCountAdd": 5, "prefab": "Assets/Game/res/role/skin/skin302.prefab"}
  },
  "food_db": {
    "7001": {"id": "7001", "carryHeight": 0.3},
    "7003": {"id": "7003", "carryHeight": 0.25}
  },
  "building_db": {
    "8002": {"id": "8002", "buildingType": 21, "costMoney": 100},
    "2201": {"id": "2201", "buildingType": 22, "costMoney": 0},
    "8010": {"id": "8010", "buildingType": 23, "costMoney": 0, "incubateAntId": 2101, "incubateSuperAntId": 2102,
             "incubateSuperAntIndex": 2}
  },
  "stage_guide_db": {
    "200": {"id": "200", "bMainGuide": true},
    "201": {"id": "201", "bMainGuide": true}
  }
})";
}  // namespace

// The order matters: tables and dialogs are in place before start() adds the managers, and the
// dress and stage are set only once those managers exist.
void ActorWorld::SetUp() {
    ManagerWorld::SetUp();
    // Bars and rings read the local clock: let it move with the frames.
    engine::WallClock::setFollowFrames(true);
    db::tez_db::b_auto_pop_main_role_carry_speed_ad = 1;
    withTables(kTables);
    withMainDialogs({"PanelSuperRevivalDialog"});
    withDialogs("speedall", {"PanelAdMainPropertyUpDialog"});
    // The managers are added to the object that start() hands in. A test that needs another
    // manager has to get it added as well, since the actors reach them through static members.
    start(
        [](engine::GameObject* o) {
            o->addComponent<mgrCherryTree>();
            o->addComponent<mgrMainRole>();
            o->addComponent<mgrResearch>();
            o->addComponent<mgrBuilding>();
            o->addComponent<mgrFoodStoreBuilding>();
            o->addComponent<mgrQueneDeliveryBuilding>();
        },
        true);
    // Dress 301 brings a carryCountAdd of 1. Dress 302, with 5, has a row but is not owned here,
    // so it does not count towards the starting carry limit.
    mgrCherryTree::addDress("301");
    // The stage root stays inactive (no map load); the actors live under an active root.
    auto* stageHolder = engine::GameObject::create("StageRoot");
    // Switched off before the component is added, so that stageBase is never on an active object
    // during setup.
    stageHolder->setActive(false);
    stage = stageHolder->addComponent<stageBase>();
    // The game code finds the stage through these mgrGame statics, while the fixture keeps plain
    // pointers to the same objects for the tests.
    mgrGame::currStageBase = engine::Ref<stageBase>(stage);
    stageObject = engine::GameObject::create("Stage");
    mgrGame::currStageObject = engine::Ref<engine::GameObject>(stageObject);
}

// Each ref is a path of child names from the template's root, such as "root/base/body" or
// "hp/fill", so renaming or moving a child means changing the refs to it too. The names "body" and
// "Guadian_carray" are also searched for by bodyAnimator() and anchor(). In the animator, die and
// idle2 are the states not marked as looping.
std::string ActorWorld::playerTemplate() {
    return R"({
      "name": "Player",
      "components": [
        {"type": "playerScript", "initRoleId": 1001,
         "rootObject": {"ref": "root"}, "baseBodyObject": {"ref": "root/base"},
         "originMainBody": {"ref": "root/base/body"}, "skinMainBody": {"ref": "root/base/skin"},
         "noMoneyTipObject": {"ref": "tip"}, "scriptHpProgress": {"ref": "hp"}}
      ],
      "children": [
        {"name": "root", "children": [
          {"name": "base", "children": [
            {"name": "body",
             "components": [
               {"type": "Animator", "defaultState": "idle", "floats": {"PlayerAtkSpeed": 1, "PlayerRunSpeed": 1},
                "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "run", "length": 0.5, "loop": true},
                           {"name": "run2", "length": 0.5, "loop": true}, {"name": "attack", "length": 1, "loop": true},
                           {"name": "dig", "length": 1, "loop": true}, {"name": "die", "length": 1},
                           {"name": "dissection", "length": 1, "loop": true}, {"name": "idle2", "length": 1}]}
             ],
             "children": [
               {"name": "mount", "components": [{"type": "baseGuandianCarryScript"}],
                "children": [{"name": "Guadian_carray"}]}
             ]},
            {"name": "skin", "active": false}
          ]}
        ]},
        {"name": "Guadian_full", "active": false},
        {"name": "tip"},
        {"name": "hp", "active": false, "components": [{"type": "progressHorObjectScript", "fillObject": {"ref": "hp/fill"}}],
         "children": [{"name": "fill"}]}
      ]
    })";
}

playerScript* ActorWorld::makePlayer(bool completeHomeGuide) {
    // Marked before the ant is created, so its scripts already see guide 200 as done when they
    // start. Pass false to test the ant while that guide is still open.
    if (completeHomeGuide) mgrGame::markCompletedStageGuideId(200);
    engine::GameObject* obj = engine::instantiate(engine::Json::parse(playerTemplate()), stageObject);
    player = obj->getComponent<playerScript>();
    // One frame lets the new components start before the test touches them.
    frames(1);
    return player;
}

engine::GameObject* ActorWorld::food(int32_t foodId) { return mgrGame::genCarryFoodObject(foodId, stageObject); }

// Needs makePlayer first, because player is null until then. A second makePlayer call replaces the
// pointer, and this lookup then follows the newer ant.
engine::Animator* ActorWorld::bodyAnimator() const {
    return player->gameObject()->findInDescendants("body")->getComponent<engine::Animator>();
}

// The spelling "Guadian_carray" has to match the template's child name letter for letter; the same
// need for an existing player applies.
engine::GameObject* ActorWorld::anchor() const { return player->gameObject()->findInDescendants("Guadian_carray"); }

}  // namespace colony::test
