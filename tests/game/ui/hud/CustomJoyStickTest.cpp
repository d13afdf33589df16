// The HUD stick: a real touch on the widget starts a drag in JoyStick, moves place the
// knob on the circle of radius 88 and turn the arrow, the same finger's release ends the
// drag; other fingers are ignored; disposing mid-drag only clears activeDir.
#include <gtest/gtest.h>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/ui/hud/CustomJoyStick.h"
#include "game/world/actors/JoyStick.h"
#include "platform/engine/Input.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Root.h"
#include "support/World.h"

namespace {

// The widget measures 400 x 400, so its centre (200, 200) is the knob's resting place that the
// tests compare with. The cc_ children are the nodes the class binds; the touch area covers the
// whole widget, so every point touched below lies on it.
const char* kPackage = R"({"name": "main", "items": [
  {"name": "CustomJoyStick", "width": 400, "height": 400, "children": [
    {"name": "cc_touchArea", "type": "graph", "width": 400, "height": 400},
    {"name": "cc_spriteBg", "type": "image", "width": 10, "height": 10},
    {"name": "cc_spriteCenter", "type": "image", "width": 10, "height": 10},
    {"name": "cc_spriteArrow", "type": "image", "width": 10, "height": 10}]}]})";

// Builds the stick from a package item, as the UI does, and records the begin and end messages in
// order of arrival.
class CustomJoyStickTest : public colony::test::World {
protected:
    void SetUp() override {
        World::SetUp();
        ui::Root::inst().applyScreenSize();
        ui::Packages::addPackage(kPackage, "test", nullptr);
        // The class has to be tied to the URL before newObject runs; otherwise a plain component
        // would be built and the cast below would give null.
        ui::ObjectFactory::setPackageItemExtension<CustomJoyStick>("ui://main/CustomJoyStick");
        stick = dynamic_cast<CustomJoyStick*>(ui::ObjectFactory::newObject("ui://main/CustomJoyStick"));
        ASSERT_NE(stick, nullptr);
        ui::Root::inst().addChild(stick);
        for (const char* id : {BASE_MSG::MSG_JOY_STICKER_BEGIN, BASE_MSG::MSG_JOY_STICKER_END})
            MavEventDispatcher::RegisterCommonEvent(id, [this, id] { events.push_back(id); });
    }
    // Presses at a point of the widget's local space.
    void touch(void (*fn)(engine::Vector2, int), engine::Vector2 local, int finger = 0) {
        // Input takes screen coordinates, so the point goes from local to stage to screen. The
        // frame afterwards lets the press, move or release be processed before the test looks at
        // the result.
        fn(ui::Root::stageToScreen(stick->localToGlobal(local)), finger);
        frames(1);
    }
    CustomJoyStick* stick = nullptr;
    std::vector<std::string> events;
};

TEST_F(CustomJoyStickTest, CreationHidesTheStickAndSwitchesToUiMode) {
    EXPECT_TRUE(JoyStick::isUiMode);
    EXPECT_EQ(stick->touchId, -1);
    EXPECT_FALSE(stick->touchArea->visible());
    EXPECT_EQ(stick->spriteBg->alpha(), 0);
    EXPECT_EQ(stick->spriteCenter->position(), (engine::Vector2{200, 200}));
}

TEST_F(CustomJoyStickTest, DragMovesKnobAndArrowAndReleaseEndsIt) {
    touch(engine::Input::pointerDown, {100, 300});
    EXPECT_TRUE(JoyStick::activeDir);
    EXPECT_EQ(events, (std::vector<std::string>{BASE_MSG::MSG_JOY_STICKER_BEGIN}));
    EXPECT_NEAR(JoyStick::touchStart.x, 100, 0.01);
    EXPECT_NEAR(stick->spriteBg->alpha(), 0.6f, 1e-6);

    struct Case {
        engine::Vector2 to;
        float rotation;
        engine::Vector2 knob;
    };
    // The drag starts at (100, 300). Moving to (100, 100) is 200 up, which is cut to 88, so the
    // knob stops at y = 300 - 88 = 212. The third case is 80 to the left, below 88, so the knob
    // stays under the finger. The arrow reads 141 for up and gains 90 per quarter turn clockwise:
    // right 231, down 321, left 51 after wrapping at 360.
    const Case cases[] = {{{100, 100}, 141, {100, 212}},  // up, beyond 88
                          {{300, 300}, 231, {188, 300}},  // right
                          {{20, 300}, 51, {20, 300}},     // left, within reach
                          {{100, 399}, 321, {100, 388}}}; // down
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        touch(engine::Input::pointerMove, c.to);
        EXPECT_NEAR(stick->spriteArrow->rotation(), c.rotation, 0.05);
        EXPECT_NEAR(stick->spriteCenter->position().x, c.knob.x, 0.05);
        EXPECT_NEAR(stick->spriteCenter->position().y, c.knob.y, 0.05);
    }
    // Another finger neither starts nor ends anything.
    touch(engine::Input::pointerDown, {50, 50}, 1);
    touch(engine::Input::pointerUp, {50, 50}, 1);
    EXPECT_TRUE(JoyStick::activeDir);

    // Finger 0 started the drag, so only its release resets the direction, the knob and touchId.
    touch(engine::Input::pointerUp, {100, 399});
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_EQ(JoyStick::worldDirection, (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(stick->touchId, -1);
    EXPECT_EQ(stick->spriteCenter->alpha(), 0);
    EXPECT_EQ(stick->spriteCenter->position(), (engine::Vector2{200, 200}));
    EXPECT_EQ(events.back(), BASE_MSG::MSG_JOY_STICKER_END);
    // Two messages in total, so the second finger's press and release sent none.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CustomJoyStickTest, DisposingMidDragOnlyClearsActiveDir) {
    touch(engine::Input::pointerDown, {100, 300});
    touch(engine::Input::pointerMove, {300, 300});
    stick->dispose();
    // Unlike a release, disposal leaves the last move's values in JoyStick's static fields: 200 to
    // the right gives angle 90, offset cut to 88 and a world direction along +x.
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_TRUE(JoyStick::moveDirOnce);
    EXPECT_EQ(JoyStick::angle, 90);
    EXPECT_EQ(JoyStick::offset, 88);
    EXPECT_NEAR(JoyStick::worldDirection.x, 1, 1e-6);
}

}  // namespace
