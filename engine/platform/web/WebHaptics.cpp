/*
 * Each haptic pattern selects a constant array of durations, which Play passes to JavaScript as a
 * pointer and a count. The script copies the numbers into an array of its own and asks the browser
 * to vibrate; a missing API or a throw ends in silence.
 */
#include "engine/platform/web/WebHaptics.h"

#include <emscripten/emscripten.h>

#include <array>

// clang-format off
EM_JS(void, gulpo_vibrate, (const int* steps, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") {
        return;
    }
    var pattern = [];
    for (var i = 0; i < count; ++i) {
        // HEAP32 is indexed by 4-byte ints, so the byte address is divided by 4: address 1024
        // becomes index 256.
        pattern.push(HEAP32[(steps >> 2) + i]);
    }
    try {
        navigator.vibrate(pattern);
    } catch (e) {
    }
});
// clang-format on

namespace Engine {

namespace {

constexpr std::array<int, 1> kImpact{25};
constexpr std::array<int, 1> kLightImpact{8};
constexpr std::array<int, 3> kSuccess{40, 70, 40};
constexpr std::array<int, 3> kFailure{180, 90, 180};

}  // namespace

std::span<const int> WebHaptics::Pattern(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::MediumImpact:
            return kImpact;
        case HapticPattern::Success:
            return kSuccess;
        case HapticPattern::Failure:
            return kFailure;
        case HapticPattern::LightImpact:
            return kLightImpact;
    }
    return kImpact;
}

void WebHaptics::Play(HapticPattern pattern) {
    std::span<const int> steps = Pattern(pattern);
    gulpo_vibrate(steps.data(), static_cast<int>(steps.size()));
}

}  // namespace Engine
