/*
 * Drives enemies that patrol between two x bounds and stop to fight, and a gold guard that fights
 * without patrolling. Trigger contacts fill attackTargetRoleList. For an enemy, the move tick
 * decides when a contact becomes a fight: it sets bPauseMove and starts the fight timer, and
 * restartMove undoes both. The guard has no such gate, so a contact starts its fight timer
 * directly. Both share the free helpers here for the model root, bar and warning bubble, and
 * animation events reach the role through a receiver on the model.
 */
#include "game/world/actors/baseEnemyScript.h"

#include <algorithm>
#include <cmath>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/constants/ROLE_ANI_STATUS.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mgrDiamondTree.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/WarningBubble.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/progressHorObjectScript.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(baseEnemyScript);
ENGINE_REGISTER_COMPONENT(baseGoldGuardScript);
ENGINE_REGISTER_COMPONENT(baseSuperBossScript);
ENGINE_REGISTER_COMPONENT(NpcAnimatorEventScript);
ENGINE_REGISTER_COMPONENT(baseDogScript);
ENGINE_REGISTER_STATE_BEHAVIOUR(NpcStateMachineBehaviour);

namespace {
constexpr float kBubbleGrow = 0.3f;
constexpr float kBubbleStay = 0.5f;
constexpr float kBubbleShrink = 0.3f;
const engine::Vector3 kBarRotation{-90, 0, 0};
const engine::Vector3 kFaceLeft{0, -90, -90};
const engine::Vector3 kFaceRight{0, 90, 90};

float fightAttackOf(const baseRoleScript& r) {
    const auto* level = r.levelData();
    // Without a level row the attack is 0, so a hit still runs but takes nothing.
    return level ? level->propertyFightAttack : 0;
}

// Creation shared by enemies and the guard: the model root from the event receiver below.
void findModelRoot(baseRoleScript& role, engine::Ref<engine::GameObject>& rootObject) {
    // A root set by the template is kept; the search is only the fallback.
    if (rootObject) return;
    if (auto* receiver = role.gameObject()->getComponentInChildren<NpcAnimatorEventScript>(true))
        rootObject = engine::Ref<engine::GameObject>(receiver->gameObject());
}

void turnBar(baseRoleScript& role) {
    if (auto* bar = role.scriptHpProgress.get()) bar->transform().setLocalEulerAngles(kBarRotation);
}

bool listed(const std::vector<engine::Ref<baseRoleScript>>& list, const baseRoleScript* r) {
    return std::any_of(list.begin(), list.end(), [r](const engine::Ref<baseRoleScript>& x) { return x.get() == r; });
}

// Tells whether the role was listed at all, which lets an exit by a role that was never a target
// be ignored.
bool unlist(std::vector<engine::Ref<baseRoleScript>>& list, const baseRoleScript* r) {
    return std::erase_if(list, [r](const engine::Ref<baseRoleScript>& x) { return x.get() == r; }) > 0;
}
}  // namespace

// Plays grow, hold and shrink once, 0.3 + 0.5 + 0.3 = 1.1 in tween time. The caller owns
// seqWarning and must reset it in onEnd, because a filled slot makes each later call return
// without playing.
void playWarningBubble(engine::GameObject* bubble, std::shared_ptr<tween::Sequence>& seqWarning,
                       std::function<void()> onEnd) {
    if (seqWarning || !bubble) return;
    auto& t = bubble->transform();
    t.setLocalScale({0, 0, 0});
    bubble->setActive(true);
    engine::Ref<engine::GameObject> ref(bubble);
    auto seq = tween::sequence();
    seq->setTarget(&t, bubble->lifeToken());
    auto grow = tween::scale(t, 1.0f, kBubbleGrow);
    grow->setEase(tween::Ease::OutBounce);
    seq->append(grow);
    seq->appendInterval(kBubbleStay);
    auto shrink = tween::scale(t, 0.0f, kBubbleShrink);
    shrink->setEase(tween::Ease::InBounce);
    seq->append(shrink);
    // A shared pointer held by the sequence's own callback would keep the sequence alive for good;
    // a weak one avoids that cycle.
    std::weak_ptr<tween::Sequence> weak = seq;
    seq->appendCallback([ref, weak, onEnd = std::move(onEnd)] {
        if (auto s = weak.lock()) s->kill();
        // Hidden before onEnd runs, so a new play started from onEnd is not switched off by this
        // one.
        if (auto* b = ref.get()) b->setActive(false);
        if (onEnd) onEnd();
    });
    seqWarning = std::move(seq);
}

