#pragma once

#include "framework/ui/CanvasElement.h"

namespace Gulpo {
class Finger;
class Food;
class GameSettings;
}  // namespace Gulpo

namespace Gulpo::UI {

// Teaches when to tap, on the first level only: after the start tap the hand comes back and
// taps at the moment a press would feed the next healthy item, so that the stroke ends with the
// item in the middle of the push window. It goes at the player's first tap in play, or once an
// item is eaten. The moment is worked out from where the item rides and the belt's speed, so it
// holds whatever the level's schedule, the speed or the window (relaxed mode's wider one too).
class FeedHint : public Tessel::UI::CanvasElement {
public:
    Finger* hand = nullptr;

    void Subscribe() override;

    // The level the hand teaches on.
    static constexpr int TeachingLevel = 1;

protected:
    void Update() override;

private:
    void OnGameStarted();
    void OnPointerDown();
    void OnStartTrack(Food* food);
    void OnFoodGone(Food* food);
    void OnFoodEaten(Food* food);
    // The hand's work is done: fed, tapped, or the level is over.
    void Leave();
    // Where on the path `food` must be when the hand starts its tap.
    double TapPercent() const;

    const GameSettings* settings = nullptr;
    // The healthy item the hand taps for, and whether it has tapped for it yet.
    Food* taughtFood = nullptr;
    bool tapped = false;
    // The start tap reaches us after the level has started; it is not the player's first tap.
    int startFrame = -1;
};

}  // namespace Gulpo::UI
