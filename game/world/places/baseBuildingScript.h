#pragma once
// Component base of every building object of the map: its id and building_db row, the
// "BUILDING_LOAD_SUCCESS" notice (queued, payload engine::Ref<baseBuildingScript>), tips
// facing the camera, the stack sizes of its carry and drop areas, and the helper ants it
// spawns when an egg hole's ant has hatched (once per slot and component lifetime).
#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/config/db_d.h"
#include "framework/core/IEventListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class eggDropHoleScript;
class carryUnlockAreaScript;

// One food need shown by a building's food tip.
struct CustomerFoodInfo {
    int32_t foodId = 0;
    int32_t needCount = 0;
    int32_t gotCount = 0;
};

class baseBuildingScript : public engine::Component, public IEventListener {
public:
    // Name of the floating-tip node searched below the building.
    static constexpr const char* TIP_OBJECT_NAME = "tipObject";
    static constexpr const char* QIAN_POOL_KEY = "qian";

    // ---- template fields ----
    int32_t initBuildingId = 0;
    engine::Ref<engine::GameObject> unlockObject;

    // ---- state ----
    int32_t buildingStatus = 0;
    int32_t _buildingId = 0;
    const db_d::building_db* buildingData = nullptr;
    std::vector<engine::Ref<engine::GameObject>> qianObjectList;
    engine::Ref<carryUnlockAreaScript> scriptUnlockArea;
    engine::Ref<engine::GameObject> tipObject;
    std::map<std::string, bool> loadedEggIndexAssDict;

    bool isListenerValid() override { return alive(); }
    void awake() override;
    void start() override;
    void onDestroy() override;

    virtual void onBuildingIdInited() {}
    virtual bool isWillComeCustomerBuilding() { return true; }
    virtual engine::GameObject* getCustomerStayHolder() { return nullptr; }
    virtual void adaptBuildingFoodIcon() {}
    virtual void hideNeedFoodTip();
    virtual void onMsgBuildingLoadSuccess(const std::any& e) { (void)e; }
    virtual void onMsgUnlockNewBuiding(const std::any& e) { (void)e; }
    virtual void onMsgBuildingIndexIncubateCompleted(const std::any& e) { (void)e; }
    virtual float getMakeTime() { return 99999; }
    virtual int32_t getCarryStackCount();
    virtual int32_t getDropStackCount();
    virtual void onDropOneEgg(int32_t eggIndex) { (void)eggIndex; }
    // Spawns the hatched ants of the holes with that index (every hole when negative)
    // and refreshes the holes; nothing while the building is locked.
    virtual void adaptAntHolder(int32_t checkEggIndex);
    virtual void loadOneAssistant(eggDropHoleScript* scriptDrop);

    void setBuildingId(int32_t value);
    int32_t getBuildingId() const { return _buildingId; }
    void onMsgItemChange(const std::any& e) { (void)e; }
    // Refreshes the count of every active carry area of the building.
    void updateShowCount();

    const engine::FieldList* templateFields() const override;
    static const engine::FieldList& baseFieldList();
};

// Declared customer component; nothing uses it.
class baseBuildingServiceCustomerScript : public engine::Component {
public:
    int32_t buildingId = 0;
    const engine::FieldList* templateFields() const override;
};
