#pragma once

#include "framework/ui/CanvasElement.h"

namespace Engine {
class Text;
}
namespace Tessel::Core {
class Base;
}
namespace Tessel::UI {
class BaseText;
class ButtonColor;
}  // namespace Tessel::UI

namespace Gulpo::UI {

class TextWithImage;

// The result screen of a won level, once the weigher has settled: a dimmed backdrop, a banner
// with its caption, the level's tallies, the coins earned beside the multiplier, and the total
// and the balance counting up from the coins collected to what the multiplier made of them,
// then a next button that asks for the next level. A tap while the screen is still coming in or
// counting takes it straight to its end, the button up; the next tap on the button moves on.
//
// The count-up is announced for whatever follows it (the sound, the coin counter in play):
// CoinsCountUpStarted as it starts, CoinsCountUpTicked with the total shown at each coin it adds,
// and GetUncountedCoins, the part of the stored balance the results have not counted yet.
class Success : public Tessel::UI::CanvasElement {
public:
    Tessel::Core::Base* background = nullptr;
    Tessel::Core::Base* successHolder = nullptr;
    Tessel::UI::BaseText* successText = nullptr;
    Tessel::Core::Base* infoHolder = nullptr;
    Engine::Text* infoText = nullptr;
    Tessel::UI::BaseText* multiplierText = nullptr;
    TextWithImage* coinsCountText = nullptr;
    // Under the row: the coins times the multiplier, then the balance they make, counted up
    // once the panel is up.
    Engine::Text* totalText = nullptr;
    Engine::Text* balanceText = nullptr;
    float distanceBetweenMultiplierAndCoins = 0.0f;
    Tessel::UI::ButtonColor* nextButton = nullptr;

    void Subscribe() override;

    // The scene binds it to nextButton's clicks.
    void OnNextClick();

    // The weigher's gain that is already in the stored balance but not yet counted by the
    // results: from the multiplying until the count-up reaches it, 0 otherwise.
    static int GetUncountedCoins();
    // How far the count-up has gone, 0 at its start to 1 at its end.
    static float GetCountUpProgress();
    // From the end of showTime: the panel waits, pops up, then the total counts up.
    static constexpr float InfoDelay = 0.1f;
    static constexpr float InfoPopTime = 0.25f;
    static constexpr float CountUpTime = 0.4f;

    // Whether the entrance or the count-up is still under way, which a tap skips.
    bool IsSettling() const { return settling; }

protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;

private:
    void ResetBackground();
    void ShowBackground();
    void ResetSuccessHolder();
    void ShowSuccessHolder();
    void ResetInfoHolder();
    void ShowInfo();
    void CenterCoinsAndMultiplier();
    void CountUpTotal();
    void ShowCounted(int counted);
    void ShowNextButtonWithDelay();
    void OnPointerDown();
    void OnAfterGenerationPreReset();
    void OnGameStarted();
    void SkipToEnd();
    void EndCountUp();

    bool settling = false;
    // The count-up, from the coins collected before the multiplier to the level's total.
    int countFrom = 0;
    int countTo = 0;
    // Class-wide, as the coins they follow: how much of the gain the results have counted, and
    // whether they are done with it (also before the first level, with nothing to count).
    static inline int s_countedGain = 0;
    static inline bool s_countUpDone = true;
};

}  // namespace Gulpo::UI
