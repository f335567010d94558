/*
 * Stateless float and int helpers, built on one another: the angle functions wrap through Repeat,
 * and the clamped interpolations limit their factor through Clamp01. Angles are in degrees.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace Engine {

// Scalar helpers with the names game programmers expect.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1e-6f;

    // `lo` must not exceed `hi`; std::clamp is undefined otherwise.
    static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) {
        // Equal ends would divide by zero. A descending range works too: (10, 0, 2.5) gives 0.75.
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    // Wraps t into [0, length).
    static float Repeat(float t, float length) {
        // floor rounds down, so negatives wrap upwards: Repeat(-30, 360) is 330.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        // Rises to `length`, then falls back: PingPong(5, 3) is 3 - |5 - 3| = 1.
        return length - std::fabs(t - length);
    }
    // Shortest signed difference from `current` to `target`, in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        // From 10 to 350 the wrapped difference is 340, which becomes -20.
        return delta > 180.0f ? delta - 360.0f : delta;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Lands exactly on the target instead of overshooting; a negative `maxDelta` moves away
        // from it.
        if (std::fabs(target - current) <= maxDelta) {
            return target;
        }
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b) {
        // The tolerance is relative for magnitudes above 1 and a fixed 1e-6 below.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

}  // namespace Engine
