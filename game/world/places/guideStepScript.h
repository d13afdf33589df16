#pragma once
// Marks the target of a stage guide row on the map by its stage_guide_db id.
#include <cstdint>

#include "platform/engine/Component.h"

class guideStepScript : public engine::Component {
public:
    int32_t stepId = 0;  // template field

    const engine::FieldList* templateFields() const override;
};
