/*
 * Registers the guide target component and exposes its stepId, so a template can set the id.
 */
#include "game/world/places/guideStepScript.h"

#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(guideStepScript);

const engine::FieldList* guideStepScript::templateFields() const {
    static const engine::FieldList f{engine::field("stepId", &guideStepScript::stepId)};
    return &f;
}
