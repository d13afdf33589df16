/*
 * Opens panels through the Director and follows them through loading, the open and close
 * animations, focus and removal. The tests call open(), which stores the settings for the next
 * panel and has the Director build it; they then move time on with seconds() and look at the
 * Director's stacks and at trace(). Hooks, notices and opener callbacks write into that one log,
 * so the order between them can be checked as well. An engine::Ref held beside the raw pointer
 * tells whether a panel is still there.
 */
#include <gtest/gtest.h>

#include "framework/view/ViewFixture.h"

using colony::test::PanelA;
using colony::test::PanelB;
using colony::test::PanelC;
using colony::test::PanelConfig;
using colony::test::PanelD;
using colony::test::TestPanel;
using colony::test::trace;
using colony::test::ViewWorld;

namespace {
// Keeps the order of the entries and drops those containing the part anywhere, so "focus" removes
// "PanelA:focus" but would leave "PanelA:blur".
std::vector<std::string> without(const std::vector<std::string>& in, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& e : in)
        if (e.find(part) == std::string::npos) out.push_back(e);
    return out;
}
}  // namespace

TEST_F(ViewWorld, PanelSetUpRunsItsHooksInOrder) {
    open<PanelA>({}, [](bool r) { trace().push_back(r ? "opener:true" : "opener:false"); });
    EXPECT_EQ(without(trace(), "focus"), (std::vector<std::string>{"opener:true", "OPEN:PanelA", "PanelA:onWeight",
                                                                  "PanelA:onLoaded", "PanelA:onOpenComplete"}));
    // Checked apart, on the unfiltered log, because the comparison above leaves the focus entries
    // out.
    EXPECT_EQ(trace().front(), "PanelA:focus") << "the panel gets the focus before its content exists";
}

TEST_F(ViewWorld, AnimatedPanelCompletesAfterTheOpenAnimationAlsoAtTimeScaleZero) {
    // Scale 0 stops the game clock, so the animation can only finish if it runs on unscaled time.
    engine::Time::setTimeScale(0);
    PanelConfig cfg;
    cfg.anim = true;
    auto* p = open<PanelA>(cfg);
    EXPECT_FALSE(has("PanelA:onOpenComplete"));
    EXPECT_EQ(p->resNode->scaleX(), 0);
    // The two steps bracket the end of the animation: not complete at 0.44 s, complete by 0.48 s.
    seconds(0.44f);
    EXPECT_FALSE(has("PanelA:onOpenComplete"));
    seconds(0.04f);
    EXPECT_TRUE(has("PanelA:onOpenComplete"));
    EXPECT_NEAR(p->resNode->scaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(p->panelMask->alpha(), 0.7f, 1e-3);
    engine::Time::setTimeScale(1);
}

TEST_F(ViewWorld, AnimatedCloseRemovesThePanelLaterAndNeverCompletesItsOpen) {
    PanelConfig cfg;
    cfg.anim = true;
    auto* p = open<PanelA>(cfg);
    engine::Ref<PanelA> ref(p);
    // The close starts 0.1 s into the opening, which needs more than 0.44 s, so it has to cut a
    // running open animation short.
    seconds(0.1f);
    p->close(false);
    seconds(0.18f);
    EXPECT_TRUE(ref) << "still animating";
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::UI).size(), 1u);
    seconds(0.04f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Director::stackOf(PANEL_LAYER::UI).empty());
    EXPECT_EQ(count("CLOSE:PanelA"), 1);
    // Goes well past the moment the open would have completed, so a completion left pending would
    // show up here.
    seconds(0.5f);
    EXPECT_FALSE(has("PanelA:onOpenComplete"));

    // close(true) removes at once; the notice follows the removal.
    auto* q = open<PanelB>(cfg);
    engine::Ref<PanelB> qref(q);
    seconds(0.5f);
    size_t before = trace().size();
    q->close(true);
    EXPECT_FALSE(qref);
    ASSERT_GT(trace().size(), before);
    EXPECT_EQ(trace().back(), "CLOSE:PanelB");
    q->close(true);  // gone: no second notice
    EXPECT_EQ(count("CLOSE:PanelB"), 1);
}

TEST_F(ViewWorld, PanelWithoutMaskAddsNoGraph) {
    PanelConfig cfg;
    cfg.mask = false;
    auto* p = open<PanelA>(cfg);
    EXPECT_FALSE(p->panelMask);
    // The content is the only child; with a mask it would be the second, as the other panel shows.
    EXPECT_EQ(p->numChildren(), 1);
    auto* q = open<PanelB>();
    ASSERT_TRUE(q->panelMask);
    EXPECT_EQ(q->getChildAt(0), q->panelMask.get()) << "the mask lies under the content";
    EXPECT_EQ(q->panelMask->height(), q->height() + 60);
}

TEST_F(ViewWorld, PanelDisposedBeforeLoadingLeavesItsStackAndNotifiesOnce) {
    auto* a = open<PanelA>();
    // A panel whose item is in a package not yet loaded stays loading.
    PanelConfig cfg;
    // This source differs from the default, so open() passes it on instead of putting in the item
    // of the class.
    cfg.src = "ui://notloaded/PanelZ";
    std::vector<bool> results;
    auto* b = open<PanelB>(cfg, [&](bool r) { results.push_back(r); });
    ASSERT_FALSE(b->isLoaded());
    ASSERT_EQ(Director::stackOf(PANEL_LAYER::UI).size(), 2u);
    EXPECT_TRUE(a->isFocus == false);
    trace().clear();
    b->close(false);  // not loaded: disposed directly
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::UI).size(), 1u);
    EXPECT_TRUE(has("PanelA:focus")) << "the panel below is the top again";
    // The class is PanelB, but the notice carries the item name from the source URL, here PanelZ.
    EXPECT_EQ(count("CLOSE:PanelZ"), 1);
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelB))), nullptr);
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelA))), a);
}

TEST_F(ViewWorld, DisposingAPanelOfAClassKeepsTheEntryOfAnotherPanelOfIt) {
    auto* first = open<PanelA>();
    PanelConfig cfg;
    cfg.src = "ui://notloaded/PanelZ";
    auto* second = open<PanelA>(cfg);
    // Both panels share one type key. Were the entry cleared here, opened() would no longer find
    // the first panel although it is still on the stack.
    second->dispose();
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelA))), first);
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::UI).size(), 1u);
}

TEST_F(ViewWorld, ClosingFinishesEvenWhenAHookClosesThePanel) {
    class ClosingPanel : public TestPanel {
        // Closes the panel while openPanel() is still running, so the steps after this hook must
        // cope with a panel that is gone.
        void onLoaded() override { close(true); }
    };
    // This test bypasses open(), so it sets the settings itself; the default source is why the
    // notice names PanelA.
    TestPanel::next = PanelConfig{};
    auto* p = Director::openPanel<ClosingPanel>();
    (void)p;
    EXPECT_EQ(count("CLOSE:PanelA"), 1);
    EXPECT_FALSE(has("PanelA:onOpenComplete"));
    EXPECT_TRUE(Director::stackOf(PANEL_LAYER::UI).empty());
}
