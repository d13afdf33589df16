/*
 * Checks the node tree itself: searching by name, child order, disposal, and the geometry that
 * places nodes on the stage. Each node has a display object in the engine's own scene tree, and
 * several tests compare the two after a change. Disposal works in two steps, with handles turning
 * null at once and the memory going at the end of the frame. Coordinates run from a node through
 * its ancestors to stage pixels, with the root's content scale as the last factor.
 */
#include <cmath>

#include "UiFixture.h"

using colony::test::UiWorld;

namespace {
// "Kind:text" of a found node, "null" when none.
std::string label(const ui::Node* n) { return n ? std::string(n->kindName()) + ":" + n->text() : "null"; }
}  // namespace

TEST_F(UiWorld, FindChildIsDepthFirstPreOrderFirstMatch) {
    struct Case {
        const char* what;
        const char* children;
        const char* expected;
    };
    // All cases but the last hold two nodes named X with different texts, so the label tells which
    // one was found. The outer button has no title child, yet its text is still the title it was
    // given.
    const Case cases[] = {
        {"earlier subtree before a later, shallower sibling",
         R"([{"name":"A","children":[{"name":"X","type":"text","text":"inA"}]},{"name":"X","type":"text","text":"direct"}])",
         "TextField:inA"},
        {"sibling before cousin",
         R"([{"name":"X","type":"text","text":"sib"},{"name":"B","children":[{"name":"X","type":"text","text":"cousin"}]}])",
         "TextField:sib"},
        {"parent before its own child",
         R"([{"name":"X","type":"button","title":"outer","children":[{"name":"X","type":"text","text":"child"}]}])",
         "Button:outer"},
        {"into buttons",
         R"([{"name":"b","type":"button","children":[{"name":"X","type":"text","text":"inButton"}]},{"name":"X","type":"text","text":"later"}])",
         "TextField:inButton"},
        {"into list items",
         R"([{"name":"l","type":"list","children":[{"name":"item0","children":[{"name":"X","type":"text","text":"inItem"}]}]},{"name":"X","type":"text","text":"later"}])",
         "TextField:inItem"},
        {"into progress bars and sliders",
         R"([{"name":"p","type":"progressbar","children":[{"name":"X","type":"text","text":"inBar"}]},{"name":"X","type":"text","text":"later"}])",
         "TextField:inBar"},
        {"no match", R"([{"name":"A","children":[{"name":"Y","type":"text"}]}])", "null"},
    };
    for (const auto& c : cases) {
        auto* top = static_cast<ui::Component*>(build(std::string(R"({"name":"top","children":)") + c.children + "}"));
        EXPECT_EQ(label(top->findChild("X")), c.expected) << c.what;
        // The search starts below the node itself.
        EXPECT_EQ(top->findChild("top"), nullptr) << c.what;
        top->dispose();
    }
}

TEST_F(UiWorld, FindChildFollowsChildIndexAndGetChildIsDirectOnly) {
    auto* top = static_cast<ui::Component*>(build(
        R"({"name":"top","children":[{"name":"A","children":[{"name":"X","type":"text","text":"deep"}]},{"name":"X","type":"text","text":"direct"}]})"));
    // The whole subtree of A at index 0 is searched before its sibling X, so the deeper node wins
    // until X is moved to the front.
    EXPECT_EQ(top->findChild("X")->text(), "deep");
    EXPECT_EQ(top->getChild("X")->text(), "direct");
    top->setChildIndex(top->getChild("X"), 0);
    EXPECT_EQ(top->findChild("X")->text(), "direct");
    EXPECT_EQ(top->getChild("missing"), nullptr);
}

