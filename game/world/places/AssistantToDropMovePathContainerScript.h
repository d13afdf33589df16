#pragma once
// A container of path points placed in the map or stage template: its direct children
// are the points of line `lineNo`, step `stepNo`. The stage root collects them.
#include <cstdint>

#include "platform/engine/Component.h"

class AssistantToDropMovePathContainerScript : public engine::Component {
public:
    int32_t lineNo = 0;
    int32_t stepNo = 0;

    const engine::FieldList* templateFields() const override;
};
