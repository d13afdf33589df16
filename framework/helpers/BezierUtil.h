#pragma once
// Quadratic and cubic Bezier points and the sampled quadratic path behind the curved
// flights of the UI.
#include <vector>

#include "platform/engine/Math.h"

struct BezierUtil {
    static engine::Vector3 Bezier2(engine::Vector3 startPos, engine::Vector3 controlPos, engine::Vector3 endPos,
                                   float t);
    static engine::Vector3 Bezier3(engine::Vector3 startPos, engine::Vector3 controlPos1, engine::Vector3 controlPos2,
                                   engine::Vector3 endPos, float t);
    // Bezier2 at t = i / count for i = 1 .. count: the start point is not among them, the
    // last is endPos; empty for a count of 0 or less.
    static std::vector<engine::Vector3> GetBezier2Path(engine::Vector3 startPos, engine::Vector3 controlPos,
                                                       engine::Vector3 endPos, int _pointCount);
};
