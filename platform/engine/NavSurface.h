#pragma once
// The nav surface of a map: a grid of square cells over the x-z plane, laid out from the
// component's fields (origin = the grid's min-x, min-z corner, relative to its object's
// world position; cellSize; sizeX x sizeZ cells; blocked boxes, centre and size in the
// same frame, y ignored). A cell whose centre lies in a blocked box is blocked.
//
// The grid is built when the component becomes active (the map shows) and is then the
// surface every nav agent plans on, until it is disabled or another surface shows.
//   - findPath plans A* over the 8 neighbours; a diagonal step needs both cells beside it
//     free (no cut corners). The cell path is smoothed by line of sight: a waypoint is
//     dropped when the segment from the previous one passes only through free cells.
//   - A blocked, off-grid or unreachable goal gives the path to the reachable cell
//     nearest it (its centre); ties go to the cheaper cell.
//   - A start on a blocked cell or off the grid has no path (the agent is not on the
//     nav mesh).
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"

namespace engine {

struct NavBlockBox {
    Vector3 center;
    Vector3 size;
    static const FieldList& fieldList();
};

class NavSurface : public Component {
public:
    Vector3 origin;
    float cellSize = 0.25f;
    int32_t sizeX = 0;
    int32_t sizeZ = 0;
    std::vector<NavBlockBox> blocked;

    // The surface agents plan on now; null when no map with a surface is shown.
    static NavSurface* current();

    // Lays the grid out from the fields (again).
    void build();
    bool isBuilt() const { return !walkable_.empty(); }
    bool isWalkable(Vector3 world) const;
    int32_t walkableCount() const;

    // Waypoints from `from` toward `to` (the start itself not included; the last one is
    // `to` when its cell is reached, else the nearest reachable cell's centre). Every
    // waypoint takes `to`'s y. False (and no waypoints) when `from` is not walkable.
    bool findPath(Vector3 from, Vector3 to, std::vector<Vector3>& out);

    void onEnable() override;
    void onDisable() override;
    const FieldList* templateFields() const override;

    static void resetStatics();

private:
    bool cellOf(Vector3 world, int32_t& cx, int32_t& cz) const;
    Vector3 cellCenter(int32_t index, float y) const;
    bool free(int32_t cx, int32_t cz) const {
        return cx >= 0 && cz >= 0 && cx < sizeX && cz < sizeZ && walkable_[cz * sizeX + cx];
    }
    // Whether the segment between two points on the grid crosses only free cells, without
    // slipping between two blocked cells that touch at a corner.
    bool lineOfSight(Vector3 a, Vector3 b) const;

    Vector3 base_;
    std::vector<uint8_t> walkable_;
    // A* scratch, reused between searches.
    std::vector<float> cost_;
    std::vector<int32_t> parent_;
    std::vector<uint32_t> seen_;
    std::vector<uint32_t> closed_;
    std::vector<std::pair<float, int32_t>> open_;
    std::vector<int32_t> cells_;
    std::vector<Vector3> points_;
    uint32_t search_ = 0;
};

}  // namespace engine
