#pragma once
// The colony's special rooms, one building class per kind:
// - the queen's room shows its level ("等级:{0}") and meat ("{0}/{1}") and lays the eggs it
//   owes into its direct child "carryHolder", one after another: the animator state
//   "yunyu", the laying effect, and 1 s later (framework timer, real time) an egg jumps
//   from the queen to the holder. At each start it owes its level index minus the eggs
//   ever dropped into incubators; each level-up owes one more;
// - the incubator and the food store find "dropHolder1" and "carryHolder", spawn the ants
//   of hatched slots and refresh their holes and carry counts on their own unlock and
//   hatching notices; the food store also shows its meat count ("{0}");
// - the research building and the role-upgrade spot add no rules (the research area opens
//   the research dialog; the upgrade spot takes no customers).
// A queen or food store registers its own events only when it has its id at start.
#include <any>
#include <cstdint>

#include "game/world/places/baseBuildingScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/TextMesh.h"

class baseQueneDeliveryBuildingScript : public baseBuildingScript {
public:
    static constexpr const char* CARRY_HOLDER_NAME = "carryHolder";
    static constexpr const char* LAY_STATE_NAME = "yunyu";
    static constexpr float LAY_DELAY_SECONDS = 1;

    // ---- template fields ----
    engine::Ref<engine::TextMesh> textLevel;
    engine::Ref<engine::TextMesh> textMeatCount;
    engine::Ref<engine::GameObject> effbornEggObj;

    // ---- state ----
    engine::Ref<engine::GameObject> carryHolder;
    engine::Ref<engine::Animator> queneAnimator;
    int32_t leftNeedGenEggCount = 0;
    bool bGeningEgg = false;

    void start() override;
    void onMsgUnlockNewBuiding(const std::any& e) override;

    // Level and meat texts.
    void adaptQueneInfo();
    void onQueneLevelUp();
    // Lays the next owed egg unless one is being laid (or no "carryHolder" child exists).
    void tryGenOneEgg();

    const engine::FieldList* templateFields() const override;

private:
    void layEgg();
};

// Shared by the incubator and the food store: holders, hatched ants and hole refreshes.
class baseHolderBuildingScript : public baseBuildingScript {
public:
    static constexpr const char* DROP_HOLDER_NAME = "dropHolder1";
    static constexpr const char* CARRY_HOLDER_NAME = "carryHolder";

    engine::Ref<engine::GameObject> dropHolder1;
    engine::Ref<engine::GameObject> carryHolder;

    void start() override;
    // When the payload (building id text) is this building's id.
    void onMsgUnlockNewBuiding(const std::any& e) override;
    // When the first of the two texts ({building id, slot}) is this building's id.
    void onMsgBuildingIndexIncubateCompleted(const std::any& e) override;

protected:
    virtual void registerOwnEvents() {}
    virtual void afterStart() {}
    void refreshRoom();
};

class baseIncubateBuildingScript : public baseHolderBuildingScript {};

class baseFoodStoreBuildingScript : public baseHolderBuildingScript {
public:
    engine::Ref<engine::TextMesh> textMeatCount;  // template field

    // "{0}" with the store's meat.
    void adaptMeatCount();

    const engine::FieldList* templateFields() const override;

protected:
    void registerOwnEvents() override;
    void afterStart() override { adaptMeatCount(); }
};

// The research building; its area (buildingGeneticAreaScript) opens the research dialog.
class baseGeneticBuildingScript : public baseBuildingScript {};

// The main ant's role-upgrade spot: takes no customers.
class MainRoleUpgradeScript : public baseBuildingScript {
public:
    void onBuildingIdInited() override {}
    bool isWillComeCustomerBuilding() override { return false; }
};
