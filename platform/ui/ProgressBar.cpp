/*
 * Keeps a value on a scale and passes each change through refresh(), which redraws whichever of
 * the two children exist.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace ui {

void ProgressBar::setValue(double v) {
    value_ = v;
    refresh();
}

void ProgressBar::setMax(double m) {
    max_ = m;
    refresh();
}

void ProgressBar::setMin(double m) {
    min_ = m;
    refresh();
}

double ProgressBar::percent() const {
    // An empty or reversed range counts as 0 and avoids dividing by zero.
    if (max_ <= min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
}

void ProgressBar::refresh() {
    if (Node* bar = getChild("bar")) {
        // The full width is taken once, while still negative; later calls scale from it, not from
        // the shortened bar: 200 at 25% gives 50.
        if (barFull_ < 0) barFull_ = bar->width();
        bar->setWidth(static_cast<float>(barFull_ * percent()));
    }
    if (Node* title = getChild("title")) title->setText(std::to_string(std::lround(percent() * 100)) + "%");
}

void ProgressBar::constructFromResource() {
    Component::constructFromResource();
    refresh();
}

void ProgressBar::setup(const nlohmann::json& j) {
    Component::setup(j);
    if (!j.is_object()) return;
    min_ = j.value("min", min_);
    max_ = j.value("max", max_);
    value_ = j.value("value", value_);
    refresh();
}

}  // namespace ui
