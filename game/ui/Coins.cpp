#include "game/ui/Coins.h"

#include <algorithm>
#include <array>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/Extensions.h"
#include "framework/core/PoolsManager.h"
#include "framework/ui/CoinImage.h"
#include "game/presentation/InfoText.h"
#include "game/rules/Coin.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/GameManager.h"
#include "game/ui/HudPlacement.h"
#include "game/ui/Success.h"

namespace Gulpo::UI {

using Tessel::Events;
using Tessel::Core::PoolsManager;

namespace {
constexpr float kPlayMoveTime = 0.3f;
// How long a meal's "+1" shows, its rise included (InfoText::AnimateTranslateFade).
constexpr float kMealLabelTime = 0.8f;
// Air between the face, the "+1" and its coin, canvas units.
constexpr float kFloaterGap = 20.0f;
// A frame or two of a counter that has gone.
constexpr float kCounterHoldTime = 0.05f;
// A coin waits at most as long as a praise shows.
constexpr float kCoinLongestWait = 0.8f;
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
    // Stop running tweens first, or they would go on writing over the scale and position set
    // below.
    holder->KillSequences(false);
    holder->SetScale(1.0f);
    holder->SetAnchoredPositionY(restY);
    UpdateCoinsText();
}

void Coins::OnGameStarted() {
    // Measured from restY, not from the current height, so repeated starts don't add up: rest 50
    // with offset 120 always ends at -70.
    holder->Sequence(
        {holder->MoveAnchoredY(restY - playOffsetY, kPlayMoveTime).SetEase(Engine::Ease::OutSine)});
}

// The progress bar goes with the win: the balance moves up to the top edge, above the results'
// banner, with room for its pulse as the results count.
void Coins::OnGameSucceed() {
    holder->Sequence({holder->MoveAnchoredY(restY + resultsOffsetY, kPlayMoveTime)
                          .SetEase(Engine::Ease::OutSine)});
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

// The "+1" rises beside the face on the side away from the balance, the coin flies into the
// balance from the other side, so neither crosses the other or the face.
void Coins::ShowMealCoin(int change) {
    auto* label = PoolsManager::RetrieveElement<InfoText>([this, change](InfoText* element) {
        element->SetText(change > 0 ? "+1" : "-1", change > 0 ? kGainColor : kLossColor);
        element->SetParent(transform());
    });
    const float scale = transform()->lossyScale().x;
    const Engine::Text* labelText = label->GetComponent<Engine::Text>();
    const Engine::Vector2 size{labelText->preferredWidth() * scale,
                               labelText->preferredHeight() * scale};
    const float rise = label->TranslateOffset.y * scale;
    const float gap = kFloaterGap * scale;
    const float coin = coinImage->rectTransform()->sizeDelta().x * scale;
    const Engine::Vector3 meal =
        GetRectWorldSpacePositionFromWorldSpacePoint(mealPoint->position());
    const Engine::Rect face = HudPlacement::Face();
    // Beside the face by `offset` on `side`, or at the meal point without a face to keep clear.
    auto beside = [&](float side, float offset) {
        if (face.width <= 0.0f) {
            return meal;
        }
        return Engine::Vector3{
            side > 0.0f ? face.xMax() + gap + offset : face.xMin() - gap - offset, meal.y, meal.z};
    };
    const float towardsBalance =
        coinImage->transform()->position().x >= face.center().x ? 1.0f : -1.0f;
    for (float side : {-towardsBalance, towardsBalance}) {
        const Engine::Vector3 at = beside(side, size.x * 0.5f);
        const Engine::Rect swept{at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y + rise};
        if (!HudPlacement::IsFree(swept, kMealLabelTime)) {
            continue;
        }
        HudPlacement::Hold(Floater::MealLabel, swept, kMealLabelTime);
        label->SetPosition(at);
        label->AnimateTranslateFade();
        if (change > 0) {
            pendingCoinFrom = beside(-side, coin * 0.5f);
        }
        return;
    }
    PoolsManager::ReturnElement(label);
}

// The meal's coin asks for its way after the frame's updates, so that the praise of the same
// bite, which the player reads first, takes its spot before the coin's way is planned around it.
void Coins::LateUpdate() {
    HoldCounter();
    if (pendingCoinFrom) {
        FlyCoinWhenClear(*pendingCoinFrom);
        pendingCoinFrom.reset();
    }
}

// Floating words keep off the counter, as big as its pulse makes it; the hold is renewed each
// frame while the counter shows, and lapses soon after it goes.
void Coins::HoldCounter() {
    Engine::Vector3 corners[4];
    holderImage->rectTransform()->GetWorldCorners(corners);
    const float width = corners[2].x - corners[0].x;
    const float height = corners[2].y - corners[0].y;
    const float grow = PulseScale - 1.0f;
    HudPlacement::Release(Floater::Counter);
    HudPlacement::Hold(Floater::Counter,
                       {corners[0].x - width * grow * 0.5f, corners[0].y - height * grow * 0.5f,
                        width * PulseScale, height * PulseScale},
                       kCounterHoldTime);
}

// The coin's way, sampled along its flight, must be free for the flight; it waits a little for
// that, or leaves the flight out.
void Coins::FlyCoinWhenClear(Engine::Vector3 from) {
    const Engine::Vector3 to = coinImage->transform()->position();
    const float size = coinImage->rectTransform()->sizeDelta().x * transform()->lossyScale().x;
    std::array<Engine::Rect, kCoinWaySamples> way;
    for (std::size_t i = 0; i < way.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(way.size() - 1);
        const Engine::Vector3 p = from + (to - from) * t;
        way[i] = {p.x - size * 0.5f, p.y - size * 0.5f, size, size};
    }
    const float wait = HudPlacement::WaitFor(way, CoinFlyTime, kCoinLongestWait);
    if (wait < 0.0f) {
        return;
    }
    for (const Engine::Rect& r : way) {
        HudPlacement::Hold(Floater::FlyingCoin, r, CoinFlyTime, wait);
    }
    if (wait == 0.0f) {
        FlyCoin(from);
    } else {
        Sequence({Delay(wait), OnFinish([this, from] { FlyCoin(from); })});
    }
}

// The drop at game start is a sequence of the holder too, so a change during it updates the number
// without a pulse.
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
    FlyCoin(GetRectWorldSpacePositionFromWorldSpacePoint(coinPosition));
}

void Coins::FlyCoin(Engine::Vector3 from) {
    auto* icon = PoolsManager::RetrieveElement<Tessel::UI::CoinImage>();
    icon->SetParent(transform());
    icon->SetScale(1.0f);
    icon->SetPosition(from);
    // The landing spot is read once: the icon flies to where the display is now.
    const Engine::Vector3 target = coinImage->transform()->position();
    icon->Sequence({icon->Move(target, CoinFlyTime).SetEase(Engine::Ease::OutSine),
                    icon->OnFinish([icon] { PoolsManager::ReturnElement(icon); })});
}

}  // namespace Gulpo::UI
