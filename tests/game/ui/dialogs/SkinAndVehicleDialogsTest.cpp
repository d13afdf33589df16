// The skin reward popup, the shark-skin offer, the world skin dialog and the vehicle offer:
// bonus pages and labels, the model, collect, the offer's count and reward page, the stage
// resumed however the world dialogs close, the vehicle's choice, refusal and counter "551".
#include "OfferDialogWorld.h"
#include "framework/config/tez_db.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/ui/dialogs/PanelAdDrive.h"
#include "game/ui/dialogs/PanelAdSkin.h"
#include "game/ui/dialogs/PanelSkinGet.h"
#include "game/ui/dialogs/PanelSkinNaiKe.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"

namespace colony::test {
namespace {

// Exercises four dialogs that present a skin or a vehicle, using rows and prefabs made in SetUp. A
// test opens a dialog, mostly with a context, reads its page, labels or model, then clicks or
// sends a video success and looks for the result in the dress record, the game record or the
// watched messages. Ownership, trials and video counts are static and outlive a dialog, so the
// order of opening and closing within a test matters.
class SkinAndVehicleDialogs : public OfferDialogs {
protected:
    void SetUp() override {
        OfferDialogs::SetUp();
        // Skin 305 has both bonuses, which lets a test prove that carrying comes before speed.
        // Skin 306 has a carry bonus of 0, and 601 is a row of type 4, used as the vehicle.
        patchTables(R"({"cherry_dress_shape_db": {
            "305": {"id": "305", "type": 3, "adCount": 3, "carryCountAdd": 2, "speedRatioAdd": 10,
                    "prefab": "Assets/Game/res/prefab/dress/dress_305.prefab", "icon": "ui://skin/icon_305",
                    "titleIcon": "ui://skin/title_305"},
            "306": {"id": "306", "type": 3, "carryCountAdd": 0, "speedRatioAdd": 15,
                    "prefab": "Assets/Game/res/prefab/dress/dress_306.prefab"},
            "601": {"id": "601", "type": 4, "carryCountAdd": 3, "speedRatioAdd": 30}
        }})");
        addContentPackage("skin");
        for (const char* id : {"305", "306"}) {
            // The same path stands in the row's "prefab" field. The cache key is made from it, so
            // a difference would send the dialog to the download queue.
            const std::string path = std::string("Assets/Game/res/prefab/dress/dress_") + id + ".prefab";
            auto asset = std::make_shared<engine::PrefabAsset>(
                path, engine::Json::parse(R"({"name": "dress", "children": [{"name": "model"}]})"));
            // Places the template in the loader's cache, so these two models appear within a few
            // frames and without a download.
            ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(path, "")] = ResObject{"test", asset, 1};
        }
        watch({BASE_MSG::MSG_RESUME_STAGE, BASE_MSG::MSG_REFUSED_AD_DRIVE, mgrGuide::MSG_GUIDE_EVENT});
    }
};

TEST_F(SkinAndVehicleDialogs, SkinRewardShowsTheCarryBonusFirstElseTheSpeedBonusAndPassesOne) {
    struct Case {
        const char* skin;
        int32_t page;
        const char* label;
    };
    hearSounds({"10227"});
    // Row 305 adds 2 to carrying and 10 to speed and shows "+2" on page 0. Row 306 adds nothing to
    // carrying, so the speed bonus is shown instead, "+15%" on page 1.
    for (const Case& c : {Case{"305", 0, "+2"}, Case{"306", 1, "+15%"}}) {
        // The sounds of both cases gather in one list, so each case checks that it grew by exactly
        // one.
        const size_t heardBefore = soundsHeard().size();
        std::vector<int32_t> passed;
        ItemInfo info;
        info.itemId = c.skin;
        info.count = 1;
        info.cb = [&passed](int32_t m) { passed.push_back(m); };
        auto p = open<PanelSkinGet>(info);
        ASSERT_TRUE(p) << c.skin;
        EXPECT_EQ(pageOf(p.get(), "c1"), c.page) << c.skin;
        EXPECT_EQ(p->labelAmount->text(), c.label) << c.skin;
        EXPECT_EQ(engine::Time::timeScale(), 1) << "the reward popup does not pause";
        // The model is not expected at once; a few frames pass before it is looked for.
        frames(3);
        engine::GameObject* model = p->model.model();
        ASSERT_NE(model, nullptr) << c.skin;
        EXPECT_FLOAT_EQ(model->transform().localScale().x, 3);
        EXPECT_FLOAT_EQ(model->transform().localEulerAngles().y, 200);
        ASSERT_NE(p->model.root(), nullptr);
        EXPECT_EQ(p->model.root()->transform().localPosition().z, -300);
        EXPECT_EQ(p->graphHolder->displayTransform()->localPosition().z, 1024) << "the wrapper's display";
        ASSERT_EQ(soundsHeard().size(), heardBefore + 1) << c.skin;
        EXPECT_EQ(soundsHeard().back(), "10227") << c.skin;

        // Clicked twice before the close is over: the second click must not run the reward's
        // callback again.
        p->on_click_buttonReward();
        p->on_click_buttonReward();
        EXPECT_EQ(passed, std::vector<int32_t>{1}) << "once, with 1";
        pastClose();
        EXPECT_FALSE(p);
    }
}

