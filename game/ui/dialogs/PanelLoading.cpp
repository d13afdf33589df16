/*
 * Drives the start-up screen from three events: progress moves the bar, an error puts its text on
 * the tip label, and the end of loading leads to startAni, either directly or by way of
 * waitForTouch. The fight show is a side branch that loads three models and scrolls the road while
 * the touch is still held back. bStartedAni guards the way out and bMovedRoad the road timer, so
 * several callers may reach either one. The delayed, touch and resource callbacks hold a reference
 * to the panel and test it before use, because they may run after the panel is gone.
 */
#include "game/ui/dialogs/PanelLoading.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/helpers/Tools3D.h"
#include "framework/helpers/ToolsUI.h"
#include "framework/res/mgrDownload.h"
#include "framework/scene/SceneSplash.h"
#include "framework/view/Director.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrEffect.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/PanelAgeTip.h"
#include "game/ui/dialogs/UiModelHolder.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/tween/Values.h"
#include "platform/ui/Controller.h"

PanelLoading::PanelLoading() {
    bShowMask = false;
    // These five lists are parallel: role i takes entry i of each, and onRoleLoaded indexes them
    // without a range check, so a role must be added to or removed from all of them together.
    // Entry 2, for example, is the skin01 prefab at scale 1 and x 1.7, playing "run2" at speed
    // 1.6.
    showRoleScaleList = {{2, 2, 2}, {2, 2, 2}, {1, 1, 1}};
    showRolePosList = {{-1.3f, 0, 0}, {-0.2f, -0.5f, 1}, {1.7f, 0, 0}};
    showRoleAniSpeedList = {2, 1.6f, 1.6f};
    showRoleAniList = {"run", "run", "run2"};
    showRolePrefabPathList = {"Assets/Game/res/prefab/uiRole/skin05Load.prefab",
                              "Assets/Game/res/prefab/uiRole/enemySuperLoad.prefab",
                              "Assets/Game/res/role/skin/skin01.prefab"};
}

void PanelLoading::onLoaded() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_PROGRESS, this,
                                      [this](const std::any& p) { onMsgProgress(p); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, this, [this](const std::any& p) { onMsgLoadEnd(p); });
    MavEventDispatcher::RegisterEvent(SceneSplash::RES_LOAD_ERROR, this,
                                      [this](const std::any& p) { onMsgLoadError(p); });
    if (auto* bar = progressBardLoading.get()) bar->setValue(0);
    if (auto* label = labelProgress.get()) label->setText("0%");

    const auto& info = mgrSdk::baseChannelInfo;
    // Without channel information the age button follows the configuration table instead, while
    // the licence line is hidden.
    if (auto* b = buttonAgeTip.get()) b->setVisible(info ? info->isShowAgeLevelInfo : db::tez_db::isShowAgeLevelInfo);
    if (auto* label = labelLicenseInfo.get()) {
        label->setVisible(info && info->isShowLicenceInfo);
        label->setText(info ? info->licenceInfo.value_or("") : " ");
    }
    if (info) {
        const std::string name = info->gameName.value_or("");
        // At most one logo is switched on, by exact name; an absent or different name changes none
        // of them.
        ui::Loader* logo = name == "Pellowick"   ? loaderLogo1.get()
                           : name == "Quarnsby"  ? loaderLogo2.get()
                           : name == "Dovetarn"  ? loaderLogo3.get()
                                                 : nullptr;
        if (logo) logo->setVisible(true);
    }
    if (auto* label = labelClickTip.get()) label->setVisible(false);
}

void PanelLoading::onMsgProgress(const std::any& payload) {
    float p = 0;
    // any_cast matches the exact type, so a float or a double is accepted and another payload,
    // even an int, leaves the display as it was.
    if (const auto* f = std::any_cast<float>(&payload))
        p = *f;
    else if (const auto* d = std::any_cast<double>(&payload))
        p = static_cast<float>(*d);
    else
        return;
    if (auto* bar = progressBardLoading.get()) bar->setValue(p * 100.0);
    // The payload is a fraction of 1. The cast cuts the decimals off, so 0.756 sets the bar to
    // 75.6 but the text to "75%".
    if (auto* label = labelProgress.get()) label->setText(Format::format("{0}%", static_cast<int32_t>(p * 100.0f)));
}

