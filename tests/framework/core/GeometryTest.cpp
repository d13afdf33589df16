/*
 * Checks ear-clipping triangulation of flat polygons and a tile map that keeps a camera's view
 * covered. Triangulation depends on the order of the corners and on the axis used to judge them.
 * The map reads the view's bottom-left point through the camera pointer, so the test moves the
 * view by changing that point and running a frame; its tile must be packed and the manager started
 * beforehand.
 */
#include <gtest/gtest.h>

#include "framework/core/TileMap.h"
#include "framework/core/Triangulation.h"
#include "framework/res/ResFixture.h"
#include "platform/engine/Screen.h"
#include "support/World.h"

namespace {

using colony::test::World;
using engine::Vector3;

TEST_F(World, EarClippingOfConvexAndDegeneratePolygons) {
    // Counter-clockwise seen from +y: convex corners come out at or below 0 on y.
    std::vector<Vector3> quad{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    auto tris = Triangulation(quad).GetTriangles();
    ASSERT_TRUE(tris);
    // Each triple is previous corner, ear, next corner: corner 0 is clipped between 3 and 1, which
    // leaves 3, 1, 2.
    EXPECT_EQ(*tris, (std::vector<int>{3, 0, 1, 3, 1, 2}));

    auto tri = Triangulation({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}).GetTriangles();
    ASSERT_TRUE(tri);
    EXPECT_EQ(*tri, (std::vector<int>{2, 0, 1}));
    // Too few corners still give a result, an empty one, whereas the reversed polygon below gives
    // none.
    auto two = Triangulation({{0, 0, 0}, {1, 0, 0}}).GetTriangles();
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->empty());

    std::vector<Vector3> reversed(quad.rbegin(), quad.rend());
    EXPECT_FALSE(Triangulation(reversed).GetTriangles());
    EXPECT_TRUE(log->contains("GetTriangles null"));
}

TEST_F(World, EarClippingOfAConcavePolygonSkipsTheReflexCorner) {
    // An arrow: corner 3 is reflex; no triangle may use it as its ear.
    std::vector<Vector3> arrow{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {1, 0, 1}, {0, 0, 2}};
    auto tris = Triangulation(arrow).GetTriangles();
    ASSERT_TRUE(tris);
    // Five corners make 5 - 2 = 3 triangles, hence 9 indices.
    ASSERT_EQ(tris->size(), 9u);
    for (size_t i = 0; i < tris->size(); i += 3) EXPECT_NE((*tris)[i + 1], 3);

    Triangulation onZ({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // This polygon lies in the xy plane, so the cross products at its corners have only a z part
    // to judge.
    onZ.SetCompareAxle(CompareAxle::Z);
    EXPECT_TRUE(onZ.GetTriangles());
}

struct FakeCamera {
    Vector3 bottomLeft;
    Vector3 screenToWorldPoint(Vector3) const { return bottomLeft; }
};

class TileMapWorld : public colony::test::ResWorld {};

TEST_F(TileMapWorld, CoversTheViewSnappedToWholeTiles) {
    engine::Screen::setSize(1080, 1920);
    packer.addFile(TileMap::kTileKey, R"({"name":"Tile"})");
    pack();
    startManager();
    FakeCamera cam{{-6.0f, 1.0f, 0}};
    TileMap map(&cam);
    EXPECT_EQ(map.tileWidth, 4);
    EXPECT_EQ(map.tileHeight, 5);
    ASSERT_TRUE(until([&] { return map.tile(3, 4) != nullptr; }));
    EXPECT_EQ(map.tile(2, 1)->name(), "21");
    // floor(-6 / 5.12) = -2, floor(1 / 5.12) = 0
    auto p = map.tile(1, 2)->transform().position();
    EXPECT_NEAR(p.x, (-2 + 1 + 0.5f) * 5.12f, 1e-4);
    EXPECT_NEAR(p.y, (0 + 2 + 0.5f) * 5.12f, 1e-4);

    cam.bottomLeft = {6.0f, -1.0f, 0};
    frames(1);
    p = map.tile(0, 0)->transform().position();
    // floor(6 / 5.12) = 1 and floor(-1 / 5.12) = -1; the added half puts the position at the
    // tile's centre.
    EXPECT_NEAR(p.x, (1 + 0.5f) * 5.12f, 1e-4);
    EXPECT_NEAR(p.y, (-1 + 0.5f) * 5.12f, 1e-4);
    EXPECT_NEAR(TileMap::bottomLeft.x, 6.0f, 1e-6);
    engine::Screen::reset();
}

}  // namespace