TEST_F(SkinAndVehicleDialogs, SkinModelArrivingAfterTheRewardClosedIsDropped) {
    // Row 307 names a prefab that is not put in the cache, so its model has to wait for a
    // download.
    patchTables(R"({"cherry_dress_shape_db": {"307": {"id": "307", "type": 3, "carryCountAdd": 1,
        "prefab": "Assets/Game/res/prefab/dress/dress_307.prefab"}}})");
    const std::string path = "Assets/Game/res/prefab/dress/dress_307.prefab";
    ItemInfo info;
    info.itemId = "307";
    info.count = 1;
    auto p = open<PanelSkinGet>(info);
    ASSERT_TRUE(p);
    frames(3);
    // Not cached: the template waits in the download queue.
    auto queued = mgrDownload::downloadQueneDict.find(ResLoader::getObjectCacheKey(path, ""));
    // The iterator is used again after the dialog has closed, which relies on the entry staying in
    // the queue until then.
    ASSERT_NE(queued, mgrDownload::downloadQueneDict.end());
    EXPECT_EQ(p->model.model(), nullptr);
    p->on_click_buttonReward();
    pastClose();
    ASSERT_FALSE(p);

    auto late = std::make_shared<engine::PrefabAsset>(
        path, engine::Json::parse(R"({"name": "lateDress", "children": [{"name": "model"}]})"));
    // Runs the waiting callbacks by hand, as a finished download would, when the dialog that asked
    // for the model is already gone.
    for (auto& loaded : queued->second.callbackList) loaded(late);
    frames(1);
    // The template's name occurs nowhere else in this test, so an object called "lateDress" in the
    // scene would mean that the callback placed the model anyway.
    for (const auto& obj : host->objects()) EXPECT_NE(obj->name(), "lateDress") << "placed under a disposed dialog";
}

TEST_F(SkinAndVehicleDialogs, SkinRewardWithoutARowShowsNothingAndStillCollects) {
    int calls = 0;
    ItemInfo info;
    // No row has this id, so the label keeps its text and no model is made, but the callback must
    // run so that the reward is not held back.
    info.itemId = "399";
    info.cb = [&calls](int32_t) { ++calls; };
    auto p = open<PanelSkinGet>(info);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->labelAmount->text(), "+0") << "the package's text";
    EXPECT_EQ(p->model.root(), nullptr);
    p->on_click_buttonReward();
    EXPECT_EQ(calls, 1);
}

