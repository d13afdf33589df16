// The HUD's event handlers that change its own widgets: the word bubble (building tips
// and stage-guide tips), the two money pops, the strong-enemy banner, and the start-up
// chain run when the map is ready (offline reward, then sign-in, or the stage guide's
// automatic UI guide; the HUD becomes visible at its end).
#include <cstdlib>
#include <memory>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/state/ManagerBase.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrOfflineReward.h"
#include "game/state/mgrSign.h"
#include "game/state/mgrSound.h"
#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/hud/CustomStrongEnemyTip.h"
#include "game/ui/hud/HudSupport.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/places/GuideFingerObjectScript.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextField.h"

namespace {

using D = MavEventDispatcher;

constexpr float kWordPop = 0.2f;
constexpr float kWordHold = 3.0f;
constexpr float kMoneyPop = 0.6f;
constexpr float kReducePop = 1.0f;
constexpr float kReduceRise = 0.5f;
constexpr float kReduceRiseBy = 100;
constexpr float kStrongEnemyHide = 4.0f;  // s of real time
constexpr const char* kStrongEnemySound = "10302";
constexpr const char* kCoinItemId = "2";
constexpr int32_t kHubFuncSign = 3;

// The bound node, or null with a line written once when the package lacks it.
template <class T>
T* hudNode(const engine::Ref<T>& node, const char* nodeName) {
    if (T* n = node.get()) return n;
    HudLog::errorOnce(std::string("PanelGame/") + nodeName, std::string("PanelGame: no node ") + nodeName);
    return nullptr;
}

// The text child `name` of a widget, or null with a line written once.
ui::TextField* childText(ui::Component* widget, const char* name) {
    auto* t = dynamic_cast<ui::TextField*>(widget->findChild(name));
    if (!t) HudLog::errorOnce(widget->name() + "/" + name, "PanelGame: " + widget->name() + " has no text " + name);
    return t;
}

// Every backslash + "n" pair of a table text becomes a line break.
std::string withLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void killWordSeq(PanelGame& p) {
    if (p.buildingCameraWordSeq) p.buildingCameraWordSeq->kill();
    p.buildingCameraWordSeq.reset();
}

// Pops the word bubble up with the text; with `hold` it shrinks away again 3 s later.
void showWord(PanelGame& p, const std::string& text, bool hold) {
    ui::Component* bubble = hudNode(p.componentBuildWordGuide, "cc_componentBuildWordGuide");
    if (!bubble) return;
    killWordSeq(p);
    if (ui::TextField* label = childText(bubble, "text")) label->setText(withLineBreaks(text));
    bubble->setScale(0);
    auto seq = tween::sequence();
    seq->append(tween::scale(bubble, 1.0f, kWordPop));
    if (hold) {
        seq->appendInterval(kWordHold);
        seq->append(tween::scale(bubble, 0.0f, kWordPop));
    }
    p.buildingCameraWordSeq = seq;
}

// The stage guide's row, or null (logged once) when the table has none.
const db_d::stage_guide_db* stageGuideRow(int32_t guideId) {
    const std::string key = std::to_string(guideId);
    const auto* row = db::get_stage_guide_db(key);
    if (!row) ManagerLog::missingRow("stage_guide_db", key);
    return row;
}

// A dialog link of the start-up chain: `next` runs once, when the dialog is disposed, or
// at once when it reports that it could not open.
template <class Panel, class Context>
void openChainDialog(const char* name, std::function<void()> next) {
    auto once = std::make_shared<std::function<void()>>(std::move(next));
    auto runOnce = [once] {
        if (!*once) return;
        auto f = std::move(*once);
        *once = nullptr;
        f();
    };
    Context ctx;
    ctx.callback = runOnce;
    Director::openPanelByQuene<Panel>(ctx, [runOnce, name](bool opened) {
        if (opened) return;
        engine::Log::error(std::string("PanelGame: ") + name + " could not open; the start-up chain goes on");
        runOnce();
    });
}

}  // namespace

// ---- word bubble ----

void PanelGame::onMsgBuildingCameraWordGuide(const std::any& e) {
    const auto* tip = D::payloadAs<mgrGame::CommonParamObjectStruct>(e);
    if (!tip) {
        engine::Log::error("PanelGame: MSG_BUILDING_CAMERA_WORD_GUIDE without its parameter record");
        return;
    }
    std::string text;
    if (tip->paramInt1 != 0) {
        const std::string key = std::to_string(tip->paramInt1);
        if (mgrGame::isBuildingCameraWordGuided(key)) return;
        mgrGame::markBuildingCameraWordGuide(key);
        const auto* row = db::get_building_db(key);
        if (!row) {
            ManagerLog::missingRow("building_db", key);
            return;
        }
        text = row->unlockGuideTip.value_or("");
    } else {
        text = tip->paramString1;
    }
    if (text.empty()) return;
    showWord(*this, text, true);
}

void PanelGame::onMsgStageGuideStart() {
    const int32_t guideId = mgrGame::getCurrStageGuidingId();
    if (mgrGame::isCompletedStageGuideId(guideId)) return;
    const auto* row = stageGuideRow(guideId);
    if (!row) return;
    const std::string text = row->wordTipStr.value_or("");
    if (text.empty() || row->bDisableShopWordTip) return;
    showWord(*this, text, false);
}