// ---- enemy ----

void baseEnemyScript::awake() {
    baseRoleScript::awake();
    findModelRoot(*this, rootObject);
}

void baseEnemyScript::start() {
    baseRoleScript::start();
    turnBar(*this);
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_JOY_STICKER_BEGIN, this,
                                      [this](const std::any& e) { onMsgJoyStickerBegin(e); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_JOY_STICKER_END, this,
                                      [this](const std::any& e) { onMsgJoyStickerEnd(e); });
}

// Takes only x from the given points; y and z are the enemy's own. An enemy at (3, 0, 5) with a
// left point at x = -4 gets the bound (-4, 0, 5), so it walks straight along x. It has to run
// before startMove, which picks one of these bounds as its goal.
void baseEnemyScript::setTargetPos(engine::Vector3 leftPos, engine::Vector3 rightPos) {
    const engine::Vector3 p = transform().localPosition();
    targetLeftPos = {leftPos.x, p.y, p.z};
    targetRightPos = {rightPos.x, p.y, p.z};
}

void baseEnemyScript::startMove() {
    // The direction has to be chosen before the timer runs, because between the bounds a tick
    // keeps whatever direction is set.
    tryDdaptMoveDirection(true);
    startMoveTimer();
    playRun();
}

// Chooses a bound to walk to: at random when forced, otherwise only when the enemy has reached a
// bound.
void baseEnemyScript::tryDdaptMoveDirection(bool bForceRandom) {
    bool toLeft = false;
    engine::Vector3 p = transform().localPosition();
    if (bForceRandom) {
        toLeft = Tools::random(100) >= 50;
    } else if (p.x <= targetLeftPos.x) {
        // An enemy at or past the bound is put back inside by BOUND_INSET, so that the next tick
        // does not take it for having arrived again.
        p.x = targetLeftPos.x + BOUND_INSET;
        transform().setLocalPosition(p);
        toLeft = false;
    } else if (p.x >= targetRightPos.x) {
        p.x = targetRightPos.x - BOUND_INSET;
        transform().setLocalPosition(p);
        toLeft = true;
    } else {
        // Between the bounds the goal, facing and direction all stay as they are.
        return;
    }
    targetPos = toLeft ? targetLeftPos : targetRightPos;
    if (auto* root = rootObject.get()) root->transform().setEulerAngles(toLeft ? kFaceLeft : kFaceRight);
    // Uses the corrected p, so the direction starts from where the enemy now stands.
    direction = (targetPos - p).normalized();
}

void baseEnemyScript::startMoveTimer() {
    // A non-empty id means the loop is running; a second one would move the enemy twice per
    // period.
    if (!currMoveTimerUid.empty()) return;
    if (!levelData()) return;
    engine::Ref<baseEnemyScript> self(this);
    TimerDataStruct data;
    data.caller = engine::Ref<const engine::Lifetime>(gameObject());
    data.dur = MOVE_TIMER_MS;
    // The loop holds a Ref, so a call that arrives after the enemy is gone does nothing.
    data.timerCall = [self](float dt) {
        if (auto* s = self.get()) s->onMoveTimerLoopCheck(dt);
    };
    currMoveTimerUid = mgrGame::addTimerLoopCall(data);
}

void baseEnemyScript::stopMoveTimer() {
    if (currMoveTimerUid.empty()) return;
    mgrGame::stopTimerLoop(currMoveTimerUid);
    currMoveTimerUid.clear();
}

