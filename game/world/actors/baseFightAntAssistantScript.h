#pragma once
// The fight ant: on the enemies' side of the stage (world z >= 0) it walks to meat ready
// to carry, then to bodies to dissect, then to a random enemy; it fights the enemies it
// touched while free on its own fight timer (the first hit at the loop's next tick),
// dissects bodies (giving up 2000 ms after its body or its hold is lost), takes meat at
// the pile until 2000 ms pass without a new piece and carries it to the food store's
// drop spot, then goes home. Below z = 0 it reacts to no contact and faces no motion.
// Lists and targets are handles: enemies and holders that are gone are skipped.
#include <cstdint>
#include <string>

#include "game/world/actors/baseAssistantPlayerScript.h"

class enemyFightAreaScript;
class EnemyDeadFoodHolderScript;

class baseFightAntAssistantScript : public baseAssistantPlayerScript {
public:
    static constexpr int32_t RESEARCH_FIGHT_SPEED = 4;
    static constexpr int64_t CARRY_QUIET_MS = 2000;
    static constexpr int64_t DISSECTION_GIVE_UP_MS = 2000;
    static constexpr int64_t CONTACT_SETTLE_MS = 500;

    // ---- template fields ----
    engine::Ref<engine::GameObject> rootObject;

    // ---- state ----
    engine::Ref<enemyFightAreaScript> scriptFightArea;
    float preFrameX = 0;
    int64_t dissectionForceToCarryTime = 0;
    std::string currFightTimerUid;
    bool bDissection = false;
    bool bCarryFood = false;
    bool bFighting = false;

    void start() override;
    void update() override;
    float getDefaultTimerDur() override { return 0.5f; }
    void onTimerLoopCheck(float dt) override;
    bool gotoBorn() override;
    bool gotoStoreDrop() override;
    void onMsgDissectionCompleted(const std::any& e) override;
    virtual void startFightTimer();
    void stopFightTimer();
    void onFightTimerLoopCheck(float dt);
    bool isOutContainWorking();
    bool tryStepToCarryArea();
    bool tryStepToDissectionArea();
    bool tryStepToFightArea();
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    const engine::FieldList* templateFields() const override;
    static void resetStatics();

protected:
    void onDeathTickStart() override;

private:
    void cleanUpOutside();
    // The first dead-food holder under the stage root, in hierarchy order, that is ready
    // and that a move starts to: step TO_OUT.
    bool tryStepToHolder(bool (EnemyDeadFoodHolderScript::*ready)() const);
    bool settledFromContact() const;
};
