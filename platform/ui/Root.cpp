/*
 * Fits the root node to the screen and converts between stage and engine positions. Setting a
 * design size forces a recomputation; after that, work is done only when the screen size differs
 * from the remembered one.
 */
#include "platform/ui/Root.h"

#include <algorithm>

#include "platform/engine/Screen.h"
#include "platform/ui/Stage.h"

namespace ui {

Root::Root() {
    setName("Root");
    setOpaque(true);
}

Root& Root::inst() { return *Stage::inst().root(); }

void Root::setContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode mode) {
    designW_ = designWidth;
    designH_ = designHeight;
    mode_ = mode;
    // No real width equals -1, so the call below recomputes even on an unchanged screen.
    screenW_ = -1;
    applyScreenSize();
}

bool Root::applyScreenSize() {
    int sw = engine::Screen::width(), sh = engine::Screen::height();
    if (sw == screenW_ && sh == screenH_) return false;
    screenW_ = sw;
    screenH_ = sh;
    float s = 1;
    if (designW_ > 0 && designH_ > 0 && sw > 0 && sh > 0) {
        float sx = static_cast<float>(sw) / static_cast<float>(designW_);
        float sy = static_cast<float>(sh) / static_cast<float>(designH_);
        switch (mode_) {
            case ScreenMatchMode::MatchWidthOrHeight: s = std::min(sx, sy); break;
            case ScreenMatchMode::MatchWidth: s = sx; break;
            case ScreenMatchMode::MatchHeight: s = sy; break;
        }
    }
    setScale(s, s);
    setSize(static_cast<float>(sw) / s, static_cast<float>(sh) / s);
    return true;
}

engine::Vector2 Root::stageToScreen(engine::Vector2 p) {
    // The flip is its own inverse: on a screen 1000 high, y 200 becomes 800 and back.
    return {p.x, static_cast<float>(engine::Screen::height()) - p.y};
}

engine::Vector2 Root::screenToStage(engine::Vector2 p) {
    return {p.x, static_cast<float>(engine::Screen::height()) - p.y};
}

Node* Root::hitLocal(engine::Vector2 p) {
    // Children come first; the fallback then claims the point wherever it lies.
    if (Node* n = Component::hitLocal(p)) return n;
    return this;
}

}  // namespace ui
