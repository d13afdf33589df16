#pragma once
// The feed ant: while the food store holds 2 meat or more it claims the first unclaimed
// egg hole whose own ant waits for meat (the hole's feedHelperAssistantUniqueId = its
// unique id, through the hole's claimByFeedAnt), loads meat at the store's carry spot and brings it to the hole, which feeds
// its ant and clears the claim. It goes home when the hole no longer needs it and no
// other hole does, or when it reached a waiting hole without meat. Its claim is released
// (releaseFeedClaim) when it claims another hole, goes home or is destroyed; a hole
// claimed by another ant since keeps that claim.
#include "game/world/actors/baseAssistantPlayerScript.h"

class baseFoodStoreMeatCarryScript;
class eggDropHoleScript;

class baseFeedAntAssistantScript : public baseAssistantPlayerScript {
public:
    engine::Ref<baseFoodStoreMeatCarryScript> scriptFoodStoreCarry;
    engine::Ref<eggDropHoleScript> targetDropScript;

    float getDefaultTimerDur() override { return 1.0f; }
    void onTimerLoopCheck(float dt) override;
    bool gotoBorn() override;
    void onDestroy() override;
    void toCarryMeat();
    eggDropHoleScript* getOneNeedMeatRoleHole();

private:
    void claim(eggDropHoleScript* hole);
    void releaseClaim();
    bool claimedWaits() const;
    void goHome();
};
