#pragma once
// The strip of the lane where the current stage level's enemies patrol. Spawns the
// level's enemies left to kill as its children (once per level in the area's life) when
// room GEN_ENEMY_BUILDING_ID is unlocked and on every level change; above level 0 keeps
// one special enemy coming back 3 s (real time) after each death; when the HUD finishes
// the strong-enemy tip it shows the first living enemy for 1.6 s, then queues
// "MSG_STRONG_ENEMY_TIP_FINISH".
#include <cstdint>
#include <map>

#include "framework/core/IEventListener.h"
#include "framework/core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class enemyFightAreaScript : public engine::Component, public IEventListener {
public:
    static constexpr float LEVEL0_LEFT_X = -2;
    static constexpr float LEVEL0_RIGHT_X = 2;
    static constexpr float EDGE_INSET = 0.5f;
    static constexpr float SPECIAL_ENEMY_DELAY = 3;
    static constexpr float TIP_CAMERA_STAY = 1.6f;

    // ---- template fields ----
    engine::Ref<engine::GameObject> leftObject;
    engine::Ref<engine::GameObject> rightObject;
    int32_t GEN_ENEMY_BUILDING_ID = 8002;
    int32_t SPECIAL_ENEMY_ID = 1;

    // ---- state ----
    std::map<int32_t, bool> level2NormalGenFlagDict;
    bool bSpecialEnemyExist = false;
    TimerPtr specialEnemyTimer;

    void start() override;
    bool isListenerValid() override { return alive(); }

    void tryGenEnemys();
    void tryGenSpecialEnemy();
    void genOneEnemyById(int32_t enemyId, float initX);

    void onMsgRoleTypeDead(const std::any& e);
    void onMsgStrongEnemyTipCompleted();

    const engine::FieldList* templateFields() const override;

private:
    // Local x of the bounds; -2 and 2 on level 0.
    float leftX() const;
    float rightX() const;
};
