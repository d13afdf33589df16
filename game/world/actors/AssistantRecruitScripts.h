#pragma once
// The recruit spot under a pay-to-build area. Nothing in the game acts on it: the spot's
// callbacks do nothing, and its trigger area would pause the stage once its room is
// built, but the main ant entering it never marks it hit, so it never does; leaving it
// clears the marks and notes the time.
#include <cstdint>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class AssistantRecruitScript : public engine::Component {
public:
    static constexpr const char* WAIT_HOLDER_NAME = "waitHolder";

    int32_t serviceBuildingType = 0;
    std::vector<int32_t> serviceBuildingTypeList;

    // World position of the child "waitHolder" (the spot's own without it).
    engine::Vector3 getIdleHolderPos() const;
    void addServiceBuildingTypeList(int32_t type);
    const std::vector<int32_t>& getServiceBuildingTypeList() const { return serviceBuildingTypeList; }
};

class AssistantRecruitTriggerAreaScript : public engine::Component {
public:
    static constexpr const char* PAUSE_REASON = "assistant_recruit_trigger";

    bool bHiting = false;
    int64_t lastHandleHitTime = 0;
    int64_t HandleHitGap = 300;
    bool bHandled = false;

    void update() override;
    void onTriggerEnter(engine::Collider& other) override { (void)other; }
    void onTriggerExit(engine::Collider& other) override;

    const engine::FieldList* templateFields() const override;
};
