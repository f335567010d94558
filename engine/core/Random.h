#pragma once

#include <cstdint>

namespace Engine {

// The engine's one random generator (xoshiro128**), seedable so that runs repeat exactly.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // A float in [0, 1].
    static float value();

private:
    static std::uint32_t Next();
};

}  // namespace Engine
