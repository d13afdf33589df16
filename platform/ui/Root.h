#pragma once
// The UI root: the top of the node tree, sized to the screen in design units.
//
// Content scale, match-width-or-height: s = min(screenW / designW, screenH / designH);
// the root's size is screen / s and its scale is s, so stage coordinates are screen
// pixels (origin top left, y down) and the root's own space is design units. A 1080 x 2340
// screen with the design size 720 x 1280 gives s = 1.5 and a 720 x 1560 root.
// Match-width uses s = screenW / designW, match-height s = screenH / designH.
// Without a content scale the root has scale 1 and the screen's size. The root follows
// changes of the screen size at the start of each frame.
#include "platform/ui/Component.h"

namespace ui {

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

class Root : public Component {
public:
    Root();
    NodeKind kind() const override { return NodeKind::Root; }
    // The root of the current world.
    static Root& inst();

    void setContentScaleFactor(int designWidth, int designHeight,
                               ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    float contentScaleFactor() const { return scaleX(); }
    // Recomputes size and scale from the screen; true when they changed.
    bool applyScreenSize();

    // Stage position (pixels from the top left) <-> engine screen position (origin bottom left).
    static engine::Vector2 stageToScreen(engine::Vector2 stagePos);
    static engine::Vector2 screenToStage(engine::Vector2 screenPos);

protected:
    // Taps on nothing else reach the root.
    Node* hitLocal(engine::Vector2 p) override;

private:
    int designW_ = 0, designH_ = 0;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    int screenW_ = -1, screenH_ = -1;
};

}  // namespace ui
