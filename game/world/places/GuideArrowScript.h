#pragma once
// The trail of four ground arrows from the main ant toward the stage guide's target:
// shown while the ant is 2 or more units from the target, the copies nearest the target
// hidden. Follows "MSG_ROAD_GUIDE_ARROW_START" (payload the target object) and
// "MSG_ROAD_GUIDE_ARROW_STOP"; "MSG_CANCEL_STAGE_GUIDE" hides it for good.
#include <vector>

#include "framework/core/IEventListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class playerScript;

class GuideArrowScript : public engine::Component, public IEventListener {
public:
    static constexpr int COPY_COUNT = 4;

    engine::Ref<engine::GameObject> arrowObject;  // template field

    engine::Ref<playerScript> mainRoleScript;
    bool bHiding = false;
    engine::Ref<engine::GameObject> guideTargetObject;
    std::vector<engine::Ref<engine::GameObject>> arrowObjectList;
    float arrowGap = 0.5f;

    bool isListenerValid() override { return alive(); }
    void awake() override;
    void start() override;
    void update() override;
    void show();
    void hide();

    const engine::FieldList* templateFields() const override;
};
