/*
 * Takes the HUD panel from opening to disposal and loads the stage it lies over. Opening picks the
 * stage row; once loaded, the panel registers its handlers and only then requests the stage,
 * because the map-ready event is what starts the music and the start-up chain. The first touch
 * afterwards moves the camera to its play position and opens the stage to the player. The stage
 * object, the camera look rotation and the touch flag are shared through mgrGame, so they can
 * outlast the panel. Asynchronous callbacks therefore hold a Ref to the panel and check it before
 * use.
 */
#include "game/ui/hud/PanelGame.h"
#include "framework/view/PanelRegistry.h"

#include <cstdlib>

#include "framework/Main.h"
#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/res/BundleAssets.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "framework/view/ExportNodes.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/ui/hud/CustomJoyStick.h"
#include "game/ui/hud/CustomMachineBuildingProgress.h"
#include "game/ui/hud/CustomOnceQuest.h"
#include "game/ui/hud/CustomStrongEnemyTip.h"
#include "game/ui/hud/CustomTitleBar.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Template.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Transforms.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Package.h"
#include "platform/ui/TextField.h"

namespace {

using D = MavEventDispatcher;
using ExportSelf = PanelGame;

// Built once and shared by all instances of the panel. An EXPORT_CLICK entry goes with an
// on_click_ method of the same name in the class, so a new button needs its field, its handler and
// an entry here.
const ExportNodeList<PanelGame>& exportNodeList() {
    static const ExportNodeList<PanelGame> list{
        EXPORT_NODE(cc, joystick),
        EXPORT_NODE(cc, comJumpSingle),
        EXPORT_NODE(cc, componentTitleBar),
        EXPORT_CLICK(cc, buttonCameraScale),
        EXPORT_CLICK(cc, buttonAntSupport),
        EXPORT_CLICK(cc, buttonMainRoleSpeedUp),
        EXPORT_CLICK(cc, buttonSign),
        EXPORT_CLICK(cc, buttonMakeSpeedUp),
        EXPORT_CLICK(cc, buttonNaiKeSkin),
        EXPORT_CLICK(cc, buttonSuperAnt),
        EXPORT_CLICK(cc, buttonResearch),
        EXPORT_CLICK(cc, buttonBackHome),
        EXPORT_CLICK(cc, buttonSetting),
        EXPORT_CLICK(cc, buttonRanking),
        EXPORT_CLICK(cc, buttonLaunchReward),
        EXPORT_CLICK(cc, buttonRewardJump),
        EXPORT_CLICK(cc, buttonPrivacy),
        EXPORT_CLICK(cc, buttonPrivacy2),
        EXPORT_CLICK(cc, buttonLeisure),
        EXPORT_CLICK(cc, buttonVideoShare),
        EXPORT_CLICK(cc, buttonAddDesktop),
        EXPORT_CLICK(cc, buttonShare),
        EXPORT_CLICK(cc, buttonFavorite),
        EXPORT_CLICK(cc, buttonInviteReward),
        EXPORT_CLICK(cc, buttonStartGame),
        EXPORT_NODE(cc, comMoneyTip),
        EXPORT_NODE(cc, comReduceMoneyTip),
        EXPORT_NODE(cc, customMachineBuildingProgress),
        EXPORT_NODE(cc, customManQuest),
        EXPORT_CLICK(cc, buttonTestAdCarry),
        EXPORT_CLICK(cc, buttonTestAdSpeed),
        EXPORT_NODE(cc, customStrongEnemyTip),
        EXPORT_NODE(cc, componentBuildWordGuide),
        EXPORT_NODE(cc, groupBtnRight),
        EXPORT_NODE(cc, groupHubRight),
        EXPORT_NODE(cc, groupSetting),
        EXPORT_NODE(cc, groupBtnLeft),
        EXPORT_NODE(cc, groupHubLeft),
        EXPORT_NODE(cc, groupHubCenter),
        EXPORT_NODE(cc, groupEnemy),
        EXPORT_NODE(cc, groupNextStageLeftTime),
        EXPORT_NODE(cc, groupLevelInfo),
        EXPORT_NODE(cc, imageDecoTop),
        EXPORT_NODE(cc, imageDecoBottom),
        EXPORT_NODE(cc, labelLeftEnemy),
        EXPORT_NODE(cc, labelLeftToNextStageTime),
        EXPORT_NODE(cc, labelLevelCount),
    };
    return list;
}

// The last part of each path is the name under which onAddPreLoadRes looks the package up, so the
// two must change together.
const char* const kSignPackage = "Assets/Game/kev/sign/sign";
const char* const kOfflineRewardPackage = "Assets/Game/kev/offlineReward/offlineReward";
// Seconds, shared by the camera move, the camera turn and the light turn so that they end
// together.
constexpr float kIntroMove = 0.5f;

}  // namespace

