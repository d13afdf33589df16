#pragma once
// A building's drop spot: standing in it, the main ant (while the stick is released) and
// registered helper ants give carried objects, one each per 80 ms poll, into the drop
// holder. The base accepts nothing; the food store's and the queen delivery's meat spots
// take meat and book it on landing. The main ant is registered only when it enters
// carrying something; "MSG_ENTER/EXIT_BUILDING_DROP_AREA" go out (queued, payload
// engine::Ref<baseDropAreaScript>) on every crossing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/state/records/StateRecords.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class baseRoleScript;
class playerScript;
class baseAssistantPlayerScript;
class baseBuildingScript;
class carryFoodObjectScript;

class baseDropAreaScript : public engine::Component {
public:
    using EffectCompleteAction = std::function<void(baseRoleScript*, carryFoodObjectScript*)>;

    engine::Ref<engine::GameObject> dropFoodHolderObject;  // template field

    bool bHiting = false;
    std::vector<engine::Ref<baseAssistantPlayerScript>> hitedAssistantScriptList;
    engine::Ref<playerScript> hitedPlayerScript;
    std::string currTimerUid;
    engine::Ref<baseBuildingScript> buildingScript;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override { innerCollisEnter(other); }
    void onTriggerExit(engine::Collider& other) override { innerCollisExit(other); }
    void onCollisionEnter(engine::Collider& other) override { innerCollisEnter(other); }
    void onCollisionExit(engine::Collider& other) override { innerCollisExit(other); }

    virtual bool isIgnoreAssistant() { return false; }
    virtual int32_t getHitHandleFrameCount() { return 5; }
    virtual engine::GameObject* getCurrentDropHolderObject() { return dropFoodHolderObject.get(); }
    // One poll step.
    virtual void doHitedHandle();
    // Drops one acceptable object of the role (searched from the top) into the holder;
    // its food id, 0 when nothing was dropped.
    virtual int32_t tryDoHitDropObject(baseRoleScript* scriptRole, EffectCompleteAction effCompleteAction);
    virtual void onAssistantDropObjectSuccessed() {}
    virtual void onAssistantDropObjectEffectComplated(baseRoleScript* role, carryFoodObjectScript* food) {
        (void)role, (void)food;
    }
    virtual void onPlayerDropObjectSuccessed() {}
    virtual void onPlayerDropObjectEffectComplated(baseRoleScript* role, carryFoodObjectScript* food) {
        (void)role, (void)food;
    }
    virtual bool filterValidDropObject(engine::GameObject* go) {
        (void)go;
        return false;
    }
    virtual void adaptFoodPosition();
    virtual engine::Vector3 getPosByObjectIndex(int32_t index, float foodHeight);
    virtual void onAssistantHitedDropArea(baseRoleScript* role, int32_t index) { (void)role, (void)index; }
    virtual bool isHitedPlayer() { return static_cast<bool>(hitedPlayerScript); }
    virtual bool isHitedAssistant(baseAssistantPlayerScript* role);
    virtual void onMainRoleDropAreaTriggerEnter(playerScript* role);
    virtual void onMainRoleDropAreaTriggerExit(playerScript* role);

    // False without a building; without a holder the negation of the argument; else
    // whether the holder holds the building's drop stack count.
    bool isDropFulled(bool bIgnroeDropHolderExist);
    std::optional<DropCountBarFoodInfo> getFoodInfo();
    // The building id, 0 without a building component above.
    int32_t buildingId();

    const engine::FieldList* templateFields() const override;
    static const engine::FieldList& baseFieldList();

protected:
    // Takes the topmost object the filter accepts off the role's stack into the holder
    // (not idle); null when none.
    engine::GameObject* takeDropObject(baseRoleScript* role);
    // The landing steps shared by every member: flag refresh, idle, the action, and the
    // move-speed offer when the main ant is left empty-handed.
    void landDropObject(baseRoleScript* role, carryFoodObjectScript* food, const EffectCompleteAction& action,
                        bool adaptPositions);
    void findBuilding();
    void startPoll();
    void stopPoll();

private:
    void innerCollisEnter(engine::Collider& other);
    void innerCollisExit(engine::Collider& other);
};

// Shared meat drop of the food store and the queen delivery: objects fly to the holder's
// origin, the role's stack is relaid at once, and each landed object is booked by the
// member and destroyed.
class baseMeatDropAreaScript : public baseDropAreaScript {
public:
    int32_t tryDoHitDropObject(baseRoleScript* scriptRole, EffectCompleteAction effCompleteAction) override;
    bool filterValidDropObject(engine::GameObject* go) override;
    void onAssistantDropObjectEffectComplated(baseRoleScript* role, carryFoodObjectScript* food) override;
    void onPlayerDropObjectEffectComplated(baseRoleScript* role, carryFoodObjectScript* food) override;

protected:
    virtual void addMeatCount(int32_t delta) = 0;
    void bookMeat(carryFoodObjectScript* food);
};

class baseFoodStoreMeatDropScript : public baseMeatDropAreaScript {
protected:
    void addMeatCount(int32_t delta) override;
};

// Takes meat only once stage guide 221 is completed.
class baseQueneDeliveryMeatDropScript : public baseMeatDropAreaScript {
public:
    static constexpr int32_t REQUIRED_STAGE_GUIDE_ID = 221;
    bool filterValidDropObject(engine::GameObject* go) override;

protected:
    void addMeatCount(int32_t delta) override;
};
