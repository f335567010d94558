/*
 * Formats large numbers in short form, limits rotations, stops bodies and resizes images. The
 * number path picks a unit by size and hands over to one integer formatter; both rotation limits
 * share one helper that wraps and then clamps each axis, and the single-axis resizes go through
 * the full resize.
 */
#include "framework/core/Extensions.h"

#include <cstdint>
#include <cstdlib>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// `value` / 1000^divisions, rounded half away from zero to `decimals`, trailing zeros and a bare
// point dropped, "." as the separator, no grouping. Integer arithmetic keeps the rounding exact.
std::string FormatScaled(std::int64_t value, int divisions, int decimals, char suffix) {
    // `decimals` must not exceed 3 * divisions, or `step` below becomes zero and is divided by.
    std::int64_t divisor = 1;
    for (int i = 0; i < divisions; ++i) {
        divisor *= 1000;
    }
    std::int64_t keep = 1;
    for (int i = 0; i < decimals; ++i) {
        keep *= 10;
    }
    bool negative = value < 0;
    std::int64_t magnitude = std::llabs(value);
    // `step` is the value of one unit in the last kept decimal. For 1234567 with two divisions and
    // two decimals it is 10000, `scaled` is 123, and the text is "1.23".
    std::int64_t step = divisor / keep;
    std::int64_t scaled = (magnitude + step / 2) / step;  // half away from zero
    std::string text = std::to_string(scaled / keep);
    std::int64_t fraction = scaled % keep;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Restores the leading zeros lost in the conversion: 1050000 gives scaled 105 and fraction
        // 5, which must read "05" to make "1.05M".
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        text += "." + digits;
    }
    return (negative ? "-" : "") + text + suffix;
}

}  // namespace

std::string GetAbbreviation(int number) {
    // Both signs are compared directly because negating the lowest int would overflow; the
    // formatter widens to 64 bits before taking the magnitude.
    if (number <= -1000000000 || number >= 1000000000) {
        return FormatScaled(number, 3, 3, 'B');
    }
    if (number <= -1000000 || number >= 1000000) {
        return FormatScaled(number, 2, 2, 'M');
    }
    if (number <= -1000 || number >= 1000) {
        return FormatScaled(number, 1, 1, 'K');
    }
    return std::to_string(number);
}

float GetWrappedAngle(float currentRotation) {
    // fmod keeps the sign of its input and only results above 180 are shifted: 270 becomes -90,
    // 180 stays 180.
    float a = std::fmod(currentRotation, 360.0f);
    return a > 180.0f ? a - 360.0f : a;
}

namespace {

// Wrapping has to come before clamping: with a limit of 30, a raw 350 would clamp to 30, while
// wrapped it is -10 and stays. The limits must not be negative.
Engine::Vector3 Constrained(Engine::Vector3 euler, float maxX, float maxY, float maxZ) {
    return {Engine::Mathf::Clamp(GetWrappedAngle(euler.x), -maxX, maxX),
            Engine::Mathf::Clamp(GetWrappedAngle(euler.y), -maxY, maxY),
            Engine::Mathf::Clamp(GetWrappedAngle(euler.z), -maxZ, maxZ)};
}

}  // namespace

void ConstraintLocalRotation(Engine::Transform* transform, float maxX, float maxY, float maxZ) {
    transform->SetLocalEulerAngles(Constrained(transform->localEulerAngles(), maxX, maxY, maxZ));
}

void ConstraintRotation(Engine::Transform* transform, float maxX, float maxY, float maxZ) {
    transform->SetEulerAngles(Constrained(transform->eulerAngles(), maxX, maxY, maxZ));
}

void ResetVelocity(Engine::Rigidbody* rigidbody) {
    rigidbody->SetVelocity(Engine::Vector3::zero());
    rigidbody->SetAngularVelocity(Engine::Vector3::zero());
}

void SetSizeDelta(Engine::Image* image, Engine::Vector2 size) {
    image->rectTransform()->SetSizeDelta(size);
}

void SetSizeDeltaX(Engine::Image* image, float x) {
    SetSizeDelta(image, NewSetX(image->rectTransform()->sizeDelta(), x));
}

void SetSizeDeltaY(Engine::Image* image, float y) {
    SetSizeDelta(image, NewSetY(image->rectTransform()->sizeDelta(), y));
}
