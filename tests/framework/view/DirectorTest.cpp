/*
 * Checks how Director keeps panels in one stack per layer and how it switches scenes. Opening or
 * closing a panel changes its layer's stack, from which visibility and focus are worked out again;
 * the wait overlay, the opening queue and the loading panel of a scene build on the same stacks.
 * Panels and scenes write their hooks to the shared trace(), so a test clears it before the action
 * whose events it compares. TestPanel::next holds the set-up for panels opened straight through
 * Director and is filled in before such a call.
 */
#include <algorithm>
#include <stdexcept>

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
PanelConfig styled(PANEL_STYLE s, int32_t layer = PANEL_LAYER::UI) {
    PanelConfig c;
    c.style = s;
    c.layer = layer;
    return c;
}

// A scene recording its hooks; its job has one step the test completes.
struct StepScene : SceneBase {
    // Static because Director builds the scene itself and the test has no instance to ask. The
    // value outlives a test, so one that relies on it has to set or clear it first.
    static inline SuccessCallback step;
    static inline bool withJob = true;
    // A null job lets the scene be entered without loading. Otherwise the job stays open until the
    // test calls step, which makes the time between loading and entering observable.
    TaskManager::Ptr getTaskManager() override {
        if (!withJob) return nullptr;
        auto t = TaskManager::create();
        t->addCall([](SuccessCallback d) { step = d; });
        return t;
    }
    void onEnter(const std::any& p) override {
        trace().push_back("onEnter:" + std::to_string(std::any_cast<int>(p)));
    }
    void onExit() override { trace().push_back("onExit"); }
};
struct ThrowingScene : SceneBase {
    ThrowingScene() { throw std::runtime_error("no scene"); }
};
}  // namespace

TEST_F(ViewWorld, LayersAreSevenFullScreenComponentsStackedInDepth) {
    for (int i = 0; i < 7; ++i) {
        ui::Component* l = Director::getLayer(i);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->name(), "Layer" + std::to_string(i));
        // The depth falls by 500 per layer, from 0 for layer 0 to -3000 for layer 6.
        EXPECT_EQ(l->z(), -500.0f * i);
        EXPECT_EQ(l->parent(), root);
        EXPECT_EQ(l->height(), 1280);
    }
    EXPECT_EQ(Director::getDialogLayer(), Director::getLayer(1));
    EXPECT_EQ(Director::getLayer(7), nullptr);
    Director::init();
    EXPECT_EQ(root->numChildren(), 7) << "layers are made once";
}

TEST_F(ViewWorld, VisibilityFollowsTheStylesOfEachLayer) {
    // Seen from the top, panels stay shown down to the first FULL one, and what lies beneath it is
    // hidden. The SPECIAL right under the upper FULL in the second case is the exception: 0011
    // means that it stays shown while the DIALOG and the lower FULL do not.
    struct Case {
        std::vector<PANEL_STYLE> pushed;  // bottom first
        std::string shown;                // 1 shown, 0 hidden, bottom first
    } cases[] = {
        {{PANEL_STYLE::FULL, PANEL_STYLE::DIALOG, PANEL_STYLE::SPECIAL}, "111"},
        {{PANEL_STYLE::FULL, PANEL_STYLE::DIALOG, PANEL_STYLE::SPECIAL, PANEL_STYLE::FULL}, "0011"},
        {{PANEL_STYLE::DIALOG, PANEL_STYLE::DIALOG}, "11"},
        {{PANEL_STYLE::DIALOG, PANEL_STYLE::FULL, PANEL_STYLE::DIALOG}, "011"},
    };
    for (const auto& c : cases) {
        std::vector<PanelBase*> ps;
        for (auto s : c.pushed) ps.push_back(open<PanelA>(styled(s)));
        std::string shown;
        for (auto* p : ps) shown += p->visible() ? "1" : "0";
        EXPECT_EQ(shown, c.shown);
        Director::disposeAllPanel();
    }
    // CUSTOM panels keep their visibility, above or below a FULL panel.
    auto* below = open<PanelA>(styled(PANEL_STYLE::CUSTOM));
    auto* hiddenCustom = open<PanelB>(styled(PANEL_STYLE::CUSTOM));
    // Hidden by hand, this panel proves that working out the visibility again does not switch a
    // CUSTOM panel on, while below proves that it does not switch one off.
    hiddenCustom->setVisible(false);
    open<PanelC>(styled(PANEL_STYLE::FULL));
    auto* above = open<PanelD>(styled(PANEL_STYLE::CUSTOM));
    above->setVisible(false);
    open<PanelA>(styled(PANEL_STYLE::DIALOG));
    EXPECT_TRUE(below->visible());
    EXPECT_FALSE(hiddenCustom->visible());
    EXPECT_FALSE(above->visible());
    // Layers do not affect each other.
    auto* other = open<PanelB>(styled(PANEL_STYLE::DIALOG, PANEL_LAYER::UI_TOP));
    open<PanelC>(styled(PANEL_STYLE::FULL, PANEL_LAYER::TOP));
    EXPECT_TRUE(other->visible());
    // Closing the FULL panel shows what it covered.
    Director::disposeAllPanel();
    auto* d = open<PanelA>(styled(PANEL_STYLE::DIALOG));
    auto* f = open<PanelB>(styled(PANEL_STYLE::FULL));
    EXPECT_FALSE(d->visible());
    Director::closePanel(f);
    EXPECT_TRUE(d->visible());
}

