#pragma once
// One egg hole of an incubator building. Declared ahead with its slot index and super
// flag; the egg drops, the revival of tired ants and the markers come later.
#include <cstdint>

#include "platform/engine/Component.h"

class eggDropHoleScript : public engine::Component {
public:
    int32_t eggIndex = 0;
    bool bSuper = false;
    // Times the markers were refreshed.
    int32_t adaptHoleUiCount = 0;

    // Refreshes the hole's markers and egg count.
    void adaptHoleUi() { ++adaptHoleUiCount; }

    const engine::FieldList* templateFields() const override;
};
