/*
 * Pins the numeric values of the state constants and the JSON form of the saved records. The first
 * test compares constants with literal numbers; the second sends records through `engine::toJson`
 * and `engine::fromJson` and checks key names, defaults and large values. A failure means that
 * stored or compared numbers would change their meaning.
 */
#include <gtest/gtest.h>

#include "game/state/constants/Constants.h"
#include "game/state/records/StateRecords.h"

namespace {

// The expected numbers are written out, because inserting or reordering a constant would shift its
// neighbours without any compile error.
TEST(StateConstants, ValuesWithGapsAreExact) {
    struct Case {
        int32_t got, want;
    } cases[] = {
        {ROLE_TYPE::MAIN_ROLE, 1},           {ROLE_TYPE::GOLD_GUARD, 7},
        {ROLE_ANI_STATUS::run, 1},           {ROLE_ANI_STATUS::attack, 3},
        {ROLE_ANI_STATUS::idle_special01, 7}, {ASSISTANT_STEP::IDLE, 1},
        {ASSISTANT_STEP::TO_STORE_CARRY_MEAT, 10}, {ASSISTANT_STEP::TO_OUT, 14},
        {ASSISTANT_STEP::WAITING_FOOD, 17},  {BUILDING_TYPE::QueneDeliveryBuilding, 21},
        {BUILDING_TYPE::EmptyRoadBuilding, 25}, {BUILDING_STATUS::MONEY_RECEIVING, 6},
        {CUSTOMER_ACTION_STEP::FOOD_FULL, 3}, {CUSTOMER_ACTION_STEP::SERVICE_COMPLETED, 7},
        {CUSTOMER_ACTION_STEP::LINE_WAIT, 9}, {MAIN_ROLE_PROPERTY_TYPE::move_speed, 2},
        {MAIN_ROLE_PROPERTY_TYPE::fightSpeed, 6}, {CHERRY_DRESS_TYPE::type1_WuQi, 1},
        {CHERRY_DRESS_TYPE::type4_ZaiJu, 4}, {QUEST_STATUS::rewarded, 2},
        {QUEST_TYPE::type_3, 3},             {RESEARCH_TYPE::type_1, 1},
        {RESEARCH_TYPE::type_17, 17},        {STEP_RESEARCH_TYPE::completed, 3},
        {SIGN_STATUS_TYPE::weidao, 0},       {SIGN_STATUS_TYPE::allRewarded, 4},
        {HUB_FUNC::setting, 1},              {HUB_FUNC::research, 8},
        {HUB_FUNC::superAnt, 14},            {GRANDFATHER_POS_USE_TYPE::drive, 2},
        {GRANDFATHER_POS_USE_TYPE::grandfatherChest, 5},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(StateRecords, SavedRecordsRoundTripThroughJson) {
    RecordBuildingInfo b;
    b.dropedEggIndexDict["0"] = 3;
    b.unlockedAntIndexDict["1"] = true;
    // Far above the 32-bit limit of 4'294'967'295, so a time narrowed on the way through JSON
    // would not compare equal.
    b.buildingIndexCompleteTimeDict["0"] = 63'900'000'000'000;
    RecordBuildingInfo back;
    engine::fromJson(back, engine::toJson(b));
    EXPECT_EQ(back.dropedEggIndexDict, b.dropedEggIndexDict);
    EXPECT_EQ(back.unlockedAntIndexDict, b.unlockedAntIndexDict);
    EXPECT_EQ(back.buildingIndexCompleteTimeDict, b.buildingIndexCompleteTimeDict);

    auto j = engine::toJson(ResearchInfo{"1001", 42});
    EXPECT_EQ(j, (nlohmann::json{{"researchId", "1001"}, {"completeTime", 42}}));
    RecordDiamondTreeInfo t;
    // `maxDiamondCount` is left out on purpose: a record without a key must still load and keep
    // the default 0.
    engine::fromJson(t, nlohmann::json{{"currDiamondCount", 4}, {"lastGenDiamondTime", 99}});
    EXPECT_EQ(t.currDiamondCount, 4);
    EXPECT_EQ(t.lastGenDiamondTime, 99);
    EXPECT_EQ(t.maxDiamondCount, 0);
    // Fields at zero are written out, not skipped.
    EXPECT_EQ(engine::toJson(OfflineRewardInfo{}).dump(), R"({"rewardCount":0,"rewardMinute":0})");
}

}  // namespace
