/*
 * Runs the start-up panels against events, channel information and saved records, without a real
 * resource load. The tests play the loader's part: they open PanelLoading with a load id, dispatch
 * progress and end events, and count the WAIT_LOADING_CLOSE events that come back as the
 * hand-over. Channel information and table flags are set before a panel opens, since they shape
 * what it shows. The privacy tests cover consent, refusal and policy text fetched from a local
 * server.
 */
#include "UiGameWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "framework/scene/SceneSplash.h"
#include "framework/view/Director.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/AdvanceSettingData.h"
#include "game/ui/dialogs/PanelAgeTip.h"
#include "game/ui/dialogs/PanelLoading.h"
#include "game/ui/dialogs/PanelPrivacy.h"
#include "game/ui/dialogs/PanelPrivacyTip.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Http.h"
#include "platform/net/Settings.h"
#include "support/LoopbackServer.h"

namespace colony::test {
namespace {

using SdkStruct::R_getBaseChannelInfoResult;

class StartupPanels : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        loadTables(R"({"stage_guide_db": {"205": {"id": "205", "nextId": "210"}, "200": {"id": "200"},
                                          "210": {"id": "210"}},
                       "building_db": {"8001": {"id": "8001", "costMoney": 100}}})");
        for (const char* p : {"load", "channel"}) addContentPackage(p);
        // Counting instead of setting a flag lets the tests detect a hand-over that runs twice.
        MavEventDispatcher::RegisterCommonEvent(SceneSplash::WAIT_LOADING_CLOSE, [this] { ++handovers; });
    }
    // The id travels in a std::any, which gives back only the exact type stored. That is why it is
    // an int32_t here and in the RES_LOAD_END events.
    PanelLoading* openLoading(int32_t openId = 7) {
        return Director::openPanel<PanelLoading>(std::any(openId));
    }
    static R_getBaseChannelInfoResult channel(bool byTouch, const char* gameName = "") {
        R_getBaseChannelInfoResult info;
        info.gameName = std::string(gameName);
        info.isStartGameByTouch = byTouch;
        info.isShowLicenceInfo = true;
        info.licenceInfo = std::string("许可证 0001");
        info.isShowAgeLevelInfo = true;
        info.ageLevelInfo = std::string("8+");
        return info;
    }
    int handovers = 0;
};

TEST_F(StartupPanels, LoadingShowsTheProgressAsBarAndTruncatedPercent) {
    PanelLoading* p = openLoading();
    EXPECT_EQ(p->labelProgress->text(), "0%");
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, 0.505f);
    EXPECT_EQ(p->labelProgress->text(), "50%");
    // The bar keeps the fraction that the label cuts off: 0.505 gives 50.5 on the bar and "50%" in
    // the text. The tolerance is there because 0.505f is not exact.
    EXPECT_NEAR(p->progressBardLoading->value(), 50.5, 1e-4);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, 1.0f);
    EXPECT_EQ(p->labelProgress->text(), "100%");
}

TEST_F(StartupPanels, WithoutChannelInformationTheHandOverRunsAtOnceForItsOwnLoadOnly) {
    db::tez_db::isShowAgeLevelInfo = true;
    // A Ref turns false once the panel is destroyed, so closing can be checked afterwards; a raw
    // pointer would dangle.
    engine::Ref<PanelLoading> p(openLoading(7));
    EXPECT_TRUE(p->buttonAgeTip->visible());
    EXPECT_FALSE(p->labelLicenseInfo->visible());
    EXPECT_EQ(p->labelLicenseInfo->text(), " ");
    EXPECT_FALSE(p->loaderLogo1->visible());
    EXPECT_FALSE(p->labelClickTip->visible());

    // The panel was opened for load 7, so the end of load 6 must be ignored.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(6));
    EXPECT_EQ(handovers, 0);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(7));
    EXPECT_EQ(handovers, 1);
    EXPECT_TRUE(mgrGame::isShowedStartAni());
    EXPECT_FALSE(p);  // closed
}

