/*
 * Holds what all characters share: hit points and death, the carried stack, navigation, timer
 * entries, targets and animation. Hit point changes go through addHp, which updates the bar,
 * triggers onRoleDie and plays the hurt effect; death then travels as a message that each role
 * filters by unique id. Carried pieces are kept both in carryedGameObjestList and as children of
 * the carry anchor, and they return to a pool when they leave. Movement orders and step changes
 * set nextIdleCheckStopTime, which subclasses check before they trust that a walk has ended.
 * Callbacks hold handles, since a role may be destroyed while a timer or flight is pending.
 */
#include "game/world/actors/baseRoleScript.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/helpers/Tools3D.h"
#include "game/state/constants/BUILDING_TYPE.h"
#include "game/state/constants/ROLE_ANI_STATUS.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/baseDropAreaScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/progressHorObjectScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Template.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Transforms.h"
#include "platform/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(baseRoleScript);
ENGINE_REGISTER_COMPONENT(noHpTipScript);

namespace {
const bool kReset = engine::StaticReset::add("baseRoleScript", [] { baseRoleScript::resetStatics(); });

constexpr float kCarryJumpPower = 1.1f;
constexpr float kCarryJumpDur = 0.2f;
constexpr float kDiscardJumpPower = 2.0f;
constexpr float kDiscardJumpDur = 0.15f;
constexpr float kDiscardScale = 0.8f;
constexpr int64_t kIdleCheckGapMs = 1000;
constexpr float kHitEffectSeconds = 0.5f;

int64_t nowMs() { return Tools::monotonicMillisecond(); }

bool isSuperEvolved() { return mItem::Inst && mItem::Inst->getItemAmount("512") < 1; }
}  // namespace

static std::set<int32_t>& noFightLoggedRoles() {
    static std::set<int32_t> roles;
    return roles;
}

baseRoleScript::baseRoleScript() { (void)kReset; }

void baseRoleScript::resetStatics() {
    // The next role to awake gets id 1 again, and the fight warnings may be logged afresh.
    UNIQUE_ID = 0;
    noFightLoggedRoles().clear();
}

// ---- role and statistics ----

void baseRoleScript::setRoleId(int32_t value) {
    initRoleId = value;
    roleData = db::get_role_db(std::to_string(value));
    if (roleData) roleType = roleData->roleType;
    // Comes last because totalHp reads the role data and type set above. The value is written
    // directly, so a new role starts full without a bar update, a hurt effect or a death notice.
    _currHp = totalHp();
}

const db_d::role_type_level_db* baseRoleScript::levelData() const {
    return mgrMainRole::getCurrRoleTypeLevelData(roleType, initRoleId);
}

float baseRoleScript::totalHp() const {
    const auto* level = levelData();
    // A role without data or a level row has 0 hit points.
    if (!roleData || !level) return 0;
    const float value = roleData->propertyRatio * static_cast<float>(level->propertyHp);
    // Enemies skip research and rounding: ratio 1.5 with 15 points stays 22.5, while for other
    // roles the researched value is rounded down.
    if (roleType == ROLE_TYPE::ENEMY) return value;
    return std::floor(mgrResearch::adaptResearchedValue(2, value));
}

int32_t baseRoleScript::getMaxCarryCount() {
    const auto* level = levelData();
    if (!roleData || !level) return 0;
    const float value = roleData->propertyRatio * static_cast<float>(level->propertyCarryCount);
    int32_t researchType = 0;
    if (roleType == ROLE_TYPE::FEED_ANT) researchType = 6;
    if (roleType == ROLE_TYPE::DIG_ANT) researchType = 13;
    if (roleType == ROLE_TYPE::FIGHT_ANT) researchType = 12;
    // Role types without a carry research use the plain product, rounded down: ratio 1.5 with a
    // count of 3 gives 4.
    if (researchType == 0) return static_cast<int32_t>(std::floor(value));
    return static_cast<int32_t>(std::floor(mgrResearch::adaptResearchedValue(researchType, value)));
}

// ---- lifecycle ----

