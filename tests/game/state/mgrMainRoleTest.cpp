// Role levels and main-ant properties: coin upgrades (reason 9), the alert on a shortage,
// free levels, the throttled property-up offer through the panel queue and the main ant's
// move speed.
#include <gtest/gtest.h>

#include <new>

#include "ManagerWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/channel/GameStatistics.h"
#include "game/state/mItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/state/mgrMainRole.h"
#include "game/state/records/ItemChangeEvent.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"

using colony::test::ManagerWorld;

namespace {

// Tests for mgrMainRole on small tables: role type 1 has levels 0 to 2, role type 5 holds enemy
// rows told apart by roleId, and properties 1 and 2 have one upgrade each. An upgrade looks up the
// next level's row, pays in item 2 unless told to ignore the cost, then stores the level and posts
// an event. The dialog offer goes through the Director's panel queue and is limited by the time of
// the last offer. Move speed combines the role row, the property level, the dresses of
// mgrCherryTree and two timed items in mItem.
const char* kTables = R"({
  "item_db": {
    "1": {"id": "1", "initCount": 10, "type": 1},
    "2": {"id": "2", "initCount": 100, "type": 1},
    "511": {"id": "511", "initCount": 1, "type": 5},
    "512": {"id": "512", "initCount": 1, "type": 5}
  },
  "role_type_level_db": {
    "10": {"id": "10", "roleType": 1, "level": 0, "pointId": "p10", "propertyMoveSpeed": 2, "upgradeCost": 0},
    "11": {"id": "11", "roleType": 1, "level": 1, "pointId": "p11", "propertyMoveSpeed": 4, "upgradeCost": 60},
    "12": {"id": "12", "roleType": 1, "level": 2, "pointId": "p12", "propertyMoveSpeed": 5, "upgradeCost": 60},
    "20": {"id": "20", "roleType": 2, "level": 0, "upgradeCost": 0},
    "21": {"id": "21", "roleType": 2, "level": 1, "pointId": "p21", "upgradeCost": 0},
    "50": {"id": "50", "roleType": 5, "level": 0, "roleId": "301"},
    "51": {"id": "51", "roleType": 5, "level": 0, "roleId": "302"},
    "52": {"id": "52", "roleType": 5, "level": 1, "roleId": "302"}
  },
  "main_role_property_level_db": {
    "100": {"id": "100", "propertyType": 1, "level": 0, "targetValue": 0},
    "101": {"id": "101", "propertyType": 1, "level": 1, "pointId": "c1", "targetValue": 2, "upgradeCost": 0},
    "200": {"id": "200", "propertyType": 2, "level": 0, "targetValue": 0},
    "201": {"id": "201", "propertyType": 2, "level": 1, "pointId": "s1", "targetValue": 10, "upgradeCost": 30}
  },
  "cherry_dress_shape_db": {
    "301": {"id": "301", "type": 3, "bDefaultOwn": true, "speedRatioAdd": 0},
    "302": {"id": "302", "type": 3, "speedRatioAdd": 50},
    "401": {"id": "401", "type": 4, "speedRatioAdd": 25}
  },
  "building_db": {
    "8002": {"id": "8002", "buildingType": 21, "costMoney": 0}
  }
})";

struct mgrMainRoleTest : ManagerWorld {
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(kTables);
        withDialogs("speedall", {"PanelAdMainPropertyUpDialog"});
        // mgrCherryTree is needed besides the tested manager because move speed counts the speed
        // of owned dresses.
        start([](engine::GameObject* o) {
            o->addComponent<mgrCherryTree>();
            o->addComponent<mgrMainRole>();
        });
        watch({BASE_MSG::MSG_ROLE_TYPE_LEVEL_CHANGED, BASE_MSG::MSG_ROLE_PROPERTY_LEVEL_CHANGED,
               BASE_MSG::UI_SHOW_TIP});
        // The payload is a pointer, so the event is copied out and the list does not depend on how
        // long the original lives. Item changes arrive during the call that causes them; tests
        // read this list without running a frame first.
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::ITEM_CHANGE, [this](const std::any& p) {
            if (auto* const* e = std::any_cast<ItemChangeEvent*>(&p)) changes.push_back(**e);
        });
    }
    int32_t coins() { return mItem::Inst->getItemAmount("2"); }
    bool propertyDialogOpen() { return Director::findPanel<PanelAdMainPropertyUpDialog>() != nullptr; }
    // The dialog's package is not part of these tests, so it never loads: dispose it.
    void closePropertyDialog() {
        if (auto* p = Director::findPanel<PanelAdMainPropertyUpDialog>()) p->dispose();
        // Two frames let the queue notice that the panel is gone before the next offer is made.
        frames(2);
    }
    std::vector<ItemChangeEvent> changes;
};

