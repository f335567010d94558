/*
 * Turns the level's junk limit into a row of heart marks and breaks one for each junk item eaten.
 * The start of the game reads the limit from the settings, resets the counters and lays the row
 * out before showing it; eating events then work along the row from the left. Two counters carry
 * the state: shown is how many marks are in play, struck how many of them are broken, and struck
 * stays between 0 and shown.
 */
#include "game/ui/JunkStrikes.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Base.h"
#include "framework/core/Events.h"
#include "framework/core/ReducedMotion.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/Food.h"
#include "game/rules/GameSettings.h"

namespace Gulpo::UI {

using Tessel::Events;

namespace {

const Engine::Color kWhole = Engine::Color::FromHex(0xFF7A93);
const Engine::Color kBroken = Engine::Color::FromHex(0xD9D9D9);
// A broken heart swells and settles back, so the eye goes to it.
constexpr float kStrikeScale = 1.5f;
constexpr float kStrikeTime = 0.3f;
// The plate's room around the hearts, canvas units.
constexpr float kPlatePadding = 40.0f;

}  // namespace

void JunkStrikes::Subscribe() {
    subscriptions.Add(Events::GameStarted, {this, &JunkStrikes::OnGameStarted});
    subscriptions.Add(Events::PlayerEatFood, {this, &JunkStrikes::OnPlayerEatFood});
    subscriptions.Add(Events::GameSucceed, {this, &JunkStrikes::Hide});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &JunkStrikes::Hide});
}

// A screen subscribes before its object first wakes, so the settings are fetched here.
void JunkStrikes::OnGameStarted() {
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    // The clamp keeps the later indexing inside marks: with five marks, a setting of 7 shows 5 and
    // a setting of -1 shows 0.
    shown = std::clamp(settings->junkToLose, 0, static_cast<int>(marks.size()));
    struck = 0;
    // With shown and struck both 0, the guard in OnPlayerEatFood turns every bite away, so the row
    // needs no setting up.
    if (shown == 0) {
        return;
    }
    SetUpRow();
    Show();
}

// Centred on the screen's middle, whatever the count.
void JunkStrikes::SetUpRow() {
    for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
        Engine::Image* mark = marks[i];
        mark->gameObject()->SetActive(i < shown);
        mark->SetSprite(whole);
        mark->SetColor(kWhole);
        mark->transform()->SetLocalScale(Engine::Vector3::one());
        auto* rect = static_cast<Engine::RectTransform*>(mark->transform());
        // Three hearts sit at -100, 0 and 100, four at -150, -50, 50 and 150. Marks past shown get
        // a place too, but are inactive.
        rect->SetAnchoredPosition({(i - (shown - 1) * 0.5f) * Spacing, 0.0f});
    }
    // Three hearts make the plate 3 * 100 + 40 = 340 wide; its height is kept.
    plate->SetSizeDelta({shown * Spacing + kPlatePadding, plate->sizeDelta().y});
}

void JunkStrikes::OnPlayerEatFood(Food* food) {
    // The second test also guards the index below, since junk can still arrive once every shown
    // heart is broken.
    if (food->isHealhty || struck >= shown) {
        return;
    }
    Strike(marks[struck]);
    ++struck;
}

void JunkStrikes::Strike(Engine::Image* mark) {
    mark->SetSprite(broken);
    mark->SetColor(kBroken);
    // The new sprite and colour already tell the loss, so the mark just keeps the scale of 1 that
    // SetUpRow gave it.
    if (Tessel::Core::ReducedMotion::IsOn()) {
        return;
    }
    auto* pop = mark->GetComponent<Tessel::Core::Base>();
    pop->KillSequences(false);
    pop->SetScale(kStrikeScale);
    pop->Sequence({pop->Scale(1.0f, kStrikeTime).SetEase(Engine::Ease::OutBack)});
}

}  // namespace Gulpo::UI
