/*
 * Plans paths over a flat grid of square cells. Enabling a surface builds its grid from the
 * blocked boxes and makes it the current one. findPath tries a straight line first, then runs an
 * A* search over eight neighbours and thins the resulting cells with lineOfSight. The search
 * arrays are sized by build and reused by later searches, with a search number telling fresh
 * entries from old ones, so build has to come first and two searches on one surface must not
 * overlap.
 */
#include "platform/engine/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {
// A static inside a function is constructed on first use, so it does not depend on the order in
// which source files are initialised.
Ref<NavSurface>& currentRef() {
    static Ref<NavSurface> ref;
    return ref;
}
const bool kReset = StaticReset::add("NavSurface", [] { NavSurface::resetStatics(); });

constexpr float kDiagonal = 1.41421356f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Cost of the shortest unobstructed walk with straight steps of 1 and diagonal steps of kDiagonal.
// For 5 by 2 cells that is 3 straight and 2 diagonal, about 5.83. Because the search charges the
// same step costs, this does not overestimate, apart from rounding, and A* can stop once it takes
// the goal off the heap.
float octile(int32_t dx, int32_t dz) {
    dx = std::abs(dx);
    dz = std::abs(dz);
    return static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) + kDiagonal * static_cast<float>(std::min(dx, dz));
}
}  // namespace

const FieldList& NavBlockBox::fieldList() {
    static const FieldList f{field("center", &NavBlockBox::center), field("size", &NavBlockBox::size)};
    return f;
}

NavSurface* NavSurface::current() { return currentRef().get(); }

void NavSurface::resetStatics() { currentRef().reset(); }

void NavSurface::onEnable() {
    (void)kReset;
    build();
    // The surface enabled last becomes the current one, replacing any other.
    currentRef() = Ref<NavSurface>(this);
}

void NavSurface::onDisable() {
    // Only the current surface clears the reference, so disabling one that was replaced leaves its
    // successor in place.
    if (currentRef().get() == this) currentRef().reset();
}

// Has to run again after a change to the size, cell size, origin or boxes: the lookups read sizeX
// and cellSize directly, while the arrays and base_ keep the state of the last build.
void NavSurface::build() {
    walkable_.clear();
    // Written as a negated comparison so that a NaN cell size is rejected too.
    if (sizeX <= 0 || sizeZ <= 0 || !(cellSize > 0)) {
        Log::error("NavSurface needs a positive size and cell size: " + (gameObject() ? gameObject()->name() : ""));
        return;
    }
    base_ = transform().position() + origin;
    const size_t n = static_cast<size_t>(sizeX) * static_cast<size_t>(sizeZ);
    walkable_.assign(n, 1);
    for (const auto& box : blocked) {
        const float minX = box.center.x - box.size.x * 0.5f, maxX = box.center.x + box.size.x * 0.5f;
        const float minZ = box.center.z - box.size.z * 0.5f, maxZ = box.center.z + box.size.z * 0.5f;
        for (int32_t z = 0; z < sizeZ; ++z) {
            // Boxes and cell centres are both measured relative to the object's position, so base_
            // is not used here. A cell is blocked when its centre lies in the box, edges included,
            // and height is ignored. With origin 0 and cell size 1, a box centred on 2 with size 2
            // spans 1 to 3 and blocks cells 1 and 2, whose centres are 1.5 and 2.5.
            const float cz = origin.z + (static_cast<float>(z) + 0.5f) * cellSize;
            if (cz < minZ || cz > maxZ) continue;
            for (int32_t x = 0; x < sizeX; ++x) {
                const float cx = origin.x + (static_cast<float>(x) + 0.5f) * cellSize;
                if (cx >= minX && cx <= maxX) walkable_[static_cast<size_t>(z * sizeX + x)] = 0;
            }
        }
    }
    cost_.assign(n, 0);
    parent_.assign(n, -1);
    seen_.assign(n, 0);
    closed_.assign(n, 0);
    search_ = 0;
}

int32_t NavSurface::walkableCount() const {
    return static_cast<int32_t>(std::count(walkable_.begin(), walkable_.end(), uint8_t{1}));
}

bool NavSurface::cellOf(Vector3 world, int32_t& cx, int32_t& cz) const {
    if (!isBuilt()) return false;
    const float fx = std::floor((world.x - base_.x) / cellSize);
    const float fz = std::floor((world.z - base_.z) / cellSize);
    // The range is checked while the values are still floats, because converting one that does not
    // fit an int32_t is undefined. On failure the outputs keep their old values.
    if (fx < 0 || fz < 0 || fx >= static_cast<float>(sizeX) || fz >= static_cast<float>(sizeZ)) return false;
    cx = static_cast<int32_t>(fx);
    cz = static_cast<int32_t>(fz);
    return true;
}

