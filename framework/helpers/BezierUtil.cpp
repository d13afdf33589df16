/*
 * Evaluates Bezier curves as weighted sums of their control points, the weights adding up to 1,
 * and samples the quadratic one.
 */
#include "framework/helpers/BezierUtil.h"

using engine::Vector3;

Vector3 BezierUtil::Bezier2(Vector3 s, Vector3 c, Vector3 e, float t) {
    float u = 1 - t;
    return s * (u * u) + c * (2 * t * u) + e * (t * t);
}

Vector3 BezierUtil::Bezier3(Vector3 s, Vector3 c1, Vector3 c2, Vector3 e, float t) {
    float u = 1 - t;
    return s * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + e * (t * t * t);
}

std::vector<Vector3> BezierUtil::GetBezier2Path(Vector3 s, Vector3 c, Vector3 e, int count) {
    std::vector<Vector3> path;
    if (count <= 0) return path;
    path.reserve(static_cast<size_t>(count));
    // Counting to count inclusive makes the last t exactly 1; count 4 gives 0.25, 0.5, 0.75, 1.
    for (int i = 1; i <= count; ++i)
        path.push_back(Bezier2(s, c, e, static_cast<float>(i) / static_cast<float>(count)));
    return path;
}