TEST_F(ViewWorld, FocusIsPerLayerAndMovesDownWhenTheOnlyPanelCloses) {
    auto* ui1 = open<PanelA>();
    auto* top1 = open<PanelB>(styled(PANEL_STYLE::DIALOG, PANEL_LAYER::UI_TOP));
    EXPECT_TRUE(ui1->isFocus) << "a higher layer does not take the focus of lower ones";
    trace().clear();
    // PanelA had not lost its focus, yet it is told again: closing the single panel of UI_TOP
    // hands the focus down to the top of UI.
    Director::closePanel(top1);
    EXPECT_EQ(trace(), (std::vector<std::string>{"PanelB:blur", "PanelA:focus", "CLOSE:PanelB"}))
        << "the UI top gets the focus again, then the close notice goes out";

    // UI empty: BOTTOM takes it.
    Director::closePanel(ui1);
    auto* bottom = open<PanelC>(styled(PANEL_STYLE::DIALOG, PANEL_LAYER::BOTTOM));
    auto* dlg = open<PanelD>(styled(PANEL_STYLE::DIALOG, PANEL_LAYER::UI_TOP));
    trace().clear();
    Director::closePanel(dlg);
    EXPECT_TRUE(has("PanelC:focus"));
    EXPECT_TRUE(bottom->isFocus);

    // Closing the only TOP panel gives the focus to nobody.
    auto* t = open<PanelA>(styled(PANEL_STYLE::DIALOG, PANEL_LAYER::TOP));
    trace().clear();
    Director::closePanel(t);
    EXPECT_EQ(trace(), (std::vector<std::string>{"PanelA:blur", "CLOSE:PanelA"}));

    // Closing a panel below the top leaves the top's focus alone.
    auto* a = open<PanelA>();
    auto* b = open<PanelB>();
    open<PanelD>();
    trace().clear();
    // The UI stack is A, B, D with the focus on D. B lies in the middle, so taking it out does not
    // change the top.
    Director::closePanel(b);
    EXPECT_FALSE(has("PanelA:focus"));
    EXPECT_FALSE(a->isFocus);
}

TEST_F(ViewWorld, SingletonOpenMovesTheOpenPanelToTheTop) {
    auto* a = open<PanelA>();
    open<PanelB>();
    bool called = false;
    // The open PanelA is reused: it gets the new parameter and moves above PanelB, both in the
    // stack and among the layer's children. The callback hears true at once because nothing has to
    // be created.
    Director::openPanelWithSingleton<PanelA>(std::any(7), [&](bool r) { called = r; });
    EXPECT_TRUE(called);
    EXPECT_EQ(std::any_cast<int>(a->context), 7);
    EXPECT_EQ(stackNames(PANEL_LAYER::UI), (std::vector<std::string>{"PanelB", "PanelA"}));
    EXPECT_EQ(Director::getLayer(1)->getChildAt(1), a);
    EXPECT_TRUE(a->isFocus);
}

