#pragma once

#include "engine/math/Math.h"
#include "framework/ui/CanvasElement.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Gulpo {
class Coin;
}

namespace Gulpo::UI {

// The coin balance, up between levels. The balance pulses when it changes, and a picked-up
// coin sends an icon flying from the 3D coin's place on screen into the balance.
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

    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnReset();
    void UpdateCoinsText();
    void OnCoinsCountChanged();
    void Animate();
    void AnimateCoinPickUp(Engine::Vector3 coinPosition);
    void OnCoinPickUp(Coin* coin);

    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseHalfTime = 0.125f;
    static constexpr float CoinFlyTime = 0.4f;
};

}  // namespace Gulpo::UI
