#include "game/ui/Coins.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/Extensions.h"
#include "framework/core/PoolsManager.h"
#include "framework/ui/CoinImage.h"
#include "game/rules/Coin.h"
#include "game/rules/CoinsManager.h"

namespace Gulpo::UI {

using Tessel::Events;
using Tessel::Core::PoolsManager;

void Coins::Subscribe() {
    Events::AfterGenerationReset += {this, &Coins::OnReset};
    Events::GameStarted += {this, &Coins::Hide};
    Events::CoinsCountChanged += {this, &Coins::OnCoinsCountChanged};
    Events::CoinPickUp += {this, &Coins::OnCoinPickUp};
}

void Coins::Unsubscribe() {
    Events::AfterGenerationReset -= {this, &Coins::OnReset};
    Events::GameStarted -= {this, &Coins::Hide};
    Events::CoinsCountChanged -= {this, &Coins::OnCoinsCountChanged};
    Events::CoinPickUp -= {this, &Coins::OnCoinPickUp};
}

void Coins::OnReset() {
    Show();
    holder->SetScale(1.0f);
    UpdateCoinsText();
}

void Coins::UpdateCoinsText() {
    text->SetText(GetAbbreviation(CoinsManager::GetCoinsCount()));
    SetSizeDeltaX(holderImage, text->preferredWidth() + extendSize);
}

void Coins::OnCoinsCountChanged() {
    UpdateCoinsText();
    Animate();
}

void Coins::Animate() {
    // A pulse already under way is left to finish: changes in quick succession give one pulse.
    if (holder->IsAnySequenceRunning()) {
        return;
    }
    holder->Sequence({holder->Scale(PulseScale, PulseHalfTime).SetEase(Engine::Ease::InSine),
                      holder->Scale(1.0f, PulseHalfTime).SetEase(Engine::Ease::OutSine)});
}

void Coins::OnCoinPickUp(Coin* coin) {
    AnimateCoinPickUp(coin->GetPosition());
}

void Coins::AnimateCoinPickUp(Engine::Vector3 coinPosition) {
    auto* icon = PoolsManager::RetrieveElement<Tessel::UI::CoinImage>();
    icon->SetParent(transform());
    icon->SetScale(1.0f);
    icon->SetPosition(GetRectWorldSpacePositionFromWorldSpacePoint(coinPosition));
    // The landing spot is read once: the icon flies to where the display is now.
    const Engine::Vector3 target = coinImage->transform()->position();
    icon->Sequence({icon->Move(target, CoinFlyTime).SetEase(Engine::Ease::OutSine),
                    icon->OnFinish([icon] { PoolsManager::ReturnElement(icon); })});
}

}  // namespace Gulpo::UI
