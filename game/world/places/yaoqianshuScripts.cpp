/*
 * Runs the chain from the main ant's stay at a tree to the items it earns. The fell area stores
 * the ant in itself and in the tree and starts a looping timer. A tick only plays the attack; the
 * attack event then makes the tree take a unit from mgrDiamondTree, change its look, add the item
 * and show the hit. Stock is looked up by building id and goldTreeIndex, so the tree needs its
 * building before anything else. The diamond pick-up stands apart from this chain: it adds one
 * item and goes to the pool.
 */
#include "game/world/places/yaoqianshuScripts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/res/mgrDownload.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mItem.h"
#include "game/state/mgrDiamondTree.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "game/state/mgrSound.h"
#include "game/world/EffectShow.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(yaoqianshuScript);
ENGINE_REGISTER_COMPONENT(yaoqianshuFellAreaScript);
ENGINE_REGISTER_COMPONENT(yaoqianshuZuanshiUnitScript);

namespace {
constexpr const char* kHitSound = "10305";
constexpr const char* kRewardSound = "10232";
constexpr int32_t kDiamondItem = 1;

playerScript* mainAntOf(engine::Collider& other) { return other.gameObject()->getComponent<playerScript>(); }
}  // namespace

// ---- tree ----

const engine::FieldList* yaoqianshuScript::templateFields() const {
    static const engine::FieldList f{engine::field("goldTreeIndex", &yaoqianshuScript::goldTreeIndex),
                                     engine::field("downItemId", &yaoqianshuScript::downItemId),
                                     engine::field("shapeHolderObject", &yaoqianshuScript::shapeHolderObject)};
    return &f;
}

void yaoqianshuScript::start() {
    // Found first, because getBuildingId reads it and gives 0 without it, and the record lookups
    // below depend on that id.
    scriptBuilding = engine::Ref<baseBuildingScript>(gameObject()->getComponentInParent<baseBuildingScript>(true));
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI, this,
                                      [this](const std::any& e) { onAttackAni(e); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_DIAMOND_TREE_FULL_COUNT, this,
                                      [this](const std::any& e) { onDiamonTreeFull(e); });
    // The record's item replaces the template's downItemId; without a record the template value
    // stays.
    if (const auto* info = mgrDiamondTree::getTreeInfoByBuildingId(getBuildingId(), goldTreeIndex))
        downItemId = info->downItemId;
    adaptDiamondTree();
}

void yaoqianshuScript::onDestroy() {
    MavEventDispatcher::RemoveEvent(this);
    if (fellEffCloseTimer) fellEffCloseTimer->stop();
}

int32_t yaoqianshuScript::getBuildingId() const {
    const baseBuildingScript* b = scriptBuilding.get();
    return b ? b->getBuildingId() : 0;
}

int32_t yaoqianshuScript::leftCount() const { return mgrDiamondTree::getCurrDiamondCount(getBuildingId(), goldTreeIndex); }

void yaoqianshuScript::adaptDiamondTree() {
    engine::GameObject* holder = shapeHolderObject.get();
    if (!holder) return;
    const auto* info = mgrDiamondTree::getTreeInfoByBuildingId(getBuildingId(), goldTreeIndex);
    // Without a record the stock counts as 0 of 1, which ends in the last, emptiest look. The
    // maximum is kept at 1 or more so the division is defined.
    const float left = info ? static_cast<float>(info->currDiamondCount) : 0.0f;
    const float maxCount = info ? static_cast<float>(std::max(1, info->maxDiamondCount)) : 1.0f;
    const float ratio = std::clamp(left / maxCount, 0.0f, 1.0f);
    // The hit effect lives under the holder too; it is no look.
    std::vector<engine::GameObject*> looks;
    for (int i = 0; i < holder->childCount(); ++i)
        if (holder->child(i) != fellEffectObject.get()) looks.push_back(holder->child(i));
    const int n = static_cast<int>(looks.size());
    if (n == 0) return;
    for (auto* look : looks) look->setActive(false);
    // Maps the missing share to an index, full first. With 4 looks: full gives 0 - 1, clamped to
    // 0; half gives 2 - 1 = 1; empty gives 4 - 1 = 3. The clamp also keeps a single look valid.
    const int shown = std::clamp(static_cast<int>(std::floor((1 - ratio) * static_cast<float>(n))) - 1, 0, n - 1);
    looks[static_cast<size_t>(shown)]->setActive(true);
}

