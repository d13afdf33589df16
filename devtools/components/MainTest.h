#pragma once
// Start-up test component: adds the page-script bridge to its object; StartGame() waits
// 3 s, then loads and instantiates one object template through the resource loader.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class MainTest : public engine::Component {
public:
    static constexpr const char* kTemplate = "Assets/Res/Model/Sphere.prefab";
    static constexpr float kDelay = 3;

    void awake() override;
    void StartGame();

private:
    engine::Routine loadAfterDelay();
};
