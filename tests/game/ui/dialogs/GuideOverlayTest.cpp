// The tutorial overlay: the frame, hit area, blockers and hand fitted to targets of each
// pivot kind, with and without a drag path; the mask by type; the tap message; a target
// scaled to 0 or gone; the tip; an overlay without its context. And the go-tip dialog.
#include <algorithm>

#include <gtest/gtest.h>

#include "../UiGameWorld.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/state/mgrGuide.h"
#include "game/ui/dialogs/MessageDialogs.h"
#include "game/ui/dialogs/PanelGuide.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Probe.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace colony::test {
namespace {

// Edges in root coordinates, not a position with a size: {100, 200, 300, 300} is 200 wide and 100
// high.
struct Rect {
    float left, top, right, bottom;
};

// Opens the overlay on nodes placed straight on the UI root, so their rectangles can be compared
// with the overlay's parts without conversion. Guide messages are collected from the start of each
// test.
class GuideOverlay : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        addContentPackage("PanelGuide");
        addContentPackage("main");
        MavEventDispatcher::RegisterCommonEvent(mgrGuide::MSG_GUIDE_EVENT, [this](const std::any& e) {
            if (const auto* s = MavEventDispatcher::payloadAs<std::string>(e)) guideMsgs.push_back(*s);
        });
    }
    // A node on the stage covering `r`, built with the pivot given.
    static ui::Component* node(Rect r, float px, float py, bool asAnchor) {
        auto* n = ui::make<ui::Component>();
        n->setSize(r.right - r.left, r.bottom - r.top);
        n->setPivot(px, py, asAnchor);
        // With the pivot as anchor, a position names the pivot point: the rectangle 100, 200, 300,
        // 300 with pivot 0.5 goes to (200, 250). Otherwise it names the top left corner, (100,
        // 200).
        if (asAnchor)
            n->setPosition(r.left + px * n->width(), r.top + py * n->height());
        else
            n->setPosition(r.left, r.top);
        ui::Root::inst().addChild(n);
        return n;
    }
    engine::Ref<PanelGuide> open(std::any ctx) {
        engine::Ref<PanelGuide> p(Director::openPanel<PanelGuide>(std::move(ctx)));
        frames(2);
        return p;
    }
    static PanelGuideContext context(ui::Node* target, std::string tip = "tip") {
        PanelGuideContext c;
        c.target = target;
        c.content = std::move(tip);
        return c;
    }
    // The hand is checked only without a drag path (with one it walks the path).
    static void expectFitted(PanelGuide* p, Rect r, bool hand = true) {
        // Centres are compared after mapping to the parent, so the graphs' own pivots do not
        // matter. The hand belongs two thirds into the rectangle: for 100, 200, 300, 300 that is
        // about (233.3, 266.7). Each blocker touches one edge and sits at the middle of the
        // screen, 360 or 640, on the other axis.
        const float w = r.right - r.left, h = r.bottom - r.top;
        for (ui::Graph* g : {p->graphShow.get(), p->graphClick.get()}) {
            EXPECT_FLOAT_EQ(g->width(), w);
            EXPECT_FLOAT_EQ(g->height(), h);
            const engine::Vector2 c = g->localToParent({w / 2, h / 2});
            EXPECT_NEAR(c.x, r.left + w / 2, 1e-3);
            EXPECT_NEAR(c.y, r.top + h / 2, 1e-3);
        }
        if (hand) {
            EXPECT_NEAR(p->graphHand->x(), r.left + 2 * w / 3, 1e-3);
            EXPECT_NEAR(p->graphHand->y(), r.top + 2 * h / 3, 1e-3);
        }
        EXPECT_FLOAT_EQ(p->touchTop->y(), r.top);
        EXPECT_FLOAT_EQ(p->touchTop->x(), 360);
        EXPECT_FLOAT_EQ(p->touchBottom->y(), r.bottom);
        EXPECT_FLOAT_EQ(p->touchBottom->x(), 360);
        EXPECT_FLOAT_EQ(p->touchLeft->x(), r.left);
        EXPECT_FLOAT_EQ(p->touchLeft->y(), 640);
        EXPECT_FLOAT_EQ(p->touchRight->x(), r.right);
        EXPECT_FLOAT_EQ(p->touchRight->y(), 640);
    }
    int clicks() const { return static_cast<int>(std::count(guideMsgs.begin(), guideMsgs.end(), "clickGuideMask")); }

    std::vector<std::string> guideMsgs;
};

