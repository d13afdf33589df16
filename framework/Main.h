#pragma once
// The entry component: the one object of the boot scene that lives for the whole run and
// hosts every manager component. It pumps the event bus once per frame (before, during
// and after start-up) and runs the start sequence once per run:
//   command bridge, channel manager and base channel information, "time:" log line,
//   resource bundle manager -> manifest ready -> orientation poll every 0.1 s until the
//   device is upright portrait -> 0.5 s -> startGame (UI design size, Director layers,
//   UI classes, loader class, preload list) -> enterScene (atlas requests, start-up
//   counter on mainBg's 3D text label) -> the loading package, retried 3 s after each
//   failure while the counter restarts -> the splash scene with the loading panel.
// Waits use real time (routines and framework timers), so they run at time scale 0 too.
//
// mainBg, mainCameraObject and mainLight are set by the boot scene, never by code. A boot
// scene without mainBg is logged and starts without the counter.
#include <cstdint>
#include <string>

#include "framework/core/Timer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/RefField.h"
#include "platform/engine/Routine.h"

namespace engine {
class TextMesh;
}

class Main : public engine::Component {
public:
    static constexpr const char* LOAD_PACKAGE = "Assets/Game/kev/load/load";
    static constexpr const char* LOAD_DESCRIPTOR = "Assets/Game/kev/load/load_kez.bytes";
    static constexpr const char* SPRITE_ATLAS_PATH = "Assets/Game/res/spriteatlas/{0}.spriteatlas";
    static constexpr float kOrientationPoll = 0.1f;
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kCounterTick = 0.1f;
    static constexpr float kLoadRetry = 3.0f;
    static constexpr int32_t kCounterMax = 99;

    // The running instance: set when the first Main wakes, cleared when it is destroyed.
    static inline Main* Inst = nullptr;
    // The start sequence has begun; a second instance skips it.
    static inline bool isInited = false;

    engine::Ref<engine::GameObject> mainBg;
    engine::Ref<engine::GameObject> mainCameraObject;
    engine::Ref<engine::Light> mainLight;

    TimerPtr currFontFakeTimer;
    int32_t fakeProgressValue = 0;

    void awake() override;
    void start() override;
    // Pumps the event bus once per frame.
    void update() override;
    void onDestroy() override;
    const engine::FieldList* templateFields() const override;

    void checkOrientation();
    engine::Routine startLater(float time);
    void startGame();
    void enterScene();
    void preloadLoadRes();
    // Nothing calls it.
    void loadFont() { enterScene(); }

    // The label that shows the counter (null when none).
    engine::TextMesh* counterLabel() const { return counterLabel_.get(); }
    // Runs the start sequence (this instance is the first one).
    bool runsStartSequence() const { return first_; }
    // Attempts at the loading package so far.
    int32_t loadAttempts() const { return loadAttempts_; }

    static void reset();

private:
    engine::Routine orientationPoll();
    void onLoadPackage(bool ok);
    void tickCounter();

    bool first_ = false;
    int32_t loadAttempts_ = 0;
    engine::Ref<engine::TextMesh> counterLabel_;
};