PanelGame::PanelGame() {
    panelStyle = PANEL_STYLE::FULL;
    bShowMask = false;
}

// Fields whose node is not found stay null, which is why the code below checks a bound node before
// using it.
void PanelGame::getExportNodeNames() { exportNodeList().bind(*this); }

// ---- opening ----

void PanelGame::onPrepareData() {
    // The pointer form of any_cast gives null for an empty or foreign context instead of throwing.
    // The reset in the other branch keeps an earlier context from deciding the stage.
    if (const auto* c = std::any_cast<PanelGameContext>(&context)) {
        ctx = *c;
    } else {
        ctx.reset();
    }
    // A context with stageId 3 opens stage 3; no context, or one with stageId 0, falls back to the
    // current stage of mgrGame.
    stageId = (ctx && ctx->stageId != 0) ? ctx->stageId : mgrGame::getCurrStageId();
    stageData = db::get_stage_db(std::to_string(stageId));
    // A missing row does not stop the opening: the wait below is still released by onLoaded, and
    // tryLoadStage gives up on the null row.
    if (!stageData) engine::Log::error("PanelGame: no stage_db row for stage " + std::to_string(stageId));
    Director::showWait(WAIT_PRELOAD_STAGE);
}

void PanelGame::onAddPreLoadRes(const TaskManager::Ptr& task) {
    PanelBase::onAddPreLoadRes(task);
    // startGuide opens the offline reward and sign-in dialogs only when all stage guides are
    // completed, so their packages are not fetched before that.
    if (!mgrGame::isAllStageGuideCompleted()) return;
    // A package that is already registered is not queued a second time.
    if (!ui::Packages::getByName("sign")) task->addKevPackage(kSignPackage);
    if (!ui::Packages::getByName("offlineReward")) task->addKevPackage(kOfflineRewardPackage);
}

void PanelGame::onWeight() {
    ObjExtentions::WidgetLeftTop(componentTitleBar.get(), true);
    ObjExtentions::WidgetRightTop(comJumpSingle.get());
    ObjExtentions::WidgetRightTop(groupHubRight.get());
    ObjExtentions::WidgetLeftTop(groupHubLeft.get());
    ObjExtentions::WidgetLeftTop(imageDecoTop.get(), true);
    ObjExtentions::WidgetLeftBottom(imageDecoBottom.get(), true);
    ObjExtentions::WidgetRightTop(groupEnemy.get());
    ObjExtentions::WidgetRightTop(groupNextStageLeftTime.get());
    ObjExtentions::WidgetLeftTop(groupLevelInfo.get(), true);
    ObjExtentions::WidgetLeftTop(customManQuest.get(), true);
    ObjExtentions::WidgetLeftTop(componentBuildWordGuide.get(), true);
}

