#pragma once
// What the tutorial overlay shows for one guide step.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Node.h"

// What a step's mask does (PanelGuideContext::maskType and type).
enum class E_GUIDE_MASK_TYPE : int32_t { mask_click = 0, mask_noclick = 1, nomask_click = 2, nomask_noclick = 3 };

struct PanelGuideContext {
    // The node to highlight; may be null.
    engine::Ref<ui::Node> target;
    // The nodes of a drag path, or none.
    std::optional<std::vector<engine::Ref<ui::Node>>> dragTargets;
    float extraArena = 0;
    // Tip text; empty hides the bubble.
    std::string content;
    // Tip position as fractions of the panel.
    engine::Vector2 widget;
    int32_t type = 0;
    float tipDelayTime = 0;
    bool bScene = false;
    int32_t maskType = 0;  // an E_GUIDE_MASK_TYPE
};
