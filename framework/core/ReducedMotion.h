#pragma once

#include "engine/tween/Ease.h"

// Whether the player asked for less motion: the system's preference (a page's
// prefers-reduced-motion, a host's option) or the game's own stored switch. Either one turns it
// on; the stored switch cannot turn off what the system asks for. With it on, camera changes cut,
// nothing shakes, and texts and buttons appear without overshoot or bounce; what the player
// plays stays the same.
namespace Tessel::Core::ReducedMotion {

// The stored switch's key: 1 is on, anything else (or nothing stored) is off.
inline constexpr const char* StoredKey = "reducedMotion";

bool IsOn();
// The host's report of the system's preference; off until a host says otherwise.
void SetSystemPreference(bool reduce);
// The stored switch alone, read anew on every call.
bool IsStoredOn();
void ToggleStored();

// The length of a move that only decorates (a pop-in, a slide-in): as designed, or 0 (it lands at
// once) while motion is reduced. A delay before it keeps its length, so what follows keeps its
// moment.
float DecorTime(float designed);
// The curve of a move whose length the game relies on (the weigher's arrow): as designed, or one
// of the same direction that neither overshoots nor bounces while motion is reduced.
Engine::Ease Calm(Engine::Ease designed);

}  // namespace Tessel::Core::ReducedMotion