TEST_F(GuideOverlay, FitsTargetsOfEveryPivotKindWithAndWithoutADragPath) {
    const Rect target{100, 200, 300, 300};
    const Rect dragNode{400, 600, 450, 650};
    struct Case {
        const char* name;
        float px, py;
        bool asAnchor;
    };
    for (const Case& c : {Case{"pivot (0, 0)", 0, 0, false}, Case{"pivot (0.5, 0.5)", 0.5f, 0.5f, false},
                          Case{"pivot as anchor", 0.5f, 0.5f, true}}) {
        for (bool drag : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (drag ? " with a drag path" : ""));
            PanelGuideContext ctx = context(node(target, c.px, c.py, c.asAnchor));
            if (drag) ctx.dragTargets = std::vector<engine::Ref<ui::Node>>{node(dragNode, c.px, c.py, c.asAnchor)};
            auto p = open(ctx);
            ASSERT_TRUE(p && p->isLoaded());
            // With a drag path the frame covers both nodes: from 100, 200 of the target to 450,
            // 650 of the drag node.
            expectFitted(p.get(), drag ? Rect{100, 200, 450, 650} : target, !drag);
            EXPECT_EQ(p->graphHand->scaleX(), 1);
            EXPECT_EQ(bool(p->dragSequence), drag);
            // Closed before the next case, so that two overlays never compete for the screen.
            p->close();
            frames(1);
        }
    }
}

TEST_F(GuideOverlay, FollowsTheTargetEveryFrameMirrorsTheHandNearTheRightEdgeAndKeepsTheLastFrameAtScaleZero) {
    ui::Component* t = node({100, 200, 300, 300}, 0, 0, false);
    auto p = open(context(t));
    ASSERT_TRUE(p);
    t->setPosition(600, 400);
    t->setSize(100, 60);
    frames(1);
    expectFitted(p.get(), {600, 400, 700, 460});
    // The hand is at 600 + 2 * 100 / 3, about 666.7, and the limit is 720 - 100 = 620, so it is
    // mirrored.
    EXPECT_EQ(p->graphHand->scaleX(), -1) << "the hand's x is past the root's width less the target's";

    // At scale 0 the target has no area to fit, so the overlay keeps its last frame even though
    // the target has moved. Restoring the scale makes it catch up with the new position.
    t->setScale(0);
    t->setPosition(0, 0);
    frames(1);
    expectFitted(p.get(), {600, 400, 700, 460});
    t->setScale(1);
    frames(1);
    expectFitted(p.get(), {0, 0, 100, 60});
    EXPECT_EQ(p->graphHand->scaleX(), 1);

    EXPECT_TRUE(p->graphMask->visible());
    // Losing the target hides the mask but leaves the other parts where they were.
    t->dispose();
    frames(1);
    EXPECT_FALSE(p->graphMask->visible()) << "the target is gone";
    expectFitted(p.get(), {0, 0, 100, 60});
}

TEST_F(GuideOverlay, MaskByTypeAndATapSendsTheGuideMessageForEveryType) {
    for (int type = 0; type <= 3; ++type) {
        SCOPED_TRACE(type);
        PanelGuideContext ctx = context(node({100, 200, 300, 300}, 0, 0, false));
        ctx.maskType = type;
        auto p = open(ctx);
        ASSERT_TRUE(p);
        // Types 0 and 1 show the mask, 2 and 3 do not; the tap message is sent for all four.
        EXPECT_EQ(p->graphMask->visible(), type < 2);
        // Messages pile up over the loop, so each round checks the increase.
        const int before = clicks();
        std::string why;
        ASSERT_TRUE(ui::tap(p->comGuideTip.get(), &why)) << why;
        frames(1);
        EXPECT_EQ(clicks(), before + 1);
        p->close();
        frames(1);
    }
}

