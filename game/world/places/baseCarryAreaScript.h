#pragma once
// A building's pick-up spot: standing in it, the main ant (while the stick is released)
// and registered helper ants (entered while fetching meat, step TO_STORE_CARRY_MEAT)
// receive one object each per 80 ms poll onto their stacks. A full main ant standing in
// the spot ends every step, so helper ants get nothing until it moves or leaves. The
// count label (a CustomNumberScript on the first child) shows "{owned}_{stack size}".
// "MSG_ENTER/EXIT_BUILDING_CARRY_AREA" go out (queued, payload
// engine::Ref<baseCarryAreaScript>) on every crossing of the main ant.
//
// Members: the food store's meat spot turns the store's meat count into meat objects; the
// queen's egg spot hands out the idle eggs of its "carryHolder", newest first.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class baseRoleScript;
class playerScript;
class baseAssistantPlayerScript;
class baseBuildingScript;
class CustomNumberScript;

class baseCarryAreaScript : public engine::Component {
public:
    bool bHiting = false;
    std::vector<engine::Ref<baseAssistantPlayerScript>> hitedAssistantScriptList;
    engine::Ref<playerScript> hitedPlayerScript;
    engine::Ref<baseBuildingScript> buildingScript;
    engine::Ref<CustomNumberScript> carryAreaCountNumberScript;
    std::string currTimerUid;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override { innerCollisEnter(other); }
    void onTriggerExit(engine::Collider& other) override { innerCollisExit(other); }
    void onCollisionEnter(engine::Collider& other) override { innerCollisEnter(other); }
    void onCollisionExit(engine::Collider& other) override { innerCollisExit(other); }

    virtual int32_t getHitHandleFrameCount() { return 5; }
    // One hand-over step.
    virtual void doHitedHandle();
    virtual void onCarryOneObjectSuccess() {}
    // The role did not take `obj` (no carry anchor): a spot that made it takes it back.
    virtual void onCarryObjectRefused(engine::GameObject* obj) { (void)obj; }
    // Refreshes the count label (facing the camera when bAdaptRot).
    virtual void updateShowCount(bool bAdaptRot);
    virtual int32_t getOwnedCarryObjectCount() { return 0; }
    // The next object to hand over; null when none.
    virtual engine::GameObject* getValidCarryObject(baseRoleScript* roleScript) {
        (void)roleScript;
        return nullptr;
    }
    virtual bool isHitedPlayer() { return static_cast<bool>(hitedPlayerScript); }
    virtual bool enableAssistantCarry() { return true; }
    virtual bool isHitedAssistant(baseAssistantPlayerScript* role);
    // Whether a helper ant entering the spot is registered (fetching meat).
    virtual bool acceptsAssistantOnEnter(baseAssistantPlayerScript* ant);
    virtual void onMainRoleCarryAreaTriggerEnter(playerScript* role);
    virtual void onMainRoleCarryAreaTriggerExit(playerScript* role);

    // Forgets every registered actor and stops the poll.
    void resetHitedInfo();
    // The building id, 0 without a building component above.
    int32_t buildingId();

protected:
    void findBuilding();
    void stopPoll();
    enum class HandOver { None, Refused, Joined };
    // Hands the next object to the role: none to give, refused, or joined its stack.
    HandOver handOver(baseRoleScript* role);

private:
    void innerCollisEnter(engine::Collider& other);
    void innerCollisExit(engine::Collider& other);
};

// The food store's meat spot: a meat object (7003) is made under carryHolder only when
// the store holds meat, booked off the store once carried, and removed again when the role
// refuses it (as the dig area does with its blocks).
class baseFoodStoreMeatCarryScript : public baseCarryAreaScript {
public:
    engine::Ref<engine::GameObject> carryHolder;  // template field

    engine::GameObject* getValidCarryObject(baseRoleScript* roleScript) override;
    void onCarryOneObjectSuccess() override;
    void onCarryObjectRefused(engine::GameObject* obj) override;

    const engine::FieldList* templateFields() const override;
};

// The queen's egg spot: the newest idle, untweened egg of the building's "carryHolder";
// helper ants are not served.
class queneDeliveryCarryAreaScript : public baseCarryAreaScript {
public:
    static constexpr const char* HOLDER_NAME = "carryHolder";
    engine::Ref<engine::GameObject> carryHolder;

    engine::GameObject* getValidCarryObject(baseRoleScript* roleScript) override;
    int32_t getOwnedCarryObjectCount() override;
    bool enableAssistantCarry() override { return false; }

private:
    engine::GameObject* holder();
    static bool isIdleEgg(engine::GameObject* egg);
};
