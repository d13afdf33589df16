#pragma once
// A slider: value on a min..max scale set by code or dragged by the player. A touch on
// the slider captures the touch and sets the value from the pointer's position along the
// width; each change made by the player sends Changed (changes by code send nothing).
#include "platform/ui/Component.h"

namespace ui {

class Slider : public Component {
public:
    Slider();
    NodeKind kind() const override { return NodeKind::Slider; }
    double value() const { return value_; }
    void setValue(double v) { value_ = v; }
    double max() const { return max_; }
    void setMax(double m) { max_ = m; }
    double min() const { return min_; }
    void setMin(double m) { min_ = m; }
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool w) { whole_ = w; }
    ListenerId onChanged(Listener fn) { return on(EventType::Changed, std::move(fn)); }

    void setup(const nlohmann::json& j) override;

private:
    void dragTo(const InputEvent& ev);
    double value_ = 0, max_ = 100, min_ = 0;
    bool whole_ = false;
};

}  // namespace ui