TEST_F(mgrMainRoleTest, RoleUpgradePaysCoinsWithReasonNineAndRefusesWithoutThem) {
    ASSERT_EQ(coins(), 100);
    EXPECT_TRUE(mgrMainRole::tryUpgradeRoleType(1, false));
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 1);
    // The cost is taken from the row being reached: level 1 costs 60, so 100 becomes 40. The level
    // 0 row costs nothing and would have left 100.
    EXPECT_EQ(coins(), 40);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].itemId, "2");
    EXPECT_EQ(changes[0].changeCount, -60);
    EXPECT_EQ(changes[0].reason, 9);
    ASSERT_EQ(GameStatistics::commonEvents.size(), 1u);
    EXPECT_EQ(GameStatistics::commonEvents[0].id, "p11");
    EXPECT_EQ(GameStatistics::commonEvents[0].param1, "0");
    EXPECT_EQ(GameStatistics::commonEvents[0].param2, "0");
    // The level event is posted, unlike the item change above, so it can be read only after a
    // frame.
    frames(1);
    auto lv = eventsOf(BASE_MSG::MSG_ROLE_TYPE_LEVEL_CHANGED);
    ASSERT_EQ(lv.size(), 1u);
    EXPECT_EQ(textOf(lv[0].payload), "1,1");

    // 40 coins do not cover the next 60.
    EXPECT_FALSE(mgrMainRole::tryUpgradeRoleType(1, false));
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 1);
    EXPECT_EQ(coins(), 40);
    frames(1);
    auto tips = eventsOf(BASE_MSG::UI_SHOW_TIP);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(textOf(tips[0].payload), "钱不够~");

    // Ignoring the cost; then the top has no next level.
    EXPECT_TRUE(mgrMainRole::tryUpgradeRoleType(1, true));
    EXPECT_EQ(coins(), 40);
    // Role type 1 ends at level 2, so there is no next row and even a free upgrade is refused.
    EXPECT_FALSE(mgrMainRole::tryUpgradeRoleType(1, true));
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 2);

    restartAll(1);
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 2);
    EXPECT_EQ(mgrMainRole::getCurrRoleTypeLevelData(1)->propertyMoveSpeed, 5);
    EXPECT_EQ(mgrMainRole::getRoleTypeMaxLevelData(1)->level, 2);
}

TEST_F(mgrMainRoleTest, FreeLevelsNeedNoCoins) {
    mItem::Inst->setItem("2", 0);
    // Setting the amount may itself be recorded as a change; the list is emptied so that the check
    // below sees the upgrades alone.
    changes.clear();
    // A role level of cost 0 passes the coin test at 0 coins; paying 0 changes nothing.
    EXPECT_TRUE(mgrMainRole::tryUpgradeRoleType(2, false));
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(2), 1);
    // A property level of cost 0 skips the payment.
    EXPECT_TRUE(mgrMainRole::tryUpgradeProperty("1", false));
    EXPECT_EQ(mgrMainRole::getCurrPropertyLevel("1"), 1);
    EXPECT_TRUE(changes.empty());
    // A paid property level refuses without coins, and is free with bIgnoreCost.
    EXPECT_FALSE(mgrMainRole::tryUpgradeProperty("2", false));
    EXPECT_TRUE(mgrMainRole::tryUpgradeProperty("2", true));
    EXPECT_EQ(mgrMainRole::getCurrPropertyLevel("2"), 1);
    frames(1);
    auto props = eventsOf(BASE_MSG::MSG_ROLE_PROPERTY_LEVEL_CHANGED);
    // One event for each successful property upgrade so far; the refused attempt on property 2
    // sent none.
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(textOf(props[1].payload), "2,1");
    EXPECT_FALSE(mgrMainRole::tryUpgradeProperty("2", true));  // top
}

TEST_F(mgrMainRoleTest, EnemyRowsMatchTheirRoleIdOnlyWhenOneIsGiven) {
    // Role id 0 means no filter: the first level 0 row of type 5 is taken. 302 picks its own row,
    // and an id without rows gives null, so callers have to check the result.
    EXPECT_EQ(*mgrMainRole::getCurrRoleTypeLevelData(5, 0)->id, "50");
    EXPECT_EQ(*mgrMainRole::getCurrRoleTypeLevelData(5, 302)->id, "51");
    EXPECT_EQ(mgrMainRole::getCurrRoleTypeLevelData(5, 999), nullptr);
    EXPECT_EQ(*mgrMainRole::getCurrRoleTypeLevelData(1, 999)->id, "10");  // ignored for other types
    // The next-level lookup goes by type and level here: the answer for 301 is row 52, whose
    // roleId is 302.
    EXPECT_EQ(*mgrMainRole::getNextRoleTypeLevelData(5, 301)->id, "52");
}

