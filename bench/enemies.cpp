// 100 enemies on a fight strip, each with its 16 ms patrol entry on the shared game timer
// loop; in the second case each has a standing target in its list, so it pauses and runs
// its attack entry instead. Cost per host frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "framework/Main.h"
#include "framework/config/db.h"
#include "framework/save/FileRecord.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "game/world/actors/baseEnemyScript.h"
#include "platform/engine/Engine.h"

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
    explicit Strip(bool fighting) {
        engine::StaticReset::resetAll();
        host = std::make_unique<engine::Host>();
        auto dir = std::filesystem::temp_directory_path() / "colony-bench-enemies";
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
        db::_allDbs = db::AllDbType::fromJson(engine::Json::parse(kTables));
        FileRecord::init(nullptr);
        auto* main = engine::GameObject::create("Main");
        main->addComponent<Main>();
        main->addComponent<mItem>();
        main->addComponent<mgrGame>();
        main->addComponent<mgrMainRole>();
        main->addComponent<mgrResearch>();
        auto* stage = engine::GameObject::create("Stage");
        mgrGame::currStageObject = engine::Ref<engine::GameObject>(stage);
        auto* target = engine::GameObject::create("target", stage)->addComponent<baseRoleScript>();
        target->transform().setPosition({0, 0, 1});
        for (int i = 0; i < kEnemies; ++i) {
            auto* obj = engine::GameObject::create("enemy", stage);
            obj->transform().setLocalPosition({static_cast<float>(i % 20) * 0.2f - 2, 0, 0.5f});
            auto* model = engine::GameObject::create("model", obj);
            auto* anim = model->addComponent<engine::Animator>();
            anim->addState("idle", 1, true);
            anim->addState("run", 0.5f, true);
            anim->addState("attack", 1, true);
            auto* enemy = obj->addComponent<baseEnemyScript>();
            enemies.push_back(enemy);
        }
        host->step();
        target->setRoleId(2001);
        for (auto* e : enemies) {
            e->setRoleId(3001);
            e->setTargetPos({-2, 0, 0}, {2, 0, 0});
            if (fighting) e->attackTargetRoleList.emplace_back(target);
            e->startMove();
        }
        for (int i = 0; i < 60; ++i) host->step();
    }
    ~Strip() {
        enemies.clear();
        host.reset();
        engine::StaticReset::resetAll();
    }
    std::unique_ptr<engine::Host> host;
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
