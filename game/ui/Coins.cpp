#include "game/ui/Coins.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/Extensions.h"
#include "framework/core/PoolsManager.h"
#include "framework/ui/CoinImage.h"
#include "game/presentation/InfoText.h"
#include "game/rules/Coin.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/GameManager.h"
#include "game/ui/Success.h"

namespace Gulpo::UI {

using Tessel::Events;
using Tessel::Core::PoolsManager;

namespace {
constexpr float kPlayMoveTime = 0.3f;
const Engine::Color kGainColor = Engine::Color::FromHex(0xF5C542);
const Engine::Color kLossColor = Engine::Color::FromHex(0xF25C54);
}  // namespace

void Coins::Subscribe() {
    restY = holder->GetAnchoredPositionY();
    subscriptions.Add(Events::AfterGenerationReset, {this, &Coins::OnReset});
    subscriptions.Add(Events::GameStarted, {this, &Coins::OnGameStarted});
    subscriptions.Add(Events::CoinsCountChanged, {this, &Coins::OnCoinsCountChanged});
    subscriptions.Add(Events::CoinPickUp, {this, &Coins::OnCoinPickUp});
    subscriptions.Add(Events::GameSucceed, {this, &Coins::OnGameSucceed});
    subscriptions.Add(Events::CoinsCountUpTicked, {this, &Coins::OnCoinsCountUpTicked});
}

void Coins::OnReset() {
    Show();
    holder->KillSequences(false);
    holder->SetScale(1.0f);
    holder->SetAnchoredPositionY(restY);
    UpdateCoinsText();
}

void Coins::OnGameStarted() {
    holder->Sequence(
        {holder->MoveAnchoredY(restY - playOffsetY, kPlayMoveTime).SetEase(Engine::Ease::OutSine)});
}

// The progress bar goes with the win: the balance moves back up to the top, above the results'
// banner.
void Coins::OnGameSucceed() {
    holder->Sequence({holder->MoveAnchoredY(restY, kPlayMoveTime).SetEase(Engine::Ease::OutSine)});
}

// The weigher's gain is in the stored balance before the results count it: the counter holds it
// back and follows the count, so it never shows the total before the results do.
void Coins::UpdateCoinsText() {
    shownBalance = CoinsManager::GetCoinsCount() - Success::GetUncountedCoins();
    text->SetText(GetAbbreviation(shownBalance));
    SetSizeDeltaX(holderImage, text->preferredWidth() + extendSize);
}

// A meal changes the balance by one while the level is played; the weigher's multiplying comes
// after the win and shows no meal coin.
void Coins::OnCoinsCountChanged() {
    const int before = shownBalance;
    UpdateCoinsText();
    const int change = shownBalance - before;
    Animate();
    const bool inPlay = GameManager::IsGameStarted() && !GameManager::IsGameSucceed();
    if (mealPoint && inPlay && (change == 1 || change == -1)) {
        ShowMealCoin(change);
    }
}

void Coins::OnCoinsCountUpTicked(int) {
    UpdateCoinsText();
    Animate();
}

void Coins::ShowMealCoin(int change) {
    const Engine::Vector3 at = GetRectWorldSpacePositionFromWorldSpacePoint(mealPoint->position());
    auto* label = PoolsManager::RetrieveElement<InfoText>([this, at, change](InfoText* element) {
        element->SetText(change > 0 ? "+1" : "-1", change > 0 ? kGainColor : kLossColor);
        element->SetParent(transform());
        element->SetPosition(at);
    });
    label->AnimateTranslateFade();
    if (change > 0) {
        AnimateCoinPickUp(mealPoint->position());
    }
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
