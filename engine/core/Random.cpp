/*
 * Produces repeatable pseudo-random numbers from one shared four-word state. InitState expands a
 * seed into that state, and each draw advances it through Next, so the results depend on the order
 * of calls across the whole program. There is no lock around the state.
 */
#include "engine/core/Random.h"

namespace Engine {

namespace {

std::uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u};

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix(std::uint32_t& z) {
    z += 0x9E3779B9u;
    std::uint32_t r = z;
    r = (r ^ (r >> 16)) * 0x85EBCA6Bu;
    r = (r ^ (r >> 13)) * 0xC2B2AE35u;
    return r ^ (r >> 16);
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    for (std::uint32_t& s : state) {
        // SplitMix advances `seed` by reference, so each word comes from a different step.
        s = SplitMix(seed);
    }
}

std::uint32_t Random::Next() {
    std::uint32_t result = Rotl(state[1] * 5u, 7) * 9u;
    std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Scales by the high half of a 64-bit product: span 10 and a draw of 2^31 give 5.
    return min + static_cast<int>((static_cast<std::uint64_t>(Next()) * span) >> 32);
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * value();
}

float Random::value() {
    return static_cast<float>(Next()) / 4294967295.0f;
}

}  // namespace Engine
