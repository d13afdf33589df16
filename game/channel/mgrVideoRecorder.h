#pragma once
// The screen-recording manager: a component on the entry object, added by the splash
// scene's manager step. Declared ahead as the component; the recording switch and the
// recorder commands come later.
#include "platform/engine/Component.h"

class mgrVideoRecorder : public engine::Component {
public:
    static inline mgrVideoRecorder* Inst = nullptr;

    void awake() override { Inst = this; }
    void onDestroy() override {
        if (Inst == this) Inst = nullptr;
    }
    // Stops a running screen recording; nothing records yet.
    static void stopRecordGameVideo() {}
    static void reset() { Inst = nullptr; }
};
