#pragma once
// Particle check: when the editor validates its values with `refresh` set, it clears the
// flag and logs the start-lifetime curve of the particle system on its object.
#include "platform/engine/Component.h"

class TestTools : public engine::Component {
public:
    float dis = 0.3f;
    bool refresh = false;

    void onValidate() override;
    const engine::FieldList* templateFields() const override;
};
