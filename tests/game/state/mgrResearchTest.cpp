// Research: entries running on the wall clock (also across a restart), collecting due
// entries, front entries and layer advance, and every research type's effect.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "game/state/mgrResearch.h"

using colony::test::ManagerWorld;

namespace {

// Layer 0: type 1 at levels 1-3 (rows listed out of order), type 5 at level 1.
// Layer 1: types 8 and 12.
const char* kTables = R"({
  "research_template_db": {
    "103": {"id": "103", "layerIndex": 0, "type": 1, "typeResearchLevel": 3, "levelCount": 3, "typeValue": 30, "costTime": 60, "speedTime": 30},
    "101": {"id": "101", "layerIndex": 0, "type": 1, "typeResearchLevel": 1, "levelCount": 3, "typeValue": 10, "costTime": 60, "speedTime": 30},
    "151": {"id": "151", "layerIndex": 0, "type": 5, "typeResearchLevel": 1, "levelCount": 1, "typeValue": 25, "costTime": 10, "speedTime": 30},
    "102": {"id": "102", "layerIndex": 0, "type": 1, "typeResearchLevel": 2, "levelCount": 3, "typeValue": 20, "costTime": 60, "speedTime": 30},
    "201": {"id": "201", "layerIndex": 1, "type": 8, "typeResearchLevel": 1, "levelCount": 0, "typeValue": 20, "costTime": 5, "speedTime": 5},
    "202": {"id": "202", "layerIndex": 1, "type": 12, "typeResearchLevel": 1, "levelCount": 1, "typeValue": 3, "costTime": 5, "speedTime": 5}
  }
})";

// Starts the manager with nothing researched. Rows 101, 102 and 103 are successive levels of type
// 1, while the other types have a single level.
struct mgrResearchTest : ManagerWorld {
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(kTables);
        start([](engine::GameObject* o) { o->addComponent<mgrResearch>(); });
        watch({BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, BASE_MSG::MSG_RESEARCH_LAYER_CHANGED,
               BASE_MSG::MSG_RESEARCH_COMPLETE_TIME_CHANGED});
    }
    static std::vector<std::string> frontIds(int32_t layer) {
        std::vector<std::string> ids;
        for (const auto* r : mgrResearch::getResearchDataByLayer(layer)) ids.push_back(*r->id);
        return ids;
    }
};

TEST_F(mgrResearchTest, AnEntryRunsOnTheWallClockAcrossARestartUntilCollected) {
    mgrResearch::addResearchById("101");
    EXPECT_TRUE(mgrResearch::isResearching("101"));
    EXPECT_EQ(mgrResearch::getResearchCompleteLeftTime("101"), 60);
    // The completion time is a fixed point on the wall clock, so the time left follows from it
    // even while the game is closed.
    const int64_t due = mgrResearch::getResearchingInfo("101")->completeTime;

    // Adding it again keeps the first completion time.
    engine::WallClock::advanceSeconds(5);
    mgrResearch::addResearchById("101");
    EXPECT_EQ(mgrResearch::getResearchingInfo("101")->completeTime, due);

    restartAll(40);  // 45 s in, with the game closed
    ASSERT_TRUE(mgrResearch::isResearching("101"));
    // 60 - 5 - 40 = 15: the second addResearchById did not restart the 60 s.
    EXPECT_EQ(mgrResearch::getResearchCompleteLeftTime("101"), 15);
    EXPECT_TRUE(mgrResearch::getAllCompletedResearching().empty());

    engine::WallClock::advanceSeconds(14.5);  // 500 ms left rounds up
    EXPECT_EQ(mgrResearch::getResearchCompleteLeftTime("101"), 1);
    restartAll(1);
    // Half a second past the due time the time left is 0, not negative.
    EXPECT_EQ(mgrResearch::getResearchCompleteLeftTime("101"), 0);
    EXPECT_TRUE(mgrResearch::containTimeCompltedResearch());
    EXPECT_EQ(mgrResearch::getAllCompletedResearching(), std::vector<std::string>{"101"});
    // Still running (and listed) until the dialog collects it.
    restartAll(100);
    EXPECT_EQ(mgrResearch::getAllCompletedResearching(), std::vector<std::string>{"101"});
    EXPECT_FALSE(mgrResearch::isResearched("101"));

    // Moves the entry from the running ones to the done ones. Reaching the completion time alone
    // does not do this.
    mgrResearch::markResearchCompleted("101");
    frames(1);
    EXPECT_FALSE(mgrResearch::isResearching("101"));
    EXPECT_TRUE(mgrResearch::isResearched("101"));
    EXPECT_TRUE(mgrResearch::getAllCompletedResearching().empty());
    ASSERT_EQ(eventsOf(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED).size(), 1u);
    EXPECT_EQ(textOf(events[0].payload), "101");
    restartAll(1);
    EXPECT_TRUE(mgrResearch::isResearched("101"));
}