void baseRoleScript::awake() {
    // Ids start at 1, which leaves 0 free to mean that nobody has claimed a hole.
    currUniqueId = ++UNIQUE_ID;
    agent = engine::Ref<engine::NavAgent>(gameObject()->getComponent<engine::NavAgent>());
    // A role id preset in the template is applied here; with 0 the role has no data until
    // setRoleId is called.
    if (initRoleId != 0) setRoleId(initRoleId);
    mainRoleAnimator = engine::Ref<engine::Animator>(gameObject()->getComponentInChildren<engine::Animator>());
}

void baseRoleScript::start() {
    // Without this anchor the role can't pick anything up: tryDoHitCarryObject returns 0.
    if (auto* anchor = Tools3D::findChild(gameObject(), CARRY_ANCHOR_NAME, false))
        guandianCarryOb = engine::Ref<engine::GameObject>(anchor);
    adaptAttackSpeed();
    using D = MavEventDispatcher;
    // Handlers see the messages of all roles, so those that concern one character must compare ids
    // themselves.
    D::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, this, [this](const std::any& e) { onRoleTypeDead(e); });
    D::RegisterEvent(BASE_MSG::MSG_DISSECTION_COMPLTED, this,
                     [this](const std::any& e) { onMsgDissectionCompleted(e); });
    D::RegisterEvent(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, this,
                     [this](const std::any& e) { onResearchItemCompleted(e); });
    D::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_LEVEL_CHANGED, this,
                     [this](const std::any& e) { onRoleTypeLevelChanged(e); });
}

void baseRoleScript::update() {
    progressHorObjectScript* bar = scriptHpProgress.get();
    // lastHpChangedTime is renewed by addHp, so repeated hits keep the bar visible.
    if (bar && bar->gameObject()->activeSelf() && nowMs() - lastHpChangedTime > HP_BAR_SHOW_MS) hideHpProgress();
}

// ---- hit points ----

void baseRoleScript::fullHp() {
    hideHpProgress();
    changeNoHpTipStatus(false);
    // Adds the full total and relies on the clamp: 3 of 20 becomes 23 and is cut to 20. A positive
    // change is accepted at 0 hit points too, so this also revives a dead role.
    addHp(totalHp());
}

// The sign of the argument does not matter; an attack can't heal.
void baseRoleScript::beAttacked(float hurtHp) { addHp(-std::fabs(hurtHp)); }

void baseRoleScript::addHp(float changeValue) {
    // A dead role ignores damage and zero changes, which prevents a second death; healing passes.
    if (changeValue <= 0 && currHp() <= 0) return;
    const float total = totalHp();
    const float before = _currHp;
    // std::clamp needs an upper bound that is not below the lower one, hence the inner max.
    const float value = std::clamp(before + changeValue, 0.0f, std::max(total, 0.0f));
    if (progressHorObjectScript* bar = scriptHpProgress.get()) {
        // The bar is active while the value differs from the total, and its scale is 0 to 100. The
        // zero test on the total avoids a division by zero.
        bar->gameObject()->setActive(value != total);
        bar->setProgressValue(total > 0 ? value / total * 100 : 0);
    }
    // Stored before onRoleDie, so overrides and message listeners already read the new value. With
    // 10 left and a change of -15 the value is 0 and onRoleDie runs once, because before was above
    // 0.
    _currHp = value;
    if (before > 0 && value <= 0) onRoleDie();
    lastHpChangedTime = nowMs();
    // Runs after the death handling, so the final blow shows its effect too.
    if (changeValue < 0) playerHurtEffectOnce();
}

void baseRoleScript::hideHpProgress() {
    if (auto* bar = scriptHpProgress.get()) bar->gameObject()->setActive(false);
}

void baseRoleScript::changeNoHpTipStatus(bool bVisible) {
    if (auto* tip = scriptNoHpTip.get()) tip->gameObject()->setActive(bVisible);
}

