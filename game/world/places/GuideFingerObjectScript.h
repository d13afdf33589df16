#pragma once
// The stage guide: runs the chain of stage_guide_db rows from 200 on a 30 ms loop started
// by the map-ready event. A running row points the bobbing arrow at its marker
// (guideStepScript with the row's id) and completes when its conditions hold, tested in
// a fixed order (rooms unlocked, food carried, food dropped in the row and ever, tutorial
// guide, coins for a room, ants owned, enemies killed, meat stored, queen level, items);
// the next tick starts its nextId. A chain that ends while main guides are left starts
// again from 200; once all main guides are done the guide switches itself off.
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
#include "platform/tween/Sequence.h"

class guideStepScript;

class GuideFingerObjectScript : public engine::Component, public IEventListener {
public:
    static constexpr int32_t FIRST_ROW = 200;
    static constexpr int32_t ENEMY_ROW = 215;
    static constexpr int64_t TICK_MS = 30;

    // ---- template fields ----
    engine::Ref<engine::GameObject> guideArrowObject;
    engine::Ref<engine::GameObject> guideStepContainerObject;
    engine::Ref<engine::GameObject> lineArrowGuideObject;

    // ---- state ----
    std::vector<engine::Ref<guideStepScript>> guideScriptStepArr;
    bool bGuiding = false;
    bool bCompleteAllGuide = false;
    std::map<std::string, int32_t> dropedFoodDict;
    std::map<std::string, int32_t> historyDropedFoodDict;
    std::map<std::string, int32_t> carryedFoodDict;
    int32_t killedEnemyCount = 0;
    int64_t guideUILastCompleteTime = 0;
    float originGuideArrowObjectPosY = 0;
    std::vector<tween::SequencePtr> arrowAniList;
    std::string currTimerUid;

    bool isListenerValid() override { return alive(); }
    void start() override;
    void onDestroy() override { killArrowAni(); }

    // One tick of the 30 ms loop.
    void onTick();
    void startGuide(int32_t id);
    // Tests the running row's conditions in order; completes it when all hold.
    void checkComplete();

    const engine::FieldList* templateFields() const override;

private:
    void startLoop();
    void setArrowShown(bool on);
    bool arrowShown() const;
    void killArrowAni();
    void startArrowAni();
    guideStepScript* markerOf(int32_t id) const;
    void placeArrowAt(engine::Vector3 target, float offsetY, float dz);
    void onFoodEvent(const std::any& e, bool dropped);
    void cancel();
};
