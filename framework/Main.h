#pragma once
// The entry component: the one persistent object of the run that hosts every manager
// component. Declared ahead with the instance handle and the per-frame event pump; the
// start-up sequence comes later.
#include "platform/engine/Component.h"

class Main : public engine::Component {
public:
    // The running instance: set when the first Main wakes, cleared when it is destroyed.
    static inline Main* Inst = nullptr;
    static inline bool isInited = false;

    void awake() override;
    // Pumps the event bus once per frame.
    void update() override;
    void onDestroy() override;

    static void reset();
};
