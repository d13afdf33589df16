#pragma once
// The food-need tip of a building. Declared ahead with its hide step; the icons and
// counts come later.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class tipFoodIconScript : public engine::Component {
public:
    void hideTip() { gameObject()->setActive(false); }
};