void baseRoleScript::playerHurtEffectOnce() {
    stageBase* stage = mgrGame::currStageBase.get();
    if (!stage) return;
    const std::string key = mgrGame::getStageEffectObject(HIT_EFFECT_NAME);
    // A used effect from the pool is preferred; otherwise the one in the stage's effect container
    // is cloned. With neither, the hit has no visible effect.
    engine::GameObject* eff = Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(key, false).get();
    if (!eff) {
        engine::GameObject* container = stage->effectCollectionContainerObject.get();
        engine::GameObject* source = container ? container->childByName(HIT_EFFECT_NAME) : nullptr;
        if (!source) return;
        eff = engine::instantiate(*source);
    }
    eff->setActive(true);
    eff->transform().setParent(&stage->transform(), true);
    const engine::Vector3 p = transform().position();
    // The height is fixed at 0.6 whatever the role's own y, and the effect sits 0.3 further along
    // z.
    eff->transform().setPosition({p.x, 0.6f, p.z + 0.3f});
    if (auto* ps = eff->getComponentInChildren<engine::ParticleSystem>()) {
        // A pooled effect has played before; it is rewound to time 0 so that it starts from the
        // beginning.
        ps->simulate(0, true, true);
        ps->play();
    }
    // The effect goes back to the pool after half a second. The handle covers the case that it was
    // destroyed before then.
    engine::Ref<engine::GameObject> effRef(eff);
    Timer::callLater(
        kHitEffectSeconds,
        [effRef, key] {
            if (auto* e = effRef.get()) {
                e->setActive(false);
                Pool::Inst().putByKey(key, effRef);
            }
        },
        stage->gameObject());
}

// ---- death ----

void baseRoleScript::onRoleDie() {
    hideHpProgress();
    changeNoHpTipStatus(true);
    // The order of the two strings matters: onRoleTypeDead reads the role id from the first and
    // the unique id from the second.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD,
                                      std::vector<std::string>{std::to_string(initRoleId), std::to_string(currUniqueId)});
}

void baseRoleScript::onRoleTypeDead(const std::any& e) {
    const auto* ids = std::any_cast<std::vector<std::string>>(&e);
    // Many characters can share a role id, so the match is on the unique id and just the dead role
    // itself goes on. The size test protects the access to the second entry.
    if (!ids || ids->size() < 2 || (*ids)[1] != std::to_string(currUniqueId)) return;
    const auto* role = db::get_role_db((*ids)[0]);
    if (role && role->roleType == ROLE_TYPE::ENEMY)
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_GEN_ENEMY_DEAD_FOOD, engine::Ref<baseRoleScript>(this));
}

// ---- carried stack ----

int32_t baseRoleScript::foodIdOf(engine::GameObject* obj) {
    // 0 stands for no object or one that isn't food.
    auto* food = obj ? obj->getComponent<carryFoodObjectScript>() : nullptr;
    return food ? food->getFoodId() : 0;
}

void baseRoleScript::recycleCarryObject(engine::GameObject* obj) {
    if (!obj) return;
    const int32_t foodId = foodIdOf(obj);
    const std::string* key = mgrGame::carryObjectPoolKey(foodId);
    // Food without a pool key is destroyed instead of stored.
    if (!key) {
        engine::destroy(obj);
        return;
    }
    // Detached before it is stored, so a pooled piece no longer counts as a child of its old
    // holder and is not destroyed along with it.
    obj->transform().setParent(nullptr, true);
    obj->setActive(false);
    Pool::Inst().putByKey(*key, engine::Ref<engine::GameObject>(obj));
}

// Pieces still in flight count, since they are listed at take-off. A role without data has a limit
// of 0 and is therefore always full.
bool baseRoleScript::isMaxCarryed() { return static_cast<int32_t>(carryedGameObjestList.size()) >= getMaxCarryCount(); }

