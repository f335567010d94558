#include "game/ui/Game.h"

#include "engine/core/Transform.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/presentation/InfoText.h"
#include "game/rules/Food.h"

namespace Gulpo::UI {

using Tessel::Events;
using Tessel::Core::PoolsManager;

void Game::Subscribe() {
    subscriptions.Add(Events::GameStarted, {this, &Game::Show});
    subscriptions.Add(Events::GameLosed, {this, &Game::Hide});
    subscriptions.Add(Events::GameSucceed, {this, &Game::Hide});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &Game::Hide});
    subscriptions.Add(Events::PlayerEatFood, {this, &Game::OnPlayerEatFood});
}

void Game::OnPlayerEatFood(Food* food) {
    if (!CanShowText()) {
        return;
    }
    auto* infoText = PoolsManager::RetrieveElement<InfoText>([this, food](InfoText* element) {
        element->SetText(Tr(food->isHealhty ? healthyText.GetNext() : junkText.GetNext()));
        element->SetParent(transform());
        element->SetPosition(perfectPosition->position());
    });
    infoText->AnimateTranslateFade();
    RunShowTextTimeout();
}

// Hiding the screen kills its sequences, so the time-out never outlives the level.
bool Game::CanShowText() {
    return !ContainsSequence(ExcelentTextTimeOutID);
}

void Game::RunShowTextTimeout() {
    Sequence({Delay(excelentTextTimeOut)}).SetId(ExcelentTextTimeOutID);
}

}  // namespace Gulpo::UI
