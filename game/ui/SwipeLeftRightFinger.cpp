/*
 * Each enable puts the finger at leftX and loops a swing to rightX and back.
 */
#include "game/ui/SwipeLeftRightFinger.h"

namespace Gulpo::UI {

void SwipeLeftRightFinger::OnEnable() {
    Animate();
}

void SwipeLeftRightFinger::Animate() {
    SetAnchoredPositionX(leftX);
    Sequence({MoveAnchoredX(rightX, time).SetEase(ease), MoveAnchoredX(leftX, time).SetEase(ease)})
        .SetLoops(-1);
}

}  // namespace Gulpo::UI
