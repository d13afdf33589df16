// The offer statistic of every offer dialog: recorded once when the page with its video
// shows (at load, or at the refresh that brings that page), never on a tap of the watch
// button, and not for free pages or dialogs that show no offer.
#include <functional>

#include "OfferDialogWorld.h"
#include "game/channel/GameStatistics.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrMainRole.h"
#include "game/ui/dialogs/PanelAdDrive.h"
#include "game/ui/dialogs/PanelAdGrandfatherDialog.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "game/ui/dialogs/PanelHireNannyDialog.h"
#include "game/ui/dialogs/PanelIncubatingDialog.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "game/ui/dialogs/PanelSkinNaiKe.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"

namespace colony::test {
namespace {

// Checks when an offer counts as shown, by reading the records that GameStatistics keeps in
// test_data. The fixture gives every point in kPoints an advert row and clears the records; the
// cases then open one dialog after another, count its point's records after the load and again
// after a watch tap, and close it. The records are reset for each case but the save is not, so a
// change made by one case is still there for the cases below it.
const char* const kPoints[] = {"ad_queen_hire_nanny", "ad_main_role_time_speed_up", "ad_incubate_speed_up",
                               "ad_main_role_property_carry_super_up", "ad_skin_naike_get", "ad_grandfather",
                               "ad_game_speed_up", "ad_main_role_super_evolution", "ad_offline_reward_more",
                               "ad_item_got_addition"};

// Extends the dialog fixture with the table rows, packages and empty statistics that these tests
// need.
class OfferStatistic : public OfferDialogs {
protected:
    void SetUp() override {
        OfferDialogs::SetUp();
        nlohmann::json rows = nlohmann::json::object();
        // Each row uses the point's name as key, advName and tag alike, so the recorded key can be
        // found by that name.
        for (const char* p : kPoints) rows[p] = {{"advName", p}, {"advType", "video"}, {"tag", p}};
        // The incubating case needs building 8001 with a time at index 0, and the skin offer needs
        // row 305. The inner {600} becomes a JSON array of one element.
        nlohmann::json patch = {{"adv_db", rows},
                                {"building_db", {{"8001", {{"id", "8001"}, {"incubateAntTimeArr", {600}}}}}},
                                {"cherry_dress_shape_db", {{"305", {{"id", "305"}, {"adCount", 3}}}}}};
        patchTables(patch.dump().c_str());
        addContentPackage("base");
        addContentPackage("skin");
        // Cleared last, so nothing recorded during the setup can enter a count.
        GameStatistics::reset();
    }
    // Offer statistics of the point recorded so far.
    static int shown(const std::string& point) {
        int n = 0;
        // The trailing -1- closes the point's name, so a longer name that begins with the same
        // text is not counted as well.
        const std::string key = "videoPointEvent-" + point + "-1-";
        // A rfind from position 0 is a prefix test; whatever follows the prefix may differ, and
        // the counts of all such keys are added up.
        for (const auto& [k, count] : GameStatistics::test_data)
            if (k.rfind(key, 0) == 0) n += count;
        return n;
    }
};

// Opens the dialogs on free and paid pages in turn. A row with 0 also shows that a watch tap on a
// page without an offer records nothing.
TEST_F(OfferStatistic, RecordedOnceWhenThePaidPageShowsNeverOnATap) {
    struct Case {
        const char* name;
        const char* point;
        std::function<OfferDialog*()> open;
        // Expected after the load and, unchanged, after the tap.
        int atLoad;
    };
    auto drive = [this](const char* adName) {
        return open<PanelAdDrive>(AdDriveContext{adName, "601", nullptr}).get();
    };
    const Case cases[] = {
        {"nanny", "ad_queen_hire_nanny", [this] { return open<PanelHireNannyDialog>().get(); }, 1},
        {"speed-up free page", "ad_main_role_time_speed_up",
         [this] { return open<PanelMainRoleSpeedUpDialog>().get(); }, 0},
        {"speed-up paid page", "ad_main_role_time_speed_up",
         [this] {
             // Stays in the save for the rest of the loop, so the free-page row has to come before
             // this one.
             mgrMainRole::currSaveInfo.mainRoleAdSpeedUpCount = 1;
             return open<PanelMainRoleSpeedUpDialog>().get();
         },
         1},
        {"incubating", "ad_incubate_speed_up",
         [this] {
             // The incubation at index 0 is started first, since the dialog is opened for exactly
             // that slot.
             mgrIncubateBuilding::markBuildingStartBuildAntIndex("8001", 0);
             return open<PanelIncubatingDialog>(PanelIncubatingDialogContext{"8001", 0}).get();
         },
         1},
        {"property", "ad_main_role_property_carry_super_up",
         [this] { return open<PanelAdMainPropertyUpDialog>(PanelAdMainPropertyUpDialogContext{1}).get(); }, 1},
        {"skin offer", "ad_skin_naike_get", [this] { return open<PanelSkinNaiKe>().get(); }, 1},
        {"super evolution", "ad_main_role_super_evolution",
         [this] { return open<PanelSuperRevivalDialog>(PanelSuperRevivalDialogContext{}).get(); }, 1},
        {"vehicle with a point", "ad_grandfather", [drive] { return drive("ad_grandfather"); }, 1},
        {"vehicle without one", "ad_grandfather", [drive] { return drive(""); }, 0},
        {"grandfather", "ad_grandfather", [this] { return open<PanelAdGrandfatherDialog>().get(); }, 0},
        {"game speed-up free page", "ad_game_speed_up", [this] { return open<PanelGameSpeedUpDialog>().get(); }, 0},
        {"offline", "ad_offline_reward_more",
         [this] {
             // Without a pending reward the dialog would close by itself and there would be no
             // page to record.
             pendOfflineReward(10, 100);
             return open<PanelOfflineReward>(PanelOfflineRewardContext{}).get();
         },
         1},
        {"item-got without the offer", "ad_item_got_addition",
         [this] { return open<PanelItemGet>(ItemInfo{"2", 5, "", "", false, nullptr}).get(); }, 0},
        {"item-got with the offer", "ad_item_got_addition",
         [this] { return open<PanelItemGet>(ItemInfo{"2", 5, "", "", true, nullptr}).get(); }, 1},
    };
    for (const Case& c : cases) {
        GameStatistics::reset();
        engine::Ref<OfferDialog> p(c.open());
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(shown(c.point), c.atLoad) << c.name;
        // Called through the OfferDialog base, so a single loop can tap every dialog in the table.
        p->watch();
        frames(2);
        EXPECT_EQ(shown(c.point), c.atLoad) << c.name << ": never on a tap";
        // Most dialogs are still open after a mere tap, so each is closed here and given time to
        // go before the next case opens.
        Director::closePanel(p.get());
        pastClose();
        frames(2);
    }
}

// Here the offer appears without a new opening: the free claim switches the page, and that refresh
// has to record it once.
TEST_F(OfferStatistic, GameSpeedUpRecordsItWhenTheFreeGrantBringsThePaidPage) {
    auto p = open<PanelGameSpeedUpDialog>();
    ASSERT_TRUE(p);
    EXPECT_EQ(shown("ad_game_speed_up"), 0);
    p->on_click_buttonFree();
    EXPECT_EQ(p->page(), 1);
    EXPECT_EQ(shown("ad_game_speed_up"), 1);
    // Long enough for two of the one-second redraws, which must not count the same offer again.
    seconds(2.1f);  // the second's redraw of the bars shows no new offer
    EXPECT_EQ(shown("ad_game_speed_up"), 1);
}

}  // namespace
}  // namespace colony::test
