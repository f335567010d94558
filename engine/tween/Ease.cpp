/*
 * Turns linear progress into eased progress through one switch over stateless curve functions, and
 * converts eases to and from their names through a table. The in curves start slowly, the out
 * curves are their mirror images, and the in-out curves join a half-size copy of each at t = 0.5.
 * Progress is not clamped here, so callers keep t within 0..1.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
// Penner's overshoot for the back eases, and its in-out scaling.
constexpr float kBackOvershoot = 1.70158f;
// Comes to about 2.595.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// Penner's elastic period (amplitude 1): 0.3 for in and out, 0.3 x 1.5 for in-out.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;

// sin(x) for |x| <= pi/2 by a least-squares odd polynomial of degree 7: within 7e-7 of the true
// value, a thousandth of a pixel over a 1,000-pixel move. Evaluated in two independent halves to
// keep the dependency chain short; the sine eases only ever ask within that range, and this is
// most of their per-frame cost.
inline float SineNearZero(float x) {
    // The low half holds the x and x^3 coefficients, the high half those of x^5 and x^7;
    // multiplying by u * u lifts the high half to its powers.
    float u = x * x;
    float low = 0.999997199f - 0.166649804f * u;
    float high = 0.00830743928f - 0.0001838795f * u;
    return x * (low + (u * u) * high);
}

inline float Sine(float x) {
    return std::fabs(x) <= kHalfPi ? SineNearZero(x) : std::sin(x);
}
// Uses cos(x) = sin(pi/2 - x). For x in 0..pi the argument runs from pi/2 to -pi/2, so even
// InOutSine stays within the polynomial's range.
inline float Cosine(float x) {
    return Sine(kHalfPi - x);
}

float Power(float t, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i) {
        result *= t;
    }
    return result;
}

float InPower(float t, int n) {
    return Power(t, n);
}

// For even n the power of t - 1 is positive and must be subtracted from 1; for odd n it is already
// negative and is added. At t = 0.5, n = 2 gives -(0.25 - 1) = 0.75 and n = 3 gives -0.125 + 1 =
// 0.875.
float OutPower(float t, int n) {
    float sign = n % 2 == 0 ? -1.0f : 1.0f;
    return sign * (Power(t - 1.0f, n) + sign);
}

float InOutPower(float t, int n) {
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * Power(t, n);
    }
    // The same sign rule as OutPower, scaled to the upper half: t = 0.75 with n = 2 becomes 1.5,
    // then -0.5 * (0.25 - 2) = 0.875.
    float sign = n % 2 == 0 ? -1.0f : 1.0f;
    return 0.5f * sign * (Power(t - 2.0f, n) + 2.0f * sign);
}

// Four parabolas of the same steepness, k = 2.75 squared. The first rises from 0 to 1 at t =
// 1/2.75; each later one is centred by its subtraction and dips to 0.75, 0.9375 and 0.984375.
// Steepness, centres and floors belong together: the second arc is 0.5/2.75 wide on each side,
// which adds 0.25 to 0.75 and meets its neighbours at 1.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) {
        return k * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

float InOutBounce(float t) {
    // The halves meet at 0.5, where OutBounce(0) contributes nothing.
    return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

// The quarter-period shift makes the wave -1 at t = 0. That is what lets OutElastic start at 1 *
// -1 + 1 = 0 and InElastic finish at 1.
float ElasticWave(float t, float period) {
    float shift = period / 4.0f;
    return std::sin((t - shift) * (2.0f * kPi) / period);
}

float InElastic(float t) {
    // The ends are returned exactly because the decaying wave does not die out fully: its envelope
    // at the far end is still 2^-10, about 0.001.
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    t -= 1.0f;
    return -(std::exp2(10.0f * t) * ElasticWave(t, kElasticPeriod));
}

float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    return std::exp2(-10.0f * t) * ElasticWave(t, kElasticPeriod) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // Rescales to -1..1 with the wave strongest in the middle; both branches give 0.5 at 0.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) {
        return -0.5f * std::exp2(10.0f * t) * ElasticWave(t, kElasticInOutPeriod);
    }
    return 0.5f * std::exp2(-10.0f * t) * ElasticWave(t, kElasticInOutPeriod) + 1.0f;
}

float InExpo(float t) {
    // Without the test, t = 0 would give 2^-10 instead of 0. OutExpo has the same gap at t = 1.
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}
float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
float InOutExpo(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    t *= 2.0f;
    return t < 1.0f ? 0.5f * std::exp2(10.0f * (t - 1.0f))
                    : 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
}

// A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2. Beyond 1 the square root's argument turns
// negative and the result is NaN.
float InCirc(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
float OutCirc(float t) {
    t -= 1.0f;
    return std::sqrt(1.0f - t * t);
}
float InOutCirc(float t) {
    t *= 2.0f;
    if (t < 1.0f) {
        return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
    }
    t -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
}

// Negative until t = 1.70158 / 2.70158, about 0.63, with a lowest point near -0.1. OutBack mirrors
// this and peaks near 1.1.
float InBack(float t) {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}
float OutBack(float t) {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}
float InOutBack(float t) {
    constexpr float s = kBackInOutOvershoot;
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * (t * t * ((s + 1.0f) * t - s));
    }
    // Shifts the second half to -1..0, so it starts at 0.5 * (-1 + 2) = 0.5, where the first half
    // ends.
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

// Searched in both directions, so each name and each ease appears once. A new ease needs an entry
// here, a larger array size and a case in EaseValue.
constexpr std::array<std::pair<std::string_view, Ease>, 31> kNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

}  // namespace

// The switch has no default, so compilers can warn about an enumerator without a case. The return
// after it serves values outside the enum, which ease linearly.
float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - Cosine(t * kHalfPi);
        case Ease::OutSine:
            return Sine(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (Cosine(kPi * t) - 1.0f);
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [text, ease] : kNames) {
        if (text == name) {
            return ease;
        }
    }
    return std::nullopt;
}

// Returns a view of a string literal, valid for the whole program, or an empty view for a value
// that is not in the table.
std::string_view EaseName(Ease ease) {
    for (const auto& [text, value] : kNames) {
        if (value == ease) {
            return text;
        }
    }
    return {};
}

}  // namespace Engine