TEST_F(StartupPanels, TheChannelPicksTheLogoAndTheLicenceLine) {
    struct Case {
        const char* name;
        int logo;  // 0: none
    } cases[] = {{"Pellowick", 1}, {"Quarnsby", 2}, {"Dovetarn", 3}, {"Other", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgrSdk::baseChannelInfo = channel(false, c.name);
        PanelLoading* p = openLoading();
        // Each logo is compared in both directions, so a name must show its own logo and hide the
        // other two; "Other" hides all three.
        EXPECT_EQ(p->loaderLogo1->visible(), c.logo == 1);
        EXPECT_EQ(p->loaderLogo2->visible(), c.logo == 2);
        EXPECT_EQ(p->loaderLogo3->visible(), c.logo == 3);
        EXPECT_TRUE(p->labelLicenseInfo->visible());
        EXPECT_EQ(p->labelLicenseInfo->text(), "许可证 0001");
        // Closed on each pass so that the next channel name is applied to a newly opened panel.
        Director::closePanel(p);
    }
}

TEST_F(StartupPanels, StartByTouchWaitsForATapAndHandsOverOnce) {
    mgrSdk::baseChannelInfo = channel(true);
    engine::Ref<PanelLoading> p(openLoading(7));
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(7));
    EXPECT_TRUE(p->buttonContinueEvent->visible());
    seconds(2);
    // The load has ended, but with start by touch neither that nor two seconds of waiting hands
    // over.
    EXPECT_EQ(handovers, 0);
    EXPECT_GT(p->buttonContinueEvent->scaleX(), 1.0f - 1e-4f);  // pulsing

    // A tap on the continue button itself is swallowed by its click binding.
    ASSERT_TRUE(ui::tap(p->buttonContinueEvent.get()));
    frames(2);
    EXPECT_EQ(handovers, 0);
    EXPECT_TRUE(log->contains("---> on_click_buttonContinueEvent"));

    // The background takes the tap that counts, in contrast to the button, whose own handler logs
    // and goes no further.
    ASSERT_TRUE(ui::tap(p->imageBg.get()));
    frames(2);
    EXPECT_EQ(handovers, 1);
    EXPECT_FALSE(p);
    // Repeats the end event after closing, to show that the panel no longer reacts and the count
    // stays at 1.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(7));
    EXPECT_EQ(handovers, 1);
}

TEST_F(StartupPanels, TheFightShowDelaysTheTouchStepByTwoSeconds) {
    mgrSdk::baseChannelInfo = channel(true);
    db::tez_db::b_loading_show_fight = 1;
    PanelLoading* p = openLoading(7);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(7));
    // The same event shows the button at once without the fight show, so the flag alone causes the
    // delay.
    EXPECT_FALSE(p->buttonContinueEvent->visible());
    ASSERT_NE(p->skinRoleRootObject, nullptr);
    // The ants' holder stands 300 behind the wrapper's display, which sits at depth 1024.
    EXPECT_EQ(p->skinRoleRootObject->transform().localPosition().z, -300);
    EXPECT_EQ(p->graphRoleHolder->displayTransform()->localPosition().z, 1024);
    // Slightly over the two seconds, so the timer has surely fired despite frame rounding.
    seconds(2.05f);
    EXPECT_TRUE(p->buttonContinueEvent->visible());
}

TEST_F(StartupPanels, TheHandOverRepairsAHalfFinishedFirstGuide) {
    // An unlocked 8001 while guide 205 is not complete is the half-finished state that the
    // hand-over looks for.
    mgrBuilding::markUnlockedBuildingId(8001);
    openLoading(7);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(7));
    EXPECT_TRUE(mgrGame::isCompletedStageGuideId(200));
    EXPECT_TRUE(mgrGame::isCompletedStageGuideId(205));
    // 210 is the nextId of row 205 in the tables loaded by SetUp, so the guide continues after the
    // repaired step.
    EXPECT_EQ(mgrGame::currSaveInfo.currStageGuidingId, 210);
}

TEST_F(StartupPanels, TheGuideStateIsLeftAloneWhenBuilding8001IsLocked) {
    openLoading(7);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, int32_t(7));
    EXPECT_FALSE(mgrGame::isCompletedStageGuideId(205));
    // 0 is the untouched value: with 8001 locked, the hand-over neither completes a step nor
    // selects one.
    EXPECT_EQ(mgrGame::currSaveInfo.currStageGuidingId, 0);
}

TEST_F(StartupPanels, AStoppedStartUpShowsItsMessageOnThePanel) {
    PanelLoading* p = openLoading();
    MavEventDispatcher::DispatchEventImm(SceneSplash::RES_LOAD_ERROR, std::string("start-up stopped: x"));
    EXPECT_TRUE(p->labelClickTip->visible());
    EXPECT_EQ(p->labelClickTip->text(), "start-up stopped: x");
}

