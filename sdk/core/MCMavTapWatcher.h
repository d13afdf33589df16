#pragma once
// Classifies each release of the primary pointer by the top corners of the screen (squares
// of 250 pixels) and hands "1" (top-left), "2" (top-right) or "0" to MCMavManager.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class MCMavTapWatcher : public engine::Component {
public:
    static inline const std::string TAG = "MCMavTapWatcher";
    static constexpr float CORNER_SIZE = 250;

    // The watcher: the stored one, else one already in the scene, else a new one on a
    // persistent object "MCMavManager".
    static MCMavTapWatcher& Instance();
    // "1", "2" or "0" for a screen position (pixels, origin bottom-left).
    static std::string classify(engine::Vector2 position);

    void update() override;

    static void reset() { _instance.reset(); }

private:
    static inline engine::Ref<MCMavTapWatcher> _instance;
};
