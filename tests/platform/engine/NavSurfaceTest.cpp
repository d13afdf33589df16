#include <nlohmann/json.hpp>

#include "platform/engine/NavSurface.h"
#include "platform/engine/WorldDump.h"
#include "support/World.h"

using colony::test::World;
using engine::Vector3;

namespace {
// A 10 x 10 grid of 1-unit cells from (0, 0); a wall along z = 5 with a gap at x in [8, 9).
const char* kWalled = R"({"name": "map", "components": [{"type": "NavSurface", "origin": [0, 0, 0], "cellSize": 1,
    "sizeX": 10, "sizeZ": 10, "blocked": [{"center": [4, 0, 5.5], "size": [8, 1, 1]},
                                          {"center": [9.5, 0, 5.5], "size": [1, 1, 1]}]}]})";

class Grid : public World {
protected:
    engine::NavSurface* surface(const char* text) {
        auto* map = engine::instantiate(nlohmann::json::parse(text));
        return map->getComponent<engine::NavSurface>();
    }
    engine::NavAgent* agentAt(Vector3 at, float speed = 4) {
        auto* go = engine::GameObject::create("ant");
        go->transform().setPosition(at);
        auto* a = go->addComponent<engine::NavAgent>();
        a->speed = speed;
        return a;
    }
    // Walks until arrival; false when a frame ended on a blocked cell.
    bool walk(engine::NavAgent* a, engine::NavSurface* s, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && a->hasPath(); ++i) {
            frames(1);
            if (!s->isWalkable(a->transform().position())) return false;
        }
        return !a->hasPath();
    }
};
}  // namespace

TEST_F(Grid, AnAgentSentPastAWallGoesRoundThroughTheGap) {
    auto* s = surface(kWalled);
    ASSERT_TRUE(s->isBuilt());
    EXPECT_EQ(engine::NavSurface::current(), s);
    EXPECT_EQ(s->walkableCount(), 91);
    auto* a = agentAt({1.5f, 0, 1.5f});
    frames(1);
    ASSERT_TRUE(a->setDestination({1.5f, 0, 8.5f}));
    // Smoothed: no cell-by-cell zigzag, the path bends at the gap.
    const auto& wp = a->waypoints();
    ASSERT_GE(wp.size(), 2u);
    EXPECT_LE(wp.size(), 4u);
    EXPECT_EQ(wp.back(), Vector3(1.5f, 0, 8.5f));
    bool viaGap = false;
    for (auto p : wp) viaGap = viaGap || (p.x >= 7.9f && p.z > 4 && p.z < 7);
    EXPECT_TRUE(viaGap);

    float maxX = 0;
    for (int i = 0; i < 2000 && a->hasPath(); ++i) {
        frames(1);
        maxX = std::max(maxX, a->transform().position().x);
        ASSERT_TRUE(s->isWalkable(a->transform().position())) << i;
        if (a->hasPath()) {
            EXPECT_NEAR(a->velocity().magnitude(), 4, 1e-3f);
        }
    }
    EXPECT_FALSE(a->hasPath());
    EXPECT_GE(maxX, 8);
    EXPECT_EQ(a->transform().position(), Vector3(1.5f, 0, 8.5f));
    EXPECT_EQ(a->velocity(), Vector3::zero());
}

TEST_F(Grid, DiagonalStepsNeverCutACorner) {
    // Two blocked cells touching at a corner: (1, 1) and (2, 2) on a 4 x 4 grid.
    auto* s = surface(R"({"name": "map", "components": [{"type": "NavSurface", "cellSize": 1, "sizeX": 4, "sizeZ": 4,
        "blocked": [{"center": [1.5, 0, 1.5], "size": [0.5, 1, 0.5]}, {"center": [2.5, 0, 2.5], "size": [0.5, 1, 0.5]}]}]})");
    std::vector<Vector3> path;
    ASSERT_TRUE(s->findPath({2.5f, 0, 1.5f}, {1.5f, 0, 2.5f}, path));
    // The straight line slips between the two blocked cells: the path goes round one.
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), Vector3(1.5f, 0, 2.5f));
    auto* a = agentAt({2.5f, 0, 1.5f});
    frames(1);
    ASSERT_TRUE(a->setDestination({1.5f, 0, 2.5f}));
    EXPECT_TRUE(walk(a, s));
}

