#pragma once
// Fixture of the helper-ant tests: the rooms world with helper roles that walk (dig 2201,
// feed 2101, fight 2401 and 2402 with no fight speed, snail 2311, role 2999 without a
// level row), a trash can and a builder of helper ants from an object template like the
// content's (agent, trigger, bar, no-hit-point marker, carry anchor, badge).
#include <string>

#include "RoomsWorld.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/places/trashCanScript.h"
#include "platform/engine/Template.h"

namespace colony::test {

class HelperAntsWorld : public RoomsWorld {
protected:
    void SetUp() override;
    // An ant of the role built from the template with the given script, born at
    // building 8001's egg index 1 and placed at `at` (prepareWork), after one frame.
    template <class T>
    T* makeAnt(const char* script, int32_t roleId, engine::Vector3 at, bool badge = false) {
        engine::GameObject* obj = engine::instantiate(antTemplate(script, badge), stageObject);
        auto* ant = obj->getComponent<T>();
        ant->setRoleId(roleId);
        ant->bornBuildingId = 8001;
        ant->bornBuildingEggIndex = 1;
        ant->prepareWork(at);
        frames(1);
        return ant;
    }
    static nlohmann::json antTemplate(const char* script, bool badge);
    trashCanScript* makeTrashCan(engine::Vector3 at);
    // The fight ants' level row with another fight speed (before any ant is made).
    void withFightSpeed(float speed);
    // Steps frames until cond holds or `maxSeconds` of game time passed.
    bool until(const std::function<bool()>& cond, float maxSeconds);
};

}  // namespace colony::test
