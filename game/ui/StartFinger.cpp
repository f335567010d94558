/*
 * Each enable starts at full size and loops a shrink to 0.7 and back, 0.3 s each way.
 */
#include "game/ui/StartFinger.h"

namespace Gulpo {

namespace {
constexpr float kPressedScale = 0.7f;
constexpr float kHalfPulseTime = 0.3f;
}  // namespace

void StartFinger::OnEnable() {
    SetScale(1.0f);
    Sequence({
                 Scale(kPressedScale, kHalfPulseTime).SetEase(Engine::Ease::InSine),
                 Scale(1.0f, kHalfPulseTime).SetEase(Engine::Ease::InSine),
             })
        .SetLoops(-1);
}

}  // namespace Gulpo
