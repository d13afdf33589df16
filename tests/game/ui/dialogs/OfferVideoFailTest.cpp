// A video that fails or that the player skips grants nothing: every offer dialog stays
// open as it was, the save record unchanged, no reward popup queued and no callback told.
#include <functional>
#include <vector>

#include "OfferDialogWorld.h"
#include "VideoResults.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/ui/dialogs/PanelAdDialog.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "game/ui/dialogs/PanelHireNannyDialog.h"
#include "game/ui/dialogs/PanelIncubatingDialog.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "game/ui/dialogs/PanelSkinNaiKe.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "game/state/mgrMainRole.h"

namespace colony::test {
namespace {

// Sends a failed and then a skipped video to each offer dialog in turn and checks that nothing
// moved: the dialog, the save, the open panels and the callbacks. The fixture supplies the table
// rows and packages that the dialogs need to load. The test's table pairs each advert point with a
// function that prepares the save and opens the dialog. A snapshot is taken after the opening and
// compared after both results, so changes made by the opening itself do not count.
class OfferVideoFail : public OfferDialogs {
protected:
    void SetUp() override {
        OfferDialogs::SetUp();
        patchTables(R"({"cherry_dress_shape_db": {"305": {"id": "305", "type": 3, "adCount": 3, "carryCountAdd": 2}},
                        "building_db": {"8001": {"id": "8001", "buildingType": 24, "incubateAntId": 2201,
                                                 "incubateAntTimeArr": [3600]}}})");
        patchTables(video::videoRows({"ad_queen_hire_nanny", "ad_main_role_time_speed_up", "ad_incubate_speed_up",
                                      "ad_game_speed_up", "ad_main_role_property_carry_super_up",
                                      "ad_main_role_property_speed_super_up", "ad_skin_naike_get", "ad_grandfather",
                                      "ad_main_role_super_evolution", "ad_item_got_addition",
                                      "ad_offline_reward_more"})
                        .c_str());
        addContentPackage("base");
        addContentPackage("skin");
    }
};

TEST_F(OfferVideoFail, AFailedOrSkippedVideoLeavesEveryOfferDialogAsItWas) {
    // Declared before the cases because their callbacks hold a reference to it and may still write
    // to it when a dialog closes.
    std::vector<std::string> told;  // what the dialogs' callbacks heard
    auto tell = [&told](std::string what) { told.push_back(std::move(what)); };
    ItemInfo coins;
    coins.itemId = "2";
    coins.count = 100;
    // A copy, so the offer and the callback do not reach the plain coins that the ant support case
    // opens with.
    ItemInfo offered = coins;
    offered.bAdMore = true;
    offered.cb = [tell](int32_t ratio) { tell("item got x" + std::to_string(ratio)); };
    struct Case {
        const char* advName;
        // The ant support case carries 3, a ratio that would pay out on success, so a failure
        // taken for a success would show up as a reward.
        const char* param;  // what the video would carry back
        std::function<engine::Ref<PanelBase>()> open;
    };
    // Brings every dialog's handle to the base type, so that openers of different panels fit one
    // function type.
    auto as = [](auto ref) { return engine::Ref<PanelBase>(ref.get()); };
    const std::vector<Case> cases{
        {"ad_queen_hire_nanny", "", [&] { return as(open<PanelHireNannyDialog>()); }},
        {"ad_main_role_time_speed_up", "",
         [&] {
             mgrMainRole::currSaveInfo.mainRoleAdSpeedUpCount = 1;  // the paid page
             return as(open<PanelMainRoleSpeedUpDialog>());
         }},
        {"ad_incubate_speed_up", "",
         [&] {
             // The incubation must be running before the dialog for that slot opens.
             mgrIncubateBuilding::markBuildingStartBuildAntIndex("8001", 0);
             return as(open<PanelIncubatingDialog>(PanelIncubatingDialogContext{"8001", 0}));
         }},
        {"ad_game_speed_up", "", [&] { return as(open<PanelGameSpeedUpDialog>()); }},
        {"ad_game_speed_up", "",
         [&] {
             // Listens to the same point as the game speed-up dialog above, which was closed at
             // the end of its own pass.
             return as(open<PanelAdDialog>(PanelAdDialogContext{
                 "看视频", "ad_game_speed_up", [tell] { tell("ad prompt no"); }, [tell] { tell("ad prompt yes"); }}));
         }},
        {"ad_main_role_property_carry_super_up", "",
         [&] { return as(open<PanelAdMainPropertyUpDialog>(PanelAdMainPropertyUpDialogContext{1})); }},
        {"ad_main_role_property_speed_super_up", "",
         [&] { return as(open<PanelAdMainPropertyUpDialog>(PanelAdMainPropertyUpDialogContext{2})); }},
        {"ad_skin_naike_get", "", [&] { return as(open<PanelSkinNaiKe>()); }},
        {"ad_grandfather", "3", [&] { return as(open<PanelAntSupportDialog>(coins)); }},
        {"ad_main_role_super_evolution", "",
         [&] {
             // The callback gets one flag, and the two texts keep an earned revival apart from a
             // refused one.
             return as(open<PanelSuperRevivalDialog>(PanelSuperRevivalDialogContext{
                 true, false, [tell](bool earned) { tell(earned ? "revival earned" : "revival refused"); }}));
         }},
        {"ad_item_got_addition", "", [&] { return as(open<PanelItemGet>(offered)); }},
        {"ad_offline_reward_more", "",
         [&] {
             // The dialog takes this reward at load and would close by itself without it.
             pendOfflineReward(61, 1234);
             return as(open<PanelOfflineReward>(PanelOfflineRewardContext{[tell] { tell("offline closed"); }}));
         }},
    };
    for (const Case& c : cases) {
        engine::Ref<PanelBase> p = c.open();
        ASSERT_TRUE(p) << c.advName;
        SCOPED_TRACE(p->getSourceName());
        ASSERT_TRUE(p->isLoaded());
        // Drops anything told while the dialog opened, so that only answers to the video results
        // remain.
        told.clear();
        // The count includes the dialog itself, so an equal number later means that no panel was
        // added on top of it.
        const size_t panels = Director::getPanels().size();
        // Taken after the load, because opening may already change the save, as the offline dialog
        // does when it takes the pending reward.
        const std::string before = video::savedState();

        // Both results go to the same open dialog, so it must also take the skip after having
        // taken the failure.
        video::fail(c.advName, c.param);
        video::skip(c.advName, c.param);
        frames(3);
        // Leaves time for a wrongly started close to finish, which the next check would then see.
        pastClose();
        ASSERT_TRUE(p) << "stays open";
        EXPECT_FALSE(p->isClosing());
        EXPECT_EQ(video::savedState(), before) << "nothing granted";
        EXPECT_EQ(Director::getPanels().size(), panels) << "no reward popup";
        // The message is built only when the check fails, so front is not called on an empty list.
        EXPECT_TRUE(told.empty()) << told.front();

        // Closed by hand, since no result was allowed to close it; the next case then starts
        // without this dialog.
        Director::closePanel(p.get());
        pastClose();
        ASSERT_FALSE(p);
        // Closing may rightly report a refusal or that the dialog has closed. Only the answers
        // that stand for a watched video are ruled out.
        for (const std::string& t : told)
            EXPECT_TRUE(t != "revival earned" && t != "ad prompt yes" && t != "item got x2") << "told at the close: " << t;
    }
}

}  // namespace
}  // namespace colony::test