void PanelGame::onMsgStageGuideComplete() {
    killWordSeq(*this);
    if (ui::Component* bubble = hudNode(componentBuildWordGuide, "cc_componentBuildWordGuide")) {
        bubble->setScale(1);
        auto seq = tween::sequence();
        seq->append(tween::scale(bubble, 0.0f, kWordPop));
        buildingCameraWordSeq = seq;
    }
    adaptHubFunc();
}

// ---- money pops ----

void PanelGame::onMsgMainRoleReceiveMoney(const std::any& e) {
    const auto amount = hudIntegerPayload(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY, e);
    if (!amount) return;
    ui::Component* pop = hudNode(comMoneyTip, "cc_comMoneyTip");
    if (!pop) return;
    pop->setVisible(true);
    if (ui::TextField* label = childText(pop, "label")) label->setText(Tools::formatNumber(*amount, false));
    tween::kill(static_cast<ui::Node*>(pop));
    pop->setScale(0);
    engine::Ref<ui::Component> ref(pop);
    tween::scale(pop, engine::Vector2{1, 1}, kMoneyPop)->setEase(tween::Ease::OutElastic).onComplete([ref] {
        if (ui::Component* n = ref.get()) n->setScale(0);
    });
}

void PanelGame::onMsgReduceItemCount(const std::any& e) {
    const auto* info = D::payloadAs<ItemInfo>(e);
    if (!info) {
        engine::Log::error("PanelGame: MSG_REDUCE_ITEM_COUNT without its item record");
        return;
    }
    if (info->itemId != kCoinItemId) return;
    ui::Component* pop = hudNode(comReduceMoneyTip, "cc_comReduceMoneyTip");
    if (!pop) return;
    pop->setVisible(true);
    if (ui::TextField* label = childText(pop, "label"))
        label->setText(Format::format("-{0}", std::llabs(static_cast<long long>(info->count))));
    tween::kill(static_cast<ui::Node*>(pop));
    pop->setScale(0);
    pop->setPosition(originPosComReduceMoneyTip.x, originPosComReduceMoneyTip.y);
    engine::Ref<ui::Component> ref(pop);
    auto grow = tween::scale(pop, engine::Vector2{1, 1}, kReducePop);
    grow->setEase(tween::Ease::OutElastic);
    auto seq = tween::sequence();
    seq->append(grow);
    seq->append(tween::moveY(pop, originPosComReduceMoneyTip.y + kReduceRiseBy, kReduceRise));
    seq->appendCallback([ref] {
        if (ui::Component* n = ref.get()) n->setScale(0);
    });
    // A later pop stops this one through its target.
    seq->setTarget(static_cast<ui::Node*>(pop));
}

// ---- strong-enemy banner ----

void PanelGame::onMsgCurrentStageLevelChanged() {
    if (mgrGame::isCurrStageTipedStrongEnemy()) return;
    mgrGame::markCurrStageTipedStrongEnemy();
    if (CustomStrongEnemyTip* tip = hudNode(customStrongEnemyTip, "cc_customStrongEnemyTip")) {
        tip->setVisible(true);
        tip->play();
    }
    engine::Ref<PanelGame> self(this);
    Timer::callLater(
        kStrongEnemyHide,
        [self] {
            PanelGame* p = self.get();
            if (p && p->customStrongEnemyTip) p->customStrongEnemyTip->setVisible(false);
        },
        displayObject());
    mgrSound::playSoundById(kStrongEnemySound);
}

// ---- start-up chain ----

void PanelGame::startGuide() {
    engine::Ref<PanelGame> self(this);
    auto showHud = [self] {
        if (PanelGame* p = self.get()) p->rootNode()->setAlpha(1);
    };
    if (mgrGame::isAllStageGuideCompleted()) {
        tryReceiveOfflineReward([self, showHud] {
            if (PanelGame* p = self.get()) p->tryReceiveSign(showHud);
        });
        return;
    }
    int32_t guideId = mgrGame::getCurrStageGuidingId();
    // A new player has no stage guide recorded yet at map ready (the guide pointer starts
    // the chain's first row at its first tick, a moment later): that first row is the one
    // whose interface guide (the joystick tutorial) opens now.
    if (guideId == 0 && !mgrGame::isCompletedStageGuideId(GuideFingerObjectScript::FIRST_ROW))
        guideId = GuideFingerObjectScript::FIRST_ROW;
    showHud();
    if (guideId == 0) return;
    const auto* row = stageGuideRow(guideId);
    if (!row) return;
    const std::string uiGuide = row->autoStartUiGuideIdOnLoad.value_or("");
    if (!uiGuide.empty()) mgrGuide::startGuide(uiGuide, false);
}

void PanelGame::tryReceiveOfflineReward(std::function<void()> callback) {
    const auto reward = mgrOfflineReward::getOfflineRewardCount();
    if (reward && (*reward)[1] > 0) {
        openChainDialog<PanelOfflineReward, PanelOfflineRewardContext>("PanelOfflineReward", std::move(callback));
        return;
    }
    if (callback) callback();
}

void PanelGame::tryReceiveSign(std::function<void()> callback) {
    if (mgrSign::containNormalSign() && canShowHubFunc(kHubFuncSign)) {
        openChainDialog<PanelSign, PanelSignContext>("PanelSign", std::move(callback));
        return;
    }
    if (callback) callback();
}

void PanelGame::onMsgGuideOpenPanelSign() { Director::openPanelByQuene<PanelSign>(); }
