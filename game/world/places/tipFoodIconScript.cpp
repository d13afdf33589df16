/*
 * Registers the food tip with the template system and turns its two visible parts off on request.
 */
#include "game/world/places/tipFoodIconScript.h"

#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(tipFoodIconScript);

void tipFoodIconScript::hide() {
    // Each reference is checked by itself, so a tip whose template leaves one unset still has the
    // other turned off.
    if (auto* bg = bgObjectSpriteRenderer.get()) bg->gameObject()->setActive(false);
    if (auto* holder = tipHolderObject.get()) holder->setActive(false);
}

const engine::FieldList* tipFoodIconScript::templateFields() const {
    static const engine::FieldList f{
        engine::field("bgObjectSpriteRenderer", &tipFoodIconScript::bgObjectSpriteRenderer),
        engine::field("tipHolderObject", &tipFoodIconScript::tipHolderObject),
        engine::field("foodBgInitHeight", &tipFoodIconScript::foodBgInitHeight),
        engine::field("perIconHeight", &tipFoodIconScript::perIconHeight)};
    return &f;
}
