#pragma once
// The warning bubble over an enemy or the gold guard: scale 0 -> 1 in 0.3 s (OutBounce),
// 0.5 s, -> 0 in 0.3 s (InBounce), then hidden. Nothing while one runs or without a bubble.
#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/tween/Sequence.h"

// seqWarning is set to the running sequence; onEnd (which should clear it) runs at its end.
void playWarningBubble(engine::GameObject* bubble, std::shared_ptr<tween::Sequence>& seqWarning,
                       std::function<void()> onEnd);
