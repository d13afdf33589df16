/*
 * Gives helper ants their placement, speed, walking targets, per-frame marker upkeep and a shared
 * dead cycle. prepareWork places the ant and starts the timer behind the step machine; a step
 * machine calls tickDeath first and goes on with its own steps only when that returns false. Walks
 * and steps are tied together by assistantStep and nextIdleCheckStopTime, which isSettled reads to
 * tell a finished walk from one just begun. Independently of the timer, update turns the ant and
 * places its markers.
 */
#include "game/world/actors/baseAssistantPlayerScript.h"

#include <set>

#include "framework/core/Tools.h"
#include "game/state/constants/ASSISTANT_STEP.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrResearch.h"
#include "game/world/places/carryUnlockAreaScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/progressHorObjectScript.h"
#include "game/world/places/stageBase.h"
#include "game/world/places/trashCanScript.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Template.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(baseAssistantPlayerScript);

namespace {
// Share of the remaining turn made in each frame, so the ant swings round fast at first and then
// ever more slowly.
constexpr float kTurnBlend = 0.06f;
constexpr float kBadgeScaleDur = 0.3f;
constexpr float kBadgeHoldDur = 1.5f;
// In thousandths: 300 stands for a spread of 0.3 either way.
constexpr int32_t kSpeedSpread = 300;

// Role ids already warned about, so that repeated speed updates log a missing level row once per
// role until resetStatics empties the set.
std::set<int32_t>& noLevelLoggedRoles() {
    static std::set<int32_t> roles;
    return roles;
}
const bool kReset = engine::StaticReset::add("baseAssistantPlayerScript", [] { baseAssistantPlayerScript::resetStatics(); });
}  // namespace

void baseAssistantPlayerScript::resetStatics() { noLevelLoggedRoles().clear(); }

int64_t baseAssistantPlayerScript::nowMs() { return Tools::monotonicMillisecond(); }

bool baseAssistantPlayerScript::isSettled() const { return nowMs() > nextIdleCheckStopTime && isMoveStoped(); }

// ---- placement and speed ----

void baseAssistantPlayerScript::prepareWork(engine::Vector3 position) {
    (void)kReset;
    if (bPrepareWork) return;
    bPrepareWork = true;
    switchAssistantStatus(ASSISTANT_STEP::IDLE);
    // The agent is off while the transform is written directly and comes back on only at the new
    // place.
    engine::NavAgent* a = agent.get();
    if (a) a->setEnabled(false);
    transform().setPosition(position);
    if (a) a->setEnabled(true);
    adaptAgentSpeed();
    startTimer();
}

void baseAssistantPlayerScript::adaptAgentSpeed() {
    engine::NavAgent* a = agent.get();
    if (!a || initRoleId <= 0) return;
    const auto* level = levelData();
    if (!level || !roleData) {
        // insert reports true only for a new id, which limits the warning; the return leaves the
        // agent's speed as it was.
        if (noLevelLoggedRoles().insert(initRoleId).second)
            engine::Log::warning("role " + std::to_string(initRoleId) + " has no level row: its agent keeps speed " +
                                 std::to_string(a->speed));
        return;
    }
    const float speedUp = mgrGame::getGameSpeedUpLeftTime() > 0 ? 1.5f : 1.0f;
    const float base = mgrResearch::adaptResearchedValue(
        RESEARCH_MOVE_SPEED, level->propertyMoveSpeed * roleData->propertyRatio * speedUp);
    // The draw is applied to a freshly computed base, not to the agent's current speed, so
    // repeated calls do not pile up. With a base of 4 and a draw of -150 the speed is 4 * 0.85 =
    // 3.4.
    const int32_t r = Tools::random(-kSpeedSpread, kSpeedSpread);
    a->speed = base * (1.0f + static_cast<float>(r) / 1000.0f);
}

// ---- moves ----

bool baseAssistantPlayerScript::gotoDigCarry(carryUnlockAreaScript* scriptArea) {
    return scriptArea && startMoveToTarget(scriptArea->transform().position());
}

bool baseAssistantPlayerScript::gotoDigDrop() {
    engine::GameObject* root = stageRootObject();
    // The can is looked up for each walk; without a stage root or a can the result is false and no
    // move starts.
    auto* can = root ? root->getComponentInChildren<trashCanScript>() : nullptr;
    return can && startMoveToTarget(can->transform().position());
}

bool baseAssistantPlayerScript::gotoFeedAnt(eggDropHoleScript* scriptDrop) {
    return scriptDrop && startMoveToTarget(scriptDrop->transform().position());
}

// ---- per frame ----

