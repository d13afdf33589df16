// Every ad point of the offer dialogs, as the demo configuration defines it (loaded the way
// the game loads it), passes the ad-point manager's checks and plays through the in-process
// SDK's demo channel, answering "ADV_SHOW_SUC" with its own name.
#include "InProcessWorld.h"

#include "framework/config/CfgLoader.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/mgrAdv.h"
#include "platform/engine/Files.h"

namespace colony::test {
namespace {

class DialogAdPoints : public InProcessWorld {};

TEST_F(DialogAdPoints, EveryOfferDialogPointPlaysThroughTheDemoChannel) {
    auto tables = engine::Files::readText(sourceDir() + "/content/Assets/Game/cfg/allCfgDb.json");
    ASSERT_TRUE(tables);
    startChannel(*tables);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CfgLoader::initCfg(*tables)) << log->dump();
    mgrAdv::hotfixTez();
    std::vector<std::string> shown;
    MavEventDispatcher::RegisterCommonEvent("ADV_SHOW_SUC", [&shown](const std::any& p) {
        if (auto* u = std::any_cast<AdvUserData>(&p)) shown.push_back(u->advName.value_or(""));
    });
    const char* const points[] = {"ad_queen_hire_nanny",
                                  "ad_main_role_time_speed_up",
                                  "ad_incubate_speed_up",
                                  "ad_main_role_property_carry_super_up",
                                  "ad_main_role_property_speed_super_up",
                                  "ad_skin_naike_get",
                                  "ad_grandfather",
                                  "ad_game_speed_up",
                                  "ad_main_role_super_evolution",
                                  "ad_offline_reward_more",
                                  "ad_item_got_addition"};
    for (const char* point : points) {
        shown.clear();
        EXPECT_TRUE(mgrAdv::checkActive(point)) << point << "\n" << log->dump();
        ASSERT_TRUE(mgrAdv::dispatchAdv(point, "", false, false)) << point;
        ASSERT_TRUE(until([&] { return !shown.empty(); }, 10)) << point << "\n" << log->dump();
        EXPECT_EQ(shown, std::vector<std::string>{point});
        EXPECT_EQ(mgrAdv::refillHoldCount(), 0) << point;
    }
}

}  // namespace
}  // namespace colony::test