void PanelLoading::onMsgLoadEnd(const std::any& payload) {
    const int32_t* id = std::any_cast<int32_t>(&payload);
    const int32_t* ctx = std::any_cast<int32_t>(&context);
    // The panel's context holds the number it was opened with. An end of load that carries a
    // different number, or a value on either side that is not an int32_t, is ignored, so another
    // scene's load cannot close this panel.
    if (!id || !ctx || *id != *ctx) return;
    if (!mgrSdk::baseChannelInfo || !mgrSdk::baseChannelInfo->isStartGameByTouch) {
        startAni();
        return;
    }
    // The show does not delay the loading itself; it only postpones the touch registration by
    // kShowFightDelay, 2 s. That time is fixed and does not depend on whether the role prefabs
    // have arrived.
    if (db::tez_db::b_loading_show_fight == 1) {
        showFight();
        engine::Ref<PanelLoading> self(this);
        Timer::callLater(kShowFightDelay, [self] {
            if (PanelLoading* p = self.get()) p->waitForTouch();
        }, this);
        return;
    }
    waitForTouch();
}

void PanelLoading::onMsgLoadError(const std::any& payload) {
    // Only a std::string payload is shown; a string literal stored in the std::any would have
    // another type and be dropped.
    const auto* msg = std::any_cast<std::string>(&payload);
    if (!msg) return;
    if (auto* label = labelClickTip.get()) {
        label->setText(*msg);
        label->setVisible(true);
    }
}

void PanelLoading::waitForTouch() {
    // startAni is public and may have run during the fight show's delay; then there is nothing
    // left to wait for.
    if (bStartedAni) return;
    ui::Button* button = buttonContinueEvent.get();
    if (button) {
        button->setVisible(true);
        engine::Ref<ui::Button> target(button);
        auto apply = [target](float v) {
            if (ui::Button* b = target.get()) b->setScale(v, v);
        };
        // One cycle lasts 0.6 s: 0.3 s up to scale 1.2 and 0.3 s back to 1.0. Because it ends at
        // the scale it began with, the repeats join without a jump.
        continueSeq = tween::sequence();
        continueSeq->append(tween::value(1.0f, 1.2f, 0.3f, apply));
        continueSeq->append(tween::value(1.2f, 1.0f, 0.3f, apply));
        continueSeq->setLoops(-1).setTarget(this);
    }
    engine::Ref<PanelLoading> self(this);
    // The touch is registered on the panel and not on the button, so it works even if the layout
    // has no continue button.
    ToolsUI::registerTouch(this, [self](MavTouchEventContext& e) {
        PanelLoading* p = self.get();
        if (!p || !e.bClick) return;
        // The pulse is stopped before the hand-over, so it no longer scales the button while the
        // panel closes. continueSeq is null when there was no button to animate.
        if (p->continueSeq) p->continueSeq->kill();
        p->continueSeq.reset();
        p->startAni();
    });
}

void PanelLoading::showFight() {
    engine::GameObject* root = UiModelHolder::create(graphRoleHolder.get(), "skinRoleRoot", currSkinRoleGoWrapper);
    // With no root there is nothing to attach the roles to, so no prefab is requested and the road
    // stays still; the touch wait that onMsgLoadEnd has planned is unaffected.
    if (!root) return;
    skinRoleRootObject = root;
    engine::Ref<PanelLoading> self(this);
    for (size_t i = 0; i < showRolePrefabPathList.size(); ++i) {
        // The index travels with the request, so each prefab finds its own list entries in
        // whatever order the loads finish.
        int32_t index = static_cast<int32_t>(i);
        mgrDownload::loadRes<engine::PrefabAsset>(
            showRolePrefabPathList[i], [self, index](std::shared_ptr<engine::PrefabAsset> prefab) {
                if (PanelLoading* p = self.get()) p->onRoleLoaded(index, prefab);
            });
    }
}

