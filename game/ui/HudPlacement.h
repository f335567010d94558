#pragma once

#include <span>

#include "engine/ui/Rect.h"

namespace Gulpo::UI {

// What floats over play and must not cover the character's face or another of its kind; and the
// coin counter, which floating words keep off and flying coins land on.
enum class Floater { Praise, MealLabel, FlyingCoin, Hint, Counter };

// The one rule for where the words and coins of play may go: none covers the character's face,
// none covers another. An element asks for the screen rectangle it will sweep (screen pixels,
// which the overlay canvas uses as its world positions) and for how long; granted, it holds the
// rectangle for that time; refused, it takes another spot, waits, or leaves this one out. Held
// rectangles end on unscaled time, as the HUD's own animations do.
class HudPlacement {
public:
    // The face on screen now: the character's head seen through the game camera, with a margin.
    // Empty (nothing to keep clear) without a character or a camera.
    static Engine::Rect Face();
    // Whether `area` keeps off the face and off every rectangle held for any moment from
    // `delay` to `delay` + `seconds` from now.
    // A flying coin (`asking`) may cross the counter it flies into.
    static bool IsFree(const Engine::Rect& area, float seconds, float delay = 0.0f,
                       Floater asking = Floater::Praise);
    // The shortest wait, up to `longest`, after which `area` is free for `seconds`; a negative
    // value when there is none (over the face, or held throughout).
    static float WaitFor(const Engine::Rect& area, float seconds, float longest);
    // The same for a moving element, every rectangle of its way free at once.
    static float WaitFor(std::span<const Engine::Rect> way, float seconds, float longest,
                         Floater asking = Floater::FlyingCoin);
    // Holds `area` for `kind` from `delay` to `delay` + `seconds` from now.
    static void Hold(Floater kind, const Engine::Rect& area, float seconds, float delay = 0.0f);
    // Lets go of whatever `kind` holds, for an element that leaves early or moves.
    static void Release(Floater kind);
    // Whether an element of `kind` holds its rectangle at this moment.
    static bool IsShowing(Floater kind);
    // Lets go of everything: a level reset, or a new run.
    static void Clear();

    static bool Overlaps(const Engine::Rect& a, const Engine::Rect& b);
};

}  // namespace Gulpo::UI