bool NavSurface::isWalkable(Vector3 world) const {
    int32_t cx = 0, cz = 0;
    return cellOf(world, cx, cz) && free(cx, cz);
}

Vector3 NavSurface::cellCenter(int32_t index, float y) const {
    const int32_t x = index % sizeX, z = index / sizeX;
    return {base_.x + (static_cast<float>(x) + 0.5f) * cellSize, y, base_.z + (static_cast<float>(z) + 0.5f) * cellSize};
}

// Steps from cell to cell along the segment, with t running from 0 at a to 1 at b. tMax is the t
// of the next cell border on an axis and tDelta the t between two borders. From x = 0.5 to 2.5, dx
// is 2, so borders are crossed at t = 0.25 and then 0.75.
bool NavSurface::lineOfSight(Vector3 a, Vector3 b) const {
    const float ax = (a.x - base_.x) / cellSize, az = (a.z - base_.z) / cellSize;
    const float bx = (b.x - base_.x) / cellSize, bz = (b.z - base_.z) / cellSize;
    auto cx = static_cast<int32_t>(std::floor(ax)), cz = static_cast<int32_t>(std::floor(az));
    const auto ex = static_cast<int32_t>(std::floor(bx)), ez = static_cast<int32_t>(std::floor(bz));
    if (!free(cx, cz) || !free(ex, ez)) return false;
    const float dx = bx - ax, dz = bz - az;
    const int32_t sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int32_t sz = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    // An axis without movement gets infinity, so the other axis is chosen at each step.
    const float tDeltaX = sx ? 1.0f / std::fabs(dx) : kInf;
    const float tDeltaZ = sz ? 1.0f / std::fabs(dz) : kInf;
    float tMaxX = sx > 0 ? (static_cast<float>(cx) + 1 - ax) / dx : (sx < 0 ? (ax - static_cast<float>(cx)) / -dx : kInf);
    float tMaxZ = sz > 0 ? (static_cast<float>(cz) + 1 - az) / dz : (sz < 0 ? (az - static_cast<float>(cz)) / -dz : kInf);
    // Each turn advances at least one cell, so this bound ends the loop even if rounding carries
    // the walk past the end cell.
    int32_t steps = std::abs(ex - cx) + std::abs(ez - cz) + 2;
    while ((cx != ex || cz != ez) && steps-- > 0) {
        if (std::fabs(tMaxX - tMaxZ) < 1e-5f) {
            // Through a corner: both cells beside it must be free.
            if (!free(cx + sx, cz) || !free(cx, cz + sz)) return false;
            cx += sx;
            cz += sz;
            tMaxX += tDeltaX;
            tMaxZ += tDeltaZ;
        } else if (tMaxX < tMaxZ) {
            cx += sx;
            tMaxX += tDeltaX;
        } else {
            cz += sz;
            tMaxZ += tDeltaZ;
        }
        if (!free(cx, cz)) return false;
    }
    return true;
}