int32_t baseRoleScript::tryDoHitCarryObject(engine::GameObject* carryObject) {
    engine::GameObject* anchor = guandianCarryOb.get();
    // A result of 0 means nothing was taken, but a taken object without a carryFoodObjectScript
    // gives 0 as well, so the return value alone does not prove a refusal.
    if (isMaxCarryed() || !carryObject || !anchor) return 0;
    if (roleType == ROLE_TYPE::MAIN_ROLE) mgrGame::playCarrySound();
    auto& t = carryObject->transform();
    // An earlier flight must end first, or two would move the same object.
    tween::kill(&t);
    auto* food = carryObject->getComponent<carryFoodObjectScript>();
    const int32_t foodId = food ? food->getFoodId() : 0;
    const float height = food ? food->getHeight() : 0;
    // Measured before the piece becomes a child of the anchor, so that the piece does not count
    // towards its own position.
    const float h = mgrGame::getHolderNextCarryObjectPosY(anchor);
    // Half the piece's own height is added to the stack height: 0.4 with a piece of 0.2 gives 0.5.
    const engine::Vector3 target{0, h + height * 0.5f, 0};

    t.setParent(&anchor->transform(), true);
    engine::Ref<baseRoleScript> self(this);
    auto flight = tween::localFlight(t, target, kCarryJumpPower, 1, engine::Quaternion::identity(),
                                     engine::Vector3::one(), kCarryJumpDur);
    flight->onComplete([self] {
        baseRoleScript* s = self.get();
        if (!s) return;
        // The time is renewed on landing, so the fighting ant's quiet period counts from the end
        // of the flight.
        s->lastCarryFoodTime = nowMs();
        s->checkShowFullFlag(true);
        mgrGame::repositionCarryObject(s->guandianCarryOb.get());
    });
    lastCarryFoodTime = nowMs();
    // Listed at take-off, not on landing; otherwise further pieces could be accepted beyond the
    // limit while this one is in the air.
    carryedGameObjestList.emplace_back(carryObject);
    if (roleType == ROLE_TYPE::MAIN_ROLE)
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_MAIN_ROLE_CARRYED_FOOD, foodId);
    return foodId;
}

bool baseRoleScript::tryDiscardCarryObject(engine::GameObject* dropHolder, int32_t discardFoodId) {
    // Handles of destroyed pieces are dropped first, so the entry chosen below is live.
    std::erase_if(carryedGameObjestList, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    if (carryedGameObjestList.empty()) return false;
    int index = static_cast<int>(carryedGameObjestList.size()) - 1;
    // An id of 0 or less takes the last piece. Otherwise the search runs from the end: with ids 3,
    // 5, 3, 7 and a request for 3, index 2 is taken.
    if (discardFoodId > 0) {
        while (index >= 0 && foodIdOf(carryedGameObjestList[index].get()) != discardFoodId) --index;
        if (index < 0) return false;
    }
    engine::GameObject* obj = carryedGameObjestList[index].get();
    // Removed before the flight starts, so the piece can't be dropped twice and its place is free
    // at once.
    carryedGameObjestList.erase(carryedGameObjestList.begin() + index);
    const int32_t foodId = foodIdOf(obj);
    auto& t = obj->transform();
    t.setParent(dropHolder ? &dropHolder->transform() : nullptr, true);

    engine::Ref<baseRoleScript> self(this);
    engine::Ref<engine::GameObject> objRef(obj);
    auto flight = tween::localFlight(t, engine::Vector3::zero(), kDiscardJumpPower, 1, engine::Quaternion::identity(),
                                     engine::Vector3{kDiscardScale, kDiscardScale, kDiscardScale}, kDiscardJumpDur);
    flight->onComplete([self, objRef] {
        // The role may be gone when the piece lands, but recycling needs only the piece and
        // happens anyway.
        if (auto* s = self.get()) s->checkShowFullFlag(false);
        recycleCarryObject(objRef.get());
    });
    if (roleType == ROLE_TYPE::MAIN_ROLE) {
        mgrGame::playDropSound();
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD, std::to_string(foodId));
    }
    // Called after the piece has changed parent, so the remaining stack is laid out without it.
    mgrGame::repositionCarryObject(guandianCarryOb.get());
    return true;
}

int32_t baseRoleScript::getCarryingFoodCount(int32_t foodId) const {
    engine::GameObject* anchor = guandianCarryOb.get();
    if (!anchor) return 0;
    // Children are read by index, so the count is limited by the anchor's real child count as well
    // as by the list: 4 children and 3 entries check indexes 0 to 2.
    const int n = std::min(anchor->childCount(), static_cast<int>(carryedGameObjestList.size()));
    int32_t count = 0;
    for (int i = n - 1; i >= 0; --i) {
        auto* food = anchor->child(i)->getComponent<carryFoodObjectScript>();
        if (food && food->getFoodId() == foodId) ++count;
    }
    return count;
}

void baseRoleScript::cleanCarryedFoodObject() {
    for (int i = static_cast<int>(carryedGameObjestList.size()) - 1; i >= 0; --i) {
        engine::GameObject* obj = carryedGameObjestList[i].get();
        if (!obj) continue;
        // A flight still running would go on moving the piece after it has been pooled.
        tween::kill(&obj->transform());
        recycleCarryObject(obj);
    }
    carryedGameObjestList.clear();
}

