#pragma once
// The engine's one uniform random generator. Seeded from the system at start-up;
// tests seed it for repeatable draws.
#include <cstdint>

namespace engine {

struct Random {
    static void seed(uint32_t s);
    // Uniform in [0, 1].
    static float value();
    // Integer in [minInclusive, maxExclusive); min when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float range(float min, float max);
};

}  // namespace engine
