#pragma once
// Set-up shared by the world benchmarks: fresh statics and host, a temporary persistent
// folder, the given tables, the game managers (plus those a benchmark adds) and a stage
// object; enemies of role 3001 patrolling a strip, optionally each with a target in its
// list (it then pauses and attacks).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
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

namespace benchworld {

struct World {
    World(const char* tables, const std::string& folder,
          const std::function<void(engine::GameObject*)>& moreManagers = {}) {
        engine::StaticReset::resetAll();
        host = std::make_unique<engine::Host>();
        auto dir = std::filesystem::temp_directory_path() / folder;
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
        db::_allDbs = db::AllDbType::fromJson(engine::Json::parse(tables));
        FileRecord::init(nullptr);
        auto* main = engine::GameObject::create("Main");
        main->addComponent<Main>();
        main->addComponent<mItem>();
        main->addComponent<mgrGame>();
        main->addComponent<mgrMainRole>();
        main->addComponent<mgrResearch>();
        if (moreManagers) moreManagers(main);
        stage = engine::GameObject::create("Stage");
        mgrGame::currStageObject = engine::Ref<engine::GameObject>(stage);
    }
    ~World() {
        host.reset();
        engine::StaticReset::resetAll();
    }

    // n enemies of role 3001 at z (local to `parent`, the stage by default) between x -2
    // and 2, patrolling; with a target each has it in its list from the start.
    std::vector<baseEnemyScript*> addEnemies(int n, float z, baseRoleScript* target = nullptr,
                                             engine::GameObject* parent = nullptr) {
        std::vector<baseEnemyScript*> list;
        for (int i = 0; i < n; ++i) {
            auto* obj = engine::GameObject::create("enemy", parent ? parent : stage);
            obj->transform().setLocalPosition({static_cast<float>(i % 20) * 0.2f - 2, 0, z});
            auto* model = engine::GameObject::create("model", obj);
            auto* anim = model->addComponent<engine::Animator>();
            anim->addState("idle", 1, true);
            anim->addState("run", 0.5f, true);
            anim->addState("attack", 1, true);
            list.push_back(obj->addComponent<baseEnemyScript>());
        }
        host->step();
        for (auto* e : list) {
            e->setRoleId(3001);
            e->setTargetPos({-2, 0, 0}, {2, 0, 0});
            if (target) e->attackTargetRoleList.emplace_back(target);
            e->startMove();
        }
        return list;
    }

    std::unique_ptr<engine::Host> host;
    engine::GameObject* stage = nullptr;
};

}  // namespace benchworld
