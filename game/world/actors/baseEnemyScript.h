#pragma once
// Enemies of the fight strip. An enemy patrols along the local x axis between two bounds
// (a 16 ms entry of the shared game timer loop), pauses when a standing main ant or an
// attacker is its first valid target (bubble, idle, attack entry at its fight speed, the
// first blow one interval later), hits that target, and resumes when a listed character
// leaves and no valid target remains. A dig ant walking in takes one blow at once. At
// death its first collider is turned off, both entries stop and "die" plays before the
// base death notice.
//
// Also here: the gold guard (attacks only the main ant; its death is recorded for its
// gold mine), the boss (its clips belong to the boss reward), the animation-event
// receiver, the dog and the animator state behaviour.
#include <memory>
#include <string>

#include "game/world/actors/baseRoleScript.h"
#include "platform/engine/AnimatorBehaviour.h"
#include "platform/tween/Sequence.h"

class baseEnemyScript : public baseRoleScript {
public:
    static constexpr float MOVE_TIMER_MS = 16;
    static constexpr float BOUND_INSET = 0.1f;

    // ---- template fields ----
    engine::Ref<engine::GameObject> rootObject;
    engine::Ref<engine::GameObject> hitedPlayerWarningObject;

    // ---- state ----
    engine::Vector3 targetLeftPos;
    engine::Vector3 targetRightPos;
    std::shared_ptr<tween::Sequence> seqWarning;
    std::string currMoveTimerUid;
    engine::Vector3 targetPos;
    engine::Vector3 direction;
    bool bPauseMove = false;

    void awake() override;
    void start() override;
    void onRoleDie() override;
    void startTimer() override;
    void onTimerLoopCheck(float dt) override;
    virtual void startMoveTimer();
    virtual void onMoveTimerLoopCheck(float dt);

    // Stores the bounds with the enemy's own local y and z.
    void setTargetPos(engine::Vector3 leftPos, engine::Vector3 rightPos);
    void startMove();
    void tryDdaptMoveDirection(bool bForceRandom);
    void restartMove();
    void stopMoveTimer();
    void warningAttack();
    void onMsgJoyStickerBegin(const std::any& e);
    void onMsgJoyStickerEnd(const std::any& e) { (void)e; }

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    const engine::FieldList* templateFields() const override;
};

class baseGoldGuardScript : public baseRoleScript {
public:
    engine::Ref<engine::GameObject> rootObject;
    engine::Ref<engine::GameObject> hitedPlayerWarningObject;
    std::shared_ptr<tween::Sequence> seqWarning;

    void awake() override;
    void start() override;
    void onRoleDie() override;
    void startTimer() override;
    void onTimerLoopCheck(float dt) override;
    void warningAttack();
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    const engine::FieldList* templateFields() const override;
};

// The boss shown by the boss reward: it stays in its attack clip after each blow.
class baseSuperBossScript : public baseRoleScript {
public:
    void onAttackOnceComplete() override {}
};

// On the object that holds a character's animator: its clips' events "attack" (queues
// "MSG_ROLE_PLAY_ATTTACK_ANI", payload engine::Ref<baseRoleScript>) and "attackComplete"
// (the character's onAttackOnceComplete).
class NpcAnimatorEventScript : public engine::Component {
public:
    engine::Ref<baseRoleScript> scriptRole;

    void start() override;
    void onAnimationEvent(const std::string& function) override;
    void attack(float param);
    void attackComplete(float param);
};

// A decoration whose animator plays three times as fast.
class baseDogScript : public engine::Component {
public:
    static constexpr float DOG_ANIMATOR_SPEED = 3;
    engine::Ref<engine::Animator> dogAnimator;

    void awake() override;
    const engine::FieldList* templateFields() const override;
};

// The characters' animator state behaviour: every callback does nothing.
class NpcStateMachineBehaviour : public engine::StateMachineBehaviour {};
