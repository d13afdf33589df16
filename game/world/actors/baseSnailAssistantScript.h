#pragma once
// The snail: once the food store holds 2 meat or more it loads meat at the store's carry
// spot (leaving with a full stack or when fewer than 2 remain) and carries it to the
// queen's meat drop spot, then goes back to the snail spot. Both spots are looked up by a
// 3 s real-time search timer started when the snail first becomes active; it stops once
// both are known or with the snail's object. The snail has no dead branch.
#include "framework/core/Timer.h"
#include "game/world/actors/baseAssistantPlayerScript.h"

class baseFoodStoreMeatCarryScript;
class baseQueneDeliveryMeatDropScript;

class baseSnailAssistantScript : public baseAssistantPlayerScript {
public:
    static constexpr float FIND_SPOTS_INTERVAL = 3.0f;
    static constexpr int32_t MIN_STORE_MEAT = 2;

    engine::Ref<baseFoodStoreMeatCarryScript> scriptFoodStoreCarry;
    engine::Ref<baseQueneDeliveryMeatDropScript> scriptQueneDrop;
    Timer::Ptr findFoodStoreTimer;

    void start() override;
    void onTimerLoopCheck(float dt) override;
    bool gotoBorn() override;
    void toCarryMeat();
    void toFeedQuene();
    // One search step of the timer.
    void findSpots();
};
