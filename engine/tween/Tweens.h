#pragma once

#include <string>

#include "engine/core/Function.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

struct TweenSettings {
    // Pool sizes: steady play within them allocates nothing. Past them the pools grow, with a
    // warning, because a tween that silently failed to start would break the game's timing.
    int tweenCapacity = 200;
    int sequenceCapacity = 50;
    Ease defaultEase = Ease::OutQuad;
    UpdateType defaultUpdateType = UpdateType::Normal;
    bool defaultTimeScaleIndependent = false;
};

// The tweening library. It serves the current World: its passes run in the world's Update,
// LateUpdate and FixedStep phases, and when another world becomes current every tween of the
// previous one is dropped without callbacks (their objects are gone). A tween made during a
// frame first advances in the next frame, so "t seconds later" counts from the frame it was made.
//
// Tweeners of a value go from a start to an end, calling `setter` with every value. The To forms
// read the start from `getter` when the tween starts playing; the FromTo forms use the given start.
struct Tweens {
    // Optional: the first use initialises with the defaults. Calling it again changes the
    // defaults and grows the pools when asked for more; it never shrinks them or kills tweens.
    static void Init(const TweenSettings& settings);
    static const TweenSettings& settings();

    static Tween To(Function<float()> getter, Function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(Function<Vector2()> getter, Function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(Function<Vector3()> getter, Function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    // Slerps, through the shorter arc.
    static Tween To(Function<Quaternion()> getter, Function<void(Quaternion)> setter,
                    Quaternion endValue, float duration);
    static Tween To(Function<Color()> getter, Function<void(Color)> setter, Color endValue,
                    float duration);
    // Euler angles in degrees, each axis the shortest way from the start (0 to -179 turns
    // through negative angles, not through +180). The setter gets the unwrapped angles.
    static Tween ToEuler(Function<Vector3()> getter, Function<void(Vector3)> setter,
                         Vector3 endAngles, float duration);
    // Reveals `endText` character by character, replacing the start text from the left. Rich
    // text tags (<b>, </b>, <i>, <color=#rrggbb>, <size=n> and their closings) are kept whole and
    // cost no time; characters are UTF-8 code points, never scrambled.
    static Tween ToText(Function<std::string()> getter, Function<void(const std::string&)> setter,
                        std::string_view endText, float duration);

    static Tween FromTo(float startValue, float endValue, float duration,
                        Function<void(float)> setter);
    static Tween FromTo(Vector2 startValue, Vector2 endValue, float duration,
                        Function<void(Vector2)> setter);
    static Tween FromTo(Vector3 startValue, Vector3 endValue, float duration,
                        Function<void(Vector3)> setter);
    static Tween FromTo(Quaternion startValue, Quaternion endValue, float duration,
                        Function<void(Quaternion)> setter);
    static Tween FromTo(Color startValue, Color endValue, float duration,
                        Function<void(Color)> setter);
    static Tween FromToEuler(Vector3 startAngles, Vector3 endAngles, float duration,
                             Function<void(Vector3)> setter);
    static Tween FromToText(std::string_view startText, std::string_view endText, float duration,
                            Function<void(const std::string&)> setter);

    static Sequence NewSequence();

    // Every tween not inside a sequence; PlayAll also plays tweens that were paused one by one.
    static void PauseAll();
    static void PlayAll();
    // Holds the whole library still, as while the application is paused: no tween advances, in
    // a frame pass or a manual update, until the hold is let go. Each tween's own pause is left
    // alone, so letting go runs exactly what was running; a tween made meanwhile waits too. A
    // world that becomes current starts without a hold.
    static void SetHeld(bool held);
    static bool held();
    static void KillAll(bool complete = false);

    // Advances the tweens of UpdateType::Manual; time-scale independent ones take
    // `unscaledDeltaTime`.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);

    // Live tweens and sequences, steps inside sequences included.
    static int ActiveCount();
};

}  // namespace Engine
