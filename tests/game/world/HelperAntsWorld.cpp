#include "HelperAntsWorld.h"

namespace colony::test {

namespace {
const char* kHelperTables = R"({
  "role_db": {
    "1001": {"id": "1001", "roleType": 1, "propertyRatio": 1},
    "2001": {"id": "2001", "roleType": 2, "propertyRatio": 1.5},
    "2101": {"id": "2101", "roleType": 2, "propertyRatio": 1},
    "2201": {"id": "2201", "roleType": 3, "propertyRatio": 1},
    "2401": {"id": "2401", "roleType": 4, "propertyRatio": 1},
    "2311": {"id": "2311", "roleType": 6, "propertyRatio": 1},
    "2999": {"id": "2999", "roleType": 9, "propertyRatio": 1},
    "3001": {"id": "3001", "roleType": 5, "propertyRatio": 1, "deadFoodCount": 2, "dissectionPercent": 40},
    "5001": {"id": "5001", "roleType": 5, "propertyRatio": 2}
  },
  "role_type_level_db": {
    "10": {"id": "10", "roleType": 1, "level": 0, "propertyHp": 100, "propertyCarryCount": 10,
           "propertyMoveSpeed": 3, "propertyFightSpeed": 2, "propertyFightAttack": 10, "propertyDigAttack": 4},
    "20": {"id": "20", "roleType": 2, "level": 0, "propertyHp": 10, "propertyCarryCount": 3, "propertyMoveSpeed": 2},
    "30": {"id": "30", "roleType": 3, "level": 0, "propertyHp": 10, "propertyCarryCount": 2, "propertyDigAttack": 20,
           "propertyMoveSpeed": 2},
    "40": {"id": "40", "roleType": 4, "level": 0, "propertyHp": 10, "propertyCarryCount": 3, "propertyMoveSpeed": 2,
           "propertyFightSpeed": 2, "propertyFightAttack": 10},
    "60": {"id": "60", "roleType": 6, "level": 0, "propertyHp": 10, "propertyCarryCount": 3, "propertyMoveSpeed": 2},
    "50": {"id": "50", "roleType": 5, "level": 0, "roleId": "5001", "propertyHp": 25},
    "51": {"id": "51", "roleType": 5, "level": 0, "roleId": "3001", "propertyHp": 25, "propertyMoveSpeed": 0}
  }
})";
}  // namespace

void HelperAntsWorld::SetUp() {
    RoomsWorld::SetUp();
    withTables(kHelperTables);
}

nlohmann::json HelperAntsWorld::antTemplate(const char* script, bool badge) {
    auto t = engine::Json::parse(R"({"name": "ant",
      "components": [{"type": "NavAgent", "speed": 1}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.3},
                     {"type": "X", "scriptHpProgress": {"ref": "hp"}, "scriptNoHpTip": {"ref": "noHp"},
                      "rootObject": {"ref": "root"}}],
      "children": [
        {"name": "root", "children": [
          {"name": "model", "components": [{"type": "Animator", "defaultState": "idle",
             "states": [{"name": "idle", "loop": true}, {"name": "run", "loop": true}, {"name": "attack", "loop": true},
                        {"name": "dissection", "loop": true}, {"name": "dig", "loop": true}, {"name": "die"}]}]},
          {"name": "Guadian_carray"}]},
        {"name": "hp", "active": false, "components": [{"type": "progressHorObjectScript", "fillObject": {"ref": "hp/fill"}}],
         "children": [{"name": "fill"}]},
        {"name": "noHp", "position": [0, 0.9, 0], "active": false, "components": [{"type": "noHpTipScript"}]},
        {"name": "badge", "active": false, "scale": [0, 0, 0]}
      ]})");
    t["components"][2]["type"] = script;
    if (std::string(script) != "baseFightAntAssistantScript") t["components"][2].erase("rootObject");
    if (badge) t["components"][2]["superAntTipObj"] = {{"ref", "badge"}};
    return t;
}

void HelperAntsWorld::withFightSpeed(float speed) {
    auto t = nlohmann::json::parse(kHelperTables);
    t["role_type_level_db"]["40"]["propertyFightSpeed"] = speed;
    withTables(t.dump());
}

trashCanScript* HelperAntsWorld::makeTrashCan(engine::Vector3 at) {
    auto t = engine::Json::parse(R"({"name": "can", "components": [{"type": "BoxCollider", "isTrigger": true,
        "size": [0.6, 1, 0.6]}, {"type": "trashCanScript"}]})");
    t["position"] = {at.x, at.y, at.z};
    auto* can = engine::instantiate(t, stageObject)->getComponent<trashCanScript>();
    frames(1);
    return can;
}

bool HelperAntsWorld::until(const std::function<bool()>& cond, float maxSeconds) {
    const int maxFrames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        frames(1);
    }
    return cond();
}

}  // namespace colony::test