TEST_F(ViewWorld, OpenedPanelNamesTheFirstOfItsClassAndClosingEitherRemovesIt) {
    auto* first = open<PanelA>();
    auto* second = open<PanelA>();
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelA))), first);
    // The record kept by class is dropped when the second instance closes, so it gives null
    // although the first PanelA is still open. findPanel searches the stacks instead and still
    // finds it.
    Director::closePanel(second);
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelA))), nullptr);
    EXPECT_EQ(Director::findPanel<PanelA>(), first);
}

TEST_F(ViewWorld, FindPanelAndGetPanelsWalkTheStacks) {
    auto* a = open<PanelA>(styled(PANEL_STYLE::DIALOG, PANEL_LAYER::TOP));
    auto* b = open<PanelB>();
    auto* c = open<PanelC>();
    auto* a2 = open<PanelA>();
    // -1 searches the layers from 0 up, so the PanelA on UI comes before the older one on TOP.
    EXPECT_EQ(Director::findPanel<PanelA>(-1), a2) << "layer 0 upward";
    EXPECT_EQ(Director::findPanel<PanelA>(PANEL_LAYER::TOP), a);
    EXPECT_EQ(Director::findPanel<TestPanel>(PANEL_LAYER::UI), b) << "subclasses count, bottom up";
    EXPECT_EQ(Director::findPanel<PanelD>(), nullptr);
    c->setVisible(false);
    // The order is the reverse of findPanel's: the highest layer first, and the top panel first
    // within a layer. The UI stack is B, C, A, of which C is hidden and left out.
    EXPECT_EQ(Director::getPanels(), (std::vector<PanelBase*>{a, a2, b}));
    EXPECT_EQ(Director::findPanelByName("PanelC"), c);
    EXPECT_EQ(Director::getNearestParnetPanelBase(b->buttonGo.get()), b);
    EXPECT_EQ(Director::getNearestParnetPanelBase(root), nullptr);
    EXPECT_TRUE(Director::isOtherUiDialogShow());
}

TEST_F(ViewWorld, LayerOutOfRangeIsLoggedAndPlacedOnUi) {
    // Layers run from 0 to 6, so 9 falls back to UI. The panel's own panelLayer is changed as
    // well, which keeps it in step with the stack the panel is in.
    auto* p = open<PanelA>(styled(PANEL_STYLE::DIALOG, 9));
    EXPECT_EQ(p->panelLayer, PANEL_LAYER::UI);
    EXPECT_EQ(p->parent(), Director::getLayer(PANEL_LAYER::UI));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "panel layer out of range:9"));
}

TEST_F(ViewWorld, WaitReasonsAreHeldOnceAndTheOverlayClosesWithTheLast) {
    Director::showWait("a");
    // Reasons are held as a set, not as a count: a second "a" adds nothing, so one hideWait("a")
    // is enough to release it, and a single overlay serves both reasons.
    Director::showWait("a");
    Director::showWait("b");
    ASSERT_NE(Director::findPanel<PanelWait>(), nullptr);
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::TOP).size(), 1u);
    Director::hideWait("a");
    EXPECT_NE(Director::findPanel<PanelWait>(), nullptr);
    Director::hideWait("a");  // not held: nothing
    Director::hideWait("b");
    EXPECT_EQ(Director::findPanel<PanelWait>(), nullptr);
    EXPECT_TRUE(Director::waitRouters.empty());
}

TEST_F(ViewWorld, OpenByWaitHoldsTheOverlayUntilCreated) {
    bool opened = false;
    Director::openPanelByWait<PanelA>(std::any(), [&](bool r) { opened = r; });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Director::isWaitHeld(Director::WAIT_OPEN_PANEL));
    EXPECT_EQ(Director::findPanel<PanelWait>(), nullptr);
}

