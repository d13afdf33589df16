/*
 * Runs the start-up of the rooms and keeps their texts, holders and eggs in step with notices. The
 * queen's room works as a loop: start or a level-up raises leftNeedGenEggCount, tryGenOneEgg takes
 * one and sets bGeningEgg, layEgg follows after a delay, and the end of the egg's jump clears the
 * flag and calls tryGenOneEgg again until nothing is owed. The holder rooms share one start, which
 * finds the holders, registers events if an id is set and then calls the hook afterStart.
 */
#include "game/world/places/RoomBuildingScripts.h"

#include <string>
#include <vector>

#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/helpers/ObjExtentions.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/world/EffectShow.h"
#include "game/world/places/DropJump.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(baseQueneDeliveryBuildingScript);
ENGINE_REGISTER_COMPONENT(baseIncubateBuildingScript);
ENGINE_REGISTER_COMPONENT(baseFoodStoreBuildingScript);
ENGINE_REGISTER_COMPONENT(baseGeneticBuildingScript);
ENGINE_REGISTER_COMPONENT(MainRoleUpgradeScript);

namespace {
// The building id carried by an unlock notice (decimal text).
bool isOwnIdPayload(const std::any& e, int32_t id) {
    // The pointer form of any_cast gives null for a payload of another type, so such a notice is
    // ignored instead of throwing. Id 0 never matches.
    const auto* text = std::any_cast<std::string>(&e);
    return text && id != 0 && *text == std::to_string(id);
}

void setText(engine::TextMesh* mesh, std::string text) {
    if (mesh) mesh->text = std::move(text);
}
}  // namespace

// ---- queen ----

void baseQueneDeliveryBuildingScript::start() {
    baseBuildingScript::start();
    carryHolder = engine::Ref<engine::GameObject>(gameObject()->findInDescendants(CARRY_HOLDER_NAME));
    if (_buildingId != 0) {
        updateShowCount();
        using D = MavEventDispatcher;
        D::RegisterEvent(BASE_MSG::MSG_QUENE_DELIVERY_MEAT_CHANGED, this, [this](const std::any&) { adaptQueneInfo(); });
        D::RegisterEvent(BASE_MSG::MSG_QUENE_DELIVERY_LVUP_SUCCESSED, this, [this](const std::any&) { onQueneLevelUp(); });
    }
    adaptQueneInfo();
    engine::GameObject* body = unlockObject.get();
    // Must be set before the owed eggs are handled below, because tryGenOneEgg plays the laying
    // state on it at once.
    queneAnimator = engine::Ref<engine::Animator>(body ? body->getComponentInChildren<engine::Animator>(true) : nullptr);
    // Eggs are not saved: every level the queen reached owes one egg until it has gone
    // into an incubator.
    const int32_t owed = mgrQueneDeliveryBuilding::getQueneLevel() - mgrIncubateBuilding::getToaalDropedEggCount();
    // A level index of 3 with 1 egg dropped leaves 2 owed; a result of zero or less starts
    // nothing.
    if (owed > 0) {
        leftNeedGenEggCount = owed;
        tryGenOneEgg();
    }
}

void baseQueneDeliveryBuildingScript::adaptQueneInfo() {
    // The stored level counts from 0, so index 0 is shown as 1.
    setText(textLevel.get(), Format::format("等级:{0}", mgrQueneDeliveryBuilding::getQueneLevel() + 1));
    const auto progress = mgrQueneDeliveryBuilding::getLvupProgress();
    setText(textMeatCount.get(), Format::format("{0}/{1}", progress[0], progress[1]));
}

void baseQueneDeliveryBuildingScript::onMsgUnlockNewBuiding(const std::any& e) {
    if (isOwnIdPayload(e, _buildingId)) updateShowCount();
}

void baseQueneDeliveryBuildingScript::onQueneLevelUp() {
    adaptQueneInfo();
    // Counted even while an egg is being laid; tryGenOneEgg then returns at once, and the end of
    // the current jump picks up the new egg.
    leftNeedGenEggCount += 1;
    tryGenOneEgg();
}

void baseQueneDeliveryBuildingScript::tryGenOneEgg() {
    // bGeningEgg stays set from here until the egg has landed, so with 3 owed eggs the second
    // starts only after the first jump. childByName is asked each time, so a missing holder leaves
    // the count untouched.
    if (leftNeedGenEggCount <= 0 || bGeningEgg || !gameObject()->childByName(CARRY_HOLDER_NAME)) return;
    bGeningEgg = true;
    --leftNeedGenEggCount;
    if (auto* animator = queneAnimator.get()) animator->play(LAY_STATE_NAME, 0);
    effect_show::play(effbornEggObj.get());
    engine::Ref<baseQueneDeliveryBuildingScript> self(this);
    Timer::callLater(
        LAY_DELAY_SECONDS,
        [self] {
            if (auto* s = self.get()) s->layEgg();
        },
        gameObject());
}

