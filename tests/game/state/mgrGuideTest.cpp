// The interface tutorial: start conditions and waiting, finish events, saving, chains,
// highlight nodes, and the demo content's guides that the stage guides start.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/config/tez_db.h"
#include "framework/view/Director.h"
#include "game/channel/GameStatistics.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/ui/dialogs/PanelGuide.h"
#include "platform/ui/Package.h"
#include "platform/ui/Stage.h"

using colony::test::ManagerWorld;

namespace {

using G = mgrGuide;

// Tests drive the static mgrGuide through a small table of steps, one or two per rule: 10 chains
// to 11, 20 is not saved, 30 needs nodes, 40 and 50 need earlier guides, 60 and 61 have sounds. A
// step can be current (isGuiding) without running (bStartGuide), and much of what follows checks
// that difference. Guide events go in through sendGuideMsg; results are read from those flags, the
// log, the watched events and the context handed to the PanelGuide overlay. A second fixture swaps
// the small table for the demo content and plays its guides to the end.
const char* kGuides = R"({"guide_db": {
  "10": {"id": "10", "nextId": "11", "bSave": true, "pointId": 7, "preEventId": ["x"], "finishEventId": ["a", "b"],
         "tipContent": "tip", "tipWidgetX": 0.5, "tipWidgetY": 0.25, "tipStyle": 2, "nodeExtArena": 8,
         "startGuideEvent": "GUIDE10_START", "completeGuideEvent": "GUIDE10_DONE"},
  "11": {"id": "11", "bSave": true, "tipContent": "next"},
  "20": {"id": "20", "bSave": false, "tipContent": "twenty"},
  "30": {"id": "30", "bSave": true, "bindNodeName": "btnGo", "dragNodeName": ["dragA"]},
  "40": {"id": "40", "bSave": true, "preGuideId": ["20"], "tipContent": "forty"},
  "50": {"id": "50", "bSave": true, "preCompletedStageGuideId": 200, "tipContent": "fifty"},
  "60": {"id": "60", "bSave": true, "tipContent": "hear", "soundId": "10051"},
  "61": {"id": "61", "bSave": true, "tipContent": "later", "soundId": "10047", "tipDelayTime": 1}
}})";

class mgrGuideTest : public ManagerWorld {
protected:
    // Package, tables and sounds are in place before start(), so the manager finds them from its
    // first frame.
    void SetUp() override {
        ManagerWorld::SetUp();
        registerGuidePackage();
        withTables(kGuides);
        withSounds({"10051", "10047"});
        watch({"GUIDE10_START", "GUIDE10_DONE"});
        start([](engine::GameObject* o) { o->addComponent<mgrGuide>(); }, true);
    }
    static void registerGuidePackage() {
        // The loader answers at once with no asset. The panel can still be built, because the
        // package describes nothing but an empty 720 by 1280 component.
        auto noAssets = [](const std::string&, const std::string&, ui::AssetType, ui::AssetLoaded done) {
            done(nullptr);
        };
        const char* pkg = R"({"name": "PanelGuide", "items": [{"name": "PanelGuide", "width": 720, "height": 1280}]})";
        // A failed ASSERT leaves this helper but not SetUp, which carries on; gtest also demands
        // that a function using it returns void.
        ASSERT_NE(ui::Packages::addPackage(pkg, "Assets/Game/kev/PanelGuide/PanelGuide", noAssets), nullptr);
    }
    static PanelGuide* overlay() { return Director::findPanel<PanelGuide>(); }
    // Gives a default context both when no overlay is open and when the panel holds another
    // context type. A test that cares about the difference has to check overlay() first.
    static PanelGuideContext overlayContext() {
        auto* p = overlay();
        if (!p) return {};
        const auto* ctx = std::any_cast<PanelGuideContext>(&p->context);
        return ctx ? *ctx : PanelGuideContext{};
    }
    // The frame lets the overlay and posted events catch up. Tests that must prove something
    // happens inside the call use G::sendGuideMsg directly.
    void send(const std::string& e) {
        G::sendGuideMsg(e);
        frames(1);
    }
};

TEST_F(mgrGuideTest, StepWhosePreEventWasSeenStartsAtOnceWithItsOverlay) {
    // Step 10 names x as its preEventId. Sent before the start, it is remembered, so the step does
    // not have to wait.
    send("x");
    G::startGuide("10", false);
    EXPECT_TRUE(G::isGuiding());
    EXPECT_TRUE(G::bStartGuide);
    ASSERT_NE(overlay(), nullptr);
    auto ctx = overlayContext();
    EXPECT_EQ(ctx.content, "tip");
    EXPECT_FLOAT_EQ(ctx.widget.y, 0.25f);
    EXPECT_EQ(ctx.type, 2);
    EXPECT_FLOAT_EQ(ctx.extraArena, 8);
    // The exact list also proves that GUIDE10_DONE has not been sent yet.
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"GUIDE10_START"}));
    ASSERT_EQ(GameStatistics::commonEvents.size(), 1u);
    EXPECT_EQ(GameStatistics::commonEvents[0].id, "7");
}

