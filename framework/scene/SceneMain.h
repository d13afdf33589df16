#pragma once
// A second scene that nothing runs: its job loads the main scene file, and entering it
// opens the main game panel.
#include "framework/view/SceneBase.h"

class SceneMain : public SceneBase {
public:
    static constexpr const char* MAIN_SCENE = "Assets/Game/scene/main.unity";

    TaskManager::Ptr getTaskManager() override;
    void onEnter(const std::any& param) override;
};
