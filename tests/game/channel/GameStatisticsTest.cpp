/*
 * Checks the statistics calls that go to the channel's back end as "/c/postVastrel" commands, one
 * flat array of texts per row. The tests compare those rows with the arguments of the calls, and
 * look at the records kept beside them: the stored calls and the row counts in test_data, which
 * have their own limit.
 */
#include "ChannelWorld.h"
#include "game/channel/AdvPlaySettings.h"
#include "game/channel/GameStatistics.h"
#include "game/state/mgrGuide.h"

namespace colony::test {
namespace {

using engine::Json;
using G = GameStatistics;

class GameStatisticsTest : public ChannelWorld {
protected:
    Json rows() const {
        Json out = Json::array();
        for (const auto& s : backend->sent("/c/postVastrel")) out.push_back(s["data"]);
        return out;
    }
};

TEST_F(GameStatisticsTest, RowsOfEveryKind) {
    G::statisOnStageEnd("s1", "win", "r");
    G::statisOnAddItemAmount("1", 5, "6");
    G::statisOnSubItemAmount("2", 3, "7", {"u"});
    // A missing item id is sent as an empty text, and the amount -5 goes out as "5".
    G::statisOnItemBought(std::nullopt, -5, "shop");
    G::statisOnStageStart("s2", "r", {});
    G::statisOnBuyAction("r", "shopA", "ok");
    G::statisCommonEvent("11", "a", "b");
    // Turns the guide flag of the next row from "0" to "1". The flag stands before the caller's
    // extra values, here "p1" and "p2".
    mgrGuide::curExecutingGuideId = "101";  // a tutorial guide runs
    G::statisVideoPointEvent("tag", "1", {"p1", "p2"});
    const Json expected = Json::parse(R"([
        ["levelComplete","s1","win","r","0","0","0","0","0","0"],
        ["coinChange","1","1","5","6","0"],
        ["coinChange","2","0","3","7","0","u"],
        ["itemBuy","","5","shop","0"],
        ["levelStart","s2","r","0"],
        ["buyAction","r","shopA","ok","0"],
        ["commonEvent","11","a","b","0"],
        ["videoPointEvent","tag","1","1","p1","p2"]])");
    EXPECT_EQ(rows(), expected);
    // The recorded calls stay available.
    ASSERT_EQ(G::posted.size(), 2u);
    EXPECT_EQ(G::posted[1].method, "statisOnSubItemAmount");
    ASSERT_EQ(G::commonEvents.size(), 1u);
}

TEST_F(GameStatisticsTest, SwitchedOffSendsAndCountsNothingAndTheCountIsCapped) {
    G::statisCommonEvent("1", "", "");
    G::statisCommonEvent("1", "", "");
    // The key is the row joined with "-"; the two empty texts leave three dashes in a row.
    EXPECT_EQ(G::test_data["commonEvent-1---0"], 2);
    G::enable = false;
    G::statisCommonEvent("2", "", "");
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(G::test_data.size(), 1u);

    G::enable = true;
    AdvPlaySettings::statisticsRowCap = 2;
    // "commonEvent-1---0" already takes one of the two places and "10" the other, so 11 to 14 are
    // sent but not counted: 2 + 5 = 7 rows.
    for (int i = 0; i < 5; ++i) G::statisCommonEvent(std::to_string(i + 10), "", "");
    EXPECT_EQ(G::test_data.size(), 2u);
    EXPECT_EQ(rows().size(), 7u) << "the cap limits the bookkeeping, not the rows";
    G::logAllData();
    EXPECT_TRUE(log->contains("[commonEvent-1---0] [2]"));
}

}  // namespace
}  // namespace colony::test
