// 100 enemies on a fight strip, each with its 16 ms patrol entry on the shared game timer
// loop; in the second case each has a standing target in its list, so it pauses and runs
// its attack entry instead. Cost per host frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchWorld.h"

namespace {

constexpr int kEnemies = 100;

const char* kTables = R"({
  "stage_db": {"1": {"id": "1"}},
  "item_db": {"512": {"id": "512", "initCount": 1}},
  "role_db": {"3001": {"id": "3001", "roleType": 5, "propertyRatio": 1},
              "2001": {"id": "2001", "roleType": 2, "propertyRatio": 1}},
  "role_type_level_db": {
    "50": {"id": "50", "roleType": 5, "level": 0, "roleId": "3001", "propertyHp": 100, "propertyMoveSpeed": 1.5,
           "propertyFightSpeed": 10, "propertyFightAttack": 0.001},
    "20": {"id": "20", "roleType": 2, "level": 0, "propertyHp": 1000000}}
})";

struct Strip {
    explicit Strip(bool fighting) : world(kTables, "colony-bench-enemies") {
        auto* target = engine::GameObject::create("target", world.stage)->addComponent<baseRoleScript>();
        target->transform().setPosition({0, 0, 1});
        world.host->step();
        target->setRoleId(2001);
        enemies = world.addEnemies(kEnemies, 0.5f, fighting ? target : nullptr);
        for (int i = 0; i < 60; ++i) world.host->step();
        host = world.host.get();
    }
    benchworld::World world;
    engine::Host* host = nullptr;
    std::vector<baseEnemyScript*> enemies;
};

void run(benchmark::State& state, bool fighting) {
    Strip s(fighting);
    for (auto _ : state) s.host->step();
    state.SetItemsProcessed(state.iterations() * kEnemies);
    state.SetLabel("per frame, 100 enemies");
}

void BM_Enemies100Patrol(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_Enemies100Patrol);

void BM_Enemies100PausedAndAttacking(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_Enemies100PausedAndAttacking);

}  // namespace
