#include "game/ui/Start.h"

#include <string>

#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "game/rules/LevelsManager.h"

namespace Gulpo::UI {

using Tessel::Events;

void Start::Subscribe() {
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &Start::Show});
    subscriptions.Add(Events::GameStarted, {this, &Start::Hide});
}

// The reset has already stored a won level when it shows us, so the caption names the level
// about to be played.
void Start::OnStartShowing() {
    CanvasElement::OnStartShowing();
    levelText->SetText("LEVEL " + std::to_string(LevelsManager::GetLevel()));
}

}  // namespace Gulpo::UI