TEST_F(UiWorld, ChildrenKeepOrderAndDisplayObjectsFollow) {
    auto* p = box("p", root, 0, 0, 100, 100);
    auto* a = box("a", p, 0, 0, 10, 10);
    auto* b = box("b", p, 0, 0, 10, 10);
    auto* c = ui::make<ui::Component>();
    c->setName("c");
    p->addChildAt(c, 99);  // clamped to the end
    EXPECT_EQ(p->getChildAt(2), c);
    // The node is already a child here, so this moves it and the count stays at 3. The others
    // shift up to indices 1 and 2.
    p->addChildAt(c, 0);
    ASSERT_EQ(p->numChildren(), 3);
    EXPECT_EQ(p->getChildAt(0), c);
    EXPECT_EQ(a->childIndex(), 1);
    EXPECT_EQ(b->childIndex(), 2);
    // Display objects mirror the node order under the parent's display object.
    auto* pt = p->displayTransform();
    ASSERT_EQ(pt->childCount(), 3);
    EXPECT_EQ(pt->getChild(0), c->displayTransform());
    EXPECT_EQ(pt->getChild(2), b->displayTransform());

    // Adding to another parent moves the node.
    auto* q = box("q", root, 0, 0, 10, 10);
    q->addChild(a);
    EXPECT_EQ(a->parent(), q);
    EXPECT_EQ(p->numChildren(), 2);
    EXPECT_EQ(a->displayTransform()->parent(), q->displayTransform());
    // Removing only detaches: the node leaves the stage but stays alive and can be added again.
    a->removeFromParent();
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(a->onStage());
    EXPECT_FALSE(a->isDisposed());
    // A node cannot go below its own descendant.
    q->addChild(p);
    // Refused without an error, and both parents stay as they were. Accepting it would make a loop
    // cut off from the root.
    p->addChild(q);
    EXPECT_EQ(p->parent(), q);
    EXPECT_EQ(q->parent(), root);
}

TEST_F(UiWorld, DisposeMakesHandlesNullAtOnceAndFreesAtFrameEnd) {
    auto* p = box("p", root, 0, 0, 100, 100);
    auto* child = box("child", p, 0, 0, 10, 10);
    engine::Ref<ui::Node> rp(p), rc(child);
    // The handles cover the nodes, their display objects and a foreign object hung below one of
    // them, as disposing the parent has to take them all.
    engine::Ref<engine::GameObject> display(p->displayObject()), childDisplay(child->displayObject());
    auto* model = engine::GameObject::create("model", p->displayObject());  // a 3D object on the node
    engine::Ref<engine::GameObject> rmodel(model);
    size_t before = ui::Stage::inst().nodeCount();

    p->dispose();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(display);
    EXPECT_FALSE(childDisplay);
    EXPECT_FALSE(rmodel);
    EXPECT_EQ(root->getChild("p"), nullptr);
    p->dispose();  // a second dispose does nothing
    // The memory is still held here, which is why the second dispose could be called through the
    // plain pointer. After the next frame p and child must not be used.
    EXPECT_EQ(ui::Stage::inst().nodeCount(), before);
    frames(1);
    // Two fewer for p and its child; the model is an engine object and was not counted as a node.
    EXPECT_EQ(ui::Stage::inst().nodeCount(), before - 2);
}

TEST_F(UiWorld, RootContentScaleMatchesWidthOrHeight) {
    struct Case {
        int sw, sh;
        float scale, w, h;
    };
    // The scale is the smaller of width / 720 and height / 1280, and the root's size is the screen
    // divided by it. For 540x1280 that is the smaller of 0.75 and 1, giving 540 / 0.75 = 720 by
    // 1280 / 0.75 = 1706.67.
    const Case cases[] = {
        {1080, 2340, 1.5f, 720, 1560}, {720, 1280, 1, 720, 1280}, {1440, 2560, 2, 720, 1280},
        {1000, 1280, 1, 1000, 1280},   {540, 1280, 0.75f, 720, 1706.6667f},
    };
    for (const auto& c : cases) {
        engine::Screen::setSize(c.sw, c.sh);
        root->setContentScaleFactor(720, 1280);
        EXPECT_FLOAT_EQ(root->contentScaleFactor(), c.scale) << c.sw << "x" << c.sh;
        EXPECT_NEAR(root->width(), c.w, 1e-3) << c.sw << "x" << c.sh;
        EXPECT_NEAR(root->height(), c.h, 1e-3) << c.sw << "x" << c.sh;
    }
    // The root follows a new screen size at the next frame.
    engine::Screen::setSize(1080, 1920);
    frames(1);
    EXPECT_FLOAT_EQ(root->contentScaleFactor(), 1.5f);
    EXPECT_FLOAT_EQ(root->height(), 1280);
    // Stage coordinates are pixels: a node at root (100, 200) sits at stage (150, 300).
    auto* n = box("n", root, 100, 200, 10, 10);
    auto g = n->localToGlobal({0, 0});
    EXPECT_FLOAT_EQ(g.x, 150);
    EXPECT_FLOAT_EQ(g.y, 300);
    // Takes the root's size in its own units, 720x1280, and not the 1080x1920 pixels of the
    // screen.
    n->makeFullScreen();
    EXPECT_FLOAT_EQ(n->width(), 720);
    EXPECT_FLOAT_EQ(n->height(), 1280);
}