void baseEnemyScript::onMoveTimerLoopCheck(float dt) {
    // The loop keeps ticking through a fight and only skips its work, which is why restartMove
    // need not start it again.
    if (bPauseMove) return;
    baseRoleScript* t = getHitedValidTargetRole();
    // The main role is engaged only while the joystick is idle, so a player running past is not
    // stopped for. A role already attacking this enemy is engaged in either case.
    if (t && ((t->roleType == ROLE_TYPE::MAIN_ROLE && !JoyStick::activeDir) || isCheckRoleAttackingMe(t))) {
        bPauseMove = true;
        playIdle();
        startTimer();
        warningAttack();
        return;
    }
    tryDdaptMoveDirection(false);
    const auto* level = levelData();
    // Speed is per second and dt in milliseconds: a speed of 2 over 50 ms moves the enemy by 0.1.
    // Without a level row it stays in place.
    const float step = (level ? level->propertyMoveSpeed : 0) * dt / 1000;
    engine::Vector3 p = transform().localPosition();
    p.x += direction.x * step;
    p.z += direction.z * step;
    transform().setLocalPosition(p);
}

void baseEnemyScript::startTimer() {
    // Stopping first keeps a single fight loop, so a repeated start does not double the hits.
    stopTimer();
    currTimerUid = addFightLoopEntry(1, [](baseRoleScript* s) { s->onTimerLoopCheck(0); });
}

void baseEnemyScript::onTimerLoopCheck(float) {
    // Roles gone from the world are dropped first, so that the empty test counts only those still
    // there.
    std::erase_if(attackTargetRoleList, [](const engine::Ref<baseRoleScript>& r) { return !r; });
    // Without targets (one gone from the world leaves no exit) the enemy stays paused
    // until a contact change resumes it.
    if (attackTargetRoleList.empty() || currHp() <= 0) return;
    baseRoleScript* t = getHitedValidTargetRole();
    if (!t) return;
    playAttack();
    t->addHp(-fightAttackOf(*this));
    // Checked again after the hit, since the list may have changed while the damage was handled.
    if (attackTargetRoleList.empty()) restartMove();
}

void baseEnemyScript::restartMove() {
    // Does nothing for an enemy that is already walking, so callers need not check first. Clearing
    // bPauseMove is what lets the move tick act again.
    if (!bPauseMove) return;
    stopTimer();
    playRun();
    bPauseMove = false;
}

void baseEnemyScript::warningAttack() {
    engine::Ref<baseEnemyScript> self(this);
    playWarningBubble(hitedPlayerWarningObject.get(), seqWarning, [self] {
        if (auto* s = self.get()) s->seqWarning.reset();
    });
}

void baseEnemyScript::onMsgJoyStickerBegin(const std::any&) {
    // A player who starts to walk ends the fight without waiting for the trigger exit; if the
    // valid target is another role, the fight goes on.
    if (!bPauseMove) return;
    baseRoleScript* t = getHitedValidTargetRole();
    if (!t || t->roleType != ROLE_TYPE::MAIN_ROLE) return;
    if (aniStatus == ROLE_ANI_STATUS::attack) playRun();
    restartMove();
}

void baseEnemyScript::onTriggerEnter(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    // A role that enters again while listed is ignored, so one exit is enough to remove it.
    if (!role || listed(attackTargetRoleList, role)) return;
    if (role->roleType == ROLE_TYPE::ENEMY || role->currHp() <= 0) return;
    // A dig ant takes one hit for each entry but is not listed, so the enemy neither stops nor
    // fights on because of it.
    if (role->roleType == ROLE_TYPE::DIG_ANT) {
        role->addHp(-fightAttackOf(*this));
        return;
    }
    attackTargetRoleList.emplace_back(role);
}

void baseEnemyScript::onTriggerExit(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role || !unlist(attackTargetRoleList, role)) return;
    // Other roles may still be in reach, so the patrol resumes only when no valid target is left.
    if (!getHitedValidTargetRole()) restartMove();
}

void baseEnemyScript::onRoleDie() {
    // Contacts are cut off first, then both loops, so that neither a new target nor a tick
    // interferes with the die animation.
    if (auto* c = gameObject()->getComponentInChildren<engine::Collider>(true)) c->setEnabled(false);
    stopTimer();
    stopMoveTimer();
    playDie();
    baseRoleScript::onRoleDie();
}

const engine::FieldList* baseEnemyScript::templateFields() const {
    static const engine::FieldList f{baseRoleScript::baseFieldList(),
                                     {engine::field("rootObject", &baseEnemyScript::rootObject),
                                      engine::field("hitedPlayerWarningObject", &baseEnemyScript::hitedPlayerWarningObject)}};
    return &f;
}