TEST_F(GuideOverlay, TheTipPopsInAtItsFractionsEvenWhilePausedAndHidesWhenEmpty) {
    // The tip has to pop in while the game's clock stands still.
    engine::Time::setTimeScale(0);
    PanelGuideContext ctx = context(nullptr, "拖动摇杆移动蚂蚁队长");
    ctx.widget = {0.25f, 0.75f};
    auto p = open(ctx);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->comGuideTip->visible());
    EXPECT_EQ(p->labelContent->text(), "拖动摇杆移动蚂蚁队长");
    // The fractions apply to the screen: 0.25 * 720 = 180 and 0.75 * 1280 = 960. Without them the
    // tip is centred, as the second overlay shows.
    EXPECT_FLOAT_EQ(p->comGuideTip->x(), 180);
    EXPECT_FLOAT_EQ(p->comGuideTip->y(), 960);
    // Two frames after opening, the pop is still under way.
    EXPECT_LT(p->comGuideTip->scaleX(), 1);
    seconds(PanelGuide::TIP_POP_TIME + 0.1f);
    EXPECT_FLOAT_EQ(p->comGuideTip->scaleX(), 1);
    EXPECT_FALSE(p->graphMask->visible()) << "no target";
    p->close();
    frames(1);

    auto centred = open(context(nullptr, "tip"));
    EXPECT_FLOAT_EQ(centred->comGuideTip->x(), 360);
    EXPECT_FLOAT_EQ(centred->comGuideTip->y(), 640);
    centred->close();
    frames(1);

    auto empty = open(context(nullptr, ""));
    EXPECT_FALSE(empty->comGuideTip->visible());
}

TEST_F(GuideOverlay, WithoutItsContextItFitsNothingButATapStillSendsTheMessage) {
    auto p = open(std::string("wrong"));
    ASSERT_TRUE(p && p->isLoaded());
    EXPECT_FALSE(p->ctx);
    EXPECT_FALSE(p->comGuideTip->visible());
    EXPECT_FALSE(p->dragSequence);
    EXPECT_TRUE(log->contains("PanelGuide: opened without a PanelGuideContext"));
    frames(3);
    // Sent straight to the overlay's page, because the tip is hidden here and cannot be tapped.
    p->getResNode()->dispatch(ui::EventType::Click);
    EXPECT_EQ(clicks(), 1);
}

// Uses the same world under its own suite name.
class GoTipDialog : public GuideOverlay {};

TEST_F(GoTipDialog, YesAndNoRunTheirActionThenCloseAndAWrongContextClosesAtOnce) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Declared before the dialog and its context, since both callbacks write to it by
        // reference.
        std::vector<std::string> calls;
        DialogGoTipContext ctx;
        ctx.desc = "去商店看看？";
        ctx.iconUrl = "ui://base/icon_2";
        ctx.onYes = [&calls] { calls.push_back("yes"); };
        ctx.onNo = [&calls] { calls.push_back("no"); };
        engine::Ref<PanelGoTipDialog> p(Director::openPanel<PanelGoTipDialog>(ctx));
        frames(2);
        ASSERT_TRUE(p && p->isLoaded());
        EXPECT_EQ(p->text_desc->text(), "去商店看看？");
        EXPECT_EQ(p->loaderIcon->url(), "ui://base/icon_2");
        yes ? p->on_click_button_yes() : p->on_click_button_no();
        // Comparing the whole list proves that the chosen action ran once and the other one did
        // not run.
        EXPECT_EQ(calls, std::vector<std::string>{yes ? "yes" : "no"});
        EXPECT_TRUE(p->isClosing());
        seconds(PanelBase::kCloseTime + 0.1f);
        EXPECT_FALSE(p);
    }
    // A default context: the text falls back to a built-in question and no icon address is set.
    DialogGoTipContext noIcon;
    engine::Ref<PanelGoTipDialog> q(Director::openPanel<PanelGoTipDialog>(noIcon));
    frames(2);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->loaderIcon->url(), "") << "an empty icon keeps the package's picture";
    EXPECT_EQ(q->text_desc->text(), "前往获取？");

    engine::Ref<PanelGoTipDialog> wrong(Director::openPanel<PanelGoTipDialog>(std::string("wrong")));
    frames(2);
    // Either outcome is accepted, already disposed or still closing, because two frames need not
    // cover the close animation.
    EXPECT_TRUE(!wrong || wrong->isClosing());
}

}  // namespace
}  // namespace colony::test
