// Offer dialogs played as a player would, on the booted game with the demo channel: the
// offline reward tripled by its video and collected through the item-got dialog, the HUD's
// game speed-up free grant and super ant video, and ant support's free claim.
#include <string>

#include "GameDriver.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "game/ui/hud/CustomGoldBarMain.h"
#include "game/ui/hud/CustomTitleBar.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/engine/Time.h"
#include "platform/ui/TextField.h"

namespace colony::test {
namespace {

class OfferDialogsEndToEnd : public GameDriver {
protected:
    PanelGame* hud() { return Director::findPanel<PanelGame>(); }
    template <class T>
    bool gone(int maxFrames = 120) {
        return host->runUntil([] { return Director::findPanel<T>() == nullptr; }, maxFrames);
    }
};

TEST_F(OfferDialogsEndToEnd, OfflineRewardTripledByTheVideoIsCollectedOnceThroughTheItemGotDialog) {
    useRecord("returning_player.json");
    addPendingOfflineReward(3600);
    bootToMap();
    PanelOfflineReward* offline = waitPanel<PanelOfflineReward>(60 * 10);
    ASSERT_NE(offline, nullptr) << log->dump();
    frames(30);
    ASSERT_TRUE(offline->isLoaded());
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the offline dialog pauses the game";
    const std::string shown = offline->labelMoneyAmountAd->text();
    ASSERT_EQ(shown.rfind("x", 0), 0u) << shown;
    const int64_t tripled = std::stoll(shown.substr(1));
    EXPECT_GT(tripled, 0);

    const int64_t coins = mItem::Inst->getItemAmount("2");
    const int before = sentCount("/c/openAdv");
    ASSERT_TRUE(tap(offline, "cc_buttonRewardAd", 3));
    EXPECT_EQ(sentCount("/c/openAdv"), before + 1) << communicationLog();
    EXPECT_NE(communicationLog().find("ad_offline_reward_more"), std::string::npos);

    PanelItemGet* got = waitPanel<PanelItemGet>(60 * 10);
    ASSERT_NE(got, nullptr) << log->dump();
    EXPECT_TRUE(gone<PanelOfflineReward>());
    frames(30);
    ASSERT_TRUE(got->info.has_value());
    EXPECT_EQ(got->info->count, tripled);
    EXPECT_EQ(got->info->itemId, "2");
    ASSERT_TRUE(tap(got, "cc_buttonReward", 3));
    ASSERT_TRUE(gone<PanelItemGet>());
    seconds(3);
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + tripled);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    auto* label = dynamic_cast<ui::TextField*>(find(p, "cc_componentTitleBar/cc_customGoldBar/CC_labelCurrGold"));
    ASSERT_NE(label, nullptr) << dumpUi(p);
    EXPECT_EQ(label->text(), Tools::formatNumber(coins + tripled, false));
    seconds(3);
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + tripled) << "granted once";
}

TEST_F(OfferDialogsEndToEnd, HudSpeedUpFreeGrantAndSuperAntVideoEachGrantOnce) {
    useRecord("returning_player.json");
    bootToHud();
    ASSERT_NE(hud(), nullptr);

    ASSERT_EQ(mgrGame::getHistorySpeedUpCount(), 0) << "the record never took a speed-up";
    ASSERT_TRUE(tap(hud(), "cc_buttonMakeSpeedUp", 5));
    PanelGameSpeedUpDialog* speed = waitPanel<PanelGameSpeedUpDialog>(120);
    ASSERT_NE(speed, nullptr);
    frames(30);
    ASSERT_TRUE(tap(speed, "cc_buttonFree", 3));
    EXPECT_EQ(mgrGame::getHistorySpeedUpCount(), 1);
    EXPECT_EQ(speed->page(), 1) << "the video page right after the free grant";
    EXPECT_FALSE(find(speed, "cc_buttonFree")->internalVisible()) << "the free grant is gone";
    ASSERT_TRUE(tap(speed, "cc_buttonCloseAd", 3));
    ASSERT_TRUE(gone<PanelGameSpeedUpDialog>());

    mItem::Inst->setItem(ITEM_ID::MAIN_ROLE_AD_SUPER_EVOLUTION_CD, 1);
    ASSERT_TRUE(tap(hud(), "cc_buttonSuperAnt", 5));
    PanelSuperRevivalDialog* super = waitPanel<PanelSuperRevivalDialog>(120);
    ASSERT_NE(super, nullptr);
    frames(30);
    EXPECT_EQ(super->page(), 3) << "opened from the HUD after an earlier opening";
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const int before = sentCount("/c/openAdv");
    ASSERT_TRUE(tap(super, "cc_buttonRewardAd", 3)) << dumpUi(super);
    EXPECT_EQ(sentCount("/c/openAdv"), before + 1) << communicationLog();
    ASSERT_TRUE(gone<PanelSuperRevivalDialog>(60 * 10)) << log->dump();
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::MAIN_ROLE_AD_SUPER_EVOLUTION_CD), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(OfferDialogsEndToEnd, HudAntSupportFreeClaimIsCollectedOnceThroughTheItemGotDialog) {
    useRecord("returning_player.json");
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    ASSERT_EQ(mgrGame::getAdedAntSupportCount(), 0) << "the record never claimed ant support";
    ASSERT_TRUE(tap(hud(), "cc_buttonAntSupport", 5));
    PanelAntSupportDialog* support = waitPanel<PanelAntSupportDialog>(120);
    ASSERT_NE(support, nullptr);
    frames(30);
    ASSERT_TRUE(support->contextInfo.has_value());
    const ItemInfo offered = *support->contextInfo;
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(tap(support, "cc_buttonFree", 3)) << dumpUi(support);
    EXPECT_EQ(mgrGame::getAdedAntSupportCount(), 1);

    PanelItemGet* got = waitPanel<PanelItemGet>(60 * 5);
    ASSERT_NE(got, nullptr) << log->dump();
    frames(30);
    ASSERT_TRUE(got->info.has_value());
    EXPECT_EQ(got->info->itemId, offered.itemId);
    const int32_t count = got->info->count;
    EXPECT_EQ(count % offered.count, 0) << "the ratio under the needle times the offer";
    EXPECT_GE(count, 2 * offered.count);
    EXPECT_LE(count, 5 * offered.count);
    const int64_t before = mItem::Inst->getItemAmount(offered.itemId);
    ASSERT_TRUE(tap(got, "cc_buttonReward", 3));
    ASSERT_TRUE(gone<PanelItemGet>());
    seconds(3);
    EXPECT_EQ(mItem::Inst->getItemAmount(offered.itemId), before + count) << "granted once";
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace colony::test