TEST_F(mgrResearchTest, SpeedUpMovesTheCompletionAndLeftTimeRoundsUp) {
    mgrResearch::speedResearchTimeById("101");  // not running: nothing
    frames(1);
    EXPECT_TRUE(events.empty());

    mgrResearch::addResearchById("101");
    engine::WallClock::advanceSeconds(28.5);
    mgrResearch::speedResearchTimeById("101");  // 31.5 s left - 30 s = 1.5 s
    EXPECT_EQ(mgrResearch::getResearchCompleteLeftTime("101"), 2);
    mgrResearch::speedResearchTimeById("101");  // into the past
    // 1.5 s - 30 s lies in the past, and the time left stops at 0.
    EXPECT_EQ(mgrResearch::getResearchCompleteLeftTime("101"), 0);
    EXPECT_EQ(mgrResearch::getAllCompletedResearching(), std::vector<std::string>{"101"});
    frames(1);
    auto changed = eventsOf(BASE_MSG::MSG_RESEARCH_COMPLETE_TIME_CHANGED);
    // Two of the three calls found a running entry; the first one, made before it was added, sent
    // nothing.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(textOf(changed[0].payload), "101");
    EXPECT_EQ(mgrResearch::getResearchLevelProgress("101"), (std::array<int32_t, 2>{1, 3}));
    // Row 201 has a levelCount of 0, and the total still comes out as 1.
    EXPECT_EQ(mgrResearch::getResearchLevelProgress("201"), (std::array<int32_t, 2>{1, 1}));
}

TEST_F(mgrResearchTest, FrontEntriesAndTheLayerAdvance) {
    // A layer shows one entry per type, the lowest level not yet researched, so 102 and 103 are
    // hidden behind 101.
    EXPECT_EQ(frontIds(0), (std::vector<std::string>{"101", "151"}));
    EXPECT_TRUE(frontIds(5).empty());
    EXPECT_EQ(mgrResearch::getMaxLayerIndex(), 1);
    // Layers without rows count as fully researched, below the first one as well as beyond the
    // last.
    EXPECT_TRUE(mgrResearch::isLayerAllResearched(-1));
    EXPECT_TRUE(mgrResearch::isLayerAllResearched(5));
    EXPECT_EQ(*mgrResearch::getNextResearchDataByResearchId("101")->id, "102");
    // 103 is the last level of its type, so the result is null and callers have to check before
    // reading it.
    EXPECT_EQ(mgrResearch::getNextResearchDataByResearchId("103"), nullptr);

    // Completion does not require a running entry: none of the entries marked in this test were
    // started.
    mgrResearch::markResearchCompleted("101");
    mgrResearch::markResearchCompleted("102");
    EXPECT_EQ(frontIds(0), (std::vector<std::string>{"103", "151"}));
    mgrResearch::markResearchCompleted("103");
    EXPECT_EQ(frontIds(0), (std::vector<std::string>{"103", "151"}));  // the last level stays shown
    // Type 1 is finished, but 151 is still open, which keeps layer 0 current.
    EXPECT_FALSE(mgrResearch::isLayerAllResearched(0));
    EXPECT_EQ(mgrResearch::getCurrentResearchLayer(), 0);

    // Done again: nothing changes and nothing is sent.
    frames(1);
    // The events of the three completions above are dropped first, so an empty list proves that
    // the repeat sent none.
    events.clear();
    mgrResearch::markResearchCompleted("102");
    frames(1);
    EXPECT_TRUE(events.empty());

    // The last front entry of the open layer opens the next.
    mgrResearch::markResearchCompleted("151");
    frames(1);
    // The single completion sends both events, the item before the layer.
    EXPECT_EQ(eventIds(), (std::vector<std::string>{BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED,
                                                    BASE_MSG::MSG_RESEARCH_LAYER_CHANGED}));
    EXPECT_EQ(mgrResearch::getCurrentResearchLayer(), 1);
    restartAll(1);
    EXPECT_EQ(mgrResearch::getCurrentResearchLayer(), 1);

    // Completing the last layer opens a layer without entries.
    mgrResearch::markResearchCompleted("201");
    mgrResearch::markResearchCompleted("202");
    // The current layer can be one past getMaxLayerIndex, here 2 against 1, so code using it has
    // to accept an empty layer.
    EXPECT_EQ(mgrResearch::getCurrentResearchLayer(), 2);
    EXPECT_TRUE(mgrResearch::getResearchDataByLayer(2).empty());
}

TEST_F(mgrResearchTest, AnEntryWithoutRowIsNotStarted) {
    mgrResearch::addResearchById("999");
    EXPECT_FALSE(mgrResearch::isResearching("999"));
    EXPECT_EQ(log->count("research_template_db has no row \"999\""), 1);
}

