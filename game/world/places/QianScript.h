#pragma once
// Coins lying on the map. A coin of a building's coin list (baseBuildingScript::qianObjectList),
// touched by the main ant (solid contact), flies the whole list to the ant: each coin
// scatters, then jumps onto the ant, is credited and goes back to the pool "qian"; the
// total is announced ("MSG_MAIN_ROLE_RECEIVE_MONEY", 64-bit) 0.8 s after the touch.
// baseReceiveMoneyAreaScript is the trigger that collects a building's list (or its own
// child coins, as a direct box) while the main ant stands in it; it credits at most
// getMaxSaveMoney() (1) coin per tick.
#include <cstdint>
#include <string>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class baseBuildingScript;
class playerScript;

class QianScript : public engine::Component {
public:
    static constexpr float NOTICE_DELAY = 0.8f;

    int32_t moneyValue = 0;
    engine::Ref<baseBuildingScript> targetBuildingScript;
    bool bReceived = false;
    engine::Ref<playerScript> hitedPlayerScript;

    void markReceived(bool b) { bReceived = b; }
    bool isReceived() const { return bReceived; }

    void onCollisionEnter(engine::Collider& other) override;
    // The touch of the main ant: flies the building's coin list onto it.
    void onPlayerTouch(playerScript* player);

    // Detached, deactivated and put into the pool "qian".
    static void putAway(engine::GameObject* coin);

    const engine::FieldList* templateFields() const override;
};

class baseReceiveMoneyAreaScript : public engine::Component {
public:
    static constexpr int64_t TICK_MS = 210;
    static constexpr float CREDIT_DELAY = 0.8f;
    static constexpr int MAX_EFFECT_COINS = 20;

    // ---- template fields ----
    bool bDirectReceiveBox = false;
    int32_t receiveGuideMoneyKey = 0;

    // ---- state ----
    bool bHiting = false;
    int64_t lastHandleHitTime = 0;
    int64_t HandleHitGap = 100;
    engine::Ref<playerScript> hitedPlayerScript;
    std::string currTimerUid;

    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    baseBuildingScript* getBuilding();
    // The value of the building's coins not yet collected, at most getMaxSaveMoney().
    int64_t getTotalMoney();
    int64_t getMaxSaveMoney() const { return 1; }
    void onTimerTick();

    const engine::FieldList* templateFields() const override;

private:
    void collectWithEffect(engine::GameObject* coin);
    engine::Ref<baseBuildingScript> scriptBuilding;
    bool buildingLooked_ = false;
};
