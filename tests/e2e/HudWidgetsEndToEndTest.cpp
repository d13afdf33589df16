// Boots the real game headless from content/ to the HUD and plays its start-up chain and
// widgets: a new player's HUD with the first interface guide, a returning player's
// offline reward and sign-in dialogs before the HUD, the quest strip's reward, and the
// jump icon filled by a list answered the way the platform side sends it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "framework/view/Director.h"
#include "game/channel/ChannelSettings.h"
#include "game/startup/GameBoot.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrOfflineReward.h"
#include "game/state/mgrQuest.h"
#include "game/ui/dialogs/PanelGuide.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/hud/CustomOnceQuest.h"
#include "game/ui/hud/PanelGame.h"
#include "game/ui/hud/ViewJumpGameSingle.h"
#include "platform/engine/WallClock.h"
#include "platform/net/Http.h"
#include "platform/ui/Probe.h"
#include "sdk/core/MavSDKBridge.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "support/MemoryPlatform.h"
#include "support/World.h"

namespace colony::test {
namespace {


class HudBoot : public World {
protected:
    void SetUp() override {
        World::SetUp();
        workDir = persistentDir + "/run";
        platform = std::make_shared<MemoryPlatform>();
    }
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
    // Boots the game on the platform side and runs until the HUD has loaded.
    PanelGame* bootToHud() {
        MavSdkMiddleware::setSdkBridge(platform);
        ChannelSettings::channelInfoTimeout = 1;
        std::string error;
        EXPECT_TRUE(GameBoot::prepare(sourceDir() + "/content", workDir, &error)) << error;
        EXPECT_TRUE(GameBoot::boot(&error)) << error;
        mapReady = false;
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED, [this] { mapReady = true; });
        host->runUntil(
            [] {
                PanelGame* p = Director::findPanel<PanelGame>();
                return p && p->isLoaded();
            },
            60 * 60);
        return Director::findPanel<PanelGame>();
    }
    // Ends the run and starts the next one on the same save record, later on the clock.
    PanelGame* rebootLater(double secondsLater) {
        seconds(3);  // the record's flush timer writes it
        net::Http::shutdown();
        host.reset();
        engine::StaticReset::resetAll();
        engine::WallClock::advanceSeconds(secondsLater);
        host = std::make_unique<engine::Host>();
        return bootToHud();
    }
    // Closes a dialog through the Director (its own buttons come with its issue).
    template <class P>
    void closeDialog() {
        // A dialog with a preload step may still be loading.
        host->runUntil([] { return Director::findPanel<P>() && Director::findPanel<P>()->isLoaded(); }, 120);
        P* p = Director::findPanel<P>();
        ASSERT_NE(p, nullptr);
        Director::closePanel(p);
        host->runUntil([] { return Director::findPanel<P>() == nullptr; }, 120);
        ASSERT_EQ(Director::findPanel<P>(), nullptr);
    }

