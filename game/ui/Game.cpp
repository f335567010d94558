#include "game/ui/Game.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Audio.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/InfoText.h"
#include "game/rules/Food.h"
#include "game/ui/HudPlacement.h"

namespace Gulpo::UI {

using Tessel::Events;
using Tessel::Core::PoolsManager;

namespace {
// How long a praise text shows, its rise included (InfoText::AnimateTranslateFade).
constexpr float kPraiseShowTime = 0.8f;
// Air between the face and the foot of the text, in canvas units.
constexpr float kFaceGap = 20.0f;
// A praise waits this long at most for what holds its spot (a coin's flight), then is left out.
constexpr float kPraiseLongestWait = 0.4f;
}  // namespace

std::size_t Game::TierFor(const std::vector<Tier>& tiers, int count) {
    std::size_t tier = 0;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        if (tiers[i].from <= count) {
            tier = i;
        }
    }
    return tier;
}

std::vector<Tessel::Utils::ExclusiveRandom<std::string>> Game::Bags(
    const std::vector<Tier>& tiers) {
    std::vector<Tessel::Utils::ExclusiveRandom<std::string>> bags;
    for (const Tier& tier : tiers) {
        bags.emplace_back(tier.phrases);
    }
    return bags;
}

void Game::Subscribe() {
    subscriptions.Add(Events::GameStarted, {this, &Game::OnGameStarted});
    subscriptions.Add(Events::GameLosed, {this, &Game::Hide});
    subscriptions.Add(Events::GameSucceed, {this, &Game::Hide});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &Game::OnAfterGenerationPreReset});
    subscriptions.Add(Events::PlayerEatFood, {this, &Game::OnPlayerEatFood});
    subscriptions.Add(Events::FoodPassedLastTrigger, {this, &Game::OnFoodMissed});
    subscriptions.Add(Events::FoodPushedWhileVomiting, {this, &Game::OnFoodMissed});
}

// A level starts with nothing floating, whatever the last one left.
void Game::OnGameStarted() {
    goodBites = 0;
    junkEaten = 0;
    HudPlacement::Clear();
    Show();
}

// Nothing of the last level floats on into the next.
void Game::OnAfterGenerationPreReset() {
    HudPlacement::Clear();
    Hide();
}

// Junk let past is a good call; a healthy item let past ends the run.
void Game::OnFoodMissed(Food* food) {
    if (food->isHealhty) {
        goodBites = 0;
    }
}

// The run and the junk count follow every meal, shown or not.
void Game::OnPlayerEatFood(Food* food) {
    goodBites = food->isHealhty ? goodBites + 1 : 0;
    junkEaten += food->isHealhty ? 0 : 1;
    if (!CanShowText()) {
        return;
    }
    const std::string phrase(Tr(food->isHealhty
                                    ? healthyText[TierFor(kHealthyTiers, goodBites)].GetNext()
                                    : junkText[TierFor(kJunkTiers, junkEaten)].GetNext()));
    auto* infoText = PoolsManager::RetrieveElement<InfoText>([this, &phrase](InfoText* element) {
        element->SetText(phrase);
        element->SetParent(transform());
    });
    // Canvas units to the screen pixels the placement works in.
    const float scale = transform()->lossyScale().x;
    const Engine::Text* text = infoText->GetComponent<Engine::Text>();
    const Engine::Vector2 size{text->preferredWidth() * scale, text->preferredHeight() * scale};
    const float rise = infoText->TranslateOffset.y * scale;
    Engine::Vector3 at = PraiseSpot(size.y, kFaceGap * scale);
    const float wait = Placed(at, size, rise);
    if (wait < 0.0f) {
        PoolsManager::ReturnElement(infoText);
        return;
    }
    const Engine::Rect swept = Swept(at, size, rise);
    HudPlacement::Hold(Floater::Praise, swept, kPraiseShowTime, wait);
    infoText->SetPosition(at);
    RunShowTextTimeout();
    // Praise is heard as it rises, and only praise: junk has its own cue. The time-out spaces
    // the texts out, so the chime never piles up.
    const bool chime = food->isHealhty;
    auto show = [infoText, chime] {
        infoText->AnimateTranslateFade();
        if (chime) {
            Engine::Audio::Play(GameSounds::Get().praise);
        }
    };
    if (wait == 0.0f) {
        show();
        return;
    }
    // Unseen until its spot is free.
    infoText->SetFade(0.0f);
    infoText->Sequence({infoText->Delay(wait), infoText->OnFinish(show)});
}

// perfectPosition, or higher where the character's head has grown up into the text's way.
Engine::Vector3 Game::PraiseSpot(float textHeight, float gap) const {
    Engine::Vector3 at = perfectPosition->position();
    const Engine::Rect face = HudPlacement::Face();
    if (face.width > 0.0f) {
        at.y = std::max(at.y, face.yMax() + textHeight * 0.5f + gap);
    }
    return at;
}

// The text's rectangle from where it appears to where it has risen to.
Engine::Rect Game::Swept(Engine::Vector3 at, Engine::Vector2 size, float rise) {
    return {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y + rise};
}

// Moves `at` sideways, a quarter of the text's width at a time and never off the screen, to the
// first spot that is free now; failing that, the wait at the first spot for it to come free, up to
// kPraiseLongestWait, or a negative value when it does not.
float Game::Placed(Engine::Vector3& at, Engine::Vector2 size, float rise) const {
    const float screenWidth = static_cast<float>(Engine::Screen::width());
    const float middle = at.x;
    for (float step : {0.0f, -1.0f, 1.0f, -2.0f, 2.0f}) {
        at.x = std::clamp(middle + step * size.x * 0.25f, size.x * 0.5f,
                          std::max(size.x * 0.5f, screenWidth - size.x * 0.5f));
        if (HudPlacement::IsFree(Swept(at, size, rise), kPraiseShowTime)) {
            return 0.0f;
        }
    }
    at.x = middle;
    return HudPlacement::WaitFor(Swept(at, size, rise), kPraiseShowTime, kPraiseLongestWait);
}

// Hiding the screen kills its sequences, so the time-out never outlives the level.
bool Game::CanShowText() {
    return !ContainsSequence(ExcelentTextTimeOutID);
}

void Game::RunShowTextTimeout() {
    // With a time-out of 1 second, meals at 0, 0.4 and 1.2 seconds show a text for the first and
    // the third.
    Sequence({Delay(excelentTextTimeOut)}).SetId(ExcelentTextTimeOutID);
}

}  // namespace Gulpo::UI
