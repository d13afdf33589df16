/*
 * Turns one finger's touches into a drag held in JoyStick's static state and moves the sprites to
 * match. onTouchBegin records the finger and start point, onTouchMove reads back the direction,
 * offset and angle after JoyStick::moveDir, and onTouchEnd hides the sprites and ends the drag.
 * JoyStick::activeDir and touchId together decide which events count.
 */
#include "game/ui/hud/CustomJoyStick.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/world/actors/JoyStick.h"
#include "platform/engine/Log.h"

REGISTER_KEZ_CLASS(CustomJoyStick);

void CustomJoyStick::onCreate() {
    on(ui::EventType::TouchBegin, [this](ui::EventContext& e) { onTouchBegin(e); });
    on(ui::EventType::TouchMove, [this](ui::EventContext& e) { onTouchMove(e); });
    on(ui::EventType::TouchEnd, [this](ui::EventContext& e) { onTouchEnd(e); });
    onClick([](ui::EventContext&) {});
    if (auto* arrow = spriteArrow.get()) arrow->setRotation(0);
    setSpritesAlpha(0, 0, 0);
    placeSprites({width() * 0.5f, height() * 0.5f}, true);
    if (auto* area = touchArea.get()) area->setVisible(false);
    JoyStick::isUiMode = true;
}

void CustomJoyStick::on_click_touchArea() { engine::Log::info("---> on_click_touchArea"); }

void CustomJoyStick::setSpritesAlpha(float arrow, float bg, float center) {
    if (auto* n = spriteArrow.get()) n->setAlpha(arrow);
    if (auto* n = spriteBg.get()) n->setAlpha(bg);
    if (auto* n = spriteCenter.get()) n->setAlpha(center);
}

void CustomJoyStick::placeSprites(engine::Vector2 p, bool withArrow) {
    if (auto* n = spriteArrow.get(); n && withArrow) n->setPosition(p.x, p.y);
    if (auto* n = spriteBg.get()) n->setPosition(p.x, p.y);
    if (auto* n = spriteCenter.get()) n->setPosition(p.x, p.y);
}

void CustomJoyStick::onTouchBegin(ui::EventContext& e) {
    // A second finger is ignored while a drag runs, so touchId and touchStart keep belonging to
    // the first.
    if (JoyStick::activeDir) return;
    touchId = e.inputEvent.touchId;
    const engine::Vector2 p = globalToLocal(e.inputEvent.position());
    touchStart = p;
    JoyStick::startDir(p);
    placeSprites(p, true);
    e.captureTouch();
    setSpritesAlpha(1, BG_ALPHA, 1);
    // Sent last, so listeners run after the drag has started and the stick is placed.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
}

void CustomJoyStick::onTouchMove(ui::EventContext& e) {
    if (!JoyStick::activeDir || e.inputEvent.touchId != touchId) return;
    JoyStick::moveDir(globalToLocal(e.inputEvent.position()));
    // Measured from the touch start in local coordinates: start (100, 100), direction (1, 0) and
    // offset 30 put the knob at (130, 100).
    const engine::Vector2 knob = touchStart + JoyStick::uiDirection * JoyStick::offset;
    if (auto* n = spriteCenter.get()) n->setPosition(knob.x, knob.y);
    if (auto* n = spriteArrow.get()) n->setRotation(JoyStick::angle + ARROW_ROTATION_OFFSET);
}

void CustomJoyStick::onTouchEnd(ui::EventContext& e) {
    if (e.inputEvent.touchId != touchId || !JoyStick::activeDir) return;
    touchId = -1;
    setSpritesAlpha(0, 0, 0);
    // The arrow stays where it was; it is invisible by now and the next onTouchBegin places it
    // again.
    placeSprites({width() * 0.5f, height() * 0.5f}, false);
    JoyStick::endDir();
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_END);
}

void CustomJoyStick::dispose() {
    CustomComponent::dispose();
    JoyStick::activeDir = false;
}
