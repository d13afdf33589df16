#include "game/world/places/eggDropHoleScript.h"

#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(eggDropHoleScript);

const engine::FieldList* eggDropHoleScript::templateFields() const {
    static const engine::FieldList f{engine::field("eggIndex", &eggDropHoleScript::eggIndex),
                                     engine::field("bSuper", &eggDropHoleScript::bSuper)};
    return &f;
}
