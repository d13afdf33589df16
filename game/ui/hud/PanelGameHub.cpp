// The HUD's hub functions and side buttons, its clicks, the one-second refresh, the
// automatic interstitial and the camera zoom.
#include <array>
#include <string>

#include "framework/Main.h"
#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/constants/RESEARCH_TYPE.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/state/mgrEffect.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "game/state/mgrSign.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "game/ui/dialogs/PanelInviteReward.h"
#include "game/ui/dialogs/PanelLaunchRewardDialog.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/DebugMenuHook.h"
#include "game/ui/dialogs/PanelSetting.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/dialogs/PanelSkinNaiKe.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "game/ui/dialogs/PanelTryToPlay.h"
#include "game/ui/hud/CustomOnceQuest.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/Transforms.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Group.h"
#include "platform/ui/TextField.h"

namespace {


// Both ends are inclusive: adaptHubFunc walks 1 to 14 and asks hubFuncNode for each id, so a new
// function needs a case there and a raised last id here, or its node is never updated.
constexpr int32_t kHubFuncFirst = 1;
constexpr int32_t kHubFuncLast = 14;
// HUB_FUNC values with a rule of their own in canShowHubFunc.
constexpr int32_t kHubScale = 2;
constexpr int32_t kHubGoBack = 9;
constexpr int32_t kHubAdSpeedUp = 10;
constexpr int32_t kHubAdCarryUp = 11;
constexpr int32_t kHubSuperAnt = 14;

// The three ratios are multiples of mgrGame::CMAREA_MOVE_DISTANCE, measured backwards from the
// zoom origin, so a larger one puts the camera further away. kZoomMove is the duration given to
// the tween, not a ratio, although it has the same number as kZoomNear.
constexpr float kZoomFar = 1.0f;
constexpr float kZoomNear = 0.3f;
constexpr float kZoomStart = 0.5f;
constexpr float kZoomMove = 0.3f;

// Key of the ad_banner_int_ui_db row that supplies the event id for the automatic interstitial; no
// settings panel is opened by it.
const char* const kAutoPopIntView = "PanelSetting";

// Without an item manager the amount reads as 0, so a hub function that needs a positive amount
// stays hidden.
int64_t itemAmount(const std::string& itemId) {
    return mItem::Inst ? mItem::Inst->getItemAmount(itemId, false) : 0;
}

// Accepts null so that callers can pass an unresolved node reference straight in; a missing node
// is then simply skipped.
void setShown(ui::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// Shared by canShowHubFunc and the one-second refresh, so both judge the back-home button by the
// same threshold: a researched value above 0.
bool researchedBackHome() { return mgrResearch::adaptResearchedValue(RESEARCH_TYPE::type_15, 0) > 0; }

// The toast of a recording too short to share: "录屏时长不足5秒".
void alertRecordTooShort() {
    mgrAlert::alertText("录屏时长不足" + std::to_string(mgrVideoRecorder::minRecordTime) + "秒");
}

}  // namespace

// ---- hub functions ----

ui::Node* PanelGame::hubFuncNode(int32_t funcId) {
    // The ids are also the row keys of hub_func_open_db. Null comes back both for an id without a
    // case and for a node that did not resolve; adaptHubFunc reports the two alike.
    switch (funcId) {
        case 1: return buttonSetting.get();
        case 2: return buttonCameraScale.get();
        case 3: return buttonSign.get();
        case 4: return customManQuest.get();
        case 5: return buttonAntSupport.get();
        case 6: return buttonMainRoleSpeedUp.get();
        case 7: return buttonMakeSpeedUp.get();
        case 8: return buttonResearch.get();
        case 9: return buttonBackHome.get();
        case 10: return buttonTestAdSpeed.get();
        case 11: return buttonTestAdCarry.get();
        case 12: return groupEnemy.get();
        case 13: return buttonNaiKeSkin.get();
        case 14: return buttonSuperAnt.get();
        default: return nullptr;
    }
}

namespace {
// Logs once per panel that a hub row names something no table has; the condition then
// simply fails.
void checkNamed(std::set<std::string>& logged, int32_t funcId, const char* what, int32_t id, bool known) {
    // An id of 0 means the column is unset, so it is not reported even though the table lookup for
    // "0" found nothing.
    if (known || id == 0) return;
    std::string line = "PanelGame: hub_func_open_db row " + std::to_string(funcId) + " names unknown " + what + " " +
                       std::to_string(id);
    // The whole text is the key, so each pairing of row, kind and id gets its own single line, for
    // example "row 3 names unknown building 7". insert().second is true only the first time.
    if (logged.insert(line).second) engine::Log::warning(line);
}

// Purely diagnostic: the result of canShowHubFunc does not depend on it. It runs on each
// evaluation of a row, and the caller's set keeps repeated evaluations from filling the log.
void checkHubRow(std::set<std::string>& logged, int32_t v, const db_d::hub_func_open_db& row) {
    auto has = [](auto* found) { return found != nullptr; };
    for (int32_t b : {row.cameraGuideCarryBuildingId, row.unlockedBuildingId})
        checkNamed(logged, v, "building", b, has(db::get_building_db(std::to_string(b))));
    checkNamed(logged, v, "stage guide", row.preCompleteStageGuideId,
               has(db::get_stage_guide_db(std::to_string(row.preCompleteStageGuideId))));
    checkNamed(logged, v, "UI guide", row.preCompleteUIGuideId,
               has(db::get_guide_db(std::to_string(row.preCompleteUIGuideId))));
    checkNamed(logged, v, "dress", row.muteOwnSkinId,
               has(db::get_cherry_dress_shape_db(std::to_string(row.muteOwnSkinId))));
    // Same size test as in canShowHubFunc: entry 0 is read as an item id only when a minimum
    // follows it.
    if (row.ownItemIdInfo && row.ownItemIdInfo->size() >= 2) {
        const int32_t item = (*row.ownItemIdInfo)[0];
        checkNamed(logged, v, "item", item, has(db::get_item_db(std::to_string(item))));
    }
}
}  // namespace

// The rules are joined by AND: the first one that fails hides the function, and a function that
// passes them all is shown. Several rules read live game state, so the answer holds only for the
// moment of the call.
bool PanelGame::canShowHubFunc(int32_t funcId) {
    const db_d::hub_func_open_db* row = db::get_hub_func_open_db(std::to_string(funcId));
    // A function without a row is shown at once, and the rules tied to particular ids below are
    // not consulted for it either.
    if (!row) return true;
    checkHubRow(hubRowsLogged, funcId, *row);
    // These rules come from code rather than from the table and apply on top of the row, so a row
    // can tighten them but cannot lift them.
    if ((funcId == kHubAdSpeedUp || funcId == kHubAdCarryUp) && !mgrDebug::bUnlockAllStage) return false;
    if (funcId == kHubGoBack && !researchedBackHome()) return false;
    if (funcId == kHubScale && !mgrGame::bPlayerTouchStarted) return false;
    if (funcId == kHubSuperAnt && itemAmount(ITEM_ID::HOLER_OPEN_SUPER_REVIVAL_UI_COUNT) == 0) return false;

    if (row->bStageGuideCompleted && !mgrGame::isAllStageGuideCompleted()) return false;
    // From here on an id of 0 switches its rule off. A row with only unlockedBuildingId set to 5,
    // say, passes the other checks and waits for building 5 alone.
    if (row->cameraGuideCarryBuildingId != 0 &&
        !mgrBuilding::isGuideUnlockedBuildingCarry(row->cameraGuideCarryBuildingId))
        return false;
    if (row->preCompleteStageGuideId != 0 && !mgrGame::isCompletedStageGuideId(row->preCompleteStageGuideId))
        return false;
    if (row->preCompleteUIGuideId != 0 && !mgrGuide::isFinished(std::to_string(row->preCompleteUIGuideId)))
        return false;
    // This rule runs the other way round from its neighbours: owning the dress hides the function
    // instead of opening it.
    if (row->muteOwnSkinId != 0 && mgrCherryTree::isOwnedDress(std::to_string(row->muteOwnSkinId))) return false;
    // {item id, minimum}; a list of fewer than two entries counts as unset.
    if (row->ownItemIdInfo && row->ownItemIdInfo->size() >= 2 &&
        itemAmount(std::to_string((*row->ownItemIdInfo)[0])) < (*row->ownItemIdInfo)[1])
        return false;
    if (row->unlockedBuildingId != 0 && !mgrBuilding::isUnlockedBuildingId(row->unlockedBuildingId)) return false;
    return true;
}

// Sets the visibility of each hub node from its rules. Nodes 9 and 12 are also set by
// refreshOneSecTimer, so for the enemy group the result here lasts only until the next tick.
void PanelGame::adaptHubFunc() {
    std::string missing;
    for (int32_t v = kHubFuncFirst; v <= kHubFuncLast; ++v) {
        ui::Node* node = hubFuncNode(v);
        if (!node) {
            // Collects the ids into one list such as "4, 12" so that a single warning covers them;
            // the loop goes on, and one missing node does not stop the rest from being updated.
            missing += (missing.empty() ? "" : ", ") + std::to_string(v);
            continue;
        }
        node->setVisible(canShowHubFunc(v));
    }
    // The flag allows one warning per panel, whatever later calls find missing.
    if (!missing.empty() && !hubNodesLogged) {
        hubNodesLogged = true;
        engine::Log::warning("PanelGame: no node for hub functions " + missing);
    }
}

// ---- side buttons ----

void PanelGame::updateButtonState() {
    setShown(buttonLaunchReward.get(), db::tez_db::isSupportLaunchReward);
    // Hidden whatever the configuration says; the flag for the ranking is read only in its click
    // handler.
    setShown(buttonRanking.get(), false);
    // Goes through the message handler so that the desktop button follows one rule both here and
    // when the shortcut state changes.
    onMsgShortcutState();
    setShown(buttonShare.get(), db::tez_db::isShareEnabled);
    setShown(buttonRewardJump.get(), mgrSdk::canRewardJumpOtherGame());
    setShown(buttonPrivacy.get(), db::tez_db::b_advanced_setting == 1);
    setShown(buttonLeisure.get(), db::tez_db::isJumpLeisureEnabled);
    // The status icons are children of this button, so they are brought up to date together with
    // it.
    if (ui::Button* video = buttonVideoShare.get()) {
        video->setVisible(mgrVideoRecorder::isSupportRecord());
        updateVideoShareStatus();
    }
    setShown(buttonFavorite.get(), db::tez_db::isSupportFavoriteGuide && !mgrGame::isAddFavoriteSuccess());
    setShown(buttonInviteReward.get(), db::tez_db::b_invaite_reward == 1);
}

void PanelGame::onMsgShortcutState() {
    // Once the shortcut is installed the offer disappears, even with the feature switched on.
    setShown(buttonAddDesktop.get(), db::tez_db::isSupportInstallShortcut && !mgrSdk::isInstallShortcut());
}

void PanelGame::updateVideoShareStatus() {
    ui::Button* video = buttonVideoShare.get();
    if (!video) return;
    ui::Node* publish = video->getChild("publish");
    ui::Node* videoing = video->getChild("videoing");
    ui::Node* start = video->getChild("start");
    // All three icons are hidden first, so at most the one matching the current status is left
    // visible. Call this after any change of recordStatus, because nothing here listens for it.
    setShown(publish, false);
    setShown(videoing, false);
    setShown(start, false);
    switch (mgrVideoRecorder::recordStatus) {
        case mgrVideoRecorder::RECORD_STATUS::PRE_RECORD: setShown(start, true); break;
        case mgrVideoRecorder::RECORD_STATUS::RECORDING: setShown(videoing, true); break;
        case mgrVideoRecorder::RECORD_STATUS::RECORD_FINISH: setShown(publish, true); break;
    }
}

void PanelGame::onMsgLaunchRewardResult() {
    if (ui::Button* b = buttonLaunchReward.get()) mgrEffect::shineKevNode(b, false);
}

// ---- one-second refresh ----

void PanelGame::refreshBadgeUi() {
    ui::Button* sign = buttonSign.get();
    // A hidden button is skipped; its badge is set on the first tick after the button becomes
    // visible.
    if (!sign || !sign->visible()) return;
    if (ui::Controller* badge = sign->getController("badge"))
        badge->setSelectedIndex(mgrSign::containNormalSign() ? 1 : 0);
}

// Polls the game state instead of waiting for messages, so labels and groups can lag behind by up
// to one tick. The timer's argument is not used.
void PanelGame::refreshOneSecTimer(float) {
    refreshBadgeUi();
    const int32_t level = mgrGame::getCurrLevelId();
    // The level id counts from one less than the number shown: id 4 reads "5".
    if (ui::TextField* l = labelLevelCount.get()) l->setText(std::to_string(level + 1));
    if (ui::TextField* l = labelLeftEnemy.get()) l->setText(std::to_string(mgrGame::getLeftEnemyInfoList().size()));
    const bool killedAll = mgrGame::isKilledAllEnemy();
    // The two groups take turns: the enemy count while enemies are left, the countdown to the next
    // stage once all are killed.
    setShown(groupEnemy.get(), !killedAll);
    setShown(groupNextStageLeftTime.get(), killedAll);
    if (killedAll) {
        if (ui::TextField* l = labelLeftToNextStageTime.get())
            l->setText(Tools::formatTime(mgrGame::getLeftToNextStageTime(), false));
        // Replaces the number written above while the countdown runs, so that it names the coming
        // stage: with level id 4 the label goes from "5" to "6".
        if (ui::TextField* l = labelLevelCount.get()) l->setText(std::to_string(level + 2));
    }
    // This line only ever shows the button, which makes it appear within a tick of the research;
    // hiding it is left to adaptHubFunc.
    if (researchedBackHome()) setShown(buttonBackHome.get(), true);
    tryShowAutoPopInt();
}

// ---- automatic interstitial ----

void PanelGame::tryShowAutoPopInt() {
    // The list holds the switch, the delay after the first tick and the smallest gap between
    // attempts, both in seconds. With {1, 60, 90} and a first tick at 1000, nothing is tried
    // before 1060, and after an attempt at 1060 the next comes no earlier than 1150.
    const auto& c = db::tez_db::custom_auto_pop_int_info;
    if (c.size() < 3 || c[0] != 1) return;
    const int64_t now = Tools::nowSecond();
    // 0 stands for a clock not yet started. The first tick with the feature switched on only
    // starts it, so the delay does not count from the opening of the panel.
    if (startGameTime == 0) {
        startGameTime = now;
        return;
    }
    if (now - startGameTime < c[1]) return;
    if (now - lastShowAutoPopIntTime < c[2]) return;
    // Stamped before the checks below, so the gap runs between attempts, not between adverts
    // shown: one dropped because a guide is running waits the full gap before the next try.
    lastShowAutoPopIntTime = now;
    const db_d::ad_banner_int_ui_db* row = db::_allDbs ? db::get_ad_banner_int_ui_db(kAutoPopIntView) : nullptr;
    if (!row) return;
    // A value other than 0 in the switch lets the interstitial come up during a guide as well.
    if (db::tez_db::b_inst_in_guide == 0 && mgrGuide::isGuiding()) return;
    mgrAdv::dispatchAdv(row->intEventId.value_or(""), {}, false, false, {});
}

// ---- camera zoom ----

engine::GameObject* PanelGame::cameraZoomNode() {
    Main* main = Main::Inst;
    // Each step down the rig falls back to null if the one before it is missing, so callers need a
    // single check. The node is looked up on each call, not stored, and so follows a replaced rig.
    engine::GameObject* rig = main ? main->mainCameraObject.get() : nullptr;
    engine::GameObject* first = rig && rig->childCount() > 0 ? rig->child(0) : nullptr;
    engine::GameObject* node = first && first->childCount() > 0 ? first->child(0) : nullptr;
    if (!node && !zoomNodeLogged) {
        zoomNodeLogged = true;
        engine::Log::warning("PanelGame: the camera rig has no zoom node (first child of its first child)");
    }
    return node;
}

void PanelGame::initCameraScale() {
    if (engine::GameObject* n = cameraZoomNode()) {
        // The present position is taken to be the one for ratio 0.5, and the origin for ratio 0 is
        // worked out from it. With a move distance of 10 the origin lies 5 ahead; ratio 1 then
        // ends 5 behind the present position and ratio 0.3 ends 2 ahead. The camera must be at
        // rest here, since later zooms build on this point.
        const engine::Transform& t = n->transform();
        mgrGame::cameraOriginPos = t.localPosition() + t.forward() * (mgrGame::CMAREA_MOVE_DISTANCE * kZoomStart);
    }
    mgrGame::customCameraAppendDistanceRatio = kZoomStart;
    // From now on doClickButtonCameraScale accepts zooms, so the origin has to be stored before
    // this is set.
    cameraOriginKnown = true;
    onCameraScaleChanged(kZoomStart);
}

void PanelGame::onCameraScaleChanged(float ratio) {
    engine::GameObject* n = cameraZoomNode();
    if (!n) return;
    // The target is computed from the fixed origin, not from where the camera stands, so a zoom
    // that interrupts another one does not add up with it.
    const engine::Vector3 to =
        mgrGame::cameraOriginPos - n->transform().forward() * (mgrGame::CMAREA_MOVE_DISTANCE * ratio);
    tween::localMove(n->transform(), to, kZoomMove)->setTarget(n);
}

void PanelGame::doClickButtonCameraScale(float forceRatio) {
    // Before the first touch's camera move has ended the zoom origin is not known: a zoom
    // from it would displace the camera for the rest of the run.
    if (!cameraOriginKnown) {
        engine::Log::info("PanelGame: zoom ignored: the camera's zoom origin is not known yet");
        return;
    }
    float ratio = forceRatio;
    int page = 0;
    // -1 asks for the next step of the cycle 0.5, 1.0, 0.3 and back to 0.5; another value is used
    // as the ratio itself and leaves the button on page 0.
    if (forceRatio == -1) {
        // Exact comparison works because the cycle stores these same constants. A forced ratio
        // that equals neither far nor start falls into the last branch, so the next click returns
        // to 0.5.
        const float c = mgrGame::customCameraAppendDistanceRatio;
        if (c == kZoomFar) {
            ratio = kZoomNear;
        } else if (c == kZoomStart) {
            ratio = kZoomFar;
            page = 1;
        } else {
            ratio = kZoomStart;
        }
    }
    // Stored before the tween starts, so a click during the movement already continues from the
    // new step.
    mgrGame::customCameraAppendDistanceRatio = ratio;
    if (ui::Button* b = buttonCameraScale.get())
        if (ui::Controller* c1 = b->getController("c1")) c1->setSelectedIndex(page);
    onCameraScaleChanged(ratio);
}

// ---- clicks ----

namespace {
void logClick(const char* node) { engine::Log::info(std::string("---> on_click_") + node); }
}  // namespace

void PanelGame::on_click_buttonStartGame() {
    logClick("buttonStartGame");
    setShown(buttonStartGame.get(), false);
    firstTouchHandOver();
}

void PanelGame::on_click_buttonSetting() {
    logClick("buttonSetting");
    // Under the remote switch the button opens the developer menu; a build without the
    // developer tools opens none, and the player gets the settings as with the switch off.
    if (db::tez_db::b_click_setting_show_debug == 1 && DebugMenuHook::openDebugMenu()) return;
    Director::openPanelByQuene<PanelSetting>();
}

void PanelGame::on_click_buttonSign() {
    logClick("buttonSign");
    Director::openPanelByQuene<PanelSign>();
}

void PanelGame::on_click_buttonShare() {
    logClick("buttonShare");
    mgrSdk::share("none");
}

void PanelGame::on_click_buttonAddDesktop() { mgrSdk::installShortcut(""); }

void PanelGame::on_click_buttonRewardJump() { Director::openPanelByQuene<PanelTryToPlay>(); }

void PanelGame::on_click_buttonPrivacy() { mgrSdk::openAdvancedSetting(); }

void PanelGame::on_click_buttonLeisure() { mgrSdk::openMoreWonderful(); }

// One button drives the whole recording: a tap starts it, stops it or shares it depending on the
// recorder's status.
void PanelGame::on_click_buttonVideoShare() {
    logClick("buttonVideoShare");
    using S = mgrVideoRecorder::RECORD_STATUS;
    switch (mgrVideoRecorder::recordStatus) {
        case S::PRE_RECORD: mgrVideoRecorder::startRecordGameVideo(); break;
        case S::RECORDING:
            // A tap that comes too early only shows the toast; the recording goes on, and a later
            // tap can still stop it.
            if (mgrVideoRecorder::canShareVideoRecord(0))
                mgrVideoRecorder::stopRecordGameVideo();
            else
                alertRecordTooShort();
            break;
        case S::RECORD_FINISH:
            if (mgrVideoRecorder::canShareVideoRecord(0)) {
                mgrSdk::shareVideo("", "");
            } else {
                // A finished recording that is too short cannot grow any more, so the status goes
                // back to the start and the next tap records anew.
                mgrVideoRecorder::recordStatus = S::PRE_RECORD;
                alertRecordTooShort();
            }
            break;
    }
    // Runs after each branch, including the refused ones, so the icon matches whatever status the
    // tap left behind.
    updateVideoShareStatus();
}

void PanelGame::on_click_buttonRanking() {
    logClick("buttonRanking");
    if (db::tez_db::isSupportHeadlineImRank) mgrSdk::getHeadlineIMRankData("month", "", "排名", "default", 0, "none");
}

void PanelGame::on_click_buttonFavorite() {
    logClick("buttonFavorite");
    mgrSdk::AddGameToMyFavorite("", 1, "");
}

void PanelGame::on_click_buttonPrivacy2() { logClick("buttonPrivacy2"); }

void PanelGame::on_click_buttonCameraScale() {
    logClick("buttonCameraScale");
    doClickButtonCameraScale(-1);
}

void PanelGame::on_click_buttonLaunchReward() {
    logClick("buttonLaunchReward");
    Director::openPanelByQuene<PanelLaunchRewardDialog>();
}

void PanelGame::on_click_buttonMakeSpeedUp() {
    logClick("buttonMakeSpeedUp");
    Director::openPanelByQuene<PanelGameSpeedUpDialog>();
}

void PanelGame::on_click_buttonMainRoleSpeedUp() {
    logClick("buttonMainRoleSpeedUp");
    Director::openPanelByQuene<PanelMainRoleSpeedUpDialog>();
}

void PanelGame::on_click_buttonTestAdCarry() {
    logClick("buttonTestAdCarry");
    // Without data for a next level there is nothing to offer and the tap is only logged. The
    // string key and the number in the second call must name the same property.
    if (mgrMainRole::getNextPropertyLevelData("1")) mgrMainRole::tryShowSuperUpPropertyDialog(1, false);
}

void PanelGame::on_click_buttonTestAdSpeed() {
    logClick("buttonTestAdSpeed");
    if (mgrMainRole::getNextPropertyLevelData("2")) mgrMainRole::tryShowSuperUpPropertyDialog(2, false);
}

void PanelGame::on_click_buttonInviteReward() {
    logClick("buttonInviteReward");
    Director::openPanelByQuene<PanelInviteReward>();
}

void PanelGame::on_click_buttonAntSupport() {
    logClick("buttonAntSupport");
    Director::openPanelByQuene<PanelAntSupportDialog>(mgrGame::genGrandfatherAdReward(1));
}

void PanelGame::on_click_buttonResearch() {
    logClick("buttonResearch");
    Director::openPanelByQuene<PanelResearchDialog>();
}

void PanelGame::on_click_buttonBackHome() {
    logClick("buttonBackHome");
    // The stage or its main role can be absent; the tap then has no effect beyond the log line.
    if (stageBase* stage = mgrGame::currStageBase.get())
        if (playerScript* ant = stage->mainRoleScript.get()) ant->backHome();
}

void PanelGame::on_click_buttonNaiKeSkin() {
    logClick("buttonNaiKeSkin");
    Director::openPanelByQuene<PanelSkinNaiKe>();
}

void PanelGame::on_click_buttonSuperAnt() {
    logClick("buttonSuperAnt");
    PanelSuperRevivalDialogContext ctx;
    ctx.bHub = true;
    // Captures nothing and looks up the stage when it is called, because the stage that was
    // current at the click may be gone by the time the dialog reports back.
    ctx.callback = [](bool earned) {
        if (!earned) return;
        stageBase* stage = mgrGame::currStageBase.get();
        // Leaves before the cooldown item is touched, so without a stage neither the healing nor
        // the reset to 0 takes place.
        if (!stage) return;
        if (playerScript* ant = stage->mainRoleScript.get()) ant->fullHp();
        if (mItem::Inst) mItem::Inst->setItem(ITEM_ID::MAIN_ROLE_AD_SUPER_EVOLUTION_CD, 0);
    };
    Director::openPanelByQuene<PanelSuperRevivalDialog>(std::move(ctx));
}
