/*
 * Registers the component and binds lineNo and stepNo as template fields, so that each placed
 * container can carry its own pair; both default to 0.
 */
#include "game/world/places/AssistantToDropMovePathContainerScript.h"

#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(AssistantToDropMovePathContainerScript);

const engine::FieldList* AssistantToDropMovePathContainerScript::templateFields() const {
    static const engine::FieldList f{engine::field("lineNo", &AssistantToDropMovePathContainerScript::lineNo),
                                     engine::field("stepNo", &AssistantToDropMovePathContainerScript::stepNo)};
    return &f;
}
