/*
 * Sets up a world in which rooms are dug out with carried blocks. SetUp lays two sets of rows over
 * the actor world's tables, and the helpers then add the objects a test needs. makeArea and
 * makeDigAnt put their objects under stageObject and run one frame before returning, so the
 * pointer a test receives belongs to an object that has already had a frame. cacheRoomTemplate is
 * separate and has to run before a test loads the prefab of room 8001.
 */
#include "RoomsWorld.h"

#include "framework/res/ResLoader.h"
#include "game/state/mgrBuilding.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Template.h"

namespace colony::test {

namespace {
// Added to the actor world's tables: dig values, the dig and fight ants' roles and levels, and
// the rooms (their table replaced as a whole).
const char* kRoomRows = R"({
  "item_db": {
    "551": {"id": "551", "initCount": 0, "type": 5},
    "552": {"id": "552", "initCount": 0, "type": 5},
    "553": {"id": "553", "initCount": 0, "type": 5}
  },
  "role_db": {
    "2201": {"id": "2201", "roleType": 3, "propertyRatio": 1},
    "2401": {"id": "2401", "roleType": 4, "propertyRatio": 1}
  },
  "role_type_level_db": {
    "10": {"propertyCarryCount": 10, "propertyDigAttack": 4},
    "30": {"id": "30", "roleType": 3, "level": 0, "propertyHp": 10, "propertyCarryCount": 10, "propertyDigAttack": 4},
    "40": {"id": "40", "roleType": 4, "level": 0, "propertyHp": 10, "propertyCarryCount": 3, "propertyDigAttack": 0}
  }
})";
// Row 8001 names the same path as ROOM_PREFAB, which ties it to the template that
// cacheRoomTemplate stores. The prerequisites form a chain: 8002 needs 8001, and 8010 needs both.
const char* kRooms = R"({
  "building_db": {
    "8001": {"id": "8001", "buildingType": 24, "costMoney": 3, "buildCostTime": 5,
             "prefab": "Assets/Game/res/prefab/building/test_room.prefab"},
    "8002": {"id": "8002", "buildingType": 25, "costMoney": 10, "buildCostTime": 5, "preUnlockBuildingIdArr": [8001]},
    "8007": {"id": "8007", "buildingType": 26, "costMoney": 5, "buildCostTime": 60},
    "8008": {"id": "8008", "buildingType": 26, "costMoney": 5},
    "8009": {"id": "8009", "buildingType": 26, "costMoney": 5},
    "8010": {"id": "8010", "buildingType": 26, "costMoney": 5, "preUnlockBuildingIdArr": [8001, 8002]},
    "2201": {"id": "2201", "buildingType": 22, "costMoney": 0}
  }
})";
}  // namespace

void RoomsWorld::SetUp() {
    ActorWorld::SetUp();
    // The base SetUp has to come first, because these rows are added to tables it has put in
    // place.
    patchTables(kRoomRows);
    withTables(kRooms);
}

// The id, flag and position are written into the JSON before instantiation, so the component has
// them from its first frame. The stage hierarchy holds the object; the caller gets a plain
// pointer.
carryUnlockAreaScript* RoomsWorld::makeArea(int32_t buildingId, bool cameraGuide, engine::Vector3 pos) {
    nlohmann::json t = engine::Json::parse(R"({"name": "area",
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                     {"type": "carryUnlockAreaScript", "tempalteDigProgressObject": {"ref": "ringTemplate"},
                      "progressHolder": {"ref": "rings"}, "digEffObject": {"ref": "eff"}}],
      "children": [
        {"name": "ringTemplate", "active": false, "components": [{"type": "ProgressObjectScript"}],
         "children": [{"name": "spriteProgress", "components": [{"type": "SpriteRenderer"}]}]},
        {"name": "rings"},
        {"name": "eff", "active": false, "components": [{"type": "ParticleSystem"}]},
        {"name": "container", "children": [{"name": "jiesuo", "active": false},
                                           {"name": "inner", "components": [{"type": "SphereCollider", "isTrigger": true}]}]},
        {"name": "num", "position": [0, 1, 0], "components": [{"type": "CustomNumberScript"}],
         "children": [{"name": "originNumber", "active": false, "children": []}, {"name": "showNumber"}]},
        {"name": "buildingHolder", "children": [{"name": "m0", "position": [0, 0, 3]}, {"name": "m1", "position": [2, 0, 0]}]}
      ]})");
    // Adds one sprite child per character, 14 in all, to "originNumber". The indices depend on the
    // order of the template: child 4 is "num" and its child 0 is "originNumber", so a child
    // inserted earlier would shift them.
    for (const char* c = "0123456789_+-G"; *c; ++c)
        t["children"][4]["children"][0]["children"].push_back(
            {{"name", std::string(1, *c)}, {"components", nlohmann::json::array({{{"type", "SpriteRenderer"}}})}});
    // Component 1 is the area script; component 0 is the box collider.
    t["components"][1]["buildingId"] = buildingId;
    t["components"][1]["bCameraGuide"] = cameraGuide;
    t["position"] = {pos.x, pos.y, pos.z};
    engine::GameObject* obj = engine::instantiate(t, stageObject);
    frames(1);
    return obj->getComponent<carryUnlockAreaScript>();
}

RecordingAnt* RoomsWorld::makeDigAnt(int32_t roleId) {
    engine::GameObject* obj = engine::GameObject::create("digAnt", stageObject);
    // The anchor child exists before the component is added, and the role id is set before the
    // first frame runs.
    engine::GameObject::create("Guadian_carray", obj);
    auto* ant = obj->addComponent<RecordingAnt>();
    ant->setRoleId(roleId);
    frames(1);
    return ant;
}

void RoomsWorld::cacheRoomTemplate() {
    auto asset = std::make_shared<engine::PrefabAsset>("room", engine::Json::parse(R"({"name": "room",
      "components": [{"type": "baseIncubateBuildingScript"}],
      "children": [{"name": "moneyUnlockHolder", "position": [1, 0, 2]},
                   {"name": "hole1", "components": [{"type": "eggDropHoleScript", "eggIndex": 1}]},
                   {"name": "hole5", "components": [{"type": "eggDropHoleScript", "eggIndex": 5}]}]})"));
    // The key is built from the path and an empty second part; a lookup has to use the same pair
    // to find this entry.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(ROOM_PREFAB, "")] = ResObject{"test", asset, 1};
}

// Reuses a sphere collider that is already there, so repeated calls for one role return the same
// collider.
engine::Collider& RoomsWorld::colliderOf(baseRoleScript* role) {
    auto* c = role->gameObject()->getComponent<engine::SphereCollider>();
    return c ? *c : *role->gameObject()->addComponent<engine::SphereCollider>();
}

}  // namespace colony::test
