#pragma once
// The helper ant base (dig, feed and fight ants, the snail): placement by the spawner,
// the agent speed from the role level (research 17, the speed-up's 1.5, a fresh +-30 %
// draw at each call), facing its motion, the bar, no-hit-point marker and super-ant
// badge placed each frame, the move helpers, and the rules the step machines share:
//   - every change of step and every started move sets nextIdleCheckStopTime to now +
//     1000 (monotonic clock); a step waiting for a move acts only once settled (now past
//     it and the agent standing still), so a move just begun is never taken as finished;
//   - a move that cannot start leaves the step as it is (the next tick tries again);
//   - the dead cycle (tickDeath): go home, wait in WAITING_FOOD at the egg hole until
//     fed; dig and fight ants count as home only below z = -1 and re-issue the walk home
//     every settling period until then.
#include <cstdint>
#include <functional>

#include "game/world/actors/baseRoleScript.h"

class baseBuildingScript;
class carryUnlockAreaScript;
class eggDropHoleScript;

class baseAssistantPlayerScript : public baseRoleScript {
public:
    static constexpr int64_t SETTLE_MS = 1000;
    // Dead dig and fight ants are home once below this world z.
    static constexpr float HOME_DEPTH_Z = -1.0f;
    static constexpr int32_t RESEARCH_MOVE_SPEED = 17;

    // ---- template fields ----
    engine::Ref<engine::GameObject> superAntTipObj;

    // ---- state ----
    bool bMovingToBorn = false;
    int64_t timeOfAgentVelocityZero = 0;  // declared; nothing uses it
    // Building whose drop spot the ant may use; 0 = any (nothing sets it).
    int32_t targetBuildingId = 0;
    engine::Vector3 preAgentPos;
    bool bPrepareWork = false;

    // Places a newly spawned ant at position and starts its AI step (once).
    virtual void prepareWork(engine::Vector3 position);
    // Plays the super-ant badge once, then runs the callback; nothing without a badge.
    void showSuperAntTip(std::function<void()> callback = {});
    void adaptAgentSpeed();

    // ---- virtual operations of the helper ants ----
    virtual int32_t getCarryStandbyMillisecond() { return 500; }
    virtual bool isValidServiceBuilding(baseBuildingScript* building) {
        (void)building;
        return true;
    }
    virtual void onDropComplete() {}
    virtual bool gotoDigCarry(carryUnlockAreaScript* scriptArea);
    virtual bool gotoDigDrop();
    virtual bool gotoTarget(engine::Vector3 position) { return startMoveToTarget(position); }
    virtual bool gotoFeedAnt(eggDropHoleScript* scriptDrop);

    void update() override;
    void adaptMoveSpeed() override { adaptAgentSpeed(); }
    void onMsgDissectionCompleted(const std::any& e) override { (void)e; }

    const engine::FieldList* templateFields() const override;
    static const engine::FieldList& assistantFieldList();
    static void resetStatics();

protected:
    static int64_t nowMs();
    // Now past nextIdleCheckStopTime and the agent standing still.
    bool isSettled() const;
    // The dead branch of a tick; false while the ant has hit points.
    bool tickDeath(bool homeNeedsDepth);
    // The first dead tick, before the walk home.
    virtual void onDeathTickStart() {}
    // The ant's world position in this frame's update, read once: the update turns the ant
    // and places its markers but never moves the ant, so every read in it gives this value.
    engine::Vector3 framePosition();

private:
    engine::Vector3 framePos_;
    bool framePosKnown_ = false;
};