void PanelLoading::onRoleLoaded(int32_t index, const std::shared_ptr<engine::PrefabAsset>& prefab) {
    engine::GameObject* root = skinRoleRootObject.get();
    // A prefab that failed to load skips only its own role; the others still appear.
    if (!root || !prefab) return;
    // The page is switched when a prefab has arrived and not in showFight, so the view does not
    // change before there is something to show. Later roles select the same page again.
    if (ui::Component* content = getResNode())
        if (ui::Controller* c1 = content->getController("c1")) c1->setSelectedIndex(1);
    engine::GameObject* role = engine::instantiate(prefab->root, root);
    if (!role) return;
    role->setActive(true);
    size_t i = static_cast<size_t>(index);
    if (auto* animator = role->getComponentInChildren<engine::Animator>(true)) {
        animator->speed = showRoleAniSpeedList[i];
        animator->play(showRoleAniList[i]);
    }
    Tools3D::setAllLayer(role, engine::layerFromName("UI"));
    role->transform().setLocalPosition(showRolePosList[i]);
    role->transform().setLocalScale(showRoleScaleList[i]);
    role->transform().setLocalEulerAngles({0, 90, 0});
    roleObjectDict[index] = role;
    // This role joined the root after the wrapper was set up, so the wrapper has to collect its
    // renderers again for each arrival.
    if (currSkinRoleGoWrapper) currSkinRoleGoWrapper->cacheRenderers();
    startMoveRoad();
}

void PanelLoading::startMoveRoad() {
    // Every loaded role calls this; only the first call starts the timer, otherwise three timers
    // would move the road at triple speed.
    if (bMovedRoad) return;
    bMovedRoad = true;
    // The order of the two road pieces has to survive from tick to tick, so the list is shared
    // with the timer's callback. The front entry is the leftmost piece, the next one to wrap.
    auto roads = std::make_shared<std::vector<engine::Ref<ui::Component>>>(
        std::vector<engine::Ref<ui::Component>>{componentRoad1, componentRoad2});
    // A step of 4.8 every 0.016 s moves the road left by about 300 units a second.
    Timer::callLoop(kRoadTick, [roads] {
        for (auto& r : *roads)
            if (ui::Component* c = r.get()) c->setX(c->x() - kRoadStep);
        ui::Component* first = roads->front().get();
        if (!first || first->x() > kRoadWrapX) return;
        engine::Ref<ui::Component> moved = roads->front();
        roads->erase(roads->begin());
        roads->push_back(moved);
        // The wrapped piece is placed relative to the piece now in front, not at a fixed x, so any
        // overshoot past the limit is kept and no gap opens. With pieces at -603 and 357, the
        // first goes to 357 + 960 = 1317.
        if (ui::Component* now = roads->front().get()) first->setX(now->x() + kRoadWidth);
    }, this);
}

void PanelLoading::repairGuide() {
    // The repair applies only when building 8001 is unlocked although stage guide 205 is not
    // completed; in every other state the guides are left alone.
    if (mgrGame::isCompletedStageGuideId(205) || !mgrBuilding::isUnlockedBuildingId(8001)) return;
    const auto* row = db::get_stage_guide_db("205");
    // Both guides are marked before the row is checked, so a missing row costs only the follow-up
    // guide and the state is still repaired.
    mgrGame::markCompletedStageGuideId(200);
    mgrGame::markCompletedStageGuideId(205);
    if (!row || !row->nextId) {
        engine::Log::warning("PanelLoading: stage guide 205 has no row; no next guide is started");
        return;
    }
    mgrGame::startStageGuide(Tools::safeParseInt(*row->nextId, 0));
}

void PanelLoading::startAni() {
    if (bStartedAni) return;
    // Set before anything else runs, so a second tap, or a listener that calls back in during the
    // dispatch, returns at the check above. The guide repair comes before the event, so listeners
    // find the guide state already settled.
    bStartedAni = true;
    if (auto* label = labelClickTip.get()) label->setVisible(false);
    repairGuide();
    if (!mgrGame::isShowedStartAni()) mgrGame::markShowStartAni();
    MavEventDispatcher::DispatchEventImm(SceneSplash::WAIT_LOADING_CLOSE);
    close(false);
}

void PanelLoading::on_click_buttonAgeTip() { Director::openPanel<PanelAgeTip>(); }

// Only logs. The tap that starts the game is handled by the touch registered on the whole panel in
// waitForTouch.
void PanelLoading::on_click_buttonContinueEvent() { engine::Log::info("---> on_click_buttonContinueEvent"); }

void PanelLoading::on_click_buttonSkipWord() {
    engine::Log::info("---> on_click_buttonSkipWord");
    on_click_buttonContinueEvent();
}

void PanelLoading::dispose() {
    ui::Node* button = buttonContinueEvent.get();
    PanelBase::dispose();
    mgrEffect::stopShineKevNode(button);
}

REGISTER_PANEL(PanelLoading);