// Returns false, with out empty, only when the start is off the grid or blocked. Otherwise out
// holds at least one point and leaves out the start itself; a target that cannot be reached is
// replaced by the centre of the nearest reachable cell, at the target's height.
bool NavSurface::findPath(Vector3 from, Vector3 to, std::vector<Vector3>& out) {
    out.clear();
    int32_t sx = 0, sz = 0;
    if (!cellOf(from, sx, sz) || !free(sx, sz)) return false;
    int32_t gx = -1, gz = -1;
    const bool goalFree = cellOf(to, gx, gz) && free(gx, gz);
    if (goalFree && lineOfSight(from, to)) {
        out.push_back(to);
        return true;
    }
    const int32_t start = sz * sizeX + sx;
    // A goal of -1 means there is no cell to aim for, and the search then visits everything
    // reachable.
    const int32_t goal = goalFree ? gz * sizeX + gx : -1;
    // Goal in grid units, for the nearest-cell choice and the heuristic.
    const float goalX = (to.x - base_.x) / cellSize - 0.5f, goalZ = (to.z - base_.z) / cellSize - 0.5f;
    const auto hx = static_cast<int32_t>(std::lround(std::clamp(goalX, 0.0f, static_cast<float>(sizeX - 1))));
    const auto hz = static_cast<int32_t>(std::lround(std::clamp(goalZ, 0.0f, static_cast<float>(sizeZ - 1))));

    // A new number makes all older marks stale without clearing the arrays. When the counter wraps
    // to 0, the value of unmarked cells, the marks are wiped and counting restarts at 1.
    if (++search_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        search_ = 1;
    }
    open_.clear();
    auto push = [this](float f, int32_t i) {
        open_.emplace_back(f, i);
        // The standard heap puts the largest element in front; std::greater turns that round so
        // the lowest estimate comes out first.
        std::push_heap(open_.begin(), open_.end(), std::greater<>());
    };
    seen_[static_cast<size_t>(start)] = search_;
    cost_[static_cast<size_t>(start)] = 0;
    parent_[static_cast<size_t>(start)] = -1;
    push(octile(sx - hx, sz - hz), start);

    int32_t best = start;
    float bestDist = kInf, bestCost = kInf;
    static constexpr int32_t kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int32_t kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>());
        const int32_t cur = open_.back().second;
        open_.pop_back();
        auto ci = static_cast<size_t>(cur);
        // A cell whose cost improves is pushed again rather than updated in place, so outdated
        // copies turn up later and are skipped here.
        if (closed_[ci] == search_) continue;
        closed_[ci] = search_;
        const int32_t x = cur % sizeX, z = cur / sizeX;
        if (cur == goal) {
            best = cur;
            break;
        }
        if (goal < 0) {
            const float ddx = static_cast<float>(x) - goalX, ddz = static_cast<float>(z) - goalZ;
            const float d = ddx * ddx + ddz * ddz;
            if (d < bestDist - 1e-6f || (std::fabs(d - bestDist) <= 1e-6f && cost_[ci] < bestCost)) {
                best = cur;
                bestDist = d;
                bestCost = cost_[ci];
            }
        }
        for (int k = 0; k < 8; ++k) {
            const int32_t nx = x + kDx[k], nz = z + kDz[k];
            if (!free(nx, nz)) continue;
            // A diagonal step needs both cells beside it free, which keeps paths from cutting
            // corners and matches the corner rule in lineOfSight.
            if (k >= 4 && (!free(nx, z) || !free(x, nz))) continue;
            const int32_t ni = nz * sizeX + nx;
            auto nn = static_cast<size_t>(ni);
            if (closed_[nn] == search_) continue;
            const float g = cost_[ci] + (k >= 4 ? kDiagonal : 1.0f);
            if (seen_[nn] == search_ && cost_[nn] <= g) continue;
            seen_[nn] = search_;
            cost_[nn] = g;
            parent_[nn] = cur;
            push(g + (goal >= 0 ? octile(nx - gx, nz - gz) : 0.0f), ni);
        }
    }
    // A reachable free goal is found by the search; otherwise `best` is the nearest cell.
    const bool reached = goal >= 0 && closed_[static_cast<size_t>(goal)] == search_;
    if (goal >= 0 && !reached) {
        // The goal cell is free but walled off: nearest reachable closed cell.
        bestDist = kInf;
        // The heap has run empty by now, so the closed cells are exactly those reachable from the
        // start. Near ties in distance go to the cheaper cell.
        for (size_t i = 0; i < closed_.size(); ++i) {
            if (closed_[i] != search_) continue;
            const float ddx = static_cast<float>(static_cast<int32_t>(i) % sizeX) - goalX;
            const float ddz = static_cast<float>(static_cast<int32_t>(i) / sizeX) - goalZ;
            const float d = ddx * ddx + ddz * ddz;
            if (d < bestDist - 1e-6f || (std::fabs(d - bestDist) <= 1e-6f && cost_[i] < cost_[static_cast<size_t>(best)])) {
                best = static_cast<int32_t>(i);
                bestDist = d;
            }
        }
    }
    cells_.clear();
    // Follows the parents back to the start, whose parent is -1, and then reverses the list to run
    // forwards.
    for (int32_t c = best; c >= 0; c = parent_[static_cast<size_t>(c)]) cells_.push_back(c);
    std::reverse(cells_.begin(), cells_.end());

    // Points: the start, the cell centres after it, the goal itself when reached.
    const Vector3 last = reached ? to : cellCenter(best, to.y);
    auto& points = points_;
    points.clear();
    points.push_back(from);
    // Skips the first and last cells, because the exact start and the chosen end point stand in
    // for their centres.
    for (size_t i = 1; i + 1 < cells_.size(); ++i) points.push_back(cellCenter(cells_[i], to.y));
    points.push_back(last);
    // Line-of-sight smoothing: keep a point only when the next one cannot be seen past it.
    Vector3 anchor = from;
    // With points P0 to P3, P1 is dropped if P0 sees P2. If P0 then cannot see P3, P2 is kept and
    // becomes the new anchor.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        if (lineOfSight(anchor, points[i + 1])) continue;
        out.push_back(points[i]);
        anchor = points[i];
    }
    out.push_back(last);
    return true;
}

const FieldList* NavSurface::templateFields() const {
    static const FieldList f{field("origin", &NavSurface::origin), field("cellSize", &NavSurface::cellSize),
                             field("sizeX", &NavSurface::sizeX), field("sizeZ", &NavSurface::sizeZ),
                             field("blocked", &NavSurface::blocked)};
    return &f;
}

ENGINE_REGISTER_COMPONENT(NavSurface);

}  // namespace engine
