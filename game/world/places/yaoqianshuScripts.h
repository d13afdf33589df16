#pragma once
// The money trees of a gold mine. While the main ant stands still in a tree's fell area
// it attacks the tree every floor(1000 / fight speed) ms; each attack event of the main
// ant ("MSG_ROLE_PLAY_ATTTACK_ANI") knocks one unit off the tree's stock (mgrDiamondTree)
// and grants the tree's item: 10 a unit once the mine's guard is dead, else 1 (research 9
// may double it). The tree shows the look of its stock (children of shapeHolderObject,
// full first; the hit effect loaded below it is not counted as a look) and a hit effect
// for 3 s. yaoqianshuZuanshiUnitScript is a diamond pick-up.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/IEventListener.h"
#include "framework/core/Timer.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class baseBuildingScript;
class playerScript;

class yaoqianshuScript : public engine::Component, public IEventListener {
public:
    static constexpr float FELL_EFFECT_DUR = 3.0f;
    static constexpr int32_t GUARD_DEAD_REWARD = 10;
    static constexpr int32_t GUARD_ALIVE_REWARD = 1;
    static constexpr int32_t REWARD_RESEARCH = 9;

    int32_t goldTreeIndex = 0;
    int32_t downItemId = 0;
    engine::Ref<engine::GameObject> shapeHolderObject;
    int32_t DOWN_UNIT_HURT_VALUE = 1;
    float attackedValue = 0;
    engine::Ref<playerScript> scriptPlayer;
    engine::Ref<baseBuildingScript> scriptBuilding;
    Timer::Ptr fellEffCloseTimer;
    engine::Ref<engine::GameObject> fellEffectObject;
    std::string effDiamond = "Assets/Art/effect/prefab/943_e_stone_blue.prefab";
    std::string effCoin = "Assets/Art/effect/prefab/943_e_stone_yellow.prefab";

    bool isListenerValid() override { return alive(); }
    void start() override;
    void onDestroy() override;

    int32_t getBuildingId() const;
    // Units left on the tree (0 without a record).
    int32_t leftCount() const;
    void adaptDiamondTree();
    void onAttackAni(const std::any& e);
    void onDiamonTreeFull(const std::any& e);
    void attack(float hurtValue);
    void showFellEffect();

    const engine::FieldList* templateFields() const override;

private:
    void downOneUnit();
    bool effectLoading_ = false;
};

class yaoqianshuFellAreaScript : public engine::Component, public IEventListener {
public:
    engine::Ref<yaoqianshuScript> scriptYaoqianshu;
    engine::Ref<playerScript> hitedPlayerScript;
    std::string currTimerUid;

    bool isListenerValid() override { return alive(); }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override { onEnter(other); }
    void onCollisionEnter(engine::Collider& other) override { onEnter(other); }
    void onTriggerExit(engine::Collider& other) override { onExit(other); }
    void onCollisionExit(engine::Collider& other) override { onExit(other); }

    // Restarts the attack entry at the main ant's current fight speed; none at a speed
    // of 0 or below (logged once).
    void startAttackTimer();
    void stopAttackTimer();
    void onAttackTick();

private:
    void onEnter(engine::Collider& other);
    void onExit(engine::Collider& other);
    bool loggedNoSpeed_ = false;
};

class yaoqianshuZuanshiUnitScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> effectObject;

    void onTriggerEnter(engine::Collider& other) override;
    // Grants the diamond with the text at the main ant and puts the unit away.
    void rewardUnit();
    void recoverUnit();
    const engine::FieldList* templateFields() const override;
};