TEST_F(ViewWorld, QueuedPanelsOpenOneAtATimeInOrder) {
    std::vector<std::string> created;
    TestPanel::next = PanelConfig{};
    TestPanel::next.src = "ui://t/PanelA";
    auto* first = Director::openPanelByQuene<PanelA>(std::any(), [&](bool r) {
        created.push_back(std::string("A:") + (r ? "1" : "0"));
        // The wait is released before this callback runs, so the opener does not see its own hold.
        EXPECT_FALSE(Director::isWaitHeld(Director::WAIT_OPEN_PANEL));
    });
    TestPanel::next.src = "ui://t/PanelB";
    auto* second = Director::openPanelByQuene<PanelB>(std::any(), [&](bool r) {
        created.push_back(std::string("B:") + (r ? "1" : "0"));
    });
    EXPECT_EQ(created, std::vector<std::string>{"A:1"});
    EXPECT_FALSE(second->isLoaded()) << "made but not created";
    EXPECT_EQ(Director::openingWaitPanelID, first->id());
    // Time alone does not move the queue on: the slot stays with the first panel until that panel
    // closes.
    frames(30);
    EXPECT_EQ(created.size(), 1u);
    first->close(true);
    EXPECT_EQ(created, (std::vector<std::string>{"A:1", "B:1"}));
    EXPECT_TRUE(second->isLoaded());
    EXPECT_EQ(Director::openingWaitPanelID, second->id());
}

// A panel whose creation reports false is disposed: it leaves its stack, openedPanel and
// its queue slot. The opener hears false, the next queued panel opens, and a later
// singleton opening of the class builds it anew.
TEST_F(ViewWorld, APanelThatCannotBeCreatedLeavesNoTrace) {
    std::vector<std::string> created;
    auto note = [&](const char* who) {
        return [&created, who](bool r) { created.push_back(std::string(who) + (r ? ":1" : ":0")); };
    };
    TestPanel::next = PanelConfig{};
    TestPanel::next.src = "";  // no resource: the creation reports false
    // A Ref turns false once its object is disposed, which a raw pointer could not tell, so the
    // disposal can be checked below.
    engine::Ref<PanelBase> failed(Director::openPanelByQuene<PanelC>(std::any(), note("C")));
    TestPanel::next.src = "ui://t/PanelB";
    auto* second = Director::openPanelByQuene<PanelB>(std::any(), note("B"));
    frames(30);
    // The failure itself frees the slot that C held, so B opens without anyone closing a panel.
    EXPECT_EQ(created, (std::vector<std::string>{"C:0", "B:1"}));
    EXPECT_FALSE(failed) << "the failed panel is disposed";
    EXPECT_TRUE(second->isLoaded());
    EXPECT_EQ(Director::openingWaitPanelID, second->id());
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelC))), nullptr);
    EXPECT_EQ(Director::findPanel<PanelC>(), nullptr);
    EXPECT_EQ(stackNames(PANEL_LAYER::UI), std::vector<std::string>{"PanelB"});
    EXPECT_TRUE(second->isFocus);

    // A direct opening that fails leaves nothing either.
    TestPanel::next.src = "";
    engine::Ref<PanelBase> direct(Director::openPanel<PanelC>(std::any(), note("C2")));
    frames(30);
    EXPECT_EQ(created.back(), "C2:0");
    EXPECT_FALSE(direct);
    EXPECT_EQ(Director::opened(std::type_index(typeid(PanelC))), nullptr);
    EXPECT_TRUE(second->isFocus);

    TestPanel::next.src = "ui://t/PanelC";
    // Had the failed panel stayed on record, the singleton opening would have found and raised it,
    // and no new one would have been built.
    Director::openPanelWithSingleton<PanelC>(std::any(), note("C3"));
    frames(1);
    EXPECT_EQ(created.back(), "C3:1");
    ASSERT_NE(Director::findPanel<PanelC>(), nullptr);
    EXPECT_TRUE(Director::findPanel<PanelC>()->isLoaded());
    Director::closePanel<PanelC>();
    EXPECT_EQ(Director::findPanel<PanelC>(), nullptr);
}