TEST_F(Grid, BlockedOrWalledOffTargetsGiveTheNearestReachableCell) {
    // A closed room around cell (7, 7) on the walled map's far side.
    auto* s = surface(R"({"name": "map", "components": [{"type": "NavSurface", "cellSize": 1, "sizeX": 10, "sizeZ": 10,
        "blocked": [{"center": [7.5, 0, 6.5], "size": [3, 1, 0.5]}, {"center": [7.5, 0, 8.5], "size": [3, 1, 0.5]},
                    {"center": [6.5, 0, 7.5], "size": [0.5, 1, 0.5]}, {"center": [8.5, 0, 7.5], "size": [0.5, 1, 0.5]},
                    {"center": [2.5, 0, 2.5], "size": [0.5, 1, 0.5]}]}]})");
    struct Case {
        Vector3 start, target, expectEnd;
    } cases[] = {
        // walled off: of the four free cells two away, the cheapest to reach (left of the room)
        {{0.5f, 0, 7.5f}, {7.5f, 0, 7.5f}, {5.5f, 0, 7.5f}},
        // a blocked cell: of its four free neighbours, the cheapest (below it)
        {{2.5f, 0, 0.5f}, {2.5f, 0, 2.5f}, {2.5f, 0, 1.5f}},
        // off the grid: the edge cell nearest it
        {{0.5f, 0, 3.5f}, {-3.0f, 0, 0.5f}, {0.5f, 0, 0.5f}},
    };
    for (const auto& c : cases) {
        auto* a = agentAt(c.start);
        frames(1);
        ASSERT_TRUE(a->setDestination(c.target));
        EXPECT_EQ(a->destination(), c.expectEnd) << c.target.x << "," << c.target.z;
        EXPECT_TRUE(walk(a, s));
        EXPECT_EQ(a->transform().position(), c.expectEnd);
        engine::destroy(a->gameObject());
        frames(1);
    }
}

TEST_F(Grid, AnAgentOnABlockedCellOrOffTheGridIsNotOnTheNavMesh) {
    auto* s = surface(kWalled);
    auto* blocked = agentAt({3.5f, 0, 5.5f});
    auto* off = agentAt({20, 0, 1});
    auto* on = agentAt({1, 0, 1});
    frames(1);
    EXPECT_FALSE(blocked->isOnNavMesh());
    EXPECT_FALSE(off->isOnNavMesh());
    EXPECT_TRUE(on->isOnNavMesh());
    EXPECT_FALSE(blocked->setDestination({1, 0, 1}));
    EXPECT_FALSE(blocked->hasPath());
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "NavAgent.setDestination"));

    // The map hidden: no surface, agents walk straight again (through where the wall was).
    s->gameObject()->setActive(false);
    EXPECT_EQ(engine::NavSurface::current(), nullptr);
    EXPECT_TRUE(blocked->isOnNavMesh());
    ASSERT_TRUE(on->setDestination({1, 0, 9}));
    EXPECT_EQ(on->waypoints().size(), 1u);
}

TEST_F(Grid, TheWorldDumpShowsTheWaypointsLeft) {
    surface(kWalled);
    auto* a = agentAt({1.5f, 0, 1.5f});
    frames(1);
    ASSERT_TRUE(a->setDestination({1.5f, 0, 8.5f}));
    const size_t before = a->waypoints().size();
    std::string dump = engine::dumpWorld(*host);
    EXPECT_NE(dump.find("waypoints=[("), std::string::npos) << dump;
    EXPECT_NE(dump.find("(1.50, 0.00, 8.50)]"), std::string::npos) << dump;
    for (int i = 0; i < 300 && a->waypoints().size() == before; ++i) frames(1);
    EXPECT_LT(a->waypoints().size(), before);
    EXPECT_GT(a->remainingDistance(), 0);
}