void baseQueneDeliveryBuildingScript::layEgg() {
    engine::GameObject* holder = carryHolder.get();
    // Falls back to a fresh lookup when the reference found at start is empty or its object is
    // gone.
    if (!holder) holder = gameObject()->childByName(CARRY_HOLDER_NAME);
    engine::GameObject* egg = holder ? mgrGame::genCarryFoodObject(mgrGame::FOOD_ID_EGG, holder) : nullptr;
    // The flag must be released here too, or later calls of tryGenOneEgg would all return early.
    if (!egg) {
        bGeningEgg = false;
        return;
    }
    // The egg is created under the holder, so it is first moved to the queen to make the jump
    // start there.
    if (engine::Animator* animator = queneAnimator.get())
        egg->transform().setPosition(animator->transform().position());
    auto* food = egg->getComponent<carryFoodObjectScript>();
    // Not idle while in the air; the end of the sequence sets it back to true.
    if (food) food->bIdle = false;

    engine::Ref<baseQueneDeliveryBuildingScript> self(this);
    engine::Ref<carryFoodObjectScript> foodRef(food);
    engine::Ref<engine::GameObject> holderRef(holder);
    auto seq = dropjump::start(*egg, engine::Vector3::zero());
    // Joined to the jump, so the egg scales to 1 while it flies and the sequence completes once
    // for both.
    seq->join(tween::scale(egg->transform(), 1.0f, dropjump::SECONDS));
    seq->onComplete([self, foodRef, holderRef] {
        if (auto* f = foodRef.get()) f->bIdle = true;
        mgrGame::repositionCarryObject(holderRef.get());
        if (auto* s = self.get()) {
            // Cleared before the call below, which would otherwise see a laying in progress and
            // stop the chain.
            s->bGeningEgg = false;
            s->tryGenOneEgg();
        }
    });
}

const engine::FieldList* baseQueneDeliveryBuildingScript::templateFields() const {
    static const engine::FieldList f{baseFieldList(),
                                     {engine::field("textLevel", &baseQueneDeliveryBuildingScript::textLevel),
                                      engine::field("textMeatCount", &baseQueneDeliveryBuildingScript::textMeatCount),
                                      engine::field("effbornEggObj", &baseQueneDeliveryBuildingScript::effbornEggObj)}};
    return &f;
}

// ---- incubator and food store ----

void baseHolderBuildingScript::start() {
    baseBuildingScript::start();
    dropHolder1 = engine::Ref<engine::GameObject>(ObjExtentions::FindChild(gameObject(), DROP_HOLDER_NAME));
    carryHolder = engine::Ref<engine::GameObject>(ObjExtentions::FindChild(gameObject(), CARRY_HOLDER_NAME));
    if (_buildingId != 0) {
        updateShowCount();
        registerOwnEvents();
    }
    adaptAntHolder(-1);
    afterStart();
}

void baseHolderBuildingScript::refreshRoom() {
    updateShowCount();
    adaptAntHolder(-1);
}

void baseHolderBuildingScript::onMsgUnlockNewBuiding(const std::any& e) {
    if (isOwnIdPayload(e, _buildingId)) refreshRoom();
}

void baseHolderBuildingScript::onMsgBuildingIndexIncubateCompleted(const std::any& e) {
    const auto* texts = std::any_cast<std::vector<std::string>>(&e);
    // Only the first text is compared. A payload of another type, an empty list or a building
    // without an id is ignored.
    if (texts && !texts->empty() && _buildingId != 0 && texts->front() == std::to_string(_buildingId)) refreshRoom();
}

void baseFoodStoreBuildingScript::registerOwnEvents() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_FOOD_STORE_MEAT_CHANGED, this,
                                      [this](const std::any&) { adaptMeatCount(); });
}

void baseFoodStoreBuildingScript::adaptMeatCount() {
    setText(textMeatCount.get(), Format::format("{0}", mgrFoodStoreBuilding::getMeatCount()));
}

const engine::FieldList* baseFoodStoreBuildingScript::templateFields() const {
    static const engine::FieldList f{baseFieldList(),
                                     {engine::field("textMeatCount", &baseFoodStoreBuildingScript::textMeatCount)}};
    return &f;
}