void baseAssistantPlayerScript::update() {
    baseRoleScript::update();
    // Forgotten after the base update and before the first read below, so the cached position
    // takes in whatever that update did.
    framePosKnown_ = false;
    // What this frame places and turns; the position is read only when something needs it.
    auto* tip = scriptNoHpTip.get();
    const bool placeTip = tip && tip->gameObject()->activeSelf() && assistantStep != ASSISTANT_STEP::WAITING_FOOD;
    auto* bar = scriptHpProgress.get();
    const bool placeBar = bar && bar->gameObject()->activeSelf();
    const engine::NavAgent* a = agent.get();
    const bool turn = a && a->hasPath() && !isMoveStoped();
    const engine::Vector3 pos = placeTip || placeBar || turn ? framePosition() : engine::Vector3{};
    if (placeTip) {
        auto& t = tip->transform();
        // The marker's local yaw cancels the ant's own: at a yaw of 90 it gets -90. Its height is
        // kept, and only x and z follow the ant.
        t.setLocalEulerAngles({0, -transform().localEulerAngles().y, 0});
        t.setPosition({pos.x, t.position().y, pos.z + 0.5f});
    }
    if (placeBar) {
        bar->transform().setEulerAngles({90, 0, 0});
        bar->transform().setPosition(pos + engine::Vector3{0, 0.7f, 0.5f});
    }
    if (auto* badge = superAntTipObj.get(); badge && badge->activeSelf())
        badge->transform().setEulerAngles({0, 0, 0});
    if (turn) {
        const engine::Vector3 motion = pos - preAgentPos;
        // Without motion there is no direction to look along, so the rotation is left as it is.
        if (motion.sqrMagnitude() > 0) {
            const auto look = engine::Quaternion::lookRotation(motion);
            transform().setRotation(engine::Quaternion::lerp(transform().rotation(), look, kTurnBlend));
        }
        // Updated only in frames that turn the ant, so the first motion after a stop is measured
        // from the last turning frame.
        preAgentPos = pos;
    }
}

engine::Vector3 baseAssistantPlayerScript::framePosition() {
    if (!framePosKnown_) {
        framePos_ = transform().position();
        framePosKnown_ = true;
    }
    return framePos_;
}

void baseAssistantPlayerScript::showSuperAntTip(std::function<void()> callback) {
    engine::GameObject* badge = superAntTipObj.get();
    // The callback is not run in this case, so a caller must not rely on it to continue.
    if (!badge) return;
    badge->setActive(true);
    auto& t = badge->transform();
    engine::Ref<engine::GameObject> badgeRef(badge);
    auto seq = tween::sequence();
    seq->setTarget(&t, badge->lifeToken());
    auto grow = tween::scale(t, engine::Vector3::one(), kBadgeScaleDur);
    grow->setEase(tween::Ease::OutBounce);
    seq->append(grow);
    seq->appendInterval(kBadgeHoldDur);
    auto shrink = tween::scale(t, engine::Vector3::zero(), kBadgeScaleDur);
    shrink->setEase(tween::Ease::OutBounce);
    seq->append(shrink);
    // The callback runs while the badge is still active, and the Ref is tested afterwards because
    // the badge may be gone by then.
    seq->onComplete([badgeRef, callback = std::move(callback)] {
        if (callback) callback();
        if (auto* b = badgeRef.get()) b->setActive(false);
    });
}

// ---- the dead cycle ----

bool baseAssistantPlayerScript::tickDeath(bool homeNeedsDepth) {
    // A true result means the dead cycle has used up this tick and the caller must not run its own
    // steps.
    if (currHp() > 0) return false;
    if (assistantStep == ASSISTANT_STEP::WAITING_FOOD) return true;
    // An ant already walking home alive when it dies joins the cycle here, so for it
    // onDeathTickStart is not called.
    if (assistantStep == ASSISTANT_STEP::TO_BORN || bMovingToBorn) {
        // A stop time below 1 means no move or step change has been stamped yet, so there is no
        // walk to judge as finished.
        if (nextIdleCheckStopTime < 1 || !isSettled()) return true;
        // With the depth rule an ant that stopped at z = -0.5 is sent again, while one at z = -1.2
        // goes on to wait for food.
        if (homeNeedsDepth && transform().position().z >= HOME_DEPTH_Z) {
            assistantStep = ASSISTANT_STEP::TO_BORN;
            // Stamped by hand before the walk, so even if gotoBorn starts no move the next try
            // comes a full settling period later.
            nextIdleCheckStopTime = nowMs() + SETTLE_MS;
            gotoBorn();
            return true;
        }
        bMovingToBorn = false;
        switchAssistantStatus(ASSISTANT_STEP::WAITING_FOOD);
        playIdle();
        return true;
    }
    onDeathTickStart();
    switchAssistantStatus(ASSISTANT_STEP::TO_BORN);
    gotoBorn();
    bMovingToBorn = true;
    return true;
}

const engine::FieldList& baseAssistantPlayerScript::assistantFieldList() {
    static const engine::FieldList f{baseRoleScript::baseFieldList(),
                                     {engine::field("superAntTipObj", &baseAssistantPlayerScript::superAntTipObj)}};
    return f;
}

const engine::FieldList* baseAssistantPlayerScript::templateFields() const { return &assistantFieldList(); }
