/*
 * Hands idle pieces of a pile to the ants standing at the spot. getValidCarryObject picks the
 * piece, and canCarryFood asks the same question without an ant. Each doHitedHandle step works
 * from the registered main ant and the helper list, and serves the main ant before the helpers.
 */
#include "game/world/places/enemyDeadFoodCarryAreaScript.h"

#include "game/world/actors/JoyStick.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(enemyDeadFoodCarryAreaScript);

engine::GameObject* enemyDeadFoodCarryAreaScript::getValidCarryObject(baseRoleScript* roleScript) {
    (void)roleScript;
    engine::GameObject* pile = carryHolder.get();
    if (!pile) return nullptr;
    // Walks from the last child to the first, so of three idle pieces child 2 goes first. Children
    // without the food component, or not idle, are passed over.
    for (int i = pile->childCount() - 1; i >= 0; --i) {
        engine::GameObject* piece = pile->child(i);
        auto* food = piece->getComponent<carryFoodObjectScript>();
        if (food && food->bIdle) return piece;
    }
    return nullptr;
}

bool enemyDeadFoodCarryAreaScript::canCarryFood() { return getValidCarryObject(nullptr) != nullptr; }

void enemyDeadFoodCarryAreaScript::onMainRoleCarryAreaTriggerEnter(playerScript* role) {
    if (!hitedPlayerScript) hitedPlayerScript = engine::Ref<playerScript>(role);
}

void enemyDeadFoodCarryAreaScript::onMainRoleCarryAreaTriggerExit(playerScript* role) {
    if (hitedPlayerScript.get() == role) hitedPlayerScript.reset();
}

void enemyDeadFoodCarryAreaScript::doHitedHandle() {
    // References to ants that are gone are dropped first, so the empty test below counts live ants
    // only.
    std::erase_if(hitedAssistantScriptList, [](const engine::Ref<baseAssistantPlayerScript>& r) { return !r; });
    if (!hitedPlayerScript && hitedAssistantScriptList.empty()) return;
    if (playerScript* player = hitedPlayerScript.get(); player && !JoyStick::activeDir) {
        const HandOver r = handOver(player);
        if (r != HandOver::Refused) return;  // nothing to give, or taken
    }
    const auto ants = hitedAssistantScriptList;  // a hand-over may change the list
    for (const auto& ref : ants) {
        baseAssistantPlayerScript* ant = ref.get();
        if (!ant || ant->assistantStep != TO_OUT_STEP) continue;
        // An empty pile ends the round, since later ants would find nothing either; an ant that
        // refuses is merely skipped.
        if (handOver(ant) == HandOver::None) break;
    }
}

const engine::FieldList* enemyDeadFoodCarryAreaScript::templateFields() const {
    static const engine::FieldList f{engine::field("carryHolder", &enemyDeadFoodCarryAreaScript::carryHolder)};
    return &f;
}
