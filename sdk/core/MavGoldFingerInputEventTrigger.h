#pragma once
// The focus-event component on the developer panel's text fields: taking focus hands the
// field to the panel's keyboard; losing it changes nothing.
#include <string>

#include "platform/engine/Canvas.h"

class MavGoldFingerInputEventTrigger : public engine::EventTrigger {
public:
    static inline const std::string TAG = "MavGoldFingerInputEventTrigger";

    MavGoldFingerInputEventTrigger();
    void OnSelect();
    void OnDeselect();
};
