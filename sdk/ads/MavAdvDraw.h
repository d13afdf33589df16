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

// The candidates of one template or object search: their weights, from which taken
// candidates are struck. A draw takes the same candidate as pickCandidate over the weights
// still left in their order, in logarithmic time, so a search over a long list stays
// linear however many candidates fail.
class MavAdvDrawPool {
public:
    explicit MavAdvDrawPool(const std::vector<int>& weights);

    // The sum of the weights left.
    int64_t total() const { return size_ ? sum_[1] : 0; }
    // The first candidate left whose weight is at least r, r reduced by each weight left
    // before it; -1 when none is.
    int pick(int64_t r) const;
    // pick with r drawn now and capped at kCandidateCap.
    int draw() const;
    // Takes candidate i out of later draws.
    void strike(size_t i);

private:
    void pull(size_t node);

    size_t size_ = 0;   // candidates
    size_t leaves_ = 0; // a power of two, at least size_
    // Per node of the tree over the candidates: the sum of its weights, and the largest
    // sum of a leading run of them (a struck candidate weighs 0).
    std::vector<int64_t> sum_, lead_;
};
