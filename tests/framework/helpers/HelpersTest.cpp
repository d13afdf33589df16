/*
 * Checks the UI, scene and animation helpers against hand-computed results. The pure maths tests
 * (curves, path blending, rotations) need no fixture. The others build objects in a simulated
 * world and, where time or input matters, advance it by explicit frames or seconds before looking
 * at the outcome. Widgets, touch and tweens run on UiWorld, while scene searches, sprite sheets
 * and animators run on World. Several tests repeat a call on purpose, because the second call is
 * what shows drift, duplicate logging or an unwanted restart.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "framework/helpers/BezierUtil.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/helpers/SpriteSheetPlayer.h"
#include "framework/helpers/AnimPlayer.h"
#include "framework/helpers/Tools3D.h"
#include "framework/helpers/ToolsUI.h"
#include "platform/ui/UiFixture.h"

using colony::test::UiWorld;
using colony::test::World;
using engine::Vector3;

TEST_F(UiWorld, AnchoringCountsAtMost1680OfTheRootHeightAndDoesNotDrift) {
    // The expected offset is half of what the screen has beyond 720 x 1280: a height of 1560 gives
    // (1560 - 1280) / 2 = 140. A height of 1800 is first cut to 1680, giving 200. A screen
    // narrower than 720 gives a negative offset, (600 - 720) / 2 = -60.
    struct Case {
        int screenW, screenH;
        float offX, offY;
    } cases[] = {{720, 1280, 0, 0}, {720, 1560, 0, 140}, {720, 1800, 0, 200}, {1000, 1280, 140, 0}, {600, 1280, -60, 0}};
    for (const auto& c : cases) {
        engine::Screen::setSize(c.screenW, c.screenH);
        root->applyScreenSize();
        ASSERT_EQ(root->width(), static_cast<float>(c.screenW));
        EXPECT_EQ(ObjExtentions::uiOffsetX(), c.offX);
        EXPECT_EQ(ObjExtentions::uiOffsetY(), c.offY);
        auto* top = box("top", root, 100, 50, 10, 10);
        auto* bottom = box("bottom", root, 100, 1000, 10, 10);
        auto* corner = box("corner", root, 600, 1000, 10, 10);
        // The second pass must leave the widgets where the first put them. If the offset were
        // added to the current position, the bottom box at height 1560 would end at 1280 instead
        // of 1140.
        for (int twice = 0; twice < 2; ++twice) {
            ObjExtentions::WidgetTop(top);
            ObjExtentions::WidgetBottom(bottom);
            ObjExtentions::WidgetRightBottom(corner);
        }
        EXPECT_EQ(top->x(), 100);
        EXPECT_EQ(top->y(), 50 - c.offY);
        EXPECT_EQ(bottom->y(), 1000 + c.offY);
        EXPECT_EQ(corner->x(), 600 + c.offX);
        // Only x is recomputed here, so y keeps the offset from the earlier bottom anchoring. At
        // width 1000 the corner goes from 740 to 460, not back to 600.
        ObjExtentions::WidgetLeft(corner);  // starts from the recorded origin
        EXPECT_EQ(corner->x(), 600 - c.offX);
        EXPECT_EQ(corner->y(), 1000 + c.offY);
        root->removeChildren(true);
    }
}

TEST(BezierUtil, PathSamplesFromTheFirstStepToTheEnd) {
    Vector3 s{0, 0, 0}, c{5, 10, 0}, e{10, 0, 0};
    // Sample i lies at t = (i + 1) / count, so the start point is left out and the last sample is
    // the end itself. With 10 samples, index 4 is t = 0.5; with a count of 1 only the end remains,
    // and 0 gives an empty path.
    auto path = BezierUtil::GetBezier2Path(s, c, e, 10);
    ASSERT_EQ(path.size(), 10u);
    EXPECT_NEAR(path[0].x, BezierUtil::Bezier2(s, c, e, 0.1f).x, 1e-5);
    EXPECT_NEAR(path[4].y, BezierUtil::Bezier2(s, c, e, 0.5f).y, 1e-5);
    EXPECT_NEAR(path[9].x, 10, 1e-5);
    auto one = BezierUtil::GetBezier2Path(s, c, e, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].x, 10, 1e-5);
    EXPECT_TRUE(BezierUtil::GetBezier2Path(s, c, e, 0).empty());
    // At t = 0.5 the cubic weights are 1, 3, 3, 1 over 8, so x = (30 + 10) / 8 = 5 and y = (30 +
    // 30) / 8 = 7.5.
    Vector3 b3 = BezierUtil::Bezier3(s, {0, 10, 0}, {10, 10, 0}, e, 0.5f);
    EXPECT_NEAR(b3.x, 5, 1e-5);
    EXPECT_NEAR(b3.y, 7.5f, 1e-5);
}

TEST(ToolsUI, LerpPathBlendsBetweenNeighbouringPoints) {
    std::vector<Vector3> path;
    for (int i = 0; i < 10; ++i) path.push_back({static_cast<float>(i * 10), 0, 0});
    // Ten points span nine segments, so 0.5 maps to position 4.5, halfway between 40 and 50.
    // Values outside 0 to 1 are clamped to the end points, an empty path gives zero, and a single
    // point is returned for any blend value tried here.
    EXPECT_NEAR(ToolsUI::lerpPath(path, 0.5f).x, 45, 1e-4) << "midpoint of points 4 and 5";
    EXPECT_EQ(ToolsUI::lerpPath(path, -1).x, 0);
    EXPECT_EQ(ToolsUI::lerpPath(path, 2).x, 90);
    EXPECT_EQ(ToolsUI::lerpPath({}, 0.5f).x, 0);
    EXPECT_EQ(ToolsUI::lerpPath({{3, 3, 3}}, 0.7f).y, 3);
}

TEST_F(UiWorld, AWorldPointAskedForWithoutAMainCameraIsLoggedOnce) {
    // Without a camera the result does not depend on the point asked for. Six calls are made over
    // the loop, yet one log entry is expected.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ToolsUI::worldToKevPos({1, 2, 3}), ToolsUI::worldToKevPos({0, 0, 0}));
    EXPECT_EQ(log->count("ToolsUI.worldToKevPos: no camera is tagged \"MainCamera\""), 1) << log->dump();

    auto* cam = engine::GameObject::create("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>();
    ToolsUI::worldToKevPos({1, 2, 3});
    EXPECT_EQ(log->count("no camera is tagged"), 1);
}

TEST_F(UiWorld, CurvedTweenStartsAtTheFirstSampleAndEndsAtTheEnd) {
    std::vector<Vector3> seen;
    // Four samples over half a second; the 0.6 s that follow run past the end, so the last value
    // seen must be the end point. The first sample is at t = 1/4, where x = 100 * 0.25 * 0.25 =
    // 6.25, hence the check for more than 0.
    ToolsUI::createBezier(0.5f, Vector3{0, 0, 0}, Vector3{0, 100, 0}, Vector3{100, 0, 0},
                          [&](Vector3 v) { seen.push_back(v); }, 4);
    seconds(0.6f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back().x, 100, 1e-3);
    EXPECT_GT(seen.front().x, 0) << "the motion begins at the curve's point for t = 1/pathCount";
}

TEST_F(UiWorld, TouchRegistrationReportsEachPhaseAndReleaseOnTheEdgeIsInside) {
    // The box covers x 100 to 300 and y 100 to 200, with both far edges counted as inside. Leaving
    // it during the drag does not cancel the touch; only the release position decides between end
    // with click and cancel.
    auto* n = box("n", root, 100, 100, 200, 100);
    int clicks = 0;
    n->onClick([&](ui::EventContext&) { ++clicks; });  // replaced by the registration
    std::vector<std::string> seen;
    ToolsUI::registerTouch(n, [&](MavTouchEventContext& c) {
        // The flags are tested in order, so the first one set names the event. The "+" marks
        // events with bTouch set, which the final click does not have.
        std::string s = c.bBegin ? "begin" : c.bMove ? "move" : c.bEnd ? "end" : c.bCancel ? "cancel" : c.bClick ? "click" : "?";
        seen.push_back(s + (c.bTouch ? "+" : ""));
    });
    down(150, 150);
    frames(1);
    move(400, 150);
    frames(1);
    up(300, 200);  // the bottom-right corner
    frames(1);
    // A release inside is followed by the click.
    EXPECT_EQ(seen, (std::vector<std::string>{"begin+", "move+", "end+", "click"}));
    EXPECT_EQ(clicks, 0) << "the earlier click listener is gone";
    seen.clear();
    down(150, 150);
    frames(1);
    up(500, 500);
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin+", "cancel+"}));
    EXPECT_TRUE(ToolsUI::isContainGPosKev(n, {100, 100}));
    EXPECT_FALSE(ToolsUI::isContainGPosKev(n, {301, 150}));
}

TEST_F(World, SceneChildSearchesAreDepthFirst) {
    auto* root = host->createObject("root");
    // Two objects are named "x": one nested under "a" and one directly under the root after "a". A
    // breadth-first search would return the shallower one, so expecting the nested one fixes the
    // order.
    auto* a = host->createObject("a", root);
    auto* deep = host->createObject("x", a);
    host->createObject("x", root);
    EXPECT_EQ(ObjExtentions::FindChild(root, "x"), deep) << "the earlier child's subtree first";
    EXPECT_EQ(Tools3D::findChild(root, "x"), deep);
    root->setActive(false);
    root->setName("x");
    // The third argument lets the root itself match. Being inactive rules out only the root here;
    // its descendants are still searched.
    EXPECT_EQ(Tools3D::findChild(root, "x", true), deep) << "an inactive root is skipped";
    root->setActive(true);
    EXPECT_EQ(Tools3D::findChild(root, "x", true), root);
    root->addComponent<engine::Animator>();
    EXPECT_TRUE(Tools3D::findComponents<engine::Animator>(root).empty()) << "root excluded";
    deep->addComponent<engine::Animator>();
    EXPECT_EQ(Tools3D::findComponents<engine::Animator>(root).size(), 1u);
    Tools3D::setAllLayer(root, 8);
    EXPECT_EQ(deep->layer(), 8);
}

TEST(Tools3D, FromToRotationTurnsFromOntoToWithoutNaN) {
    struct Case {
        // Parallel vectors of different length must give no turn. Opposite vectors have a zero
        // cross product and so no natural axis; testing them along both x and y shows that the
        // fallback axis does not coincide with the start direction in either case.
        Vector3 from, to;
    } cases[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, 5}}, {{1, 0, 0}, {-3, 0, 0}}, {{0, 1, 0}, {0, -1, 0}},
                 {{1, 2, 3}, {-2, 0.5f, 1}}};
    for (const auto& c : cases) {
        engine::Quaternion q = Tools3D::createQuaternionFromTo(c.from, c.to);
        Vector3 r = q * c.from.normalized();
        Vector3 want = c.to.normalized();
        EXPECT_FALSE(std::isnan(q.w));
        EXPECT_NEAR(r.x, want.x, 1e-4);
        EXPECT_NEAR(r.y, want.y, 1e-4);
        EXPECT_NEAR(r.z, want.z, 1e-4);
    }
    engine::Quaternion same = Tools3D::createQuaternionFromTo({0, 0, 1}, {0, 0, 3});
    EXPECT_NEAR(same.w, 1, 1e-6);
}

TEST_F(World, SpriteSheetPlaysFramesAndReportsTheEndOfANonLoopingAnimation) {
    auto* go = host->createObject("s");
    auto* r = go->addComponent<engine::SpriteRenderer>();
    auto* p = go->addComponent<SpriteSheetPlayer>();
    SpriteSheetData walk{"walk", {}};
    for (int i = 0; i < 3; ++i) walk.sprites.push_back(std::make_shared<engine::Sprite>("f" + std::to_string(i), nullptr, engine::Rect{}));
    p->anims = {SpriteSheetData{"idle", {walk.sprites[0]}}, walk};
    std::vector<std::string> ended;
    p->setComplateCallback([&](const std::string& n) { ended.push_back(n); });
    p->play("walk", false);
    EXPECT_EQ(r->sprite->name(), "f0");
    // 10 fps: about 0.1 s per frame (steps of 0.04 s).
    frames(2, 0.04f);
    EXPECT_EQ(r->sprite->name(), "f0");
    frames(1, 0.04f);
    EXPECT_EQ(r->sprite->name(), "f1");
    frames(3, 0.04f);
    EXPECT_EQ(r->sprite->name(), "f2");
    EXPECT_TRUE(ended.empty());
    frames(3, 0.04f);
    EXPECT_EQ(ended, std::vector<std::string>{"walk"});
    EXPECT_EQ(r->sprite->name(), "f2") << "the last frame stays";
    p->play(1, true);  // the current animation: nothing
    EXPECT_EQ(r->sprite->name(), "f2");
    p->play("idle", true);
    p->play("walk", true);
    EXPECT_EQ(r->sprite->name(), "f0") << "playing another index and back restarts it";
}

TEST_F(World, AnimPlayerRestoresTheSpeedOfCreationForNegativeSpeeds) {
    auto* go = host->createObject("a");
    auto* anim = go->addComponent<engine::Animator>();
    // The speed has to be set before AnimPlayer is added, because the player remembers the value
    // present at its creation. A negative speed then brings back 1.5, not the 3 used by the
    // previous call.
    anim->speed = 1.5f;
    anim->addState("run", 1, true);
    auto* p = go->addComponent<AnimPlayer>();
    p->playAnim("run", 0, 3);
    EXPECT_EQ(anim->speed, 3);
    p->playAnim("run", 0, -1);
    EXPECT_EQ(anim->speed, 1.5f);
    p->simulate("run", 0.5f);
    EXPECT_EQ(anim->speed, AnimPlayer::kHoldSpeed);
}
