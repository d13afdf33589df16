/*
 * Drives the animator of its own object: playAnim sets the speed before starting the state on
 * layer 0, and simulate reuses it with a near-zero speed to hold a pose.
 */
#include "framework/helpers/AnimPlayer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"

void AnimPlayer::awake() {
    if (auto* a = animator()) animOriginSpeed = a->speed;
}

engine::Animator* AnimPlayer::animator() {
    if (!_animator && gameObject()) _animator = gameObject()->getComponent<engine::Animator>();
    return _animator.get();
}

void AnimPlayer::playAnim(const std::string& animName, float normalizedTime, float speed) {
    engine::Animator* a = animator();
    if (!a || animName.empty()) return;
    // The speed stays on the animator, so a held pose remains slowed until a later playAnim
    // changes it.
    a->speed = speed < 0 ? animOriginSpeed : speed;
    a->play(animName, 0, normalizedTime);
}

void AnimPlayer::simulate(const std::string& animName, float normalizedTime) {
    playAnim(animName, normalizedTime, kHoldSpeed);
}

void AnimPlayer::setTrigger(const std::string& name) {
    if (auto* a = animator()) a->setTrigger(name);
}

ENGINE_REGISTER_COMPONENT(AnimPlayer);
