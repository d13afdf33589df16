#pragma once
// A popping emoji icon: play(type) pops it in (0.5 s), holds it 2 s and pops it out,
// cycling the frames of sprite array `type` every 30 ms meanwhile; an empty array shows
// no frame. The renderer and the three sprite arrays are template fields (sprite paths).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderers.h"
#include "platform/tween/Sequence.h"

class emojiScript : public engine::Component {
public:
    using SpriteArr = std::vector<std::shared_ptr<engine::Sprite>>;
    static constexpr int64_t FRAME_MS = 30;

    engine::Ref<engine::SpriteRenderer> ViewRenderer;
    SpriteArr idleSpriteArr1, idleSpriteArr2, idleSpriteArr3;
    std::vector<SpriteArr> idleArrList;
    int32_t emojiTypeIndex = 0;
    int32_t spriteIndex = 0;
    bool bInited = false;
    std::string currTimerUid;
    tween::SequencePtr emojiSeq;
    SpriteArr tmpObjectList;

    void start() override;
    void onDestroy() override;
    void play(int32_t emojiType, std::function<void()> callback);
    void resetPassenger();
    void onTimerLoop(float dt);
    const engine::FieldList* templateFields() const override;

private:
    void stopFrames();
};
