/*
 * Maps the pointer's position along the width to a value, at touch begin and on each move.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace ui {

Slider::Slider() {
    setOpaque(true);
    on(EventType::TouchBegin, [this](EventContext& ctx) {
        // Capture keeps the moves coming after the pointer leaves the slider.
        ctx.captureTouch();
        dragTo(ctx.inputEvent);
    });
    on(EventType::TouchMove, [this](EventContext& ctx) { dragTo(ctx.inputEvent); });
}

void Slider::dragTo(const InputEvent& ev) {
    if (width() <= 0) return;
    engine::Vector2 local = globalToLocal(ev.position());
    if (std::isnan(local.x)) return;
    // With range 0 to 10 and width 200, x 50 gives 2.5, or 3 in whole numbers.
    double f = std::clamp(static_cast<double>(local.x / width()), 0.0, 1.0);
    double v = min_ + f * (max_ - min_);
    if (whole_) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    dispatch(EventType::Changed);
}

void Slider::setup(const nlohmann::json& j) {
    Component::setup(j);
    if (!j.is_object()) return;
    min_ = j.value("min", min_);
    max_ = j.value("max", max_);
    value_ = j.value("value", value_);
    whole_ = j.value("wholeNumbers", whole_);
}

}  // namespace ui
