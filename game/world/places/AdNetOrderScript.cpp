/*
 * Registers the order component, binds its effect object to the template field "inEffObject", and
 * has effect_show play that object for IN_EFFECT_DUR using inEffCloseTimer.
 */
#include "game/world/places/AdNetOrderScript.h"

#include "game/world/EffectShow.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(AdNetOrderScript);

const engine::FieldList* AdNetOrderScript::templateFields() const {
    static const engine::FieldList f{engine::field("inEffObject", &AdNetOrderScript::inEffObject)};
    return &f;
}

void AdNetOrderScript::showInEffect() {
    effect_show::playFor(inEffObject.get(), IN_EFFECT_DUR, inEffCloseTimer, gameObject());
}
