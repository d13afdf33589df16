/*
 * Draws uniform numbers from two separate Mersenne Twister generators, each created on first use,
 * so identity draws never shift the seedable sequence.
 */
#include "platform/engine/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& gen() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}
// Never seeded by seed(), and only ever drawn by identityValue().
std::mt19937& identityGen() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}
}  // namespace

float Random::identityValue() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(identityGen()); }

void Random::seed(uint32_t s) { gen().seed(s); }

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen()); }

int Random::range(int minInclusive, int maxExclusive) {
    // Also keeps the bounds below valid: range(0, 3) draws from 0 to 2, range(3, 3) returns 3
    // without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen());
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * value();
}

}  // namespace engine
