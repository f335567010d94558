#pragma once

#include <span>

#include "engine/platform/Haptics.h"

namespace Engine {

// Haptics through the browser's navigator.vibrate. Browsers without it (iOS Safari, most
// desktops) play nothing and say nothing; the game cannot tell the difference.
class WebHaptics final : public HapticsBackend {
public:
    void Play(HapticPattern pattern) override;

    // Milliseconds of vibration and pause, alternating, as navigator.vibrate takes them: a short
    // pulse for an impact, two quick ones for success, two long ones for failure.
    static std::span<const int> Pattern(HapticPattern pattern);
};

}  // namespace Engine