TEST_F(UiWorld, LocalGlobalConversionsWithPivotScaleAndRotation) {
    auto* p = box("p", root, 100, 50, 200, 200);
    auto* n = box("n", p, 40, 60, 100, 50);
    // Plain placement: top left at (x, y).
    EXPECT_EQ(n->localToGlobal({0, 0}), (engine::Vector2{140, 110}));
    // Pivot as anchor: (x, y) is the pivot's place.
    n->setPivot(0.5f, 0.5f, true);
    // The pivot is half of 100x50, so local (50, 25) lands where the top left was. The top left
    // moves back by that much, to (140 - 50, 110 - 25) = (90, 85).
    EXPECT_EQ(n->localToGlobal({50, 25}), (engine::Vector2{140, 110}));
    EXPECT_EQ(n->localToGlobal({0, 0}), (engine::Vector2{90, 85}));
    // Mirrored about the pivot.
    n->setScale(-1, 1);
    // The corner was 50 left of the pivot at x 140 and is now 50 right of it, at 190.
    EXPECT_EQ(n->localToGlobal({0, 0}), (engine::Vector2{190, 85}));
    // 90 degrees clockwise about the pivot: local +x points down the stage.
    n->setScale(1, 1);
    n->setRotation(90);
    // This point lies 50 to the right of the pivot. Turned clockwise it lies 50 below, at (140,
    // 110 + 50).
    auto g = n->localToGlobal({100, 25});
    EXPECT_NEAR(g.x, 140, 1e-3);
    EXPECT_NEAR(g.y, 160, 1e-3);
    for (engine::Vector2 local : {engine::Vector2{0, 0}, engine::Vector2{13, 47}, engine::Vector2{100, 50}}) {
        auto back = n->globalToLocal(n->localToGlobal(local));
        EXPECT_NEAR(back.x, local.x, 1e-3);
        EXPECT_NEAR(back.y, local.y, 1e-3);
    }
    // A zero scale cannot be inverted.
    n->setScale(0, 1);
    // The result is NaN instead of an exception, so a caller that may meet a zero scale has to
    // test for it.
    EXPECT_TRUE(std::isnan(n->globalToLocal({0, 0}).x));
    // The display object follows: local position (left, -top, z).
    auto* q = box("q", root, 30, 40, 10, 10);
    q->setZ(-500);
    // Stage y grows downwards and the engine's y upwards, hence the changed sign of 40; z is
    // passed on as it is.
    EXPECT_EQ(q->displayTransform()->localPosition(), (engine::Vector3{30, -40, -500}));
}

TEST_F(UiWorld, NodeFieldsAndIdsAndPaintingMode) {
    auto* a = ui::make<ui::Component>();
    auto* b = ui::make<ui::TextField>();
    EXPECT_FALSE(a->id().empty());
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(a->clickSound, "");
    EXPECT_EQ(a->clickDeltaTime, 0);
    EXPECT_FALSE(a->hasOriginPos);
    EXPECT_EQ(a->originX, 0);
    EXPECT_EQ(a->originY, 0);
    EXPECT_TRUE(a->displayObject()->persistent());  // survives scene loads

    a->setSize(100, 40);
    EXPECT_FALSE(a->paintingMode());
    EXPECT_EQ(a->paintingTexture(), nullptr);
    a->enterPaintingMode(1024, {}, 2);
    ASSERT_TRUE(a->paintingMode());
    // The last argument of enterPaintingMode multiplies the texture size: 100x40 by 2 gives
    // 200x80.
    EXPECT_EQ(a->paintingTexture()->width(), 200);
    EXPECT_EQ(a->paintingTexture()->height(), 80);
    a->leavePaintingMode(1024);
    EXPECT_FALSE(a->paintingMode());

    b->setText("ab中文");
    // A Latin letter counts as half of 24 and a Chinese character as the full 24, so the sum is 24
    // + 48 = 72.
    EXPECT_FLOAT_EQ(b->textWidth(), 24 * 0.5f * 2 + 24 * 2);
    b->setText("abcd\nab");
    // The widest line counts, four letters of 12, and not the sum of both lines.
    EXPECT_FLOAT_EQ(b->textWidth(), 48);
}
