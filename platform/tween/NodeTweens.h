#pragma once
// Tweens on UI node properties. The target of each is the node; a disposed node ends
// the tween quietly.
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Node.h"

namespace tween {

TweenPtr moveX(ui::Node* n, float to, float duration);
TweenPtr moveY(ui::Node* n, float to, float duration);
TweenPtr move(ui::Node* n, engine::Vector2 to, float duration);
TweenPtr scale(ui::Node* n, engine::Vector2 to, float duration);
TweenPtr scale(ui::Node* n, float uniform, float duration);
TweenPtr fade(ui::Node* n, float alpha, float duration);
TweenPtr rotate(ui::Node* n, float degrees, float duration);

}  // namespace tween
