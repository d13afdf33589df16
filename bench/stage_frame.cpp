// The stage root's per-frame work: one host frame with the main ant steered by a held
// joystick (movement, lane rules, facing) and the camera pivot following it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "framework/config/db.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Engine.h"

namespace {

// The smallest set of rows for one main role: role 1000 and level row 10 share roleType 1, and the
// level row gives the move speed of 3.
const char* kTables = R"({
  "role_db": {"1000": {"id": "1000", "roleType": 1, "propertyRatio": 1}},
  "role_type_level_db": {"10": {"id": "10", "roleType": 1, "level": 0, "propertyMoveSpeed": 3, "propertyHp": 100}},
  "main_role_property_level_db": {"100": {"id": "100", "propertyType": 1, "level": 0, "targetValue": 0},
                                  "200": {"id": "200", "propertyType": 2, "level": 0, "targetValue": 0}},
  "scene_rep_unlock_map_db": {}
})";

// initRoleId must name a role in the tables above, and rootObject refers by path to the child
// called root, so renaming either object means changing the path too.
const char* kStage = R"({
  "name": "Stage",
  "components": [{"type": "stageBase"}],
  "children": [
    {"name": "MainRole", "position": [0, 0, -1.13],
     "components": [{"type": "CharacterController"},
                    {"type": "playerScript", "initRoleId": 1000, "rootObject": {"ref": "MainRole/root"}}],
     "children": [{"name": "root", "children": [{"name": "Guadian_carray"}]}]},
    {"name": "MainCamera"}
  ]
})";

struct StageFrame {
    StageFrame() {
        engine::StaticReset::resetAll();
        host = std::make_unique<engine::Host>();
        // Loaded before the stage is instantiated, because its playerScript refers to role 1000.
        db::_allDbs = db::AllDbType::parse(kTables);
        engine::instantiate(nlohmann::json::parse(kStage));
        engine::Log::setEnabled(false);
        // One untimed step takes the first-frame work out of the measurement.
        host->step();
    }
    ~StageFrame() {
        host.reset();
        engine::StaticReset::resetAll();
    }
    std::unique_ptr<engine::Host> host;
};

void BM_StageFrameJoystickHeld(benchmark::State& state) {
    StageFrame f;
    // The stick is pressed at the origin once and not released during the loop, so every timed
    // frame sees it held.
    JoyStick::startDir({0, 0});
    int i = 0;
    for (auto _ : state) {
        // Circle the stick so the ant keeps turning and moving.
        const float a = static_cast<float>(i++ % 360) * 0.0174533f;
        // The offset stays 40 from the start point while its angle advances: i = 90 gives about
        // (0, 40), and a full circle takes 360 frames.
        JoyStick::moveDir({40 * std::cos(a), 40 * std::sin(a)});
        f.host->step();
    }
}
BENCHMARK(BM_StageFrameJoystickHeld);

// The same stage without stick input, a baseline to subtract from the joystick figure.
void BM_StageFrameIdle(benchmark::State& state) {
    StageFrame f;
    for (auto _ : state) f.host->step();
}
BENCHMARK(BM_StageFrameIdle);

}  // namespace

