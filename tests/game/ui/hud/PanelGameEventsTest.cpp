// The HUD's own event handlers on the demo content's PanelGame item: the word bubble
// (building tips once per life, stage-guide tips, one running sequence), the two money
// pops, the strong-enemy banner, the start-up chain and its dialogs, and bad payloads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "HudWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrOfflineReward.h"
#include "game/state/mgrSign.h"
#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/hud/CustomStrongEnemyTip.h"
#include "platform/ui/Package.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

using D = MavEventDispatcher;

namespace colony::test {
namespace {

// Adds ways to send the HUD's events and to read its tips on top of the open HUD. Most tests send
// an event with DispatchEventImm, check at once, then step time and check the tip's scale, where 0
// means hidden.
class PanelGameEvents : public HudOpenWorld {
protected:

    ui::Component* bubble() const { return hud->componentBuildWordGuide.get(); }
    std::string bubbleText() const { return textOf(bubble()); }
    static std::string textOf(ui::Component* widget) {
        for (const char* name : {"text", "label"})
            if (auto* t = dynamic_cast<ui::TextField*>(widget->findChild(name))) return t->text();
        return "<none>";
    }
    // A building id other than 0 makes the HUD take the tip from the building's row and mark it as
    // shown; with id 0 the text given here is used.
    static void wordGuide(int32_t buildingId, const std::string& text = "") {
        mgrGame::CommonParamObjectStruct p;
        p.paramInt1 = buildingId;
        p.paramString1 = text;
        D::DispatchEventImm(BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE, p);
    }
    static ItemInfo coins(const std::string& itemId, int32_t count) {
        ItemInfo i;
        i.itemId = itemId;
        i.count = count;
        return i;
    }
    // Saves day 1 as signed just now and already rewarded, so the start-up chain finds no sign-in
    // to offer. The assertion confirms that the record is read that way.
    static void noDueSignIn() {
        mgrSign::currSaveInfo.signedDay = 1;
        mgrSign::currSaveInfo.signedTime = Tools::nowSecond();
        mgrSign::currSaveInfo.signData["1"].day = 1;
        mgrSign::currSaveInfo.signData["1"].bRewarded = true;
        ASSERT_FALSE(mgrSign::containNormalSign());
    }
    // Puts one pending reward in the dictionary. The amount decides whether the dialog is due: 600
    // opens it and 0 does not.
    static void offlineReward(int32_t count) {
        OfflineRewardInfo info;
        info.rewardMinute = 30;
        info.rewardCount = count;
        mgrOfflineReward::offlineRewardDict[0] = info;
    }
    // Closes the open panel of that class through the Director and lets it dispose.
    template <class P>
    void closeDialog() {
        P* p = Director::findPanel<P>();
        ASSERT_NE(p, nullptr);
        Director::closePanel(p);
        // Closing takes some frames. The time also lets whatever waits for the dialog's end go on,
        // such as the start-up chain.
        seconds(0.5f);
        ASSERT_EQ(Director::findPanel<P>(), nullptr);
    }
};

// ---- word bubble ----

TEST_F(PanelGameEvents, BuildingTipShowsOncePerLifeForThreeSeconds) {
    ASSERT_EQ(bubble()->scaleX(), 0);
    wordGuide(8001);
    EXPECT_EQ(bubbleText(), "孵化室\n已解锁");  // the table's "\n" pair is a line break
    // The mark is set as soon as the tip appears, not when it has finished.
    EXPECT_TRUE(mgrGame::isBuildingCameraWordGuided("8001"));
    seconds(0.25f);
    EXPECT_EQ(bubble()->scaleX(), 1);
    // The pop ends at 0.2 s and the hold at 3.2 s. This check falls at 3.15 s, and the next, at
    // 3.45 s, leaves time for the shrink.
    seconds(2.9f);
    EXPECT_EQ(bubble()->scaleX(), 1) << "held 3 s after the 0.2 s pop";
    seconds(0.3f);
    EXPECT_EQ(bubble()->scaleX(), 0);

    // Marked for good: the same building never shows again.
    wordGuide(8001);
    seconds(0.3f);
    EXPECT_EQ(bubble()->scaleX(), 0);
}

TEST_F(PanelGameEvents, WordGuidesThatShowNothing) {
    // Shows a known text and waits until it has gone, so the cases below can prove that text and
    // scale stay as they were.
    wordGuide(0, "先看这里");
    seconds(4);
    ASSERT_EQ(bubbleText(), "先看这里");
    const float scale = bubble()->scaleX();

    struct Case {
        const char* name;
        int32_t buildingId;
        const char* text;
        bool marked;
    };
    // A building id rules out the text sent with it, so "ignored" must not appear even when the
    // row is empty or missing. Such a building is marked all the same.
    const Case cases[] = {
        {"building with an empty tip", 8002, "ignored", true},
        {"building without a row", 9999, "ignored", true},
        {"no building, empty text", 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wordGuide(c.buildingId, c.text);
        seconds(0.3f);
        EXPECT_EQ(bubbleText(), "先看这里");
        EXPECT_EQ(bubble()->scaleX(), scale);
        // Id 0 stands for no building, so there is no mark to look up.
        if (c.buildingId != 0) {
            EXPECT_EQ(mgrGame::isBuildingCameraWordGuided(std::to_string(c.buildingId)), c.marked);
        }
    }
    EXPECT_EQ(log->count("building_db has no row \"9999\""), 1);
}

TEST_F(PanelGameEvents, SecondTipWithinTheHoldRestartsIt) {
    wordGuide(0, "一");
    seconds(2.0f);
    // The first tip's hold would end at 3.2 s. The new one starts at 2.0 s and holds until 5.2 s,
    // so the bubble is still full at 5.1 s and gone by 5.5 s.
    wordGuide(0, "二");
    EXPECT_EQ(bubbleText(), "二");
    EXPECT_EQ(bubble()->scaleX(), 0) << "pops up again from 0";
    seconds(3.1f);
    EXPECT_EQ(bubble()->scaleX(), 1) << "the first tip's hold would have ended by now";
    seconds(0.4f);
    EXPECT_EQ(bubble()->scaleX(), 0);
}

TEST_F(PanelGameEvents, StageGuideTipStaysUntilCompletion) {
    // The start event carries no payload; the handler reads the guide's id from the save, so it
    // has to be set first.
    mgrGame::currSaveInfo.currStageGuidingId = 200;
    D::DispatchEventImm(BASE_MSG::MSG_STAGE_GUIDE_START);
    EXPECT_EQ(bubbleText(), "捡起土块");
    // Far beyond the 3 s a building tip is held: this tip has no timer and waits for the
    // completion event.
    seconds(10);
    EXPECT_EQ(bubble()->scaleX(), 1);
    D::DispatchEventImm(BASE_MSG::MSG_STAGE_GUIDE_COMPLETE);
    seconds(0.25f);
    EXPECT_EQ(bubble()->scaleX(), 0);

    // A completion while hidden flashes the last text at full size and shrinks it again.
    D::DispatchEventImm(BASE_MSG::MSG_STAGE_GUIDE_COMPLETE);
    EXPECT_EQ(bubble()->scaleX(), 1);
    EXPECT_EQ(bubbleText(), "捡起土块");
    seconds(0.25f);
    EXPECT_EQ(bubble()->scaleX(), 0);
}

TEST_F(PanelGameEvents, StageGuideTipsThatShowNothing) {
    struct Case {
        const char* name;
        int32_t guideId;
    };
    // Row 205 has a tip text but also the flag that disables it, 777 is not in the table, and 0
    // means that no guide is running.
    const Case cases[] = {{"tip disabled", 205}, {"no row", 777}, {"no guide", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgrGame::currSaveInfo.currStageGuidingId = c.guideId;
        D::DispatchEventImm(BASE_MSG::MSG_STAGE_GUIDE_START);
        // Sending the event twice lets the last line of the test show that the missing row 777 is
        // logged once.
        D::DispatchEventImm(BASE_MSG::MSG_STAGE_GUIDE_START);
        seconds(0.3f);
        EXPECT_EQ(bubble()->scaleX(), 0);
        // The bubble's text is still empty, so nothing was written even while it was hidden.
        EXPECT_EQ(bubbleText(), "");
    }
    EXPECT_EQ(log->count("stage_guide_db has no row \"777\""), 1);
}

// ---- money pops ----

TEST_F(PanelGameEvents, MoneyPopShowsTheAmountOfEveryIntegerForm) {
    ui::Component* pop = hud->comMoneyTip.get();
    // The amount may arrive as either integer width or as text, and all three have to give the
    // same label.
    const std::any forms[] = {std::any(int32_t{12345}), std::any(int64_t{12345}), std::any(std::string("12345"))};
    for (const auto& form : forms) {
        // Clears the label first, or the text left by the previous form would satisfy the check.
        dynamic_cast<ui::TextField*>(pop->findChild("label"))->setText("0");
        D::DispatchEventImm(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY, form);
        EXPECT_EQ(textOf(pop), "12345");
        EXPECT_TRUE(pop->visible());
        // The tip is made visible at scale 0 and grows from there, so it does not appear at full
        // size for a frame.
        EXPECT_EQ(pop->scaleX(), 0);
        seconds(0.3f);
        EXPECT_GT(pop->scaleX(), 0);
        seconds(0.35f);
        EXPECT_EQ(pop->scaleX(), 0) << "gone once the pop has played";
    }
}

TEST_F(PanelGameEvents, MoneyPopIgnoresMalformedPayloads) {
    ui::Component* pop = hud->comMoneyTip.get();
    // Text with a trailing letter, a fraction and an empty payload. Each must leave the label at
    // "0" and the tip hidden, and each is logged.
    const std::any bad[] = {std::any(std::string("12x")), std::any(1.5), std::any()};
    for (const auto& b : bad) {
        D::DispatchEventImm(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY, b);
        seconds(0.1f);
        EXPECT_EQ(textOf(pop), "0");
        EXPECT_EQ(pop->scaleX(), 0);
    }
    EXPECT_EQ(log->count("MSG_MAIN_ROLE_RECEIVE_MONEY: payload"), 3);
}

TEST_F(PanelGameEvents, CoinsSpentPopShowsTheAbsoluteAmountFromItsPlace) {
    ui::Component* pop = hud->comReduceMoneyTip.get();
    const engine::Vector2 origin = hud->originPosComReduceMoneyTip;
    // The sign of the count does not matter: -50 and 50 both show "-50".
    for (int32_t count : {-50, 50}) {
        SCOPED_TRACE(count);
        pop->setPosition(origin.x + 40, origin.y + 77);  // left elsewhere by an earlier pop
        D::DispatchEventImm(BASE_MSG::MSG_REDUCE_ITEM_COUNT, coins("2", count));
        EXPECT_EQ(textOf(pop), "-50");
        // Each pop starts from the position the HUD recorded, so a place left over from an earlier
        // one does not add up.
        EXPECT_EQ(pop->position(), origin);
        // At 1.05 s the tip is at full size. By 1.55 s it has ended 100 lower than it began and
        // has shrunk to 0.
        seconds(1.05f);
        EXPECT_EQ(pop->scaleX(), 1);
        seconds(0.5f);
        EXPECT_FLOAT_EQ(pop->y(), origin.y + 100);
        EXPECT_EQ(pop->scaleX(), 0);
    }
    // A second pop cuts the first short: the first one's end no longer hides it.
    D::DispatchEventImm(BASE_MSG::MSG_REDUCE_ITEM_COUNT, coins("2", 7));
    seconds(1.2f);
    // The first pop is 1.2 s old and would end about 0.35 s later. Half a second on, the tip is
    // still visible, so the first sequence was stopped and only the second is running.
    D::DispatchEventImm(BASE_MSG::MSG_REDUCE_ITEM_COUNT, coins("2", 8));
    seconds(0.5f);
    EXPECT_GT(pop->scaleX(), 0);
    EXPECT_EQ(textOf(pop), "-8");

    // Other items and other payloads do nothing.
    seconds(2);
    // Item 1 is not the coin item, and a bare string is not an ItemInfo even when it reads "2".
    D::DispatchEventImm(BASE_MSG::MSG_REDUCE_ITEM_COUNT, coins("1", 9));
    D::DispatchEventImm(BASE_MSG::MSG_REDUCE_ITEM_COUNT, std::string("2"));
    EXPECT_EQ(textOf(pop), "-8");
    EXPECT_EQ(pop->scaleX(), 0);
}

// ---- strong-enemy banner ----

TEST_F(PanelGameEvents, BannerShowsOncePerLevelAndHidesAfterFourSeconds) {
    CustomStrongEnemyTip* tip = hud->customStrongEnemyTip.get();
    ASSERT_NE(tip, nullptr) << "the content's banner is built as its class";
    ASSERT_FALSE(tip->visible());
    watch({BASE_MSG::MSG_STRONG_ENEMY_TIP_COMPLETED});
    D::DispatchEventImm(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
    EXPECT_TRUE(tip->visible());
    EXPECT_TRUE(tip->getTransition("in")->playing());
    // The level is marked while the banner is still playing, so a repeated event cannot start it
    // again.
    EXPECT_TRUE(mgrGame::isCurrStageTipedStrongEnemy());
    // Two separate times are tested: the completion message has been sent well before 3.9 s, while
    // the banner itself stays until 4 s.
    seconds(3.9f);
    EXPECT_TRUE(tip->visible());
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_STRONG_ENEMY_TIP_COMPLETED).size(), 1u);
    seconds(0.2f);
    EXPECT_FALSE(tip->visible());

    // The level is already marked, so neither the banner nor a second completion message follows.
    D::DispatchEventImm(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
    EXPECT_FALSE(tip->visible()) << "this level was announced";
    seconds(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_STRONG_ENEMY_TIP_COMPLETED).size(), 1u);
}

TEST_F(PanelGameEvents, FinishEventHidesTheBannerBeforeItsTimer) {
    CustomStrongEnemyTip* tip = hud->customStrongEnemyTip.get();
    D::DispatchEventImm(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
    seconds(1);
    // DispatchEvent only queues the message, so a frame has to pass before the banner reacts. This
    // happens about 1 s in, far ahead of the 4 s timer.
    D::DispatchEvent(BASE_MSG::MSG_STRONG_ENEMY_TIP_FINISH);
    frames(1);
    EXPECT_FALSE(tip->visible());
}

TEST_F(PanelGameEvents, BannerIsNotShownAgainAfterARestart) {
    D::DispatchEventImm(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
    seconds(5);
    // The old HUD is disposed before the restart, so only the new one is there to answer the event
    // below.
    hud->dispose();
    frames(1);
    restartAll(60);
    PanelGame* again = openHud();
    ASSERT_NE(again->customStrongEnemyTip.get(), nullptr);
    // The mark for this level came back with the save, so the new HUD treats it as announced.
    D::DispatchEventImm(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
    EXPECT_FALSE(again->customStrongEnemyTip->visible());
}

// ---- start-up chain ----

TEST_F(PanelGameEvents, ChainWithGuidesDoneOpensOfflineRewardThenSignIn) {
    mgrGame::currSaveInfo.bAllStageGuideCompleted = true;
    // The fixture loads neither dialog's package, so both are added as empty panels; without them
    // the chain could not open either.
    ui::Packages::addPackage(R"({"name":"offlineReward","items":[{"name":"PanelOfflineReward","width":720,"height":1280}]})",
                             "test", nullptr);
    ui::Packages::addPackage(R"({"name":"sign","items":[{"name":"PanelSign","width":720,"height":1280}]})", "test",
                             nullptr);
    offlineReward(600);
    ASSERT_TRUE(mgrSign::containNormalSign());

    // Queued, not immediate: the chain starts when the queue is next pumped.
    D::DispatchEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    seconds(0.5f);
    PanelOfflineReward* offline = Director::findPanel<PanelOfflineReward>();
    ASSERT_NE(offline, nullptr);
    ASSERT_TRUE(offline->ctx.has_value());
    // The context carries the callback, which marks a dialog opened by the chain.
    EXPECT_TRUE(offline->ctx->callback != nullptr);
    EXPECT_EQ(Director::findPanel<PanelSign>(), nullptr) << "sign-in waits for the offline dialog";
    // The HUD's root stays at alpha 0 for as long as the chain has a dialog open.
    EXPECT_EQ(hud->rootNode()->alpha(), 0);

    closeDialog<PanelOfflineReward>();
    // The hub's rule decides whether the sign-in link opens its dialog; it asks the hub
    // once, the same way the chain does.
    if (hud->canShowHubFunc(3)) {
        seconds(0.5f);
        PanelSign* sign = Director::findPanel<PanelSign>();
        ASSERT_NE(sign, nullptr);
        ASSERT_TRUE(sign->ctx.has_value());
        EXPECT_EQ(hud->rootNode()->alpha(), 0);
        closeDialog<PanelSign>();
    } else {
        EXPECT_EQ(Director::findPanel<PanelSign>(), nullptr);
    }
    // Whichever way the hub decided, the chain has ended and the HUD is visible.
    EXPECT_EQ(hud->rootNode()->alpha(), 1);
}

TEST_F(PanelGameEvents, ChainWithNothingDueShowsTheHudInTheSamePump) {
    mgrGame::currSaveInfo.bAllStageGuideCompleted = true;
    noDueSignIn();
    offlineReward(0);  // a pending reward of nothing opens nothing
    D::DispatchEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    // One pump and no frame: with no dialog to wait for, the chain runs to its end within a single
    // Update.
    D::Update();
    EXPECT_EQ(hud->rootNode()->alpha(), 1);
    EXPECT_EQ(Director::findPanel<PanelOfflineReward>(), nullptr);
}

TEST_F(PanelGameEvents, ChainWhileGuidesRunShowsTheHudAndStartsTheRowsUiGuide) {
    // Guide 200 is running, so the chain passes over the pending reward and shows the HUD. The
    // row's autoStartUiGuideIdOnLoad is "1", and that becomes the executing guide.
    mgrGame::currSaveInfo.currStageGuidingId = 200;
    offlineReward(600);
    D::DispatchEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    D::Update();
    EXPECT_EQ(hud->rootNode()->alpha(), 1);
    EXPECT_EQ(mgrGuide::curExecutingGuideId, "1");
    seconds(0.5f);
    EXPECT_EQ(Director::findPanel<PanelOfflineReward>(), nullptr);
}

TEST_F(PanelGameEvents, ChainGoesOnWhenADialogCannotOpen) {
    mgrGame::currSaveInfo.bAllStageGuideCompleted = true;
    noDueSignIn();
    offlineReward(600);  // the offlineReward package is not there
    D::DispatchEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    // The open fails, so no closing dialog will call back. The chain has to move on by itself, or
    // the HUD would stay at alpha 0.
    seconds(1);
    EXPECT_EQ(hud->rootNode()->alpha(), 1);
    EXPECT_TRUE(log->contains("PanelOfflineReward could not open; the start-up chain goes on"));
}

TEST_F(PanelGameEvents, GuideOpensTheSignInDialogWithoutContext) {
    ui::Packages::addPackage(R"({"name":"sign","items":[{"name":"PanelSign","width":720,"height":1280}]})", "test",
                             nullptr);
    hud->onMsgGuideOpenPanelSign();
    seconds(0.5f);
    PanelSign* sign = Director::findPanel<PanelSign>();
    ASSERT_NE(sign, nullptr);
    // Opened this way the panel gets no context, unlike the one the start-up chain opens.
    EXPECT_FALSE(sign->ctx.has_value());
    closeDialog<PanelSign>();
}

TEST_F(PanelGameEvents, WordBubbleRecordWithAnotherPayloadIsIgnored) {
    // The text names a real building but is not the parameter record, so no tip is shown and 8001
    // stays unmarked, free to show its tip later.
    D::DispatchEventImm(BASE_MSG::MSG_BUILDING_CAMERA_WORD_GUIDE, std::string("8001"));
    EXPECT_FALSE(mgrGame::isBuildingCameraWordGuided("8001"));
    EXPECT_TRUE(log->contains("MSG_BUILDING_CAMERA_WORD_GUIDE without its parameter record"));
}

}  // namespace
}  // namespace colony::test