// A step's sound is heard as it starts, or with its tip when the tip is delayed.
TEST_F(mgrGuideTest, AStepIsHeardWithItsTip) {
    // Step 60 has no tipDelayTime, so its sound is expected without a single frame having run.
    G::startGuide("60", false);
    EXPECT_EQ(soundsHeard(), std::vector<std::string>{"10051"});
}

TEST_F(mgrGuideTest, ADelayedTipIsHeardAfterItsDelay) {
    G::startGuide("61", false);
    // Step 61 delays its tip by 1 second: silent at 0.9, heard by 1.1.
    seconds(0.9f);
    EXPECT_TRUE(soundsHeard().empty());
    seconds(0.2f);
    EXPECT_EQ(soundsHeard(), std::vector<std::string>{"10047"});
}

TEST_F(mgrGuideTest, StepWhosePreEventWasNotSeenBecomesCurrentAndWaits) {
    G::startGuide("10", false);
    // The waiting step holds the current place without running, which is why the unforced start of
    // step 20 further down is refused.
    EXPECT_TRUE(G::isGuiding());
    EXPECT_FALSE(G::bStartGuide);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(log->contains("当前引导的前置事件尚未完成:x"));
    // The event alone does not retry a waiting step.
    send("x");
    EXPECT_FALSE(G::bStartGuide);
    // Other steps are refused until it is ended or a start is forced.
    G::startGuide("20", false);
    EXPECT_TRUE(log->contains("正在执行新手引导10"));
    EXPECT_EQ(G::curExecutingGuideId, "10");
    // With true, the waiting step 10 is dropped and step 20 takes its place.
    G::startGuide("20", true);
    EXPECT_EQ(G::curExecutingGuideId, "20");
    EXPECT_TRUE(G::bStartGuide);
}

TEST_F(mgrGuideTest, FinishEventsCompleteTheStepSaveItAndStartTheNextInTheSameDelivery) {
    send("x");
    G::startGuide("10", false);
    // Seen before the step was created: does not count.
    EXPECT_TRUE(G::finisedEventIds.empty());
    // Step 10 needs both a and b. After a alone it stays current and the log names b as missing.
    send("a");
    EXPECT_TRUE(log->contains("尝试完成引导:10事件b尚未完成!"));
    EXPECT_TRUE(G::bWaittingFinishEvent);
    // No frame runs before the next three checks, so finishing step 10, marking it and starting
    // step 11 through nextId all happen inside this call.
    G::sendGuideMsg("b");
    EXPECT_TRUE(G::isFinished("10"));
    EXPECT_EQ(G::curExecutingGuideId, "11");
    EXPECT_TRUE(G::bStartGuide);
    frames(1);
    EXPECT_EQ(overlayContext().content, "next");
    EXPECT_EQ(eventIds(), (std::vector<std::string>{"GUIDE10_START", "GUIDE10_DONE"}));

    // A step without finish events ends at the next guide event.
    send("clickGuideMask");
    EXPECT_FALSE(G::isGuiding());
    frames(2);
    EXPECT_EQ(overlay(), nullptr);

    // Both steps have bSave set, so both come back as finished, and even a forced start of step 10
    // is refused afterwards.
    restartAll(1);
    EXPECT_TRUE(G::isFinished("10"));
    EXPECT_TRUE(G::isFinished("11"));
    EXPECT_FALSE(G::isGuiding());
    G::startGuide("10", true);
    EXPECT_TRUE(log->contains("引导已完成:10,请勿重复触发!"));
    EXPECT_FALSE(G::isGuiding());
}

TEST_F(mgrGuideTest, StepWithoutSaveIsNotRememberedAcrossARestart) {
    G::startGuide("20", false);
    send("clickGuideMask");
    EXPECT_FALSE(G::isGuiding());
    // A step with bSave false does not count as finished even right after it ended, before any
    // restart. That is what leaves step 40, whose preGuideId is 20, waiting below.
    EXPECT_FALSE(G::isFinished("20"));
    restartAll(1);
    G::startGuide("20", false);
    EXPECT_TRUE(G::bStartGuide);
    // A step waiting on an unsaved step keeps waiting.
    G::endGuide();
    G::startGuide("40", false);
    EXPECT_TRUE(log->contains("当前引导的前置引导尚未完成:20"));
    EXPECT_FALSE(G::bStartGuide);
}