TEST_F(ViewWorld, SceneSwitchOpensTheLoadingPanelRunsTheJobAndEntersTheScene) {
    std::vector<std::string> events;
    for (const char* id : {BASE_MSG::RES_LOAD_START, BASE_MSG::RES_LOAD_PROGRESS, BASE_MSG::RES_LOAD_END})
        MavEventDispatcher::RegisterCommonEvent(id, [id](const std::any& a) {
            // The payload type differs by message: text for the start, a float for the progress,
            // an int32_t for the end. The float keeps three characters, so 1.000000 is written as
            // 1.0.
            std::string v;
            if (auto* s = std::any_cast<std::string>(&a)) v = *s;
            if (auto* f = std::any_cast<float>(&a)) v = std::to_string(*f).substr(0, 3);
            if (auto* i = std::any_cast<int32_t>(&a)) v = std::to_string(*i);
            trace().push_back(std::string(id) + "=" + v);
        });
    StepScene::withJob = true;
    TestPanel::next = PanelConfig{};
    Director::runScene<StepScene, PanelA>(std::any(5));
    EXPECT_TRUE(Director::isSceneOpening());
    auto* loading = Director::findPanel<PanelA>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(std::any_cast<int32_t>(loading->context), 1);
    // Refused while the first switch is still running, so the scene is later entered with 5 and
    // not with 6.
    Director::runScene<StepScene, PanelA>(std::any(6));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "mgr scene is busy"));
    ASSERT_TRUE(StepScene::step);
    StepScene::step(true);
    frames(2);
    EXPECT_FALSE(Director::isSceneOpening());
    std::vector<std::string> tail(trace().end() - 3, trace().end());
    // The job's last progress comes first, then the scene is entered, and RES_LOAD_END goes out
    // after onEnter has run.
    EXPECT_EQ(tail, (std::vector<std::string>{"RES_LOAD_PROGRESS=1.0", "onEnter:5", "RES_LOAD_END=1"}));
    // The loading panel's creation report starts the load, inside its set-up.
    auto start = std::find(trace().begin(), trace().end(), "RES_LOAD_START=收集能量");
    ASSERT_NE(start, trace().end());
    EXPECT_EQ(*(start + 1), "RES_LOAD_PROGRESS=0.0");
    EXPECT_LT(start - trace().begin(), std::find(trace().begin(), trace().end(), "OPEN:PanelA") - trace().begin());

    // The next switch leaves the running scene; a scene that throws keeps the Director busy.
    trace().clear();
    Director::runScene<ThrowingScene, PanelB>();
    EXPECT_TRUE(has("onExit"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "mgrScene.runScene:no scene"));
    EXPECT_TRUE(Director::isSceneOpening());
    // The refused call did not use up an id: the first switch had 1 and this one has 2.
    EXPECT_EQ(Director::_sceneOpenId, 2);
}

TEST_F(ViewWorld, SceneWithoutJobIsEnteredAtOnceAndAFailedJobKeepsTheDirectorBusy) {
    StepScene::withJob = false;
    Director::runScene<StepScene>(std::any(3));
    EXPECT_TRUE(has("onEnter:3"));
    EXPECT_EQ(Director::_sceneOpenId, 0);
    EXPECT_FALSE(Director::isSceneOpening());

    StepScene::withJob = true;
    StepScene::step = nullptr;
    struct FailingScene : SceneBase {
        TaskManager::Ptr getTaskManager() override {
            auto t = TaskManager::create();
            // The step throws as soon as the job starts it, so the failure is logged inside
            // runScene without a frame having run, and the opening flag stays set.
            t->addCall([](SuccessCallback) { throw std::runtime_error("x"); });
            return t;
        }
    };
    Director::runScene<FailingScene>();
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "mgrSceen.onResComplete error."));
    EXPECT_TRUE(Director::isSceneOpening());
}
