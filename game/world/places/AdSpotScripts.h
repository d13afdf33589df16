#pragma once
// The ad reward spots of the map. The skin spot (adSkinScript with an
// adSkinTriggerAreaScript below it) makes its offer once, 300 ms after the main ant came
// in: "MSG_CLEAN_AD_SKIN" with the skin id, "MSG_PAUSE_STAGE" with "ad_drive_trigger" and
// PanelAdSkin; when the dialog cannot be created the spot queues "MSG_RESUME_STAGE" with
// the same reason itself. The coin spot (adMoneyScript) turns its display and hides its
// content for 30 s on "MSG_CLEAN_AD_MONEY"; its trigger only records the ant.
#include <cstdint>

#include "framework/core/IEventListener.h"
#include "framework/core/Timer.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"

class playerScript;

// A turntable: the transform turns about its local y to 180 degrees and on to 360, each
// half in halfDur seconds, linear, without end.
tween::SequencePtr makeTurntableLoop(engine::Transform& t, float halfDur);

class adSkinScript : public engine::Component {
public:
    int32_t skinId = 0;
    engine::Ref<engine::GameObject> iconAdObject;
    engine::Ref<engine::GameObject> driveObject;

    int32_t getSkinId() const { return skinId; }
    const engine::FieldList* templateFields() const override;
};

class adSkinTriggerAreaScript : public engine::Component {
public:
    static constexpr const char* PAUSE_REASON = "ad_drive_trigger";

    bool bHiting = false;
    bool bHandled = false;
    int64_t lastHandleHitTime = 0;
    int64_t HandleHitGap = 300;

    void onTriggerEnter(engine::Collider& other) override;
    void update() override;
};

class adMoneyScript : public engine::Component, public IEventListener {
public:
    static constexpr float TURN_HALF_DUR = 5.0f;
    static constexpr float HIDE_DUR = 30.0f;

    int32_t moneyValue = 0;
    engine::Ref<engine::GameObject> contentObject;
    engine::Ref<engine::GameObject> iconAdObject;
    engine::Ref<engine::GameObject> driveObject;
    tween::SequencePtr seqLoop;

    int32_t getMoneyValue() const { return moneyValue; }
    bool isListenerValid() override { return alive(); }
    void start() override;
    void onDestroy() override;
    void onMsgCleanAdMoney();
    const engine::FieldList* templateFields() const override;

private:
    Timer::Ptr showTimer_;
};

class adMoneyTriggerAreaScript : public engine::Component {
public:
    bool bHiting = false;
    engine::Ref<playerScript> hitedPlayerScript;
    void onTriggerEnter(engine::Collider& other) override;
};
