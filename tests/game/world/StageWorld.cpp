/*
 * Builds a small playable stage for tests and drives it by a scripted joystick. SetUp loads the
 * tables before the managers start, and makeStage then creates the stage and stores it in the
 * fixture. The accessors for the ant, camera and root go through that stored pointer, so makeStage
 * has to run before them.
 */
#include "StageWorld.h"

#include "framework/res/ResLoader.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrMainRole.h"
#include "game/world/actors/JoyStick.h"
#include "platform/engine/Template.h"

namespace colony::test {

namespace {

// Items 511 and 512 start at 1 because an amount of 0 switches on the main ant's speed-up effect
// or its larger size. Both levels of property 2 have target value 0, so a step between them
// changes no value.
const char* kTables = R"({
  "item_db": {
    "1": {"id": "1", "initCount": 10, "type": 1},
    "2": {"id": "2", "initCount": 100, "type": 1},
    "511": {"id": "511", "initCount": 1, "type": 5},
    "512": {"id": "512", "initCount": 1, "type": 5}
  },
  "role_db": {"1000": {"id": "1000", "roleType": 1, "propertyRatio": 1}},
  "role_type_level_db": {
    "10": {"id": "10", "roleType": 1, "level": 0, "propertyMoveSpeed": 3, "propertyHp": 100, "upgradeCost": 0}
  },
  "main_role_property_level_db": {
    "200": {"id": "200", "propertyType": 2, "level": 0, "targetValue": 0},
    "201": {"id": "201", "propertyType": 2, "level": 1, "targetValue": 0}
  },
  "scene_rep_unlock_map_db": {}
})";

}  // namespace

void StageWorld::SetUp() {
    ManagerWorld::SetUp();
    withTables(kTables);
    start(
        [](engine::GameObject* o) {
            o->addComponent<mgrCherryTree>();
            o->addComponent<mgrMainRole>();
        },
        true);
}

void StageWorld::TearDown() {
    // The joystick state is static, so a drag left unreleased would otherwise reach the next test.
    JoyStick::resetStatics();
    ManagerWorld::TearDown();
}

// Replaces the empty map table of SetUp with a single row; the other tables stay.
void StageWorld::withMapRow() {
    withTables(std::string(R"({"scene_rep_unlock_map_db": {"0": {"id": "0", "prefab": ")") + MAP_KEY + R"("}}})");
}

nlohmann::json StageWorld::stageTemplate(engine::Vector3 antPos) {
    return nlohmann::json::parse(R"({
      "name": "Stage",
      "components": [{"type": "stageBase"}],
      "children": [
        {"name": "MainRole", "position": [)" +
                                 std::to_string(antPos.x) + "," + std::to_string(antPos.y) + "," +
                                 std::to_string(antPos.z) + R"(],
         "components": [{"type": "CharacterController"},
                        {"type": "playerScript", "initRoleId": 1000, "rootObject": {"ref": "MainRole/root"}}],
         "children": [{"name": "root", "children": [{"name": "Guadian_carray"}]}]},
        {"name": "MainCamera", "position": [5, 0, 5]}
      ]
    })");
}

stageBase* StageWorld::makeStage(engine::Vector3 antPos) {
    engine::GameObject* go = engine::instantiate(stageTemplate(antPos));
    stage = go->getComponent<stageBase>();
    frames(1);
    return stage;
}

void StageWorld::cacheTemplate(const std::string& key, const nlohmann::json& tmpl) {
    auto asset = std::make_shared<engine::PrefabAsset>("tmpl", tmpl);
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(key, "")] = ResObject{"test", asset, 1};
}

// Sends no end of the drag, so the stick stays held over the following frames until release() is
// called.
void StageWorld::drag(float dx, float dy) {
    JoyStick::startDir({0, 0});
    JoyStick::moveDir({dx, dy});
}

void StageWorld::release() { JoyStick::endDir(); }

}  // namespace colony::test
