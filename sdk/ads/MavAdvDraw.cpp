/*
 * Picks an index from a list of weights, either by scanning the list or through a tree that lets
 * taken candidates be struck between draws. Both ways take the first index where the running sum
 * of weights reaches r. The pool builds its tree once from the leaves up, walks it from the root
 * down for a pick, and after a strike recomputes just the path from that leaf to the root.
 */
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

// With weights {30, 50, 20} and r = 60, the first weight falls short and leaves 30, which 50
// covers, so the result is 1.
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
    // With weights {150, 50} a drawn 180 is cut to 100 and takes index 0, where the uncapped scan
    // would take 1.
    return pick(weights, std::min(r, kCandidateCap));
}

namespace {
// The lead of padding leaves: below every reachable r.
constexpr int64_t kNoLead = std::numeric_limits<int64_t>::min() / 4;
}  // namespace

MavAdvDrawPool::MavAdvDrawPool(const std::vector<int>& weights) : size_(weights.size()) {
    leaves_ = 1;
    while (leaves_ < size_) leaves_ <<= 1;
    sum_.assign(2 * leaves_, 0);
    lead_.assign(2 * leaves_, kNoLead);
    for (size_t i = 0; i < size_; ++i) sum_[leaves_ + i] = lead_[leaves_ + i] = weights[i];
    // Children come before parents because pull reads both. With a single leaf the loop does not
    // run, as that leaf is already the root.
    for (size_t node = leaves_ - 1; node >= 1; --node) pull(node);
}

void MavAdvDrawPool::pull(size_t node) {
    const size_t l = 2 * node, r = l + 1;
    sum_[node] = sum_[l] + sum_[r];
    // The best leading run either ends in the left half or takes all of it and goes on into the
    // right. For {5, -3, 4} the left half has sum 2 and lead 5, so the root's lead is max(5, 2 +
    // 4) = 6.
    lead_[node] = std::max(lead_[l], lead_[l] == kNoLead ? kNoLead : sum_[l] + lead_[r]);
}

int MavAdvDrawPool::pick(int64_t r) const {
    // The candidate taken is the first whose weight, added to those left before it,
    // reaches r: the first leaf where the running sum reaches r.
    if (size_ == 0 || lead_[1] < r) return -1;
    size_t node = 1;
    int64_t before = 0;
    while (node < leaves_) {
        const size_t l = 2 * node;
        if (before + lead_[l] >= r) {
            node = l;
        } else {
            before += sum_[l];
            node = l + 1;
        }
    }
    return static_cast<int>(node - leaves_);
}

int MavAdvDrawPool::draw() const {
    if (size_ == 0) return -1;
    return pick(std::min(MavAdvDraw::drawNumber(total()), MavAdvDraw::kCandidateCap));
}

void MavAdvDrawPool::strike(size_t i) {
    if (i >= size_) return;
    size_t node = leaves_ + i;
    // A zero leaf cannot be the one that lifts the sum to a drawn r, which is at least 1, and the
    // other candidates keep their indexes.
    sum_[node] = lead_[node] = 0;
    for (node /= 2; node >= 1; node /= 2) pull(node);
}
