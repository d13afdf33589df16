#pragma once
// A price display in the world: a background, a coin icon and a world-space number,
// centred as one group (the icon's left edge and the number's right edge at -Half and
// +Half). adaptUi re-lays it out from the number's current width.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderers.h"

class CustomNumberScript;

class needMoneyContainerScript : public engine::Component {
public:
    static constexpr float needIconWidth = 0.36f;
    static constexpr float iconWithNumberGap = 0.1f;
    static constexpr float marginLR = 0;

    engine::Ref<engine::GameObject> needMoneyIcon;
    engine::Ref<CustomNumberScript> scriptNumber;
    engine::Ref<engine::SpriteRenderer> rendererBg;

    void start() override { adaptUi(); }
    void adaptUi();

    const engine::FieldList* templateFields() const override;
};

