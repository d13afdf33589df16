/*
 * Animates an icon on two parallel clocks: a timer loop swaps sprites while a tween sequence
 * scales the object in and out. Playing starts both after ending any earlier pair, and the end of
 * the sequence stops the loop, as does destruction. The start hook must have run first, since it
 * gathers the sprite arrays that the loop indexes by emoji type; until then a play request is
 * dropped without its callback.
 */
#include "game/world/actors/emojiScript.h"

#include "framework/core/Tools.h"
#include "game/state/mgrGame.h"
#include "platform/engine/FieldExtras.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(emojiScript);

const engine::FieldList* emojiScript::templateFields() const {
    static const engine::FieldList f{engine::field("ViewRenderer", &emojiScript::ViewRenderer),
                                     engine::field("idleSpriteArr1", &emojiScript::idleSpriteArr1),
                                     engine::field("idleSpriteArr2", &emojiScript::idleSpriteArr2),
                                     engine::field("idleSpriteArr3", &emojiScript::idleSpriteArr3)};
    return &f;
}

void emojiScript::start() {
    idleArrList = {idleSpriteArr1, idleSpriteArr2, idleSpriteArr3};
    // May lie past the end of a short array; the wrap in the loop corrects it: 5 with four frames
    // becomes 6, then 0.
    spriteIndex = Tools::random(1, 5);
    bInited = true;
}

void emojiScript::onDestroy() {
    stopFrames();
    if (emojiSeq) emojiSeq->kill();
}

void emojiScript::stopFrames() {
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    // An empty id marks the loop as stopped, so a repeated call does nothing.
    currTimerUid.clear();
}

void emojiScript::play(int32_t emojiType, std::function<void()> callback) {
    if (!bInited) return;
    emojiTypeIndex = emojiType;
    stopFrames();
    engine::Ref<emojiScript> self(this);
    currTimerUid = mgrGame::addTimerLoopCallByParam(
        gameObject(),
        [self](float dt) {
            if (auto* s = self.get()) s->onTimerLoop(dt);
        },
        {}, FRAME_MS, 0, false);
    if (emojiSeq) emojiSeq->kill();
    engine::Transform& t = transform();
    t.setLocalScale({0, 0, 0});
    auto in = tween::scale(t, 1.0f, 0.5f);
    in->setEase(tween::Ease::InBounce);
    auto out = tween::scale(t, 0.0f, 0.5f);
    out->setEase(tween::Ease::OutBounce);
    emojiSeq = tween::sequence();
    emojiSeq->append(in).appendInterval(2.0f).append(out).appendCallback([self, callback = std::move(callback)] {
        if (emojiScript* s = self.get()) {
            s->stopFrames();
            s->transform().setLocalScale({0, 0, 0});
        }
        // Outside the component check, so the caller is told even if the reference no longer
        // resolves.
        if (callback) callback();
    });
}

// Changes only the index, so a loop already running takes its frames from the newly chosen array
// at its next tick.
void emojiScript::resetPassenger() { emojiTypeIndex = Tools::random(0, 2); }

void emojiScript::onTimerLoop(float dt) {
    (void)dt;
    if (emojiTypeIndex < 0 || emojiTypeIndex >= static_cast<int32_t>(idleArrList.size())) return;
    tmpObjectList = idleArrList[static_cast<size_t>(emojiTypeIndex)];
    if (tmpObjectList.empty()) return;
    spriteIndex += 1;
    if (spriteIndex >= static_cast<int32_t>(tmpObjectList.size())) spriteIndex = 0;
    if (engine::SpriteRenderer* r = ViewRenderer.get()) r->sprite = tmpObjectList[static_cast<size_t>(spriteIndex)];
}