    std::string workDir;
    std::shared_ptr<MemoryPlatform> platform;
    bool mapReady = false;
};

TEST_F(HudBoot, NewPlayerSeesTheHudWithTheFirstInterfaceGuideOnceTheMapIsReady) {
    PanelGame* hud = bootToHud();
    ASSERT_NE(hud, nullptr) << log->dump();
    // An empty record: no stage guide recorded yet when the map gets ready.
    ASSERT_EQ(mgrGame::getCurrStageGuidingId(), 0);
    int framesBefore = 0;
    while (!mapReady && framesBefore < 60 * 30) {
        ASSERT_EQ(hud->rootNode()->alpha(), 0) << "transparent until the map is ready";
        host->step();
        ++framesBefore;
    }
    ASSERT_TRUE(mapReady);
    EXPECT_EQ(hud->rootNode()->alpha(), 1);
    EXPECT_FALSE(mgrGame::isAllStageGuideCompleted());
    // The joystick tutorial of row 200 opens at once, on the very first start.
    EXPECT_TRUE(host->runUntil([] { return Director::findPanel<PanelGuide>() != nullptr; }, 10)) << log->dump();
    EXPECT_EQ(mgrGuide::curExecutingGuideId, "1");
    EXPECT_TRUE(host->runUntil([] { return mgrGame::getCurrStageGuidingId() == 200; }, 60)) << "the pointer runs row 200";
    EXPECT_EQ(Director::findPanel<PanelOfflineReward>(), nullptr);
}

TEST_F(HudBoot, ReturningPlayerGetsOfflineRewardThenSignInThenTheHudWithItsQuest) {
    ASSERT_NE(bootToHud(), nullptr);
    ASSERT_TRUE(host->runUntil([this] { return mapReady; }, 60 * 30));
    // Every main stage guide done (the offline stamps run from now on), and the building
    // that opens the sign-in hub function unlocked.
    mgrGame::currSaveInfo.bAllStageGuideCompleted = true;
    mgrGame::currSaveInfo.completedStageGuideDict["205"] = true;  // shows the quest strip
    mgrGame::saveRecord();
    mgrBuilding::markUnlockedBuildingId(8009);
    mgrBuilding::saveRecord();
    seconds(3);

    PanelGame* hud = rebootLater(3600);
    ASSERT_NE(hud, nullptr) << log->dump();
    ASSERT_TRUE(mgrOfflineReward::getOfflineRewardCount().has_value()) << "an hour away earns coins";
    ASSERT_TRUE(host->runUntil([this] { return mapReady; }, 60 * 30));
    ASSERT_TRUE(host->runUntil([] { return Director::findPanel<PanelOfflineReward>() != nullptr; }, 120));
    EXPECT_EQ(hud->rootNode()->alpha(), 0);
    EXPECT_EQ(Director::findPanel<PanelSign>(), nullptr);

    closeDialog<PanelOfflineReward>();
    ASSERT_TRUE(hud->canShowHubFunc(3)) << "building 8009 opens the sign-in hub function";
    ASSERT_TRUE(host->runUntil([] { return Director::findPanel<PanelSign>() != nullptr; }, 120));
    EXPECT_EQ(hud->rootNode()->alpha(), 0);
    closeDialog<PanelSign>();
    EXPECT_EQ(hud->rootNode()->alpha(), 1);

    // The quest strip shows the current quest (redrawn every second); its reward is
    // granted once and the strip moves on to the next quest.
    CustomOnceQuest* quest = hud->customManQuest.get();
    ASSERT_NE(quest, nullptr);
    const auto* row = mgrQuest::currQuestRow();
    ASSERT_NE(row, nullptr);
    const int32_t questId = mgrQuest::getCurrQuestId();
    seconds(1.1f);
    EXPECT_EQ(quest->labelQuestName->text(), row->showName.value_or(""));
    mgrQuest::currSaveInfo.questTypeValue = row->typeValue;
    seconds(1.1f);
    ASSERT_EQ(quest->stateCtrl->selectedIndex(), 1);
    const int64_t coins = mItem::Inst->getItemAmount("2");
    std::string why;
    ASSERT_TRUE(ui::tap(quest->buttonReceive.get(), &why)) << why;
    seconds(1.0f);
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + row->rewardItemCount);
    EXPECT_EQ(mgrQuest::getCurrQuestId(), questId + 1);
    const auto* next = mgrQuest::currQuestRow();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(quest->labelQuestName->text(), next->showName.value_or(""));
}

TEST_F(HudBoot, JumpListFromThePlatformShowsTheIconInTheHud) {
    PanelGame* hud = bootToHud();
    ASSERT_NE(hud, nullptr) << log->dump();
    ASSERT_NE(hud->comJumpSingle.get(), nullptr);
    ViewJumpGameSingle* icon = nullptr;
    for (int i = 0; i < hud->comJumpSingle->numChildren() && !icon; ++i)
        icon = dynamic_cast<ViewJumpGameSingle*>(hud->comJumpSingle->getChildAt(i));
    ASSERT_NE(icon, nullptr) << "the panel base put the icon into cc_comJumpSingle";
    EXPECT_GE(platform->sentCount("/c/openJump"), 1u);
    ASSERT_NE(icon->loaderIcon.get(), nullptr);
    EXPECT_FALSE(icon->loaderIcon->visible());

    platform->reply("/c/openJumpResult",
                    {{"code", 1},
                     {"type", "single"},
                     {"jumpInfo", {{{"index", "21"}, {"url", "ui://channel/jump21"}, {"bReceived", false}}}}});
    frames(1);
    EXPECT_TRUE(icon->loaderIcon->visible());
    EXPECT_EQ(icon->loaderIcon->url(), "ui://channel/jump21");
}

}  // namespace
}  // namespace colony::test
