/*
 * Follows the main ant in and out of drop and carry areas and shrinks the bar away on leaving.
 * Enter events only store the area, and exit events start the shrink and then forget it. bShow and
 * the sync timer are shared by the exit paths: the timer is stopped when the shrink ends, or at
 * once by cleanShow.
 */
#include "game/ui/hud/placeholders/CustomBuildingDropCountBar.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/state/mgrGame.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"

REGISTER_KEZ_CLASS(CustomBuildingDropCountBar);

namespace {
using D = MavEventDispatcher;

// The area component of an enter payload, or null when it is not one of that kind.
template <class Area>
Area* areaOf(const std::any& e) {
    // any_cast matches exact types only, so a Ref and a raw pointer each need their own try.
    if (const auto* r = std::any_cast<engine::Ref<Area>>(&e)) return r->get();
    if (const auto* p = std::any_cast<Area*>(&e)) return *p;
    return nullptr;
}
}  // namespace

void CustomBuildingDropCountBar::onCreate() {
    D::RegisterEvent(BASE_MSG::MSG_ENTER_BUILDING_DROP_AREA, this, [this](const std::any& e) {
        // The guide condition applies to entering only; leaving always clears the area. A payload
        // of another kind stores a null area.
        if (mgrGame::isAllStageGuideCompleted())
            enteredDropAreaScript = engine::Ref<baseDropAreaScript>(areaOf<baseDropAreaScript>(e));
    });
    D::RegisterEvent(BASE_MSG::MSG_EXIT_BUILDING_DROP_AREA, this, [this] {
        onExitArea(0);
        enteredDropAreaScript.reset();
    });
    D::RegisterEvent(BASE_MSG::MSG_ENTER_BUILDING_CARRY_AREA, this, [this](const std::any& e) {
        if (mgrGame::isAllStageGuideCompleted())
            enteredCarryAreaScript = engine::Ref<baseCarryAreaScript>(areaOf<baseCarryAreaScript>(e));
    });
    D::RegisterEvent(BASE_MSG::MSG_EXIT_BUILDING_CARRY_AREA, this, [this] {
        onExitArea(0);
        enteredCarryAreaScript.reset();
    });
}

// May be called repeatedly: once the pointer is reset, a further call does nothing.
void CustomBuildingDropCountBar::stopSyncTimer() {
    if (syncBuildingAreaTipBarTimer) syncBuildingAreaTipBarTimer->stop();
    syncBuildingAreaTipBarTimer.reset();
}

void CustomBuildingDropCountBar::onExitArea(int32_t) {
    ui::Node* node = this;
    // Ends a scale tween still running on this node, so that two do not drive the scale at once
    // when exits follow each other quickly.
    tween::kill(node);
    bShow = false;
    engine::Ref<CustomBuildingDropCountBar> self(this);
    tween::scale(node, engine::Vector2{0, 0}, SCALE_TIME)->setEase(tween::Ease::Linear).onComplete([self] {
        CustomBuildingDropCountBar* bar = self.get();
        // Runs 0.2 s later, so it checks bShow again: if the bar has been shown in the meantime,
        // its timer must go on.
        if (bar && !bar->bShow) bar->stopSyncTimer();
    });
}

void CustomBuildingDropCountBar::cleanShow() {
    // Stops the timer right away instead of leaving it to run through the shrink that onExitArea
    // starts.
    stopSyncTimer();
    enteredDropAreaScript.reset();
    enteredCarryAreaScript.reset();
    onExitArea(0);
}

void CustomBuildingDropCountBar::setFoodInfo(const DropCountBarFoodInfo* info) {
    // Null or food 0 leaves the previous icon and text in place.
    if (!info || info->foodId == 0) return;
    if (loaderIcon) {
        const auto* row = db::get_food_db(std::to_string(info->foodId));
        // A food without a row or icon clears the loader, so the icon of the previous food does
        // not stay beside the new count.
        loaderIcon->setUrl(row && row->icon ? *row->icon : std::string());
    }
    if (labelAmount) labelAmount->setText(Format::format("{0}/{1}", info->currCount, info->maxCount));
}
