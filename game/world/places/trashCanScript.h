#pragma once
// The trash can: every actor standing in it loses its topmost carried block (7001) per
// 80 ms poll into the can, also while walking through; other foods stay on the stack. An
// actor is listed once per collider that entered (two colliders: two blocks per step);
// listed actors that are gone are skipped.
#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class baseRoleScript;

class trashCanScript : public engine::Component {
public:
    bool bHiting = false;
    std::vector<engine::Ref<baseRoleScript>> hitedPlayerScriptList;
    std::string currTimerUid;
    engine::Ref<engine::GameObject> guideObject;  // template field; no behaviour

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    int getHitHandleFrameCount() const { return 5; }
    void startTimer();
    void stopTimer();
    void doHitedHandle(float dt);

    const engine::FieldList* templateFields() const override;
};
