#pragma once
// The actor base of every moving character of the stage (main ant, helper ants, enemies,
// gold guard, boss): role row and level statistics, hit points with the bar above the
// head and the death notice "MSG_ROLE_TYPE_DEAD" ({role id, serial} as text), the carried
// food stack on the anchor "Guadian_carray" (last element = top), the animation state
// requests, the AI step on the shared game timer loop (game time), nav-mesh moves and
// the attack-target and dead-food lists that the subclasses' trigger handling fills.
//
// Lifecycle: awake = creation (serial number, agent, role row when initRoleId is set,
// first animator in the children); start = first activation (carry anchor, animation
// speeds, the four event registrations). Subclasses call the base hook first.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/config/db_d.h"
#include "framework/core/IEventListener.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/NavAgent.h"
#include "platform/engine/Ref.h"

class progressHorObjectScript;
class noHpTipScript;
class EnemyDeadFoodHolderScript;

class baseRoleScript : public engine::Component, public IEventListener {
public:
    static constexpr const char* CARRY_ANCHOR_NAME = "Guadian_carray";
    static constexpr const char* HIT_EFFECT_NAME = "943_hit_01";
    // Home point of the colony.
    static constexpr engine::Vector3 BORN_POS{0, 0, -1.13f};
    // The bar hides this long after the last hit-point change.
    static constexpr int64_t HP_BAR_SHOW_MS = 3000;

    baseRoleScript();

    // ---- template fields ----
    engine::Ref<progressHorObjectScript> scriptHpProgress;
    engine::Ref<noHpTipScript> scriptNoHpTip;
    int32_t initRoleId = 0;

    // ---- state ----
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> mainRoleAnimator;
    std::vector<engine::Ref<engine::GameObject>> carryedGameObjestList;  // bottom first
    engine::Ref<engine::GameObject> guandianCarryOb;
    int32_t roleType = 0;
    float _currHp = 0;
    const db_d::role_db* roleData = nullptr;
    int32_t bornBuildingId = 0;
    int32_t bornBuildingEggIndex = 0;
    std::string currTimerUid;
    int32_t assistantStep = 0;
    int64_t nextIdleCheckStopTime = 0;
    static inline int32_t UNIQUE_ID = 0;
    int32_t currUniqueId = 0;
    int32_t aniStatus = 0;
    std::vector<engine::Ref<baseRoleScript>> attackTargetRoleList;
    std::vector<engine::Ref<EnemyDeadFoodHolderScript>> hitedScriptDeadFoodList;
    int64_t lastCarryFoodTime = 0;
    int64_t lastDropFoodTime = 0;  // declared; nothing sets or reads it
    engine::Ref<EnemyDeadFoodHolderScript> dissectionEnemyDeadArea;
    int64_t lastHpChangedTime = 0;
    int32_t lastAniStatus = -1;
    std::string lastAniName;

    // ---- role and statistics ----
    int32_t roleId() const { return initRoleId; }
    // Stores the id, loads its role row, copies roleType and fills the hit points.
    void setRoleId(int32_t value);
    // propertyRatio x propertyHp of the current level row; research type 2 (floored)
    // for every type but ENEMY.
    float totalHp() const;
    float currHp() const { return _currHp; }
    // The level row of the role type's current level (chosen by role id for enemies).
    const db_d::role_type_level_db* levelData() const;

    // ---- engine hooks ----
    void awake() override;
    void start() override;
    void update() override;
    bool isListenerValid() override { return alive(); }

    // ---- virtual operations ----
    virtual void fullHp();
    virtual void beAttacked(float hurtHp);
    virtual void onRoleDie();
    virtual int32_t getMaxCarryCount();
    virtual bool tryDiscardCarryObject(engine::GameObject* dropHolder, int32_t discardFoodId);
    virtual void checkShowFullFlag(bool bCarryTrigger) { (void)bCarryTrigger; }
    virtual float getDefaultTimerDur() { return 0.3f; }
    virtual void startTimer();
    virtual void onTimerLoopCheck(float dt) { (void)dt; }
    virtual bool startMoveToTarget(engine::Vector3 position);
    virtual void playIdle();
    virtual void playRun();
    virtual void playDie();
    virtual void playAttack();
    virtual void playDissection();
    virtual void playDig();
    virtual void playSepcialIdle01();
    virtual void adaptAni();
    virtual void doPlayIdle() { doPlayAni("idle", false); }
    virtual void doPlayRun() { doPlayAni("run", false); }
    virtual void doPlayAttack() { doPlayAni("attack", true); }
    virtual void doPlayDissection() { doPlayAni("dissection", false); }
    virtual void doPlayDig() { doPlayAni("dig", false); }
    virtual void doPlayDie() { doPlayAni("die", false); }
    virtual void doPlaySpecialIdle01() { doPlayAni("idle2", false); }
    virtual void doPlayAni(const std::string& aniName, bool bForcePlay);
    virtual void adaptMoveSpeed() {}
    virtual bool gotoBorn();
    virtual bool gotoStoreDrop();
    virtual void onRoleTypeDead(const std::any& e);
    virtual void onMsgDissectionCompleted(const std::any& e) { (void)e; }
    virtual void completeCurrentAreaDig(bool bDisableCleanTargetArea);
    virtual void onDigAreaUnlocked() {}
    virtual void onAttackOnceComplete();

    // ---- hit points ----
    void addHp(float changeValue);
    void hideHpProgress();
    void changeNoHpTipStatus(bool bVisible);
    void playerHurtEffectOnce();

    // ---- carried stack ----
    // Puts the object on the stack (it flies onto the anchor); its food id, 0 when refused.
    int32_t tryDoHitCarryObject(engine::GameObject* carryObject);
    bool isMaxCarryed();
    bool isCarrying() const { return !carryedGameObjestList.empty(); }
    int32_t getCarryingFoodCount(int32_t foodId) const;
    void cleanCarryedFoodObject();

    // ---- steps, movement, timer ----
    void switchAssistantStatus(int32_t step);
    bool isMoveStoped() const;
    void stopMoveAgent();
    void stopTimer();
    // Adds an entry of the shared game timer loop every 1000 / (fight speed of the level
    // row x speedScale) ms, whole ms (at least 16), its first call one interval later;
    // its uId, or empty (logged once per role) without a level row or with a fight speed
    // of 0 or less.
    std::string addFightLoopEntry(float speedScale, std::function<void(baseRoleScript*)> call);

    // ---- targets ----
    baseRoleScript* getHitedValidTargetRole() const;
    bool isCheckRoleAttackingMe(const baseRoleScript* scriptRole) const;
    EnemyDeadFoodHolderScript* getHitedValidDissectionHolder();

    // ---- animation ----
    void adaptAttackSpeed();
    int32_t getCurrAniStatus() const { return aniStatus; }
    void onResearchItemCompleted(const std::any& e);
    void onRoleTypeLevelChanged(const std::any& e);

    const engine::FieldList* templateFields() const override;
    static const engine::FieldList& baseFieldList();

    static void resetStatics();
    // The stage root the actors search for places (the shown stage object; the stage
    // root component's object when none is set).
    static engine::GameObject* stageRootObject();

protected:
    // Pools a carried object (food id 0: destroyed) after it left every stack.
    static void recycleCarryObject(engine::GameObject* obj);
    static int32_t foodIdOf(engine::GameObject* obj);
};

// Marks the object shown while its character has no hit points.
class noHpTipScript : public engine::Component {};
