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
    // Uniform in [0, 1] from a generator of its own, seeded from the system and never by
    // seed(): for identities (the device id) that differ between installs, drawn without
    // shifting the seeded draws of a run.
    static float identityValue();
};

}  // namespace engine