void yaoqianshuScript::onAttackAni(const std::any& e) {
    // The payload must be exactly a Ref to baseRoleScript; with another type any_cast yields null
    // and the event is ignored. Attacks count only from the ant the fell area has stored in
    // scriptPlayer, so one fighting elsewhere does not fell this tree.
    const auto* ref = std::any_cast<engine::Ref<baseRoleScript>>(&e);
    baseRoleScript* attacker = ref ? ref->get() : nullptr;
    auto* ant = dynamic_cast<playerScript*>(attacker);
    if (!ant || ant != scriptPlayer.get()) return;
    attack(1);
}

void yaoqianshuScript::onDiamonTreeFull(const std::any& e) {
    const auto* id = std::any_cast<std::string>(&e);
    // The event carries the building id as text and no tree index, so each tree of that building
    // refreshes its look.
    if (id && *id == std::to_string(getBuildingId())) adaptDiamondTree();
}

// Gathers damage until DOWN_UNIT_HURT_VALUE is reached. With the default 1 and a hurt of 1, each
// hit drops a unit; with 3, the third hit would. The sum returns to 0 instead of keeping the
// excess, so one hit drops one unit at most. An empty tree leaves before the sound and the effect.
void yaoqianshuScript::attack(float hurtValue) {
    if (leftCount() <= 0) return;
    attackedValue += hurtValue;
    if (attackedValue >= static_cast<float>(DOWN_UNIT_HURT_VALUE)) {
        attackedValue = 0;
        downOneUnit();
    }
    mgrSound::playSoundById(kHitSound);
    showFellEffect();
}

void yaoqianshuScript::downOneUnit() {
    const int32_t buildingId = getBuildingId();
    mgrDiamondTree::downOneDiamond(buildingId, goldTreeIndex);
    // Must follow the stock change, since the look is computed from the current count.
    adaptDiamondTree();
    const int32_t base = mgrDiamondTree::isGoldGuardKilled(buildingId) ? GUARD_DEAD_REWARD : GUARD_ALIVE_REWARD;
    // Rounds down to whole items: an adapted value of 12.5 pays 12.
    const auto reward =
        static_cast<int64_t>(std::floor(mgrResearch::adaptResearchedValue(REWARD_RESEARCH, static_cast<float>(base))));
    if (mItem* items = mItem::Inst) items->addItem(std::to_string(downItemId), reward, -1, 0, false);
    // The item is already granted here; only the floating text needs the ant to be still in the
    // area.
    if (playerScript* ant = scriptPlayer.get()) {
        const engine::Vector3 p = ant->transform().position();
        mgrGame::showAddText(reward, {p.x, 0, p.z + 1}, downItemId);
    }
    mgrSound::playSoundById(kRewardSound);
}

// The first hit loads the effect and keeps the instance under the look holder; later hits replay
// that instance. Hits that arrive during the load start no second one.
void yaoqianshuScript::showFellEffect() {
    if (engine::GameObject* eff = fellEffectObject.get()) {
        effect_show::playFor(eff, FELL_EFFECT_DUR, fellEffCloseTimer, gameObject());
        return;
    }
    if (effectLoading_) return;
    effectLoading_ = true;
    engine::Ref<yaoqianshuScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(
        downItemId == kDiamondItem ? effDiamond : effCoin,
        [self](std::shared_ptr<engine::PrefabAsset> asset) {
            yaoqianshuScript* s = self.get();
            if (!s) return;
            // Cleared before the checks below, so that after a failed load the next hit can try
            // again.
            s->effectLoading_ = false;
            engine::GameObject* holder = s->shapeHolderObject.get();
            if (!asset || !holder) return;
            engine::GameObject* eff = engine::instantiate(asset->root, holder);
            s->fellEffectObject = engine::Ref<engine::GameObject>(eff);
            effect_show::play(eff);
        },
        DownloadPriority::pri0);
}

// ---- fell area ----

void yaoqianshuFellAreaScript::start() {
    scriptYaoqianshu = engine::Ref<yaoqianshuScript>(gameObject()->getComponentInParent<yaoqianshuScript>(true));
    // The timer's interval is fixed when it starts, so a level change needs a restart for the new
    // fight speed to apply.
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_LEVEL_CHANGED, this, [this] {
        if (hitedPlayerScript) startAttackTimer();
    });
}

void yaoqianshuFellAreaScript::onDestroy() {
    MavEventDispatcher::RemoveEvent(this);
    stopAttackTimer();
}

