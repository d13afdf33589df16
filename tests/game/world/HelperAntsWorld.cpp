/*
 * Extends the rooms world with walking helper ants and supplies their object template, a trash can
 * and a way to wait for a condition. The extra rows are patched over the tables that the base
 * setup loads, so that setup has to run first. Ants and cans are parented to the stage object and
 * get one frame to start before a test uses them.
 */
#include "HelperAntsWorld.h"

namespace colony::test {

namespace {
// Added to the rooms world's tables: the helper roles that walk and their levels.
const char* kHelperRows = R"({
  "role_db": {
    "2101": {"prefab": null},
    "2311": {"id": "2311", "roleType": 6, "propertyRatio": 1},
    "2999": {"id": "2999", "roleType": 9, "propertyRatio": 1},
    "3001": {"id": "3001", "roleType": 5, "propertyRatio": 1, "deadFoodCount": 2, "dissectionPercent": 40}
  },
  "role_type_level_db": {
    "20": {"propertyMoveSpeed": 2},
    "30": {"propertyCarryCount": 2, "propertyDigAttack": 20, "propertyMoveSpeed": 2},
    "40": {"propertyMoveSpeed": 2, "propertyFightSpeed": 2, "propertyFightAttack": 10},
    "60": {"id": "60", "roleType": 6, "level": 0, "propertyHp": 10, "propertyCarryCount": 3, "propertyMoveSpeed": 2},
    "51": {"id": "51", "roleType": 5, "level": 0, "roleId": "3001", "propertyHp": 25, "propertyMoveSpeed": 0}
  }
})";
}  // namespace

void HelperAntsWorld::SetUp() {
    RoomsWorld::SetUp();
    // Some of these rows, such as level row 20, hold a single field and no id: they add to a row
    // that must already be loaded and cannot stand alone.
    patchTables(kHelperRows);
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
    // Index 2 is the component with the placeholder type "X", so a component inserted ahead of it
    // in the template would shift all three edits below. Only the fight script keeps the
    // rootObject field. The badge child is there either way, but the script gets a reference to it
    // only on request.
    t["components"][2]["type"] = script;
    if (std::string(script) != "baseFightAntAssistantScript") t["components"][2].erase("rootObject");
    if (badge) t["components"][2]["superAntTipObj"] = {{"ref", "badge"}};
    return t;
}

void HelperAntsWorld::withFightSpeed(float speed) {
    // Each doubled brace makes a JSON object, so a speed of 0.5 becomes {"role_type_level_db":
    // {"40": {"propertyFightSpeed": 0.5}}} and the row's other fields are not mentioned.
    patchTables(nlohmann::json{{"role_type_level_db", {{"40", {{"propertyFightSpeed", speed}}}}}}.dump());
}

trashCanScript* HelperAntsWorld::makeTrashCan(engine::Vector3 at) {
    auto t = engine::Json::parse(R"({"name": "can", "components": [{"type": "BoxCollider", "isTrigger": true,
        "size": [0.6, 1, 0.6]}, {"type": "trashCanScript"}]})");
    // Written into the template, so the can is created at its place instead of being moved there
    // afterwards.
    t["position"] = {at.x, at.y, at.z};
    auto* can = engine::instantiate(t, stageObject)->getComponent<trashCanScript>();
    frames(1);
    return can;
}

bool HelperAntsWorld::until(const std::function<bool()>& cond, float maxSeconds) {
    // Counts 60 frames to a second and drops any fraction: 0.5 s gives 30 frames.
    const int maxFrames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        frames(1);
    }
    // Checked once more after the last step, so a condition that becomes true on the final frame
    // still counts. With maxSeconds 0 no frame runs and this is the only check.
    return cond();
}

}  // namespace colony::test
