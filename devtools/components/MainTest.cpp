#include "devtools/components/MainTest.h"

#include "framework/res/ResLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "sdk/core/Game2PageScript.h"

ENGINE_REGISTER_COMPONENT(MainTest);

void MainTest::awake() { gameObject()->addComponent<Game2PageScript>(); }

void MainTest::StartGame() { startRoutine(loadAfterDelay()); }

engine::Routine MainTest::loadAfterDelay() {
    co_await engine::WaitSeconds{kDelay};
    engine::Log::info("---> time out");
    ResLoader::loadRes<engine::PrefabAsset>(kTemplate, [](std::shared_ptr<engine::PrefabAsset> prefab) {
        if (!prefab) {
            engine::Log::info("loaded fail");
            return;
        }
        engine::instantiate(prefab->root);
        engine::Log::info("loaded suc");
    });
}
