// The stage's per-frame step of components (onUpdate) as the tree changes, and rotations
// derived as they change.
#include <cmath>
#include <functional>

#include "UiFixture.h"

using colony::test::UiWorld;

namespace {

std::vector<std::string> g_steps;

struct Stepper : ui::Component {
    std::function<void(Stepper&)> during;
    void onUpdate() override {
        g_steps.push_back(name());
        if (during) during(*this);
    }
};
// Steps through the class it derives from, without an override of its own.
struct InheritedStepper : Stepper {};

class UiStep : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        g_steps.clear();
    }
    template <class T = Stepper>
    T* stepper(const std::string& name, ui::Component* parent) {
        auto* s = ui::make<T>();
        s->setName(name);
        if (parent) parent->addChild(s);
        return s;
    }
    ui::Component* plain(const std::string& name, ui::Component* parent) {
        auto* c = ui::make<ui::Component>();
        c->setName(name);
        if (parent) parent->addChild(c);
        return c;
    }
    std::vector<std::string> stepOnce() {
        g_steps.clear();
        frames(1);
        return g_steps;
    }
};

using Steps = std::vector<std::string>;

// Pre-order, children in index order, stepping components below plain ones and below
// other steppers alike, plain nodes (an image) beside them.
TEST_F(UiStep, StepsRunInTreeOrder) {
    auto* a = plain("a", root);
    auto* b = stepper("b", a);
    auto* c = plain("c", b);
    a->addChild(ui::make<ui::Image>());
    stepper<InheritedStepper>("d", c);
    stepper("e", b);
    stepper("f", root);
    EXPECT_EQ(stepOnce(), (Steps{"b", "d", "e", "f"}));
    // Reordered children step in their new order.
    root->setChildIndex(root->getChild("f"), 0);
    b->setChildIndex(b->getChild("e"), 0);
    EXPECT_EQ(stepOnce(), (Steps{"f", "b", "e", "d"}));
}

// Steppers added inside subtrees built off stage, removed, moved between parents and
// disposed: each step follows where the stepper is, and the others keep theirs.
TEST_F(UiStep, StepsFollowAddsRemovesMovesAndDisposals) {
    auto* p = plain("p", root);
    auto* q = plain("q", root);
    auto* s1 = stepper("s1", p);
    stepper("s2", p);
    // A subtree made off stage, two steppers deep, then hung below q.
    auto* sub = plain("sub", nullptr);
    auto* inner = plain("inner", sub);
    stepper("s3", inner);
    stepper("s4", sub);
    EXPECT_EQ(stepOnce(), (Steps{"s1", "s2"}));
    q->addChild(sub);
    EXPECT_EQ(stepOnce(), (Steps{"s1", "s2", "s3", "s4"}));

    p->removeChild(s1);
    EXPECT_EQ(stepOnce(), (Steps{"s2", "s3", "s4"}));
    q->addChildAt(s1, 0);  // off stage, then back under another parent
    EXPECT_EQ(stepOnce(), (Steps{"s2", "s1", "s3", "s4"}));
    p->addChild(s1);  // moved straight from q to p
    EXPECT_EQ(stepOnce(), (Steps{"s2", "s1", "s3", "s4"}));
    p->addChild(inner);  // a subtree with a stepper moves out of sub
    EXPECT_EQ(stepOnce(), (Steps{"s2", "s1", "s3", "s4"}));
    p->addChildAt(inner, 0);  // and to the front of p
    EXPECT_EQ(stepOnce(), (Steps{"s3", "s2", "s1", "s4"}));

    q->removeChild(sub);  // s4 leaves the stage with its subtree
    EXPECT_EQ(stepOnce(), (Steps{"s3", "s2", "s1"}));
    inner->dispose();  // with s3 in it
    EXPECT_EQ(stepOnce(), (Steps{"s2", "s1"}));
    p->removeChildren();
    EXPECT_EQ(stepOnce(), Steps{});
    q->addChild(sub);
    q->addChild(s1);
    EXPECT_EQ(stepOnce(), (Steps{"s4", "s1"}));
}

// Changes made by a step: a stepper added further on in the walk steps in the same frame,
// one added where the walk has been steps from the next frame; a node disposed before its
// turn does not step; a stepper that disposes its own parent ends the walk of that
// subtree, and the walk goes on after it.
TEST_F(UiStep, ChangesDuringAStepAreSafe) {
    auto* before = plain("before", root);
    auto* p = plain("p", root);
    auto* first = stepper("first", p);
    auto* victim = stepper("victim", p);
    auto* after = plain("after", root);
    first->during = [&](Stepper&) {
        stepper("ahead", after);
        stepper("behind", before);
        first->during = nullptr;
    };
    EXPECT_EQ(stepOnce(), (Steps{"first", "victim", "ahead"}));
    EXPECT_EQ(stepOnce(), (Steps{"behind", "first", "victim", "ahead"}));

    first->during = [&](Stepper&) { victim->dispose(); };
    EXPECT_EQ(stepOnce(), (Steps{"behind", "first", "ahead"}));
    first->during = nullptr;

    auto* outer = plain("outer", root);
    auto* host = plain("host", outer);
    auto* killer = stepper("killer", host);
    stepper("sibling", host);
    stepper("next", root);
    killer->during = [&](Stepper&) { host->dispose(); };
    EXPECT_EQ(stepOnce(), (Steps{"behind", "first", "ahead", "killer", "next"}));
    EXPECT_EQ(stepOnce(), (Steps{"behind", "first", "ahead", "next"}));
}

// Rotation set again and again, by code and by a descriptor: placement and the display
// object follow the newest value, and a display object turned by something else is turned
// back by the node's next change, as every change of the node sets it.
TEST_F(UiStep, RotationsFollowEveryChange) {
    auto* n = plain("n", root);
    n->setSize(100, 50);
    for (float deg : {30.0f, 90.0f, -45.0f, 0.0f, 180.0f}) {
        n->setRotation(deg);
        const float r = deg * engine::kDeg2Rad;
        const auto g = n->localToGlobal({100, 0});
        EXPECT_NEAR(g.x, 100 * std::cos(r), 1e-3) << deg;
        EXPECT_NEAR(g.y, 100 * std::sin(r), 1e-3) << deg;
        const auto back = n->globalToLocal(g);
        EXPECT_NEAR(back.x, 100, 1e-3) << deg;
        EXPECT_NEAR(back.y, 0, 1e-3) << deg;
        const auto want = engine::Quaternion::euler({0, 0, -deg});
        const auto have = n->displayTransform()->localRotation();
        EXPECT_EQ(std::vector<float>({have.x, have.y, have.z, have.w}), std::vector<float>({want.x, want.y, want.z, want.w}))
            << deg;
    }
    n->setup(nlohmann::json{{"rotation", 60}});
    EXPECT_NEAR(n->localToGlobal({100, 0}).y, 100 * std::sin(60 * engine::kDeg2Rad), 1e-3);
    EXPECT_NEAR(n->displayTransform()->localEulerAngles().z, 300, 1e-3);

    n->displayTransform()->setLocalEulerAngles({0, 0, 10});
    n->setPosition(5, 5);
    EXPECT_NEAR(n->displayTransform()->localEulerAngles().z, 300, 1e-3);
}

}  // namespace