void PanelGame::onLoaded() {
    mgrGame::panelGame = engine::Ref<PanelGame>(this);
    // The HUD is fully set up while transparent; startGuide raises the alpha later, after the
    // dialogs if there are any.
    rootNode()->setAlpha(0);
    Director::hideWait(WAIT_PRELOAD_STAGE);
    mgrGame::_beginTime = Tools::nowSecond();
    // Read before any money pop has moved the node. Each pop starts again from this position and
    // rises 100 from it, so with y = 40 every pop goes from 40 to 140; a value read in the middle
    // of a pop would shift all later ones.
    if (comReduceMoneyTip) originPosComReduceMoneyTip = comReduceMoneyTip->position();
    // Must come before tryLoadStage below, since the handler for the map-ready event is registered
    // here and that event starts the music and the guide.
    registerEvents();
    updateButtonState();
    adaptHubFunc();

    TimerDataStruct d;
    d.dur = static_cast<float>(ONE_SEC_TIMER_MS);
    d.nextExecLeftTime = 0;
    d.loopCount = 0;
    d.caller = engine::Ref<const engine::Lifetime>(displayObject());
    // Holds a Ref instead of the bare pointer, so a tick that finds no panel is skipped.
    d.timerCall = [self = engine::Ref<PanelGame>(this)](float dt) {
        if (PanelGame* p = self.get()) p->refreshOneSecTimer(dt);
    };
    oneSecTimerUid = mgrGame::addTimerLoopCall(d);

    tryLoadStage(nullptr);
}

// Never returns null, so callers set the alpha without a check.
ui::Node* PanelGame::rootNode() {
    if (ui::Component* n = getResNode()) return n;
    return this;
}

// Each handler is registered with this panel as its owner, which lets dispose remove them all with
// one call. The lambdas capture the bare pointer and rely on that removal, so a new handler must
// use the same owner.
void PanelGame::registerEvents() {
    D::RegisterEvent(BASE_MSG::START_ENERGY_INFINITE, this, [] {});
    D::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [](const std::any&) {});
    D::RegisterEvent(BASE_MSG::MSG_JOY_STICKER_BEGIN, this, [this](const std::any& e) { onMsgJoyStickerBegin(e); });
    D::RegisterEvent(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, this, [this] { adaptHubFunc(); });
    D::RegisterEvent(BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE, this,
                     [this](const std::any& e) { onMsgBuildingCameraWordGuide(e); });
    D::RegisterEvent(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, this, [this] { onMsgShortcutState(); });
    D::RegisterEvent(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, this, [this] { updateButtonState(); });
    D::RegisterEvent(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY, this,
                     [this](const std::any& e) { onMsgMainRoleReceiveMoney(e); });
    D::RegisterEvent(BASE_MSG::MSG_REDUCE_ITEM_COUNT, this, [this](const std::any& e) { onMsgReduceItemCount(e); });
    D::RegisterEvent(BASE_MSG::VIDEO_RECORDER_STATUS_CHANGED, this, [this] { updateButtonState(); });
    D::RegisterEvent(BASE_MSG::VIDEO_RECORDER_ACTION_CHANGED, this, [this] { updateVideoShareStatus(); });
    D::RegisterEvent(BASE_MSG::ADD_FAVORITE_SUCCESS, this, [this] {
        if (buttonFavorite) buttonFavorite->setVisible(false);
    });
    D::RegisterEvent(BASE_MSG::MSG_STAGE_GUIDE_START, this, [this] { onMsgStageGuideStart(); });
    D::RegisterEvent(BASE_MSG::MSG_STAGE_GUIDE_COMPLETE, this, [this] { onMsgStageGuideComplete(); });
    D::RegisterEvent(BASE_MSG::MSG_All_STAGE_GUIDE_COMPLETE, this, [this] { adaptHubFunc(); });
    D::RegisterEvent(BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED, this, [this] { adaptHubFunc(); });
    // The alpha arrives as text and is read as a whole number: "1" shows the HUD and "0" hides it,
    // while "0.5" also gives 0 because strtol stops at the point. A payload of another type leaves
    // the text empty, which reads as 0 too.
    D::RegisterEvent(BASE_MSG::MSG_PANEL_GAME_RES_NODE_ALPHA_CHANGE, this, [this](const std::any& e) {
        std::string text;
        if (const auto* s = D::payloadAs<std::string>(e)) text = *s;
        rootNode()->setAlpha(static_cast<float>(std::strtol(text.c_str(), nullptr, 10)));
    });
    // Continues the start-up once the map is in place, with the music first and then the guide or
    // dialog chain.
    D::RegisterEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED, this, [this] { firstHandleOnLoaded(); });
    D::RegisterEvent(BASE_MSG::SDK_LAUNCH_REWARD_RESULT, this, [this] { onMsgLaunchRewardResult(); });
    // Only takes the stage down. Loading one again is left to MSG_RELOAD_STAGE, which also
    // destroys a stage that is still standing.
    D::RegisterEvent(BASE_MSG::MSG_CLEAN_STAGE, this, [] {
        if (engine::GameObject* stage = mgrGame::currStageObject.get()) ObjExtentions::DestorySelf(stage);
        mgrGame::currStageBase.reset();
    });
    // Loads from the row chosen in onPrepareData, so a reload brings back the same stage even if
    // the current stage of mgrGame has changed since.
    D::RegisterEvent(BASE_MSG::MSG_RELOAD_STAGE, this, [this] { tryLoadStage(nullptr); });
    D::RegisterEvent(BASE_MSG::MSG_ONLINE_TIME_CHANGED, this, [] {});
    D::RegisterEvent(BASE_MSG::MSG_PANEL_SIGN_CLOSED, this, [this] { adaptHubFunc(); });
    D::RegisterEvent(BASE_MSG::MSG_DEBUG_HIDE_PANELGAME, this, [this] { rootNode()->setAlpha(0); });
    D::RegisterEvent(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED, this, [this] { onMsgCurrentStageLevelChanged(); });
    D::RegisterEvent(BASE_MSG::MSG_STRONG_ENEMY_TIP_FINISH, this, [this] {
        if (customStrongEnemyTip) customStrongEnemyTip->setVisible(false);
    });
    D::RegisterEvent(BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED, this, [this] { adaptHubFunc(); });
}

