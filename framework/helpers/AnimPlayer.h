#pragma once
// Plays animator states by name at a given speed, or holds a pose.
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class AnimPlayer : public engine::Component {
public:
    static constexpr float kHoldSpeed = 0.000001f;

    void awake() override;
    // The animator of the same object, fetched on first use.
    engine::Animator* animator();
    // Speed below 0 restores the speed recorded at creation.
    void playAnim(const std::string& animName, float normalizedTime = 0, float speed = -1);
    void simulate(const std::string& animName, float normalizedTime);
    void setTrigger(const std::string& name);

    float animOriginSpeed = 1;

private:
    engine::Ref<engine::Animator> _animator;
};