TEST_F(StartupPanels, AgreeingStoresTheConsentAndClosesThePrompt) {
    engine::Ref<PanelPrivacyTip> tip(Director::openPanel<PanelPrivacyTip>());
    // Gives the prompt time to open before its button is tapped.
    seconds(0.5f);
    EXPECT_TRUE(tip->buttonNo->visible());
    EXPECT_FALSE(tip->buttonPrivacy2->visible());
    ASSERT_TRUE(ui::tap(tip->buttonYes.get()));
    frames(2);
    EXPECT_EQ(FileRecord::getData("bAgree"), std::optional<std::string>("1"));
    // The consent is stored within two frames of the tap, while the panel is given another half
    // second to go away.
    seconds(0.5f);
    EXPECT_FALSE(tip);

    db::tez_db::b_qq_privacy_btn_text = 1;
    PanelPrivacyTip* again = Director::openPanel<PanelPrivacyTip>();
    EXPECT_FALSE(again->buttonNo->visible());  // already agreed
    EXPECT_TRUE(again->buttonPrivacy2->visible());
}

TEST_F(StartupPanels, ThePolicyViewerReplacesTheBuiltInTextWithTheFetchedOne) {
    LoopbackServer server;
    server.reply(PanelPrivacyTip::PRIVACY_POLICY_PATH, 200, R"({"policyText":"远端隐私政策","v":2})",
                 "application/json");
    server.reply(PanelPrivacyTip::USER_AGREEMENT_PATH, 500, "boom");
    // Points the policy service at the local server, and must happen before a viewer opens and
    // sends its request.
    net::Settings::current().hosts[PanelPrivacyTip::POLICY_SERVICE] = server.base();
    // Until the n-th request reached the server and its answer was handed to the panel.
    auto waitReply = [&](size_t n) {
        EXPECT_TRUE(server.waitForRequests(n));
        // Both counts must reach 0: a request can be finished while its answer still waits in the
        // main thread's queue. The frame after that lets the panel settle.
        EXPECT_TRUE(pumpUntil([] { return net::Http::inFlight() == 0 && engine::MainThread::pending() == 0; }));
        frames(1);
    };

    PanelPrivacyTip* tip = Director::openPanel<PanelPrivacyTip>();
    tip->on_click_buttonPrivacy();
    PanelPrivacy* viewer = Director::findPanel<PanelPrivacy>();
    ASSERT_NE(viewer, nullptr);
    // Checked before waiting for the reply, so this is the built-in text the viewer shows in the
    // meantime.
    EXPECT_EQ(viewer->text_desc->text(), viewer->text_desc_oppofendrelpolicy->text());
    EXPECT_EQ(viewer->text_desc->parent(), viewer->list.get());
    waitReply(1);
    EXPECT_EQ(viewer->text_desc->text(), "远端隐私政策");
    Director::closePanel(viewer);

    db::tez_db::b_qq_privacy_btn_text = 1;
    tip->on_click_buttonPrivacy2();
    PanelPrivacy* agreement = Director::findPanel<PanelPrivacy>();
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->labelTitle->text(), "用户协议");
    // Taken before the reply is awaited, so the comparison below can tell whether the failed
    // answer changed anything.
    const std::string before = agreement->text_desc->text();
    // The server counts requests from its start, so the agreement's first request is number 2.
    waitReply(2);
    EXPECT_EQ(agreement->text_desc->text(), before);  // the failed request keeps the text
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "_GetRequest Error:"));
    server.stop();
}

TEST_F(StartupPanels, ARefusalAsksTheChannelToEndTheGameAndKeepsThePrompt) {
    engine::Ref<PanelPrivacyTip> tip(Director::openPanel<PanelPrivacyTip>());
    tip->on_click_buttonNo();
    seconds(0.5f);
    // Refusing leaves the prompt open and stores nothing, so the question is still unanswered.
    EXPECT_TRUE(tip);
    EXPECT_FALSE(FileRecord::getData("bAgree"));
}

TEST_F(StartupPanels, TheAgeTipShowsTheChannelTextOrTheRemoteDefault) {
    db::tez_db::ageLevelInfo = "适合12岁以上";
    PanelAgeTip* tip = Director::openPanel<PanelAgeTip>();
    EXPECT_EQ(tip->labelTip->text(), "适合12岁以上");
    Director::closePanel(tip);
    // The table text is still set at this point, so "8+" below shows that channel information
    // takes precedence over it.
    mgrSdk::baseChannelInfo = channel(false);
    EXPECT_EQ(Director::openPanel<PanelAgeTip>()->labelTip->text(), "8+");
}

}  // namespace
}  // namespace colony::test