// ---- gold guard ----

void baseGoldGuardScript::awake() {
    baseRoleScript::awake();
    findModelRoot(*this, rootObject);
}

void baseGoldGuardScript::start() {
    baseRoleScript::start();
    turnBar(*this);
}

void baseGoldGuardScript::warningAttack() {
    engine::Ref<baseGoldGuardScript> self(this);
    playWarningBubble(hitedPlayerWarningObject.get(), seqWarning, [self] {
        if (auto* s = self.get()) s->seqWarning.reset();
    });
}

void baseGoldGuardScript::onTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject()->getComponent<playerScript>();
    // Only a living player who is not yet listed counts, so a repeated entry neither replays the
    // warning nor restarts the loop.
    if (!player || player->currHp() <= 0 || listed(attackTargetRoleList, player)) return;
    warningAttack();
    attackTargetRoleList.emplace_back(player);
    startTimer();
}

void baseGoldGuardScript::onTriggerExit(engine::Collider& other) {
    // Only the list changes here; the fight loop finds it empty at its next tick and stops itself.
    if (auto* role = other.gameObject()->getComponent<baseRoleScript>()) unlist(attackTargetRoleList, role);
}

void baseGoldGuardScript::startTimer() {
    stopTimer();
    currTimerUid = addFightLoopEntry(1, [](baseRoleScript* s) { s->onTimerLoopCheck(0); });
}

void baseGoldGuardScript::onTimerLoopCheck(float) {
    // Only the role that has been listed longest is hit. An empty list, a role gone from the world
    // or a dead guard all end the loop until the next contact.
    baseRoleScript* first = attackTargetRoleList.empty() ? nullptr : attackTargetRoleList.front().get();
    if (!first || currHp() <= 0) {
        stopTimer();
        return;
    }
    playAttack();
    first->addHp(-fightAttackOf(*this));
}

void baseGoldGuardScript::onRoleDie() {
    stopTimer();
    // The guard vanishes at once, with no die animation, and its death is recorded under the
    // building it belongs to.
    gameObject()->setActive(false);
    mgrDiamondTree::markGoldGuardKilled(bornBuildingId);
}

const engine::FieldList* baseGoldGuardScript::templateFields() const {
    static const engine::FieldList f{
        baseRoleScript::baseFieldList(),
        {engine::field("rootObject", &baseGoldGuardScript::rootObject),
         engine::field("hitedPlayerWarningObject", &baseGoldGuardScript::hitedPlayerWarningObject)}};
    return &f;
}

// ---- animation events, dog ----

void NpcAnimatorEventScript::start() {
    // A role that is already set is kept; otherwise the nearest one among the parents is taken.
    if (!scriptRole)
        scriptRole = engine::Ref<baseRoleScript>(gameObject()->getComponentInParent<baseRoleScript>(true));
}

// Maps event names from the animation clip to the two handlers; other names are ignored.
void NpcAnimatorEventScript::onAnimationEvent(const std::string& function) {
    if (function == "attack") attack(0);
    else if (function == "attackComplete") attackComplete(0);
}

void NpcAnimatorEventScript::attack(float) {
    // The strike is broadcast rather than passed to the role. The payload is a Ref to
    // baseRoleScript, so a listener must unpack exactly that type.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI, scriptRole);
}

// Unlike the strike, the end of an attack goes straight to the owning role and is dropped if that
// role is gone.
void NpcAnimatorEventScript::attackComplete(float) {
    if (auto* r = scriptRole.get()) r->onAttackOnceComplete();
}

void baseDogScript::awake() {
    dogAnimator = engine::Ref<engine::Animator>(gameObject()->getComponentInChildren<engine::Animator>(true));
    // A dog without an animator is left as it is.
    if (auto* a = dogAnimator.get()) a->speed = DOG_ANIMATOR_SPEED;
}

const engine::FieldList* baseDogScript::templateFields() const {
    static const engine::FieldList f{engine::field("dogAnimator", &baseDogScript::dogAnimator)};
    return &f;
}
