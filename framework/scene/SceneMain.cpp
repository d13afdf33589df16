/*
 * Loads MAIN_SCENE as the scene's single task, and opens the game panel through GameStartup on
 * entering.
 */
#include "framework/scene/SceneMain.h"

#include "framework/scene/GameStartup.h"

TaskManager::Ptr SceneMain::getTaskManager() {
    auto task = TaskManager::create();
    task->addCall([](SuccessCallback done) { ResLoader::loadSceneAsync(MAIN_SCENE, [done] { done(true); }); });
    return task;
}

void SceneMain::onEnter(const std::any&) { GameStartup::inst().openGamePanel(); }
