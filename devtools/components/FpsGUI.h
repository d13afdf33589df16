#pragma once
// Frame-rate overlay: counts frames and, at least 0.5 s of real time after the previous
// measurement, stores the rate; the GUI pass draws "FPS:" + the rate (font size 30, black)
// below a vertical space. Real time, so it keeps measuring at time scale 0.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/StaticReset.h"

class FpsGUI : public engine::Component {
public:
    static constexpr double kInterval = 0.5;
    static constexpr int kFontSize = 30;

    // The last measured frames per second.
    static inline int32_t value = 0;
    int32_t offsetSpace = 500;

    void awake() override;
    void update() override;
    void onGUI() override;
    const engine::FieldList* templateFields() const override;

private:
    static inline const bool kReset = engine::StaticReset::add("FpsGUI", [] { value = 0; });
    float _loop = 0;     // frames since the last measurement
    double _time = 0;    // real time of the last measurement
};