// Every type with e done (the effect of its highest done level) on a base value.
struct ResearchEffectWorld : ManagerWorld {
    void SetUp() override {
        ManagerWorld::SetUp();
        engine::Json rows = engine::Json::object();
        // Per type t: level 1 with e = 5 (type 9: 1), level 2 with e = 20 (types 6, 7, 11-15: 3).
        for (int t = 0; t <= 18; ++t) {
            // These types add their value to the base instead of scaling it by percent.
            const bool adds = t == 6 || t == 7 || (t >= 11 && t <= 15);
            for (int lv = 1; lv <= 2; ++lv) {
                // The id packs type and level: type 9 at level 1 is 1091, type 18 at level 2 is
                // 1182. Levels stay below 10, so ids do not collide. The tests build or spell out
                // the same ids, so both have to change together.
                const std::string id = std::to_string(1000 + t * 10 + lv);
                // There is no costTime or speedTime, as the tests mark entries done without
                // running them.
                rows[id] = {{"id", id}, {"layerIndex", t % 3}, {"type", t}, {"typeResearchLevel", lv},
                            {"typeValue", lv == 1 ? (t == 9 ? 1 : 5) : (adds ? 3 : 20)}};
            }
        }
        withTables(engine::Json{{"research_template_db", rows}}.dump());
        start([](engine::GameObject* o) { o->addComponent<mgrResearch>(); });
    }
};

TEST_F(ResearchEffectWorld, AdaptResearchedValuePerType) {
    // Nothing done: every type returns its base value.
    for (int t = 0; t <= 18; ++t) EXPECT_FLOAT_EQ(mgrResearch::adaptResearchedValue(t, 10), 10) << "type " << t;

    for (int t = 0; t <= 18; ++t) {
        // Type 9 draws at random and has a test of its own.
        if (t == 9) continue;
        mgrResearch::markResearchCompleted(std::to_string(1000 + t * 10 + 2));
        mgrResearch::markResearchCompleted(std::to_string(1000 + t * 10 + 1));  // lower level does not win
    }
    struct Case {
        int type;
        float origin;
        float expected;
    };
    // With e = 20 the percent types scale by 1.2, as 10 becomes 12, except type 8, which reduces:
    // 1000 becomes 800. The adding types gain 3, so 5 becomes 8 and 0 becomes 3.
    const Case cases[] = {
        {0, 10, 12},     {1, 10, 12},    {2, 100, 120},  {3, 5, 6},     {4, 1, 1.2f},   {5, 50, 60},
        {6, 5, 8},       {7, 0, 3},      {8, 1000, 800}, {10, 10, 12},  {11, 0, 3},     {12, 5, 8},
        {13, 2, 5},      {14, 0, 3},     {15, 0, 3},     {16, 30, 36},  {17, 2.5f, 3},  {18, 10, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mgrResearch::getEffectValueByResearchType(c.type),
                  (c.type == 6 || c.type == 7 || (c.type >= 11 && c.type <= 15)) ? 3 : 20);
        EXPECT_FLOAT_EQ(mgrResearch::adaptResearchedValue(c.type, c.origin), c.expected) << "type " << c.type;
    }
    // 300 less 20 percent is 240. A float result slightly below that would be floored to 239, so
    // the way the effect is computed matters here.
    EXPECT_EQ(static_cast<int>(std::floor(mgrResearch::adaptResearchedValue(8, 300))), 240);
}

TEST_F(ResearchEffectWorld, TypeNineDoublesWithItsPercentChance) {
    for (int i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(mgrResearch::adaptResearchedValue(9, 10), 10);

    // e = 1: a draw of 1..100 must be below 1, so it never doubles.
    mgrResearch::markResearchCompleted("1091");
    ASSERT_EQ(mgrResearch::getEffectValueByResearchType(9), 1);
    // ASSERT ends the test at the first failed draw, where EXPECT could print up to 2000 messages.
    for (int i = 0; i < 2000; ++i) ASSERT_FLOAT_EQ(mgrResearch::adaptResearchedValue(9, 10), 10) << "draw " << i;

    mgrResearch::markResearchCompleted("1092");  // e = 20: a draw of 1..19 out of 100 doubles
    int doubled = 0;
    for (int i = 0; i < 2000; ++i) {
        const float v = mgrResearch::adaptResearchedValue(9, 10);
        ASSERT_TRUE(v == 10 || v == 20) << v;
        doubled += v == 20;
    }
    // 19 percent of 2000 draws are 380 expected doublings. The bounds of 285 and 475 leave a
    // quarter either way, so chance alone is very unlikely to fail the test.
    EXPECT_GT(doubled, 2000 * 0.19 * 0.75);
    EXPECT_LT(doubled, 2000 * 0.19 * 1.25);
}

}  // namespace
