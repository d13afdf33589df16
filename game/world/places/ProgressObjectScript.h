#pragma once
// World-space radial progress rings. ProgressObjectScript draws its progress as the
// "_Angle" (0..360) of the material of its child "spriteProgress" and can tween itself to
// a target: totalChangeDur is the time of a full 0..1 change. ProgressUnlockScript binds
// the same kind of sprite and is driven by nothing.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderers.h"

class ProgressObjectScript : public engine::Component {
public:
    static constexpr const char* SPRITE_NAME = "spriteProgress";

    int32_t uId = 0;
    bool bChanging = false;
    float startProgress = 0;
    float targetProgress = 0;
    int64_t startTime = 0;
    float currChangeDur = 0;
    std::function<void()> completedCallback;

    float Progress() const { return progress_; }
    // Stores the value as given and draws clamp(value, 0, 1) x 360 degrees.
    void setProgress(float value);
    void tweenToProgress(float value, std::function<void()> callback, float totalChangeDur);
    void stopTweenProgress() { bChanging = false; }

    void update() override;

private:
    float progress_ = 0;
};

class ProgressUnlockScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> spriteProgressObject;
    engine::Ref<engine::SpriteRenderer> spriteProgressRenderer;
    float progress = 0;
    float totalChangeDur = 2000;
    bool bChanging = false;
    float startProgress = 0;
    float targetProgress = 0;
    int64_t startTime = 0;
    float currChangeDur = 0;
    std::function<void()> completedCallback;

    void awake() override;
};