TEST_F(mgrMainRoleTest, PropertyOfferIsThrottledToOneEveryTwentySeconds) {
    // bTest answers without opening or stamping.
    EXPECT_TRUE(mgrMainRole::tryShowSuperUpPropertyDialog(1, true));
    EXPECT_FALSE(propertyDialogOpen());
    EXPECT_EQ(mgrMainRole::lastPopTime, 0);

    ASSERT_TRUE(mgrMainRole::tryShowSuperUpPropertyDialog(1, false));
    auto* panel = Director::findPanel<PanelAdMainPropertyUpDialog>();
    ASSERT_NE(panel, nullptr);
    const auto* ctx = std::any_cast<PanelAdMainPropertyUpDialogContext>(&panel->context);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->propertyId, 1);
    // Not twice while it is open.
    engine::WallClock::advanceSeconds(30);
    EXPECT_FALSE(mgrMainRole::tryShowSuperUpPropertyDialog(2, false));
    closePropertyDialog();
    ASSERT_FALSE(propertyDialogOpen());

    // 15 s after an offer: refused; 20 s after it: offered again.
    ASSERT_TRUE(mgrMainRole::tryShowSuperUpPropertyDialog(2, false));
    closePropertyDialog();
    engine::WallClock::advanceSeconds(15);
    EXPECT_FALSE(mgrMainRole::tryShowSuperUpPropertyDialog(2, false));
    EXPECT_FALSE(propertyDialogOpen());
    // 15 + 5 makes exactly 20 seconds since the last offer, and that is enough. Had the refused
    // try at 15 seconds set a new time, only 5 would have passed.
    engine::WallClock::advanceSeconds(5);
    EXPECT_TRUE(mgrMainRole::tryShowSuperUpPropertyDialog(2, false));
    ASSERT_TRUE(propertyDialogOpen());
    EXPECT_EQ(std::any_cast<PanelAdMainPropertyUpDialogContext>(
                  Director::findPanel<PanelAdMainPropertyUpDialog>()->context).propertyId,
              2);
}

// A panel whose package never loads: while it is being created the panel queue waits.
class BlockingPanel : public PanelBase {
public:
    // No package of this name is registered by the tests, so the panel stays in creation until it
    // is disposed.
    std::string getSourceName() override { return "ui://test/BlockingPanel"; }
    EXPORT_NODES(BlockingPanel)
};

TEST_F(mgrMainRoleTest, AnOfferWaitingInThePanelQueueCountsAsOpen) {
    auto* blocking = Director::openPanelByQuene<BlockingPanel>();
    // The call answers true although the dialog only joined the queue.
    ASSERT_TRUE(mgrMainRole::tryShowSuperUpPropertyDialog(1, false));
    EXPECT_FALSE(propertyDialogOpen());  // queued behind the other panel
    engine::WallClock::advanceSeconds(30);
    // The 20 seconds are over and no dialog is on screen, so it is the queued offer that blocks
    // this one.
    EXPECT_FALSE(mgrMainRole::tryShowSuperUpPropertyDialog(2, false));
    blocking->dispose();
    frames(2);
    // Disposing the blocking panel frees the queue. The dialog that follows carries property 1, so
    // the refused offer neither replaced nor followed it.
    ASSERT_TRUE(propertyDialogOpen());
    EXPECT_EQ(std::any_cast<PanelAdMainPropertyUpDialogContext>(
                  Director::findPanel<PanelAdMainPropertyUpDialog>()->context).propertyId,
              1);
}

TEST_F(mgrMainRoleTest, PropertyOfferNeedsTheSwitchTheBuildingAndANextLevel) {
    // Calls with bTest true run the same conditions without side effects, which makes them enough
    // for testing the switch.
    db::tez_db::b_auto_pop_main_role_carry_speed_ad = 0;
    EXPECT_FALSE(mgrMainRole::tryShowSuperUpPropertyDialog(1, true));
    db::tez_db::b_auto_pop_main_role_carry_speed_ad = 1;

    // Property 1 has a single upgrade, so one free step takes it to the top. The offer is then
    // refused and lastPopTime stays 0, leaving the waiting time untouched.
    mgrMainRole::tryUpgradeProperty("1", true);  // property 1 at its top
    EXPECT_FALSE(mgrMainRole::tryShowSuperUpPropertyDialog(1, false));
    EXPECT_FALSE(propertyDialogOpen());
    EXPECT_EQ(mgrMainRole::lastPopTime, 0);

    // Building 8002 now costs 5 instead of 0, and that rules the offer out. Property 2 is asked
    // for because property 1 is already at its top and would be refused anyway.
    withTables(R"({"building_db": {"8002": {"id": "8002", "costMoney": 5}}})");
    EXPECT_FALSE(mgrMainRole::tryShowSuperUpPropertyDialog(2, true));
    EXPECT_FALSE(mgrMainRole::tryShowSuperUpPropertyDialog(2, false));
    EXPECT_FALSE(propertyDialogOpen());
}

