#pragma once
// A dig-to-unlock area: the spot of a room still to dig. Once its preconditions hold
// (building locked, stage guide and prerequisite rooms done) it shows the sign "jiesuo"
// (the first time after a camera move or a feature dialog), and the main ant standing
// still in it, or a dig ant stopped in it, digs: each digger fills a ring in 1000 / dig
// value ms, and each full ring gives the digger one block (7001) and pays one unit toward
// the building. When the room is unlocked the area shrinks away and the room's template
// takes its place, standing on the area's spot with the area's turn.
//
// Diggers are handles: one gone mid-cycle loses its ring and record. A dig value of 0 or
// less starts no ring: the digger is released at once (logged once per role).
#include <any>
#include <cstdint>
#include <map>
#include <string>

#include "framework/config/db_d.h"
#include "framework/core/IEventListener.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class baseRoleScript;
class playerScript;
class ProgressObjectScript;
class CustomNumberScript;

// One digger of an area.
struct DigDataStruct {
    int32_t uId = 0;
    int64_t dur = 1;        // not read
    int64_t startTime = 1;  // not read
    engine::Ref<baseRoleScript> scirptAssistant;
    engine::Ref<ProgressObjectScript> scriptProgress;
};

class carryUnlockAreaScript : public engine::Component, public IEventListener {
public:
    static constexpr const char* SIGN_NAME = "jiesuo";
    static constexpr const char* CONTAINER_NAME = "container";
    static constexpr const char* BUILDING_HOLDER_NAME = "buildingHolder";
    static constexpr const char* COPY_ANCHOR_NAME = "moneyUnlockHolder";
    static constexpr int64_t STANDING_CHECK_MS = 50;
    static constexpr float RING_GAP = 0.5f;
    static constexpr float SHRINK_DUR = 0.3f;
    static constexpr float SIGN_POP_DUR = 0.8f;
    static constexpr float DIG_ANT_SPEED_UP = 1.5f;
    static constexpr int32_t RESEARCH_DIG = 5;
    static constexpr const char* SOUND_DIG = "10305";
    static constexpr const char* SOUND_SHOW = "10047";
    static constexpr const char* NO_ROW_LOG = "-------建筑表中没有对应的数据";

    // ---- template fields ----
    int32_t buildingId = 0;
    bool bCameraGuide = false;
    engine::Ref<ProgressObjectScript> tempalteDigProgressObject;
    engine::Ref<engine::GameObject> progressHolder;
    engine::Ref<engine::GameObject> digEffObject;
    engine::Ref<engine::GameObject> antTypeSloganObject;

    // ---- state ----
    engine::Ref<CustomNumberScript> unlockMoneyNumberScript;
    engine::Vector3 originPos;
    const db_d::building_db* buildingData = nullptr;
    std::string currTimerUid;
    engine::Ref<playerScript> hitedScriptPlayer;
    bool bStartLoadingBuildingObject = false;
    bool bGuideUnlockCarry = false;
    std::map<int32_t, DigDataStruct> digAssistantDataDict;

    bool isListenerValid() override { return alive(); }
    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Diggable: the row exists, the building is locked, its stage guide and every
    // prerequisite room are done.
    bool isUnlockedBuildingCarry() const;
    int32_t blocksLeft() const;
    void addWaitDigAssistant(baseRoleScript* role);
    void removeDigingRole(baseRoleScript* role);
    void updateShowCount();
    void guideUnlockCarry();
    void adaptUnlockUI() { guideUnlockCarry(); }

    const engine::FieldList* templateFields() const override;
    static void resetStatics();

private:
    void tryProgressOnce(int32_t uId);
    void onRingFull(int32_t uId);
    bool digOneBlock(baseRoleScript* role);
    void releaseDigger(int32_t uId);
    void layoutRings();
    void completeGuide();
    void stopStandingCheck();
    engine::Vector3 cameraTarget() const;
    void onUnlockNewBuilding(const std::string& id);
    void onUnlockCameraGuide(const std::string& id);
    void shrinkAndShowBuilding();
    void showBuilding();
    void placeBuilding(engine::GameObject* copy);
};
