#pragma once

#include "framework/core/Base.h"

namespace Gulpo {

class GameSettings;

// The scale the character stands on after a won level: turns its final body values into a coin
// multiplier from 1 to 10 and raises the arrow to it.
class Weigher : public Tessel::Core::Base {
public:
    // Arrow: moves along its local Y axis.
    Tessel::Core::Base* arrow = nullptr;
    // Local Y of the arrow at the top of the scale (coefficient 1, multiplier 10).
    float endPositionY = 0.0f;
    // Coefficient: the scale beside the arrow, shown by growing its Y scale from 0 to 1.
    Tessel::Core::Base* coefficient = nullptr;
    // What the weigher stands on, the scale and arrow included: hidden in play, where nothing on
    // the floor would say what it is for, it pops up as the character turns to it. Optional.
    Tessel::Core::Base* stand = nullptr;

    // max(1, floor(fatCoefficient * 10)), where a fat coefficient within rounding of a step
    // counts as that step.
    static int CoinsMultiplierFor(float fatCoefficient);
    // How far up the scale the arrow stands now, 0 at its foot to 1 at the top (x10); 0 while
    // it is hidden or there is no weigher.
    static float GetArrowHeight();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAfterGenerationReset();
    void OnPlayerStartTurning();
    void OnPlayerFinishTurning();

    void HideWeigherComponents();
    void ShowWeigherComponents();
    int GetCoinsMultiplier();
    void PlayArrowAnimation(float coefficient);

    const GameSettings* settings = nullptr;
    static inline Weigher* s_weigher = nullptr;
};

}  // namespace Gulpo