void yaoqianshuFellAreaScript::onEnter(engine::Collider& other) {
    playerScript* ant = mainAntOf(other);
    yaoqianshuScript* tree = scriptYaoqianshu.get();
    if (!ant || !tree || tree->leftCount() <= 0) return;
    hitedPlayerScript = engine::Ref<playerScript>(ant);
    // The tree compares attackers with this reference; without it the attack events would be
    // dropped.
    tree->scriptPlayer = hitedPlayerScript;
    startAttackTimer();
}

void yaoqianshuFellAreaScript::onExit(engine::Collider& other) {
    if (!mainAntOf(other)) return;
    stopAttackTimer();
    hitedPlayerScript.reset();
    if (yaoqianshuScript* tree = scriptYaoqianshu.get()) tree->scriptPlayer.reset();
}

void yaoqianshuFellAreaScript::startAttackTimer() {
    // Ends the running loop first, so a second enter event or a level change does not leave two
    // loops attacking side by side.
    stopAttackTimer();
    const auto* level = mgrMainRole::getCurrRoleTypeLevelData(ROLE_TYPE::MAIN_ROLE);
    const float speed = level ? level->propertyFightSpeed : 0;
    if (speed <= 0) {
        if (!loggedNoSpeed_) engine::Log::warning("yaoqianshuFellAreaScript: no fight speed, the tree is not attacked");
        loggedNoSpeed_ = true;
        return;
    }
    engine::Ref<yaoqianshuFellAreaScript> self(this);
    // The interval is whole milliseconds: a speed of 1.5 gives floor(666.67) = 666. The loop holds
    // a Ref, so a tick after the area is gone does nothing.
    currTimerUid = mgrGame::addTimerLoopCallByParam(
        gameObject(),
        [self](float) {
            if (auto* s = self.get()) s->onAttackTick();
        },
        {}, static_cast<int64_t>(std::floor(1000 / speed)), 0, true);
}

void yaoqianshuFellAreaScript::stopAttackTimer() {
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    // An empty id means no timer, which makes a second stop do nothing.
    currTimerUid.clear();
}

void yaoqianshuFellAreaScript::onAttackTick() {
    // The loop runs on while the ant is steered, so attacks resume at the next tick after the
    // stick is released. The same holds for a tree that runs empty and is filled again while the
    // ant stays.
    if (JoyStick::activeDir) return;
    yaoqianshuScript* tree = scriptYaoqianshu.get();
    playerScript* ant = hitedPlayerScript.get();
    if (tree && ant && tree->leftCount() > 0) ant->playAttack();
}

// ---- diamond pick-up ----

const engine::FieldList* yaoqianshuZuanshiUnitScript::templateFields() const {
    static const engine::FieldList f{engine::field("effectObject", &yaoqianshuZuanshiUnitScript::effectObject)};
    return &f;
}

void yaoqianshuZuanshiUnitScript::onTriggerEnter(engine::Collider& other) {
    playerScript* ant = mainAntOf(other);
    if (!ant) return;
    if (mItem* items = mItem::Inst) items->addItem("1", 1, -1, 0, false);
    const engine::Vector3 p = ant->transform().position();
    mgrGame::showAddText(1, {p.x - 1, 6, p.z - 2}, kDiamondItem);
    mgrSound::playSoundById(kRewardSound);
    recoverUnit();
}

void yaoqianshuZuanshiUnitScript::rewardUnit() {
    if (mItem* items = mItem::Inst) items->addItem("1", 1, -1, 0, false);
    stageBase* stage = mgrGame::currStageBase.get();
    // Without a stage or main ant only the text is left out; the diamond is granted all the same.
    if (playerScript* ant = stage ? stage->mainRoleScript.get() : nullptr) {
        const engine::Vector3 p = ant->transform().position();
        mgrGame::showAddText(1, {p.x, 0, p.z + 1}, kDiamondItem);
    }
    mgrSound::playSoundById(kRewardSound);
    recoverUnit();
}

void yaoqianshuZuanshiUnitScript::recoverUnit() {
    // Switches the unit off and detaches it before pooling, so it cannot be picked up again and no
    // longer hangs below its old parent. This class does not switch the collider back on, so
    // whoever reuses the unit has to.
    if (auto* c = gameObject()->getComponent<engine::Collider>()) c->setEnabled(false);
    if (engine::GameObject* eff = effectObject.get()) eff->setActive(false);
    gameObject()->setActive(false);
    transform().setParent(nullptr, false);
    Pool::Inst().putByKey(mgrGame::getZuanObjectPoolKey(), engine::Ref<engine::GameObject>(gameObject()));
}
