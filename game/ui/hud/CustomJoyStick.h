#pragma once
// The HUD's on-screen stick ("ui://main/CustomJoyStick", node "cc_joystick" of the main
// panel). One touch at a time becomes a drag written into JoyStick: the base ring and
// the knob appear where the finger went down, the knob follows up to JoyStick::maxOffset
// and the arrow points along the drag; "MSG_JOY_STICKER_BEGIN" / "MSG_JOY_STICKER_END"
// go out at once when a drag starts and ends. Disposing it only clears JoyStick::activeDir.
#include <cstdint>
#include <string>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/engine/Math.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"

class CustomJoyStick : public CustomComponent {
public:
    // The arrow's drawing points this many degrees off the drag angle.
    static constexpr float ARROW_ROTATION_OFFSET = 141;
    static constexpr float BG_ALPHA = 0.6f;

    CustomJoyStick() { touchId = -1; }

    engine::Vector2 touchStart{0, 0};
    int32_t touchId = -1;
    engine::Ref<ui::Graph> touchArea;
    engine::Ref<ui::Image> spriteBg;
    engine::Ref<ui::Image> spriteCenter;
    engine::Ref<ui::Image> spriteArrow;

    std::string getSourceName() override { return "ui://main/CustomJoyStick"; }
    void onCreate() override;
    void dispose() override;
    void on_click_touchArea();

    void onTouchBegin(ui::EventContext& e);
    void onTouchMove(ui::EventContext& e);
    void onTouchEnd(ui::EventContext& e);

    EXPORT_NODES(CustomJoyStick, EXPORT_NODE(cc, touchArea), EXPORT_NODE(cc, spriteBg), EXPORT_NODE(cc, spriteCenter),
                 EXPORT_NODE(cc, spriteArrow))

private:
    void setSpritesAlpha(float arrow, float bg, float center);
    void placeSprites(engine::Vector2 p, bool withArrow);
};
