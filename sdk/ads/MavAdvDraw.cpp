#include "sdk/ads/MavAdvDraw.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Random.h"

int64_t MavAdvDraw::total(const std::vector<int>& weights) {
    int64_t sum = 0;
    for (int w : weights) sum += w;
    return sum;
}

int64_t MavAdvDraw::drawNumber(int64_t total) {
    if (total <= 0) return 1;
    // The generator draws ints; totals beyond its range draw within it.
    int upper = static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
    return static_cast<int64_t>(engine::Random::range(0, upper)) + 1;
}

int MavAdvDraw::pick(const std::vector<int>& weights, int64_t r) {
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= r) return static_cast<int>(i);
        r -= weights[i];
    }
    return -1;
}

int MavAdvDraw::pickScheme(const std::vector<int>& weights, int64_t r) {
    int i = pick(weights, r);
    if (i < 0 && !weights.empty()) return 0;
    return i;
}

int MavAdvDraw::pickCandidate(const std::vector<int>& weights, int64_t r) {
    return pick(weights, std::min(r, kCandidateCap));
}
