#include "game/ui/Start.h"

#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/Translation.h"
#include "game/rules/LevelsManager.h"

namespace Gulpo::UI {

using Tessel::Events;

void Start::Subscribe() {
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &Start::Show});
    subscriptions.Add(Events::GameStarted, {this, &Start::Hide});
    // The language is picked from the settings while this screen shows.
    subscriptions.Add(Tessel::Core::Translation::Changed, {this, &Start::ShowLevel});
}

// The reset has already stored a won level when it shows us, so the caption names the level
// about to be played.
void Start::OnStartShowing() {
    CanvasElement::OnStartShowing();
    ShowLevel();
}

void Start::ShowLevel() {
    // TRANSLATORS: the caption of the start screen; {level} is the number of the level.
    const std::string_view caption = Tr("LEVEL {level}");
    levelText->SetText(Tessel::Core::Format(caption, {{"level", LevelsManager::GetLevel()}}));
}

}  // namespace Gulpo::UI
