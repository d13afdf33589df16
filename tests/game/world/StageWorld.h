#pragma once
// Fixture of the stage tests: the game-state managers the stage reads (inventory, game
// record and timer loop, role levels, dresses) on tables that give the main ant a move
// speed, a stage template built in code with the main ant, its root and the camera pivot,
// templates put straight into the resource cache, and a scripted joystick.
#include <string>

#include <nlohmann/json.hpp>

#include "game/state/ManagerWorld.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"

namespace colony::test {

class StageWorld : public ManagerWorld {
protected:
    static constexpr const char* MAP_KEY = "Assets/Game/res/map/map_test.prefab";

    void SetUp() override;
    void TearDown() override;

    // The stage template: root "Stage" (stageBase), "MainRole" at antPos (character
    // controller, playerScript with rootObject "MainRole/root", anchor "Guadian_carray"),
    // "MainCamera" at (5, 0, 5).
    static nlohmann::json stageTemplate(engine::Vector3 antPos);
    // Instantiates the stage template and runs one frame so the stage starts.
    stageBase* makeStage(engine::Vector3 antPos = {0, 0, -1.13f});
    // Puts a template into the resource cache under key (delivered inside the load call).
    static void cacheTemplate(const std::string& key, const nlohmann::json& tmpl);
    // A scene_rep_unlock_map_db row for map 0 naming MAP_KEY.
    void withMapRow();

    // Joystick drag from the widget's centre by (dx, dy) in widget units (y down).
    static void drag(float dx, float dy);
    static void release();

    playerScript* ant() const { return stage->mainRoleScript.get(); }
    engine::Transform& antT() const { return ant()->transform(); }
    engine::Transform& camT() const { return stage->mainCameraObject->transform(); }
    engine::Transform& rootT() const { return ant()->rootObject->transform(); }

    stageBase* stage = nullptr;
};

}  // namespace colony::test