// ---- steps, movement, timer ----

void baseRoleScript::switchAssistantStatus(int32_t step) {
    assistantStep = step;
    // Each switch, even to the same step, starts a new wait of 1000 ms before the step's result
    // may be judged.
    nextIdleCheckStopTime = nowMs() + kIdleCheckGapMs;
}

bool baseRoleScript::isMoveStoped() const {
    const engine::NavAgent* a = agent.get();
    // Without an agent the answer is false, so a step that waits for arrival does not complete.
    if (!a) return false;
    // The squared limit corresponds to a speed of 0.00001 units per second; comparing squares
    // saves the root.
    return a->velocity().sqrMagnitude() < 1e-10f;
}

void baseRoleScript::stopMoveAgent() {
    if (auto* a = agent.get()) {
        a->setVelocity(engine::Vector3::zero());
        // Zero velocity alone would not last: with its path still set, the agent would speed up
        // again.
        a->resetPath();
    }
}

void baseRoleScript::startTimer() {
    // A second call while the entry runs does nothing, so the role keeps one loop entry.
    if (!currTimerUid.empty()) return;
    engine::Ref<baseRoleScript> self(this);
    TimerDataStruct data;
    data.caller = engine::Ref<const engine::Lifetime>(gameObject());
    // Seconds become whole milliseconds: 0.5 gives 500.
    data.dur = static_cast<float>(static_cast<int64_t>(getDefaultTimerDur() * 1000));
    data.timerCall = [self](float dt) {
        if (auto* s = self.get()) s->onTimerLoopCheck(dt);
    };
    currTimerUid = mgrGame::addTimerLoopCall(data);
}

std::string baseRoleScript::addFightLoopEntry(float speedScale, std::function<void(baseRoleScript*)> call) {
    const auto* level = levelData();
    const float speed = level ? level->propertyFightSpeed * speedScale : 0;
    // Must come before the division below. The warning appears once per role id, and the empty
    // result tells the caller that no entry exists.
    if (speed <= 0) {
        if (noFightLoggedRoles().insert(initRoleId).second)
            engine::Log::warning("role " + std::to_string(initRoleId) +
                                 (level ? " has a fight speed of 0 or less" : " has no level row") + ": no fight");
        return {};
    }
    // Speed 1.5 gives 666 ms. Speed 100 would give 10 and is raised to 16.
    const float interval = std::max(std::trunc(1000 / speed), 16.0f);
    engine::Ref<baseRoleScript> self(this);
    TimerDataStruct data;
    data.caller = engine::Ref<const engine::Lifetime>(gameObject());
    data.dur = interval;
    // Delays the first call by a full interval; without it the first blow would not wait.
    data.nextExecLeftTime = interval;
    data.timerCall = [self, call = std::move(call)](float) {
        if (auto* s = self.get()) call(s);
    };
    return mgrGame::addTimerLoopCall(data);
}

void baseRoleScript::stopTimer() {
    if (currTimerUid.empty()) return;
    mgrGame::stopTimerLoop(currTimerUid);
    currTimerUid.clear();
}

bool baseRoleScript::startMoveToTarget(engine::Vector3 position) {
    engine::NavAgent* a = agent.get();
    // A destination can't be set for an agent that is off the navigation mesh, so this is reported
    // as false and the animation stays unchanged.
    if (!mgrGame::currStageObject || !a || !a->isOnNavMesh()) return false;
    // Right after the order the velocity may still be zero; the wait stops isMoveStoped from being
    // taken for an arrival.
    nextIdleCheckStopTime = nowMs() + kIdleCheckGapMs;
    a->setDestination(position);
    playRun();
    return true;
}

engine::GameObject* baseRoleScript::stageRootObject() {
    // The stage object has priority; the object of the stage script stands in for it, and the
    // result is null when there is no stage.
    if (engine::GameObject* obj = mgrGame::currStageObject.get()) return obj;
    stageBase* stage = mgrGame::currStageBase.get();
    return stage ? stage->gameObject() : nullptr;
}

