#pragma once

#include <optional>

#include "engine/math/Math.h"
#include "framework/ui/CanvasElement.h"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Gulpo {
class Coin;
}

namespace Gulpo::UI {

// The coin balance, up between levels and in play, where it steps down out of the progress
// bar's way. The balance pulses when it changes, and a picked-up coin sends an icon flying from
// the 3D coin's place on screen into the balance. In play each meal's coin shows where it is
// eaten: "+1" and a coin flying into the balance for healthy food, "-1" for junk that costs one,
// beside the character's face and clear of the other floating words (HudPlacement).
class Coins : public Tessel::UI::CanvasElement {
public:
    // The container of the balance display; it is what pulses.
    Tessel::Core::Base* holder = nullptr;
    Engine::Text* text = nullptr;
    // The plate behind the balance: as wide as the text plus extendSize.
    Engine::Image* holderImage = nullptr;
    // The icon of the display, where flying coins land.
    Engine::Image* coinImage = nullptr;
    float extendSize = 0.0f;
    // Where a meal's coin appears: the character's stomach point. Without one, meals change the
    // balance without showing their coin.
    Engine::Transform* mealPoint = nullptr;
    // How far the holder moves down, in canvas units, while a level is played.
    float playOffsetY = 0.0f;
    // How far it moves up from its rest, in canvas units, once a level is won.
    float resultsOffsetY = 0.0f;

    void Subscribe() override;

protected:
    void LateUpdate() override;

private:
    void OnReset();
    void UpdateCoinsText();
    void OnCoinsCountChanged();
    void Animate();
    void AnimateCoinPickUp(Engine::Vector3 coinPosition);
    void OnCoinPickUp(Coin* coin);
    void OnGameStarted();
    void OnGameSucceed();
    void OnCoinsCountUpTicked(int counted);
    void ShowMealCoin(int change);
    void FlyCoinWhenClear(Engine::Vector3 from);
    void HoldCounter();
    // Sends a coin icon from `from`, a canvas position, into the balance.
    void FlyCoin(Engine::Vector3 from);

    float restY = 0.0f;
    std::optional<Engine::Vector3> pendingCoinFrom;
    int shownBalance = 0;

    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseHalfTime = 0.125f;
    static constexpr float CoinFlyTime = 0.4f;
    static constexpr std::size_t kCoinWaySamples = 6;
};

}  // namespace Gulpo::UI