TEST_F(mgrGuideTest, BindNodeRegistrationResumesTheWaitingStep) {
    G::startGuide("30", false);
    EXPECT_TRUE(log->contains("当前引导30所需要的绑定节点尚未注册, 等待..."));
    auto* btn = ui::make<ui::Node>();
    // Unlike a guide event, registering a node retries the waiting step at once. This first retry
    // gets past btnGo and stops at dragA; the second registration completes the set and starts the
    // step with no frame in between.
    G::registerGuideNode("btnGo", btn);
    EXPECT_TRUE(log->contains("尝试恢复失败30:dragA所需要的拖动绑定节点尚未注册"));
    EXPECT_FALSE(G::bStartGuide);
    auto* drag = ui::make<ui::Node>();
    G::registerGuideNode("dragA", drag);
    EXPECT_TRUE(G::bStartGuide);
    auto ctx = overlayContext();
    EXPECT_EQ(ctx.target.get(), btn);
    ASSERT_TRUE(ctx.dragTargets.has_value());
    EXPECT_EQ(ctx.dragTargets->at(0).get(), drag);

    // A disposed node counts as gone: the step waits again after a restart.
    send("clickGuideMask");
    // Step 30 ended with the click and is saved, so a new start would be refused as already done
    // unless its mark is removed.
    G::markGuideUnfinished("30");
    btn->dispose();
    G::startGuide("30", false);
    // The name btnGo is still registered, but its node is disposed. The log tells this apart from
    // a name that was never registered.
    EXPECT_TRUE(log->contains("当前引导30所需要的绑定节点已失效, 等待..."));
    EXPECT_FALSE(G::bStartGuide);
}

TEST_F(mgrGuideTest, PreStageGuideAndDefaultUnlock) {
    G::startGuide("50", false);
    EXPECT_TRUE(log->contains("当前引导的前置场景引导尚未完成200"));
    // Clears the waiting step so that the next unforced start is judged afresh; completing stage
    // guide 200 is then the one thing that changed.
    G::endGuide();
    mgrGame::markCompletedStageGuideId(200);
    G::startGuide("50", false);
    EXPECT_TRUE(G::bStartGuide);
    G::endGuide();

    // With this switch on, step 20 counts as finished although it never ran in this test, and
    // starting it leaves nothing current.
    db::tez_db::b_defaultUnlock = 1;
    EXPECT_TRUE(G::isFinished("20"));
    G::startGuide("20", false);
    EXPECT_FALSE(G::isGuiding());
}

TEST_F(mgrGuideTest, ResetGuideForgetsTheWholeChainAndUnknownStepsNeverBlock) {
    G::completeAllGuide();
    EXPECT_TRUE(G::isFinished("11"));
    // The reset follows nextId from 10 to 11 and goes no further: step 20 keeps its mark.
    // completeAllGuide() had marked it too, despite its bSave of false.
    G::resetGuide("10");
    EXPECT_FALSE(G::isFinished("10"));
    EXPECT_FALSE(G::isFinished("11"));
    EXPECT_TRUE(G::isFinished("20"));
    // An id without a row is logged and never becomes current, so it cannot block later starts.
    G::startGuide("999", false);
    EXPECT_FALSE(G::isGuiding());
    EXPECT_TRUE(log->contains("999"));
}

// The guides the demo stage guides start can all run to their end on guide events alone.
struct mgrGuideContentTest : mgrGuideTest {
    // Calls ManagerWorld::SetUp directly and skips the parent's, so the small kGuides table is
    // never loaded and the steps come from the content file in the source tree.
    void SetUp() override {
        ManagerWorld::SetUp();
        registerGuidePackage();
        std::ifstream in(sourceDir() + "/content/Assets/Game/cfg/allCfgDb.json");
        std::stringstream text;
        text << in.rdbuf();
        loadTables(text.str());
        start([](engine::GameObject* o) { o->addComponent<mgrGuide>(); }, true);
    }
};

TEST_F(mgrGuideContentTest, GuidesStartedByStageGuidesNeverWaitForGood) {
    const auto* stageGuides = db::get_stage_guide_db_map();
    ASSERT_NE(stageGuides, nullptr);
    int started = 0;
    for (const auto& [id, row] : *stageGuides) {
        if (!row.autoStartUiGuideIdOnLoad || row.autoStartUiGuideIdOnLoad->empty()) continue;
        ++started;
        G::startGuide(*row.autoStartUiGuideIdOnLoad, false);
        // Each pass finishes the current step, which may start the next one in its chain. The
        // limit of 20 stops a chain that loops back on itself; the check after the loop then fails
        // because a guide is still current.
        for (int i = 0; i < 20 && G::isGuiding(); ++i) {
            ASSERT_TRUE(G::bStartGuide) << "guide " << G::curExecutingGuideId << " waits";
            const auto* g = db::get_guide_db(G::curExecutingGuideId);
            ASSERT_NE(g, nullptr);
            // Nothing registers nodes in this test, so a step bound to one could never start.
            EXPECT_TRUE(!g->bindNodeName || g->bindNodeName->empty()) << g->id.value_or("");
            std::vector<std::string> finish = g->finishEventId.value_or(std::vector<std::string>{});
            // A step without finish events ends at the next guide event, whichever it is; the mask
            // click is used for that.
            if (finish.empty()) finish.push_back("clickGuideMask");
            for (const auto& e : finish) G::sendGuideMsg(e);
        }
        EXPECT_FALSE(G::isGuiding());
    }
    // Guards against an empty pass: with no stage guide naming a guide to start, the loop would
    // check nothing.
    EXPECT_GT(started, 0);
}

}  // namespace