namespace {
std::vector<baseBuildingScript*> stageBuildings() {
    engine::GameObject* root = baseRoleScript::stageRootObject();
    if (!root) return {};
    return root->host()->componentsIn<baseBuildingScript>(*root);
}
}  // namespace

bool baseRoleScript::gotoBorn() {
    if (roleType != ROLE_TYPE::FEED_ANT && roleType != ROLE_TYPE::DIG_ANT && roleType != ROLE_TYPE::FIGHT_ANT)
        return true;
    // An ant going home forgets its targets, so none of them counts as attacked any more.
    attackTargetRoleList.clear();
    // Used when no building has the ant's birth id or that building has no hole with its egg
    // index.
    engine::Vector3 dest = BORN_POS;
    for (auto* b : stageBuildings()) {
        if (b->_buildingId != bornBuildingId) continue;
        for (auto* hole : b->gameObject()->getComponentsInChildren<eggDropHoleScript>(false))
            if (hole->eggIndex == bornBuildingEggIndex) {
                dest = hole->transform().position();
                break;
            }
        break;
    }
    startMoveToTarget(dest);
    // True does not say that a walk began: other role types return it without moving, and the
    // result of the move is not passed on.
    return true;
}

bool baseRoleScript::gotoStoreDrop() {
    for (auto* b : stageBuildings()) {
        // The first food store decides; if it has no drop spot the result is false and no further
        // store is tried.
        if (!b->buildingData || b->buildingData->buildingType != BUILDING_TYPE::FoodStoreBuilding) continue;
        auto* drop = b->gameObject()->getComponentInChildren<baseDropAreaScript>(false);
        if (!drop) return false;
        startMoveToTarget(drop->transform().position());
        return true;
    }
    return false;
}

void baseRoleScript::completeCurrentAreaDig(bool bDisableCleanTargetArea) {
    (void)bDisableCleanTargetArea;
    playIdle();
}

void baseRoleScript::onAttackOnceComplete() {
    // A late attack event must not replace the death clip of a dead role.
    if (currHp() > 0) playIdle();
}

// ---- targets ----

baseRoleScript* baseRoleScript::getHitedValidTargetRole() const {
    // The list order decides: the first entry that passes the tests is the target, and the others
    // wait.
    for (const auto& ref : attackTargetRoleList) {
        baseRoleScript* r = ref.get();
        if (!r || !r->gameObject()) continue;
        // Roles below z = 0 are out of reach, except the gold guard, which may be fought there.
        if (r->roleType != ROLE_TYPE::GOLD_GUARD && r->transform().position().z < 0) continue;
        if (r->currHp() <= 0) continue;
        // The main ant can be a target just while the joystick is released.
        if (r->roleType == ROLE_TYPE::MAIN_ROLE && JoyStick::activeDir) continue;
        return r;
    }
    return nullptr;
}

bool baseRoleScript::isCheckRoleAttackingMe(const baseRoleScript* scriptRole) const {
    // Being somewhere in the other's list is not enough; this role must be its first valid target.
    return scriptRole && scriptRole->getHitedValidTargetRole() == this;
}

EnemyDeadFoodHolderScript* baseRoleScript::getHitedValidDissectionHolder() {
    if (hitedScriptDeadFoodList.empty()) return nullptr;
    if (roleType == ROLE_TYPE::MAIN_ROLE && JoyStick::activeDir) return nullptr;
    for (const auto& ref : hitedScriptDeadFoodList) {
        EnemyDeadFoodHolderScript* h = ref.get();
        // A body held by another role is passed over, so two roles do not choose the same one.
        if (h && h->canDissection() && !h->isOtherRoleDissection(this)) return h;
    }
    return nullptr;
}

// ---- animation ----

void baseRoleScript::playIdle() { aniStatus = ROLE_ANI_STATUS::idle, adaptAni(); }
void baseRoleScript::playRun() { aniStatus = ROLE_ANI_STATUS::run, adaptAni(); }
void baseRoleScript::playDie() { aniStatus = ROLE_ANI_STATUS::die, adaptAni(); }
void baseRoleScript::playAttack() { aniStatus = ROLE_ANI_STATUS::attack, adaptAni(); }
void baseRoleScript::playDissection() { aniStatus = ROLE_ANI_STATUS::dissection, adaptAni(); }
void baseRoleScript::playDig() { aniStatus = ROLE_ANI_STATUS::dig, adaptAni(); }
void baseRoleScript::playSepcialIdle01() { aniStatus = ROLE_ANI_STATUS::idle_special01, adaptAni(); }

