#pragma once
// A progress bar: value on a min..max scale (0..100 unless set). A child "bar" is
// stretched to the fraction of its full width; a child "title" shows the whole percent.
#include "platform/ui/Component.h"

namespace ui {

class ProgressBar : public Component {
public:
    NodeKind kind() const override { return NodeKind::ProgressBar; }
    double value() const { return value_; }
    void setValue(double v);
    double max() const { return max_; }
    void setMax(double m);
    double min() const { return min_; }
    void setMin(double m);
    // (value - min) / (max - min), clamped to 0..1.
    double percent() const;

    void constructFromResource() override;
    void setup(const nlohmann::json& j) override;

private:
    void refresh();
    double value_ = 0, max_ = 100, min_ = 0;
    float barFull_ = -1;
};

}  // namespace ui
