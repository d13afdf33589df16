/*
 * Shows how far a building's construction has come while at least one unlock area is entered.
 * Enter events add the area's id to enteredBuildingDcit, pick the building and scale the component
 * up; exit events remove the id and scale down once the set is empty. A repeating timer, started
 * in onCreate and stopped in dispose, calls loopHandle, which redraws the time left or, when none
 * is left, resets the state through clean.
 */
#include "game/ui/hud/CustomMachineBuildingProgress.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/view/RegisterKez.h"
#include "game/state/ManagerBase.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/ui/hud/HudSupport.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"

REGISTER_KEZ_CLASS(CustomMachineBuildingProgress);

namespace {
using D = MavEventDispatcher;

// The building id of an enter or exit payload: its text, or null (logged) for anything else.
const std::string* areaId(std::string_view eventId, const std::any& e) {
    // The pointer form of any_cast gives null on a wrong type instead of throwing. The returned
    // text lives inside the event's payload, so it must not be kept after the handler.
    if (const auto* s = std::any_cast<std::string>(&e)) return s;
    if (e.has_value()) engine::Log::error(std::string(eventId) + ": the building id is not text");
    return nullptr;
}
}  // namespace

void CustomMachineBuildingProgress::onCreate() {
    HudLog::missingNodes(*this, "CustomMachineBuildingProgress");
    D::RegisterEvent(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, this, [this](const std::any& e) {
        const auto id = hudIntegerPayload(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, e);
        if (id && *id == buildingId) setBuildingId(buildingId);
    });
    D::RegisterEvent(BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA, this, [this](const std::any& e) { onEnter(e); });
    D::RegisterEvent(BASE_MSG::MSG_EXIT_MACHINE_MONEY_UNLOCK_AREA, this, [this](const std::any& e) { onExit(e); });
    startTimer();
}

void CustomMachineBuildingProgress::startTimer() {
    if (!currTimerUid.empty()) return;
    TimerDataStruct d;
    d.dur = static_cast<float>(LOOP_MS);
    d.nextExecLeftTime = 0;
    d.loopCount = 0;
    d.caller = engine::Ref<const engine::Lifetime>(this);
    engine::Ref<CustomMachineBuildingProgress> self(this);
    d.timerCall = [self](float dt) {
        if (CustomMachineBuildingProgress* p = self.get()) p->loopHandle(dt);
    };
    currTimerUid = mgrGame::addTimerLoopCall(d);
}

void CustomMachineBuildingProgress::stopTimer() {
    if (currTimerUid.empty()) return;
    mgrGame::stopTimerLoop(currTimerUid);
    currTimerUid.clear();
}

int64_t CustomMachineBuildingProgress::leftSeconds(int32_t id) {
    return mgrBuilding::getBuildingBuildCompleteTime(id) - Tools::nowSecond();
}

void CustomMachineBuildingProgress::showLeft(int32_t id, int64_t left) {
    const auto* row = db::get_building_db(std::to_string(id));
    if (!row) ManagerLog::missingRow("building_db", std::to_string(id));
    const int32_t cost = row ? row->buildCostTime : 0;
    // The share already built: with a cost of 120 s and 30 s left, (1 - 30 / 120) * 100 = 75. A
    // missing row or a cost of 0 counts as 100, which avoids dividing by zero.
    const double value =
        cost <= 0 ? 100.0 : std::min(100.0, (1.0 - static_cast<double>(left) / static_cast<double>(cost)) * 100.0);
    if (progressBuildLeftTime) progressBuildLeftTime->setValue(value);
    if (labelBuildLeftTime) labelBuildLeftTime->setText(Tools::formatTime(left, false));
}

void CustomMachineBuildingProgress::setBuildingId(int32_t id) {
    buildingId = id;
    const int64_t left = leftSeconds(id);
    // The id is stored even when no time is left, but the bar and label then keep what they
    // showed.
    if (left <= 0) return;
    showLeft(id, left);
}

void CustomMachineBuildingProgress::scaleTo(float s) {
    ui::Node* node = this;
    // The earlier tween is stopped first, or quick enter and exit events could leave two tweens
    // setting the scale at once.
    tween::kill(node);
    tween::scale(node, engine::Vector2{s, s}, SCALE_TIME)->setEase(tween::Ease::Linear);
}

void CustomMachineBuildingProgress::onEnter(const std::any& e) {
    const std::string* text = areaId(BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA, e);
    if (!text || *text == "0" || enteredBuildingDcit.count(*text)) return;
    const int32_t id = Tools::safeParseInt(*text, 0);
    if (id == 0) {
        engine::Log::error("CustomMachineBuildingProgress: \"" + text->substr(0, 64) + "\" is not a building id");
        return;
    }
    // Keyed by the text, not the parsed number, so the exit event must carry the same text.
    enteredBuildingDcit[*text] = true;
    setBuildingId(id);
    scaleTo(1);
}

void CustomMachineBuildingProgress::onExit(const std::any& e) {
    if (const std::string* text = areaId(BASE_MSG::MSG_EXIT_MACHINE_MONEY_UNLOCK_AREA, e)) exitArea(*text);
}

void CustomMachineBuildingProgress::exitArea(const std::string& id) {
    enteredBuildingDcit.erase(id);
    // Entering 3 and 5 and then leaving 3 keeps the component up; leaving 5 as well scales it to
    // 0.
    if (enteredBuildingDcit.empty()) scaleTo(0);
}

void CustomMachineBuildingProgress::loopHandle(float) {
    const int64_t left = leftSeconds(buildingId);
    if (left <= 0) {
        clean();
        return;
    }
    showLeft(buildingId, left);
}

void CustomMachineBuildingProgress::clean() {
    enteredBuildingDcit.clear();
    // The set is already empty here, so this call only serves to scale the component to 0; onEnter
    // refuses the id 0, so it is no entered area.
    exitArea("0");
    setBuildingId(0);
}

void CustomMachineBuildingProgress::on_click_buttonBuildingInfo() {
    engine::Log::info("---> on_click_buttonBuildingInfo");
}

void CustomMachineBuildingProgress::dispose() {
    // The timer goes first so that it no longer drives loopHandle while the component is torn
    // down.
    stopTimer();
    CustomComponent::dispose();
}