void baseRoleScript::adaptAni() {
    engine::Animator* anim = mainRoleAnimator.get();
    // Leaves before lastAniStatus is stored, so a status asked for while the animator is hidden is
    // not lost: the same request plays once the animator is active.
    if (!anim || !anim->gameObject()->activeInHierarchy()) return;
    // Repeating a status is skipped except for attack, where each blow has to start its clip
    // again. Run after run returns here; attack after attack goes on.
    if (lastAniStatus != ROLE_ANI_STATUS::attack && lastAniStatus == aniStatus) return;
    lastAniStatus = aniStatus;
    switch (aniStatus) {
        case ROLE_ANI_STATUS::run: doPlayRun(); break;
        case ROLE_ANI_STATUS::attack: doPlayAttack(); break;
        case ROLE_ANI_STATUS::dissection: doPlayDissection(); break;
        case ROLE_ANI_STATUS::dig: doPlayDig(); break;
        case ROLE_ANI_STATUS::die: doPlayDie(); break;
        case ROLE_ANI_STATUS::idle_special01: doPlaySpecialIdle01(); break;
        default: doPlayIdle(); break;
    }
}

void baseRoleScript::doPlayAni(const std::string& aniName, bool bForcePlay) {
    engine::Animator* anim = mainRoleAnimator.get();
    // A clip already playing is left alone unless bForcePlay is set.
    if (anim && (bForcePlay || !anim->getCurrentAnimatorStateInfo(0).isName(aniName))) {
        // Leaving the attack clip cuts over at once from time 0; other changes blend over 0.05.
        if (lastAniName == "attack")
            anim->play(aniName, 0, 0);
        else
            anim->crossFade(aniName, 0.05f, 0);
    }
    lastAniName = aniName;
}

void baseRoleScript::adaptAttackSpeed() {
    engine::Animator* anim = mainRoleAnimator.get();
    if (!anim) return;
    if (roleType == ROLE_TYPE::FIGHT_ANT) {
        const auto* level = levelData();
        if (!level || !roleData) return;
        // The clip never runs slower than normal: a fight speed of 2 gives 1.4, while 1 gives 0.7
        // and is raised to 1.
        anim->setFloat("PlayerAtkSpeed",
                       std::max(1.0f, 0.7f * mgrResearch::adaptResearchedValue(
                                                 4, level->propertyFightSpeed * roleData->propertyRatio)));
    } else if (roleType == ROLE_TYPE::MAIN_ROLE) {
        const auto* level = mgrMainRole::getCurrRoleTypeLevelData(ROLE_TYPE::MAIN_ROLE, initRoleId);
        const float fightSpeed = level ? level->propertyFightSpeed : 0;
        anim->setFloat("PlayerAtkSpeed", std::max(1.0f, 0.7f * fightSpeed * (isSuperEvolved() ? 1.5f : 1.0f)));
        // A move speed of 3 gives 2, and 1.2 gives 0.8, which is raised to 1.
        anim->setFloat("PlayerRunSpeed", std::max(1.0f, mgrMainRole::getPlayerMoveSpeed() / 1.5f));
    }
}

void baseRoleScript::onResearchItemCompleted(const std::any&) {
    // The message content is not read; both speeds are worked out again whichever research has
    // ended.
    adaptAttackSpeed();
    adaptMoveSpeed();
}

void baseRoleScript::onRoleTypeLevelChanged(const std::any&) {
    adaptAttackSpeed();
    adaptMoveSpeed();
}

const engine::FieldList& baseRoleScript::baseFieldList() {
    // Built once and shared, so subclasses can put it in front of their own fields.
    static const engine::FieldList f{engine::field("scriptHpProgress", &baseRoleScript::scriptHpProgress),
                                     engine::field("scriptNoHpTip", &baseRoleScript::scriptNoHpTip),
                                     engine::field("initRoleId", &baseRoleScript::initRoleId)};
    return f;
}

const engine::FieldList* baseRoleScript::templateFields() const { return &baseFieldList(); }
