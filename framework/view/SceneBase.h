#pragma once
// A unit the Director switches to: it supplies a loading job and is told when it is
// entered and left.
#include <any>

#include "framework/task/TaskManager.h"

class SceneBase {
public:
    virtual ~SceneBase() = default;
    // The scene's loading job; null: the scene is entered at once.
    virtual TaskManager::Ptr getTaskManager() { return nullptr; }
    // Called once the job has completed with true; `param` is what runScene was given.
    virtual void onEnter(const std::any& param) { (void)param; }
    virtual void onExit() {}
};