TEST_F(SkinAndVehicleDialogs, SkinOfferCountsVideosAndOffersTheSkinOnceEnoughWereWatched) {
    // With this switch at 1 the dialog hides buttonCloseAd and shows buttonClose.
    db::tez_db::b_only_show_ad_btn = 1;
    auto p = open<PanelSkinNaiKe>();
    ASSERT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(p->buttonCloseAd->visible());
    EXPECT_TRUE(p->buttonClose->visible());
    EXPECT_EQ(p->labelAmount->text(), "+2");
    // The title gives the videos watched and the row's adCount, here 0 of 3.
    EXPECT_EQ(p->buttonAd->title(), "领取(0/3)");
    EXPECT_EQ(pageOf(p.get(), "c2"), 0);
    // The click reaches the handler although the reward page is not shown, so the dialog itself
    // has to refuse while the count is below 3.
    p->on_click_buttonReward();  // not offered yet
    EXPECT_FALSE(mgrCherryTree::isOwnedDress("305"));

    p->on_click_buttonAd();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_skin_naike_get");
    EXPECT_EQ(mgrAdv::dispatched[0].param, "");
    // A success of another point must leave the count alone.
    succeed("ad_item_got_addition");
    EXPECT_EQ(mgrGame::getAdedSkinNaikeCount(), 0);
    // The third success reaches adCount, which turns "c2" to page 1 and so offers the skin.
    for (int i = 0; i < 3; ++i) succeed("ad_skin_naike_get");
    EXPECT_EQ(mgrGame::getAdedSkinNaikeCount(), 3);
    EXPECT_EQ(p->buttonAd->title(), "领取(3/3)");
    EXPECT_EQ(pageOf(p.get(), "c2"), 1);
    EXPECT_FALSE(p->isClosing()) << "stays open after its videos";
    succeed("ad_skin_naike_get");
    EXPECT_EQ(mgrGame::getAdedSkinNaikeCount(), 4) << "further videos still count";
    EXPECT_EQ(p->buttonAd->title(), "领取(4/3)");

    p->on_click_buttonReward();
    EXPECT_TRUE(mgrCherryTree::isOwnedDress("305"));
    // The skin is owned outright, not lent for a trial, and is put on at once in the slot of its
    // type, 3.
    EXPECT_FALSE(mgrCherryTree::isTrialingPartId(305));
    EXPECT_EQ(mgrCherryTree::getUsingPartIdByDressType(3), 305);
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // The new dialog starts on the reward page, because the 4 videos counted before still reach
    // the 3 needed.
    auto again = open<PanelSkinNaiKe>();
    ASSERT_TRUE(again);
    EXPECT_EQ(pageOf(again.get(), "c2"), 1) << "the count lives in the game record";
}

TEST_F(SkinAndVehicleDialogs, WorldSkinDialogShowsTheSkinAndResumesTheStageHoweverItCloses) {
    using Close = void (PanelAdSkin::*)();
    // The three handlers are called through member pointers, so one loop holds them to the same
    // result. The ad button closes like the others.
    for (Close how : {&PanelAdSkin::on_click_button_no, &PanelAdSkin::on_click_button_ad,
                      &PanelAdSkin::on_click_button_close}) {
        // Cleared for each button, so exactly one resume message has to come from this close.
        heard.clear();
        auto p = open<PanelAdSkin>(AdSkinContext{305});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->skinId, 305);
        EXPECT_EQ(p->loaderIcon->url(), "ui://skin/icon_305");
        EXPECT_EQ(p->loaderTitle->url(), "ui://skin/title_305");
        EXPECT_EQ(p->labelAbility->text(), "跑腿速度");
        p->on_click_buttonNativeBannerGo();  // only logs
        frames(2);
        EXPECT_FALSE(p->isClosing());
        EXPECT_EQ(heardCount(BASE_MSG::MSG_RESUME_STAGE), 0);
        ((*p).*how)();
        pastClose();
        frames(2);
        EXPECT_FALSE(p);
        ASSERT_EQ(heardCount(BASE_MSG::MSG_RESUME_STAGE), 1);
        // The second half of a heard entry is the message's payload.
        EXPECT_EQ(heard.back().second, "ad_drive_trigger");
    }
}

TEST_F(SkinAndVehicleDialogs, VehiclePageByTrialAndTheChoiceGoesToTheCallback) {
    struct Case {
        bool triedBefore;
        bool free;
    };
    // A vehicle not tried before opens on page 0 and is taken free. One with a trial in its
    // history opens on page 1 and is taken by the video button.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // Emptied for each case, so that the history holds just what the next line puts there.
        mgrCherryTree::currSaveInfo = {};
        if (c.triedBefore) mgrCherryTree::currSaveInfo.historyTrialedDressPartIdDict["601"] = 1;
        heard.clear();
        std::vector<bool> choices;
        AdDriveContext ctx{"ad_grandfather", "601", [&choices](bool bFree) { choices.push_back(bFree); }};
        auto p = open<PanelAdDrive>(ctx);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->page(), c.triedBefore ? 1 : 0);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        if (c.free) p->on_click_buttonFree();
        else p->on_click_buttonRewardAd();
        frames(3);
        EXPECT_FALSE(p) << "no close animation";
        // The callback receives true for the free choice and false for the video, once per dialog.
        EXPECT_EQ(choices, std::vector<bool>{c.free});
        EXPECT_TRUE(mgrAdv::dispatched.empty()) << "the dialog plays no video";
        // The guide event belongs to the free choice; the video choice sends none.
        EXPECT_EQ(heardCount(mgrGuide::MSG_GUIDE_EVENT), c.free ? 1 : 0);
        EXPECT_EQ(heardCount(BASE_MSG::MSG_REFUSED_AD_DRIVE), 0);
        EXPECT_EQ(heardCount(BASE_MSG::MSG_RESUME_STAGE), 1);
    }
}

