// Plays content/scripts/feature-rooms.txt from content/Records/rooms_8007_8008.json: the
// dig areas of the ant-support room 8007 and the speed-up room 8008 can be dug from the
// map's load on, and the first time each queues its room's offer.
#include <gtest/gtest.h>

#include "ScriptedRun.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"

namespace colony::test {
namespace {

class FeatureRooms : public ScriptedRun {
protected:
    // The dig areas are where the ant can walk: standing in each, it takes blocks from it.
    void expectBothAreasDug() {
        EXPECT_GT(at("dig area 8007 label 29"), 0) << output;
        EXPECT_GT(at("dig area 8008 label 29"), 0) << output;
        EXPECT_FALSE(mgrBuilding::isUnlockedBuildingId(8007));
        EXPECT_FALSE(mgrBuilding::isUnlockedBuildingId(8008));
    }
    void expectNoOffer() {
        ASSERT_GE(at("map ready"), 0) << log->dump();
        EXPECT_EQ(count("panel opened: PanelAntSupportDialog"), 0);
        EXPECT_EQ(count("panel opened: PanelMainRoleSpeedUpDialog"), 0);
        EXPECT_NE(output.find("tap PanelAntSupportDialog/cc_buttonFree: no open panel"), std::string::npos) << output;
        EXPECT_TRUE(mgrBuilding::isGuideUnlockedBuildingCarry(8007));
        EXPECT_TRUE(mgrBuilding::isGuideUnlockedBuildingCarry(8008));
        expectBothAreasDug();
    }
};

TEST_F(FeatureRooms, TheFirstTimeEachAreaCanBeDugItsOfferOpensOneAfterTheOther) {
    playScript("feature-rooms.txt", readRecord("rooms_8007_8008.json"));
    const double ready = at("map ready");
    ASSERT_GE(ready, 0) << log->dump();

    // Both guides run at the load: 8007's offer opens first, 8008's waits in the queue
    // until it has closed.
    const double support = at("panel opened: PanelAntSupportDialog");
    ASSERT_GE(support, 0) << output;
    EXPECT_LT(support, ready + 1);
    const double supportClosed = at("panel closed: PanelAntSupportDialog", support);
    ASSERT_GT(supportClosed, ready + 2) << "closed by the script's free claim";
    const double speedUp = at("panel opened: PanelMainRoleSpeedUpDialog");
    ASSERT_GE(speedUp, supportClosed) << output;
    ASSERT_GT(at("panel closed: PanelMainRoleSpeedUpDialog", speedUp), ready + 3.5);
    EXPECT_EQ(count("panel opened: PanelAntSupportDialog"), 1);
    EXPECT_EQ(count("panel opened: PanelMainRoleSpeedUpDialog"), 1) << "walking in opens nothing more";
    EXPECT_EQ(output.find("tap PanelAntSupportDialog"), std::string::npos) << output;
    EXPECT_EQ(output.find("tap PanelMainRoleSpeedUpDialog"), std::string::npos) << output;

    // The guides are remembered and the ant-support offer counted as opened.
    EXPECT_TRUE(mgrBuilding::isGuideUnlockedBuildingCarry(8007));
    EXPECT_TRUE(mgrBuilding::isGuideUnlockedBuildingCarry(8008));
    ASSERT_NE(mItem::Inst, nullptr);
    EXPECT_EQ(mItem::Inst->getItemAmount("551"), 1);
    expectBothAreasDug();
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the pause ends with the last offer";

    // Taking the speed-up starts it: the ant shows its speed-up effect while item "511" is 0.
    expectShown("feature-rooms.txt");
    EXPECT_EQ(mItem::Inst->getItemAmount("511", true), 0);
    EXPECT_EQ(count("speed-up effect 943_e_loop_line_01 hidden"), 0);
}

// A later load (the guides already ran), or counters showing the offers were seen
// elsewhere: the areas can still be dug, but neither offer opens.
TEST_F(FeatureRooms, OnALaterLoadNeitherOfferOpens) {
    nlohmann::json record = readRecord("rooms_8007_8008.json");
    auto b = nlohmann::json::parse(record["mgrBuilding"].get<std::string>());
    b["guideUnlockedBuildingCarryDict"] = {{"8007", true}, {"8008", true}};
    record["mgrBuilding"] = b.dump();
    playScript("feature-rooms.txt", record);
    expectNoOffer();
}

TEST_F(FeatureRooms, WithBothOffersCountedAsSeenTheGuidesOpenNothing) {
    nlohmann::json record = readRecord("rooms_8007_8008.json");
    auto items = nlohmann::json::parse(record["items_data"].get<std::string>());
    items["551"]["amount"] = 1;
    items["552"]["amount"] = 1;
    record["items_data"] = items.dump();
    playScript("feature-rooms.txt", record);
    expectNoOffer();
}

}  // namespace
}  // namespace colony::test