// ---- stage ----

void PanelGame::tryLoadStage(std::function<void()> callback) {
    // The callback runs only after a new stage has been instantiated. None of the early exits
    // calls it, neither here nor in the load callback, so a caller must not count on it as a
    // completion signal.
    if (!stageData) {
        engine::Log::error("PanelGame: no stage to load for stage " + std::to_string(stageId));
        return;
    }
    // Copied out of the row because the load callback needs both paths after this method may have
    // returned.
    const std::string prefab = stageData->prefab.value_or("");
    const std::string variants = stageData->variantsPath.value_or("");
    engine::Ref<PanelGame> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(
        prefab,
        [self, prefab, variants, callback = std::move(callback)](std::shared_ptr<engine::PrefabAsset> tmpl) {
            if (!self) return;
            if (!tmpl) {
                engine::Log::error("PanelGame: stage template " + prefab + " could not be loaded");
                return;
            }
            // A separate request that the stage does not wait for: shader variants are warmed up
            // when they arrive, and a missing asset or one of another kind is passed over.
            mgrDownload::loadRes<RawAsset>(
                variants,
                [](std::shared_ptr<RawAsset> v) {
                    if (!v || v->kind() != engine::AssetKind::ShaderVariants) return;
                    engine::ShaderVariantCollection(v->name()).warmUp();
                },
                DownloadPriority::pri0);
            // The old stage goes only when the new template is at hand, so a failed download
            // leaves the current stage standing.
            if (engine::GameObject* old = mgrGame::currStageObject.get()) ObjExtentions::DestorySelf(old);
            // firstTouchHandOver ignores touches until this is set.
            mgrGame::currStageObject = engine::Ref<engine::GameObject>(engine::instantiate(tmpl->root));
            if (callback) callback();
        },
        DownloadPriority::pri0);
    // Sits outside the load callback, so it is reported once for each call that has a row, reloads
    // included.
    GameStatistics::statisOnStageStart(std::to_string(stageData->pointId), "0");
}

// ---- closing ----

void PanelGame::dispose() {
    // Before the stick goes with the panel (its own dispose only clears activeDir).
    JoyStick::endDir();
    PanelBase::dispose();
    // Removes the whole set from registerEvents; those handlers hold a bare pointer to this panel
    // and must not run after it is gone.
    D::RemoveEvent(this);
    mgrVideoRecorder::stopRecordGameVideo();
    JoyStick::activeDir = false;
}