// The base is 2, from role row 10. Bonuses add up on that base instead of multiplying: property
// 0.2, dress 1 and speed-up 1 give 4.2 in "everything". Super evolution adds 1.5 only while the
// result is below 3, so 2.2 becomes 3.7 but a speed of 3.0 stays. With the developer flag the
// result is 8.
TEST_F(mgrMainRoleTest, MoveSpeed) {
    struct Case {
        const char* name;
        int32_t adSpeed;    // item 511: 0 or less = speed-up running
        int32_t superEvo;   // item 512: 0 or less = super evolution running
        bool debug;
        int32_t propLevel;  // move-speed property level (1: +10 %)
        bool dress;         // own dress 302 (+50 %)
        float expected;
    };
    const Case cases[] = {
        {"plain", 1, 1, false, 0, false, 2.0f},
        {"super evolution below 3", 1, 0, false, 0, false, 3.5f},
        {"speed-up reaches 3", 0, 0, false, 0, false, 3.0f},
        {"property", 1, 1, false, 1, false, 2.2f},
        {"property and super evolution", 1, 0, false, 1, false, 3.7f},
        {"dress", 1, 1, false, 0, true, 3.0f},
        {"everything", 0, 0, false, 1, true, 4.2f},
        {"developer flag", 1, 1, true, 0, false, 8.0f},
        {"developer flag is not below 3", 1, 0, true, 0, false, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one world, so each round sets every input, including removing the
        // dress, and nothing carries over from the row before.
        mItem::Inst->setItem("511", c.adSpeed);
        mItem::Inst->setItem("512", c.superEvo);
        mgrDebug::bSpeedPlayer = c.debug;
        // Written straight into the record to set the level in either direction without paying;
        // key "2" is the property whose level 1 has a targetValue of 10.
        mgrMainRole::currSaveInfo.mainRolePropertyId2LevelDict["2"] = c.propLevel;
        if (c.dress)
            mgrCherryTree::addDress("302");
        else
            mgrCherryTree::removeDress("302");
        EXPECT_FLOAT_EQ(mgrMainRole::getPlayerMoveSpeed(), c.expected);
    }
}

TEST_F(mgrMainRoleTest, MoveSpeedWithoutRowsIsZeroAndLoggedOnce) {
    withTables(R"({"role_type_level_db": {}, "main_role_property_level_db": {}})");
    // Without rows the speed is 0 rather than an error. Super evolution still adds its 1.5,
    // because 0 is below 3.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(mgrMainRole::getPlayerMoveSpeed(), 0.0f);
    mItem::Inst->setItem("512", 0);
    EXPECT_FLOAT_EQ(mgrMainRole::getPlayerMoveSpeed(), 1.5f);
    // Four speed calls came before this. Speed is asked for again and again, so each missing table
    // is reported once instead of at every call.
    EXPECT_EQ(log->count("role_type_level_db has no row"), 1);
    EXPECT_EQ(log->count("main_role_property_level_db has no row"), 1);
    EXPECT_FALSE(mgrMainRole::tryUpgradeRoleType(1, true));
}

TEST_F(mgrMainRoleTest, AdSpeedUpCountIsSaved) {
    mgrMainRole::addMainRoleAdSpeedCount();
    mgrMainRole::addMainRoleAdSpeedCount();
    // Nothing but the two add calls touches the record, so the count of 2 after the restart shows
    // that they save it themselves.
    restartAll(1);
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 2);
}

}  // namespace

// A new set of tables can be allocated where the last one was freed; the grouped rows must
// still be read again from the new set.
TEST_F(mgrMainRoleTest, TablesLoadedAtTheAddressOfTheLastOnesAreGroupedAgain) {
    // This first call matters: it makes the manager group the rows of the old tables, so that
    // there is something outdated to hold on to.
    ASSERT_EQ(*mgrMainRole::getRoleTypeMaxLevelData(1)->id, "12");
    auto reloaded = db::AllDbType::parse(R"({"role_type_level_db": {
      "13": {"id": "13", "roleType": 1, "level": 0},
      "14": {"id": "14", "roleType": 1, "level": 3}}})");
    db::AllDbType* at = db::_allDbs.get();
    // Destroying the object and building the new one in the same memory guarantees an equal
    // address, which freeing and allocating would give only by chance. A grouping remembered by
    // address alone would still answer with row 12. The new tables are parsed beforehand, so
    // nothing reads them while the place is empty, and _allDbs goes on owning the object.
    at->~AllDbType();
    new (at) db::AllDbType(std::move(*reloaded));
    const auto* top = mgrMainRole::getRoleTypeMaxLevelData(1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(*top->id, "14");
    EXPECT_EQ(top->level, 3);
}
