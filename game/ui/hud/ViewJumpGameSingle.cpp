/*
 * Shows one icon that leads to another game and wobbles at intervals. Creation subscribes to the
 * SDK's answer, asks for jump data and starts an endless sequence whose end asks again. Each
 * matching answer goes through fillData, which stores the list and shows its first entry; a tap
 * jumps to that same entry.
 */
#include "game/ui/hud/ViewJumpGameSingle.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/helpers/ToolsUI.h"
#include "game/channel/mgrSdk.h"
#include "game/ui/hud/HudSupport.h"
#include "platform/tween/NodeTweens.h"

void ViewJumpGameSingle::onCreate() {
    HudLog::missingNodes(*this, "ViewJumpGameSingle");
    // Registered before the first openJump, so that even an immediate answer is received.
    MavEventDispatcher::RegisterEvent<SdkStruct::R_openJumpGame>(
        BASE_MSG::SDK_OPEN_JUMP_RESULT, this, [this](const SdkStruct::R_openJumpGame& r) {
            if (r.type.value_or("") == JUMP_TYPE) fillData(r.jumpInfo);
        });
    ui::Loader* icon = loaderIcon.get();
    if (icon) {
        engine::Ref<ViewJumpGameSingle> self(this);
        ToolsUI::registerTouch(icon, [self](MavTouchEventContext& t) {
            if (!t.bClick) return;
            if (ViewJumpGameSingle* v = self.get()) v->onTapIcon();
        });
        icon->setVisible(false);
    }
    mgrSdk::openJump(JUMP_TYPE, 0);

    auto seq = tween::sequence();
    seq->appendInterval(STILL_BEFORE);
    if (icon) {
        seq->append(tween::rotate(icon, WOBBLE_DEGREES, 0.1f));
        seq->append(tween::rotate(icon, -WOBBLE_DEGREES, 0.2f));
        seq->append(tween::rotate(icon, WOBBLE_DEGREES, 0.2f));
        seq->append(tween::rotate(icon, 0, 0.1f));
    } else {
        // Equals the wobble's 0.1 + 0.2 + 0.2 + 0.1, so requests keep the same rhythm without an
        // icon.
        seq->appendInterval(0.6f);
    }
    seq->appendInterval(STILL_AFTER);
    engine::Ref<ViewJumpGameSingle> self(this);
    // Each cycle ends with a new request; the loop starts again with the first wait.
    seq->appendCallback([self] {
        if (ViewJumpGameSingle* v = self.get()) mgrSdk::openJump(v->JUMP_TYPE, 0);
    });
    seq->setLoops(-1, tween::LoopType::Restart).setAutoKill(false).setTarget(static_cast<ui::Node*>(this));
    rotationTween = seq;
}

void ViewJumpGameSingle::fillData(const std::optional<std::vector<SdkStruct::JumpInfoData>>& list) {
    ui::Loader* icon = loaderIcon.get();
    // An empty answer hides the icon but leaves the earlier datas in place.
    if (!list || list->empty()) {
        if (icon) icon->setVisible(false);
        return;
    }
    datas = list;
    if (!icon) return;
    icon->setVisible(true);
    icon->setUrl(list->front().url.value_or(""));
}

void ViewJumpGameSingle::onTapIcon() {
    if (!datas || datas->empty()) return;
    mgrSdk::jumpOtherGame(datas->front().index.value_or(""), JUMP_TYPE, "");
}

void ViewJumpGameSingle::dispose() {
    ViewBase::dispose();
    // The sequence loops endlessly with auto-kill off, so it never completes by itself and is
    // killed here.
    if (rotationTween) rotationTween->kill();
    rotationTween.reset();
}
