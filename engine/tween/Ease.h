#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// The standard (Penner) easing equations. Settings assets name them by these exact names
// ("Linear", "InSine", "OutBack", "InOutBounce", ...).
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for a linear progress t in 0..1. Back and elastic eases leave 0..1 on purpose.
float EaseValue(Ease ease, float t);

// The ease a settings asset names; empty for an unknown name, so that the loader can say which
// file and field held it. Names are case-sensitive.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace Engine
