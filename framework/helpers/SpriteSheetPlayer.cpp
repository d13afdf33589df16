/*
 * Steps a sprite renderer through the frames of one animation at a time. play copies the chosen
 * frames into currentSprites and shows the first; update counts leftTime down and moves on when it
 * runs out. An empty currentSprites means nothing is playing, which is how both stop and the end
 * of a non-looping run halt update.
 */
#include "framework/helpers/SpriteSheetPlayer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

const engine::FieldList& SpriteSheetData::fieldList() {
    static const engine::FieldList f{engine::field("name", &SpriteSheetData::name),
                                     engine::field("sprites", &SpriteSheetData::sprites)};
    return f;
}

const engine::FieldList* SpriteSheetPlayer::templateFields() const {
    static const engine::FieldList f{engine::field("fps", &SpriteSheetPlayer::fps),
                                     engine::field("render", &SpriteSheetPlayer::render),
                                     engine::field("anims", &SpriteSheetPlayer::anims)};
    return &f;
}

void SpriteSheetPlayer::awake() {
    // A renderer that is already set wins over the one on this object.
    if (render) return;
    if (auto* r = gameObject()->getComponent<engine::SpriteRenderer>()) {
        render = r;
        return;
    }
    engine::Log::error("找不到SpriteRenderer:" + gameObject()->name());
}

void SpriteSheetPlayer::play(const std::string& name, bool loopIt) {
    for (size_t i = 0; i < anims.size(); ++i) {
        if (anims[i].name != name) continue;
        play(static_cast<int>(i), loopIt);
        return;
    }
}

void SpriteSheetPlayer::play(int animIdx, bool loopIt) {
    // Asking for the current index changes nothing, not even the loop flag, so calling this every
    // frame does not restart the animation.
    if (animIdx < 0 || animIdx >= static_cast<int>(anims.size()) || animIdx == currentAnimIndex) return;
    currentAnimIndex = animIdx;
    loop = loopIt;
    currentAnimName = anims[static_cast<size_t>(animIdx)].name;
    currentSprites = anims[static_cast<size_t>(animIdx)].sprites;
    currentSpriteIdx = 0;
    leftTime = frameTime();
    show(0);
}

void SpriteSheetPlayer::show(int index) {
    if (index < 0 || index >= static_cast<int>(currentSprites.size())) return;
    if (auto* r = render.get()) r->sprite = currentSprites[static_cast<size_t>(index)];
}

void SpriteSheetPlayer::update() {
    if (currentSprites.empty()) return;
    // At 10 fps a frame lasts 0.1; with speed 2 the countdown runs twice as fast, so it stays for
    // about 0.05 seconds.
    leftTime -= engine::Time::deltaTime() * _animSpeed;
    if (leftTime > 0) return;
    int next = currentSpriteIdx + 1;
    if (next >= static_cast<int>(currentSprites.size())) {
        if (!loop) {
            // Cleared before the callback, so frames that the callback sets by playing another
            // animation are not wiped afterwards.
            currentSprites.clear();
            if (onComplateCallback) onComplateCallback(currentAnimName);
            return;
        }
        next = 0;
    }
    currentSpriteIdx = next;
    show(next);
    // The overshoot is dropped and at most one frame advances per update; with fps 0 or less this
    // is 0, giving a new frame on each update while time advances.
    leftTime = frameTime();
}

ENGINE_REGISTER_COMPONENT(SpriteSheetPlayer);
