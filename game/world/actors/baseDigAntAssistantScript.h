#pragma once
// The dig ant: walks to the first diggable dig-to-unlock area (in the order the stage
// lists them; the list is gathered once, on first need, and kept), lets the area dig for
// it, carries the blocks to the trash can and goes back to the same area while it still
// has blocks. Each block dropped at the can costs 10 of its hunger reserve of 100; at 0
// it dies (the tenth drop on a full reserve), walks home and waits to be fed, which
// refills the reserve.
#include <cstdint>
#include <vector>

#include "game/world/actors/baseAssistantPlayerScript.h"

class carryUnlockAreaScript;

class baseDigAntAssistantScript : public baseAssistantPlayerScript {
public:
    static constexpr int32_t FULL_HUNGRY = 100;
    static constexpr int32_t HUNGRY_PER_DROP = 10;

    int32_t progressDigHungry = FULL_HUNGRY;
    std::vector<engine::Ref<carryUnlockAreaScript>> _carryUnlcokScriptArr;
    engine::Ref<carryUnlockAreaScript> currTargetScriptUnlcokArea;
    bool bDiging = false;
    bool bDroping = false;

    void onTimerLoopCheck(float dt) override;
    void fullHp() override;
    bool tryDiscardCarryObject(engine::GameObject* dropHolder, int32_t discardFoodId) override;
    void handleDiscardObject();
    void completeCurrentAreaDig(bool bDisableCleanTargetArea) override;
    void onDigAreaUnlocked() override;
    // The cached area list (gathered again while empty); null when the stage has none.
    std::vector<engine::Ref<carryUnlockAreaScript>>* getUnlockArr();
    bool tryFindNewCarryArea();

private:
    void goHome();
    bool targetUsable() const;
};