// ---- first touch ----

void PanelGame::onMsgJoyStickerBegin(const std::any&) { firstTouchHandOver(); }

void PanelGame::firstTouchHandOver() {
    // A touch before the stage exists leaves handedOver false, so the next touch can still do the
    // work.
    if (!mgrGame::currStageObject || handedOver) return;
    // Set before the 0.5 s camera move starts, so a second touch during the move does not start
    // another one. A stage reload does not clear it.
    handedOver = true;
    if (buttonStartGame) buttonStartGame->setVisible(false);

    Main* main = Main::Inst;
    engine::GameObject* camObj = main ? main->mainCameraObject.get() : nullptr;
    engine::GameObject* inner = camObj ? camObj->findInDescendants("MainCameraInner") : nullptr;
    // Since inner is reached through main, main is known to be non-null from here on, and the
    // light code below depends on that.
    if (!inner) return;

    engine::Ref<PanelGame> self(this);
    auto seq = tween::sequence();
    // Local zero and identity bring the inner node into line with its parent, so the play view is
    // defined by the rig around it and the intro view is just an offset on this node.
    seq->append(tween::localMove(inner->transform(), engine::Vector3::zero(), kIntroMove));
    seq->join(tween::localRotateQuaternion(inner->transform(), engine::Quaternion::identity(), kIntroMove));
    // Runs when the move has ended, because the look rotation and the zoom origin must be taken
    // from the camera at rest. Only the last step needs the panel; the touch flag, the forced
    // camera move and the look rotation are handled even if it has gone.
    seq->appendCallback([self, camObj = engine::Ref<engine::GameObject>(camObj)] {
        mgrGame::bPlayerTouchStarted = true;
        if (stageBase* stage = mgrGame::currStageBase.get()) stage->tryDoCameraForceMove();
        if (engine::GameObject* c = camObj.get()) {
            // Tries the main camera first, then a camera found under the rig, with inactive
            // objects included, and at last uses the forward direction of the rig itself.
            engine::Camera* cam = engine::Camera::main();
            if (!cam) cam = c->getComponentInChildren<engine::Camera>(true);
            const engine::Vector3 fwd = cam ? cam->transform().forward() : c->transform().forward();
            mgrGame::mainCameraLookRot = engine::Quaternion::lookRotation(fwd);
        }
        if (PanelGame* p = self.get()) p->initCameraScale();
    });

    // The light turns to the rotation of its sibling DirectionalLight_game, which serves as the
    // model for the play lighting. Without that sibling the light stays as it is.
    if (engine::Light* light = main->mainLight.get()) {
        engine::GameObject* parent = light->gameObject()->parent();
        engine::GameObject* gameLight = parent ? parent->childByName("DirectionalLight_game") : nullptr;
        if (gameLight) tween::rotateQuaternion(light->transform(), gameLight->transform().rotation(), kIntroMove);
    }
    ui::Image* bottom = imageDecoBottom.get();
    ui::Image* top = imageDecoTop.get();
    if (bottom) tween::moveY(bottom, bottom->y() + 250, 0.5f);
    if (top) {
        // The slides take 0.5 s for the bottom image and 1.0 s for the top one, so hiding both at
        // the end of the longer slide cannot cut the other short. A top image at y = 0 ends at
        // -500, a bottom one at 1000 ends at 1250.
        tween::moveY(top, top->y() - 500, 1.0f)->onComplete([self] {
            PanelGame* p = self.get();
            if (!p) return;
            if (p->imageDecoTop) p->imageDecoTop->setVisible(false);
            if (p->imageDecoBottom) p->imageDecoBottom->setVisible(false);
        });
    }
}

// startGuide is also what makes the HUD visible: at once while stage guides remain, otherwise
// after the offline reward and sign-in steps.
void PanelGame::firstHandleOnLoaded() {
    mgrSound::playMusicById("1", true);
    startGuide();
}

// The hub, the side buttons, their clicks, the one-second refresh and the camera zoom
// live in PanelGameHub.cpp.

REGISTER_PANEL(PanelGame);
