#pragma once
// A pooled flying icon: a 1 x 1 component with one centred picture loader and tween
// recipes. It never removes itself: whoever takes one adds it to a layer, starts one
// recipe and gives it back from the recipe's finish callback.
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"

class IconAnim : public ui::Component {
public:
    IconAnim();

    void setUrl(const std::string& url);
    // Along a curve (radius rate 0.5, 10 points; radiusRate is not used) over time
    // seconds of game time, then callback when given.
    void bezierTo(float time, engine::Vector3 from, engine::Vector3 to, float radiusRate,
                  std::function<void()> callback = {});
    // Scale 1.5 x scale at fromPos, a 0.2 s out-sine burst to a point 50 to 150 px away
    // at an angle from 0 to pi, then a curve (radius rate 0.3) to toPos over time
    // +- 0.2 s while the scale tweens to scale; then onFinish. Game time.
    void burstOutAndJumpTo(float time, engine::Vector2 fromPos, engine::Vector2 toPos, float scale,
                           std::function<void()> onFinish = {});
    // The same with a pause of delayTime seconds after the icon is placed and scaled.
    void burstOutAndJumpTo1(float delayTime, float time, engine::Vector2 fromPos, engine::Vector2 toPos, float scale,
                            std::function<void()> onFinish = {});
    // Real time: scale 1.5 x scale at fromPos, a pause of delayTime, a 0.5 s out-sine move
    // straight to toPos while the scale tweens to scale over time +- 0.2 s; onFinish at
    // delayTime + max(0.5, that time).
    void burstOutAndJumpTo2(float delayTime, float time, engine::Vector2 fromPos, engine::Vector2 toPos, float scale,
                            std::function<void()> onFinish = {});
    // A texture by resource key through the framework loader; nothing for an empty key.
    void loadFromAA(const std::string& res);

    engine::Ref<ui::Loader> loader;
};
