#pragma once
// The weighted draws of the advertisement framework. A draw is a pure function of the
// weights and the drawn number r (uniform in [0, total) plus 1), so tables of r can test
// it; drawNumber takes r from the engine's generator.
#include <cstdint>
#include <vector>

struct MavAdvDraw {
    // Template and object draws never use an r above this.
    static constexpr int64_t kCandidateCap = 100;

    static int64_t total(const std::vector<int>& weights);
    // Uniform in [0, total) plus 1; 1 when the total is 0 or less.
    static int64_t drawNumber(int64_t total);

    // The first index whose weight is at least r, r reduced by each weight passed; -1
    // when none is.
    static int pick(const std::vector<int>& weights, int64_t r);
    // A scheme: pick, else the first scheme (-1 only when there is none).
    static int pickScheme(const std::vector<int>& weights, int64_t r);
    // A template or object candidate: pick with r capped at kCandidateCap (-1: none taken).
    static int pickCandidate(const std::vector<int>& weights, int64_t r);

    // The same with r drawn now.
    static int drawScheme(const std::vector<int>& weights) { return pickScheme(weights, drawNumber(total(weights))); }
    static int drawCandidate(const std::vector<int>& weights) {
        return pickCandidate(weights, drawNumber(total(weights)));
    }
};
