#pragma once
// A building's floating tip of the food it needs. The buildings only ever hide it: show
// takes the needs and shows nothing; hide turns the background and the icon holder off.
#include <vector>

#include "game/world/places/baseBuildingScript.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderers.h"

class tipFoodIconScript : public engine::Component {
public:
    // ---- template fields ----
    engine::Ref<engine::SpriteRenderer> bgObjectSpriteRenderer;
    engine::Ref<engine::GameObject> tipHolderObject;
    float foodBgInitHeight = 0.42f;
    float perIconHeight = 0.7f;

    void show(const std::vector<CustomerFoodInfo>& infoList) { (void)infoList; }
    void hide();
    void hideTip() { hide(); }

    const engine::FieldList* templateFields() const override;
};