TEST_F(SkinAndVehicleDialogs, RefusingAVehicleEndsItsTrialAndTheSwitchShowsBackOnTheTriedPage) {
    db::tez_db::b_only_show_ad_btn = 1;
    // The second argument makes this a trial and not a purchase, as the next line confirms.
    mgrCherryTree::directOwnDress(601, true);
    ASSERT_TRUE(mgrCherryTree::isTrialingPartId(601));
    int calls = 0;
    auto p = open<PanelAdDrive>(AdDriveContext{"", "601", [&calls](bool) { ++calls; }});
    ASSERT_TRUE(p);
    // The vehicle now on trial already counts as tried, so the dialog opens on page 1.
    EXPECT_EQ(p->page(), 1);
    EXPECT_FALSE(p->buttonCloseAd->visible());
    EXPECT_TRUE(p->buttonBack->visible());
    p->on_click_buttonBack();
    frames(3);
    EXPECT_FALSE(p);
    // Refusing is not a choice, so the callback stays silent and the refusal goes out as a
    // message.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(heardCount(BASE_MSG::MSG_REFUSED_AD_DRIVE), 1);
    EXPECT_FALSE(mgrCherryTree::isTrialingPartId(601));
    // Ending the trial must not leave the vehicle owned.
    EXPECT_FALSE(mgrCherryTree::isOwnedDress("601"));

    // Not on trial: refusing only closes, the refusal is still announced; page 0 keeps the
    // package's buttons.
    auto q = open<PanelAdDrive>(AdDriveContext{"", "602", nullptr});
    // Vehicle "602" has neither a row nor a callback, and the dialog opens and closes all the
    // same.
    ASSERT_TRUE(q);
    EXPECT_EQ(q->page(), 0);
    EXPECT_FALSE(q->buttonBack->visible());
    q->on_click_buttonCloseAd();
    frames(3);
    EXPECT_FALSE(q);
    // The list was not cleared in between, so both counts cover the two dialogs together.
    EXPECT_EQ(heardCount(BASE_MSG::MSG_REFUSED_AD_DRIVE), 2);
    EXPECT_EQ(heardCount(BASE_MSG::MSG_RESUME_STAGE), 2);
}

TEST_F(SkinAndVehicleDialogs, VehicleMarksTheAntSupportCounterOnceAfterGuide311) {
    // Opens a vehicle dialog, closes it by refusal and returns the counter afterwards. The counter
    // carries over between calls, so their order matters.
    auto closeOne = [this](const char* driveId) {
        auto p = open<PanelAdDrive>(AdDriveContext{"", driveId, nullptr});
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // the amount.
        EXPECT_TRUE(p);
        if (p) p->on_click_buttonCloseAd();
        frames(3);
        return mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_ANT_SUPPORT_UI_COUNT);
    };
    EXPECT_EQ(closeOne("601"), 0) << "guide 311 not done";
    mgrGame::currSaveInfo.completedStageGuideDict["311"] = true;
    EXPECT_EQ(closeOne("601"), 1);
    // The counter is raised while it is 0 or less, so a second closing leaves it at 1.
    EXPECT_EQ(closeOne("601"), 1) << "only while it is 0 or less";
    // A missing or unreadable vehicle id reads as 0: a vehicle never tried.
    EXPECT_EQ(closeOne(""), 1);
    EXPECT_EQ(closeOne("abc"), 1);
}

TEST_F(SkinAndVehicleDialogs, VehicleOpenedWithoutItsContextShowsPageZeroAndCloses) {
    // Without a context there is no vehicle number and no callback to run. The free button must
    // still close the dialog and resume the stage.
    auto p = open<PanelAdDrive>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->page(), 0);
    EXPECT_EQ(p->driveNumber(), 0);
    p->on_click_buttonFree();
    frames(3);
    EXPECT_FALSE(p);
    EXPECT_EQ(heardCount(BASE_MSG::MSG_RESUME_STAGE), 1);
}

}  // namespace
}  // namespace colony::test
