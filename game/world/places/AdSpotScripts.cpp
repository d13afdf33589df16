/*
 * Runs the map spots for the skin and money offers. In the skin area, a player's touch only notes
 * the time; update() waits out a gap, then cleans the spot, pauses the stage and opens PanelAdSkin
 * with the skin id taken from the parent spot. The money spot turns its model in an endless loop
 * and, on its clean message, hides its content for a while. The money area just records which
 * player touched it.
 */
#include "game/world/places/AdSpotScripts.h"

#include <string>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/ui/dialogs/PanelAdSkin.h"
#include "game/world/actors/playerScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(adSkinScript);
ENGINE_REGISTER_COMPONENT(adSkinTriggerAreaScript);
ENGINE_REGISTER_COMPONENT(adMoneyScript);
ENGINE_REGISTER_COMPONENT(adMoneyTriggerAreaScript);

// Two linear half turns, 0 to 180 and 180 to 360 degrees, make one even turn; a halfDur of 2 gives
// 4 s. The end angle matches the start, so the repeat does not show. It loops without end, so the
// caller must keep the sequence and kill it.
tween::SequencePtr makeTurntableLoop(engine::Transform& t, float halfDur) {
    auto seq = tween::sequence();
    auto first = tween::localRotate(t, {0, 180, 0}, halfDur, tween::RotateMode::FastBeyond360);
    first->setEase(tween::Ease::Linear);
    auto second = tween::localRotate(t, {0, 360, 0}, halfDur, tween::RotateMode::FastBeyond360);
    second->setEase(tween::Ease::Linear);
    seq->append(first).append(second);
    seq->setEase(tween::Ease::Linear).setLoops(-1);
    return seq;
}

const engine::FieldList* adSkinScript::templateFields() const {
    static const engine::FieldList f{engine::field("skinId", &adSkinScript::skinId),
                                     engine::field("iconAdObject", &adSkinScript::iconAdObject),
                                     engine::field("driveObject", &adSkinScript::driveObject)};
    return &f;
}

void adSkinTriggerAreaScript::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->getComponent<playerScript>()) return;
    // While the dialog is open, a new touch does not start the wait.
    if (Director::findPanel<PanelAdSkin>(-1)) return;
    bHiting = true;
    lastHandleHitTime = Tools::monotonicMillisecond();
}

void adSkinTriggerAreaScript::update() {
    if (bHandled || !bHiting) return;
    const int64_t now = Tools::monotonicMillisecond();
    // With a gap of 500, a touch at 1000 is handled from 1500 on.
    if (now < lastHandleHitTime + HandleHitGap) return;
    // Set before the dialog opens, so that later frames do not open it again.
    bHandled = true;
    lastHandleHitTime = now;
    adSkinScript* spot = gameObject()->getComponentInParent<adSkinScript>(true);
    const int32_t skinId = spot ? spot->getSkinId() : 0;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_CLEAN_AD_SKIN, skinId);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_PAUSE_STAGE, std::string(PAUSE_REASON));
    AdSkinContext ctx;
    ctx.skinId = skinId;
    Director::openPanel<PanelAdSkin>(ctx, [](bool created) {
        // The dialog releases the pause when it closes; one that never opened cannot.
        if (!created) MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESUME_STAGE, std::string(PAUSE_REASON));
    });
}

const engine::FieldList* adMoneyScript::templateFields() const {
    static const engine::FieldList f{engine::field("moneyValue", &adMoneyScript::moneyValue),
                                     engine::field("contentObject", &adMoneyScript::contentObject),
                                     engine::field("iconAdObject", &adMoneyScript::iconAdObject),
                                     engine::field("driveObject", &adMoneyScript::driveObject)};
    return &f;
}

void adMoneyScript::start() {
    if (engine::GameObject* drive = driveObject.get()) seqLoop = makeTurntableLoop(drive->transform(), TURN_HALF_DUR);
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_CLEAN_AD_MONEY, this, [this] { onMsgCleanAdMoney(); });
}

// The loop never ends by itself and the listener captures this, so both must go with the
// component.
void adMoneyScript::onDestroy() {
    if (seqLoop) seqLoop->kill();
    MavEventDispatcher::RemoveEvent(this);
}

void adMoneyScript::onMsgCleanAdMoney() {
    engine::GameObject* content = contentObject.get();
    if (!content) return;
    content->setActive(false);
    // A second message restarts the full HIDE_DUR; otherwise the earlier timer would show the
    // content too soon.
    if (showTimer_) showTimer_->stop();
    engine::Ref<engine::GameObject> ref(content);
    showTimer_ = Timer::callLater(
        HIDE_DUR,
        [ref] {
            if (engine::GameObject* c = ref.get()) c->setActive(true);
        },
        gameObject());
}

void adMoneyTriggerAreaScript::onTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject()->getComponent<playerScript>();
    if (!player) return;
    bHiting = true;
    hitedPlayerScript = engine::Ref<playerScript>(player);
}
