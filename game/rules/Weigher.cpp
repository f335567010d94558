#include "game/rules/Weigher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "framework/core/Events.h"
#include "framework/core/ReducedMotion.h"
#include "framework/core/ScriptableManager.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

namespace ReducedMotion = Tessel::Core::ReducedMotion;
using Tessel::Events;

namespace {

// A level eaten perfectly fills the three body values to 300 only up to rounding: for some
// healthy counts (18, 26, 29, ...) the single-precision steps leave the sum a hair under it,
// which would floor to 9. The slack is 0.003 body-value points, far below the 30 of one step.
constexpr float MultiplierTolerance = 1e-4f;

// The stand is up well before the character lands on it at the end of its hop.
constexpr float kStandPopTime = 0.3f;

}  // namespace

int Weigher::CoinsMultiplierFor(float fatCoefficient) {
    const float steps = fatCoefficient * 10.0f;
    return std::max(1, static_cast<int>(std::floor(steps + MultiplierTolerance)));
}

float Weigher::GetArrowHeight() {
    if (!s_weigher || !s_weigher->arrow->gameObject()->activeSelf() ||
        s_weigher->endPositionY == 0.0f) {
        return 0.0f;
    }
    return s_weigher->arrow->GetLocalPositionY() / s_weigher->endPositionY;
}

void Weigher::Awake() {
    s_weigher = this;
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    subscriptions.Add(Events::AfterGenerationReset, {this, &Weigher::OnAfterGenerationReset});
    subscriptions.Add(Events::PlayerStartTurning, {this, &Weigher::OnPlayerStartTurning});
    subscriptions.Add(Events::PlayerFinishTurning, {this, &Weigher::OnPlayerFinishTurning});
}

void Weigher::OnDestroy() {
    if (s_weigher == this) {
        s_weigher = nullptr;
    }
    Base::OnDestroy();
}

void Weigher::OnAfterGenerationReset() {
    HideWeigherComponents();
}

void Weigher::OnPlayerStartTurning() {
    ShowWeigherComponents();
}

void Weigher::OnPlayerFinishTurning() {
    // Announced before the arrow moves, so the coins are multiplied while it rises.
    const int multiplier = GetCoinsMultiplier();
    Events::MultiplyCoinsCountOnLevel.Call(multiplier);
    PlayArrowAnimation(static_cast<float>(multiplier) / 10.0f);
}

void Weigher::HideWeigherComponents() {
    if (stand) {
        stand->KillSequences(false);
        stand->Deactivate();
    }
    arrow->Deactivate();
    coefficient->KillSequences(false);
    coefficient->SetScaleY(0.0f);
}

void Weigher::ShowWeigherComponents() {
    if (stand) {
        stand->Activate();
        stand->SetScale(0.0f);
        stand->Sequence({stand->Scale(1.0f, ReducedMotion::DecorTime(kStandPopTime))
                             .SetEase(Engine::Ease::OutBack)});
    }
    arrow->Activate();
    arrow->SetLocalPositionY(0.0f);
    coefficient->Sequence(
        {coefficient->ScaleY(1.0f, ReducedMotion::DecorTime(0.5f)).SetEase(Engine::Ease::OutBack)});
}

// The body the character settles at: when the last item was junk, vomiting may still be
// shrinking it at the end of the turn.
int Weigher::GetCoinsMultiplier() {
    return CoinsMultiplierFor(PlayerManager::GetPlayer()->GetSettledFatCoefficient());
}

void Weigher::PlayArrowAnimation(float coefficient) {
    const float time = settings->weigherAnimationDependsOnFatty
                           ? settings->weigherAnimationTime * coefficient
                           : settings->weigherAnimationTime;
    arrow->Sequence({
        arrow->Delay(settings->weigherAnimationDelay),
        arrow->MoveLocalY(endPositionY * coefficient, time)
            .SetEase(ReducedMotion::Calm(Engine::Ease::OutBounce)),
        arrow->OnFinish([] { Events::FinishWeight.Call(); }),
    });
}

}  // namespace Gulpo
