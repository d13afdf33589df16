// The rewarded-video offer dialogs: the shared pattern (pages, remote switch, watch button,
// success matched by the ad point's name, close buttons), the game pause held from load to
// disposal, nested pauses, and the main ant's speed-up offer.
#include "../UiGameWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrMainRole.h"
#include "game/ui/dialogs/GamePause.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controller.h"

namespace colony::test {
namespace {

class OfferDialogs : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        startInventory();
        addContentPackage("speedall");
    }
    template <class P>
    engine::Ref<P> open() {
        engine::Ref<P> p(Director::openPanel<P>());
        frames(2);
        return p;
    }
    static void succeed(const char* advName) {
        AdvUserData d;
        d.advName = std::string(advName);
        MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, d);
    }
    // Runs past the close animation, after which the Director disposes the panel.
    void pastClose() { seconds(PanelBase::kCloseTime + 0.1f); }
};

TEST_F(OfferDialogs, MainRoleSpeedUpIsFreeUntilTakenThenOffersTheVideo) {
    mItem::Inst->setItem(ITEM_ID::MAIN_ROLE_AD_SPEED_UP_CD, 1);
    auto p = open<PanelMainRoleSpeedUpDialog>();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->isLoaded());
    EXPECT_EQ(p->page(), 0);
    EXPECT_TRUE(p->buttonFree->internalVisible());
    EXPECT_FALSE(p->buttonAd->internalVisible());
    p->on_click_buttonAd();  // not on this page
    EXPECT_TRUE(mgrAdv::dispatched.empty());

    p->on_click_buttonFree();
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 1);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::MAIN_ROLE_AD_SPEED_UP_CD), 0);
    pastClose();
    EXPECT_FALSE(p);

    auto q = open<PanelMainRoleSpeedUpDialog>();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->page(), 1);
    EXPECT_TRUE(q->buttonAd->internalVisible());
    q->on_click_buttonFree();  // the free claim is gone
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 1);
    q->on_click_buttonAd();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_main_role_time_speed_up");
    EXPECT_EQ(mgrAdv::dispatched[0].param, "");
    frames(5);
    EXPECT_TRUE(q) << "stays open while the video plays";

    succeed("ad_game_speed_up");  // another point's success
    pastClose();
    ASSERT_TRUE(q);
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 1);
    succeed("ad_main_role_time_speed_up");
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 2);
    pastClose();
    EXPECT_FALSE(q);
}

TEST_F(OfferDialogs, OnlyAdSwitchHidesNoThanksOnThePaidPageOnly) {
    struct Case {
        int32_t sw;
        int32_t taken;  // speed-ups taken before: 0 shows the free page
        bool noThanks;    // own flags: the free page keeps the package's
        bool plainClose;
    };
    const Case cases[] = {{0, 1, true, false}, {1, 1, false, true}, {1, 0, true, false}, {2, 1, true, false}};
    for (const Case& c : cases) {
        db::tez_db::b_only_show_ad_btn = c.sw;
        mgrMainRole::currSaveInfo.mainRoleAdSpeedUpCount = c.taken;
        auto p = open<PanelMainRoleSpeedUpDialog>();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->buttonCloseAd->visible(), c.noThanks) << c.sw << " " << c.taken;
        EXPECT_EQ(p->buttonClose->visible(), c.plainClose) << c.sw << " " << c.taken;
        p->on_click_buttonClose();
        pastClose();
        EXPECT_FALSE(p);
    }
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 1) << "closing grants nothing";
}

TEST_F(OfferDialogs, APausingDialogHoldsTimeScaleZeroUntilItsDisposal) {
    auto p = open<PanelMainRoleSpeedUpDialog>();
    ASSERT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    p->on_click_buttonCloseAd();
    seconds(PanelBase::kCloseTime / 2);
    EXPECT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "still closing";
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(OfferDialogs, TwoPausingDialogsKeepThePauseUntilBothAreGone) {
    auto lower = open<PanelMainRoleSpeedUpDialog>();
    auto upper = open<PanelMainRoleSpeedUpDialog>();
    ASSERT_TRUE(lower);
    ASSERT_TRUE(upper);
    EXPECT_EQ(GamePause::holders(), 2);
    upper->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(upper);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    lower->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(lower);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    GamePause::release();  // an unmatched release changes nothing
    EXPECT_EQ(GamePause::holders(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace colony::test
