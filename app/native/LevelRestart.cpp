#include "app/native/LevelRestart.h"

#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "framework/core/Events.h"
#include "game/rules/LevelsManager.h"
#include "game/ui/Splash.h"

namespace Gulpo::Host {

namespace {

using Tessel::Events;

bool SplashShows() {
    const auto* splash = Engine::FindObjectOfType<UI::Splash>(Engine::World::Current(), true);
    return splash && splash->gameObject()->activeSelf();
}

}  // namespace

void LevelRestart::Awake() {
    subscriptions.Add(Events::BeforeGenerationReset,
                      {this, &LevelRestart::OnBeforeGenerationReset});
}

void LevelRestart::OnDestroy() {
    subscriptions.Clear();
}

// As the end screens' next button asks for the next level; the number played is put back
// before the level is set up.
void LevelRestart::Update() {
    if (!requested_) {
        return;
    }
    requested_ = false;
    if (level_ || SplashShows()) {
        return;
    }
    level_ = LevelsManager::GetLevel();
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
}

// The reset has counted a won level by now, and sets the level up on the steps after this one.
void LevelRestart::OnBeforeGenerationReset() {
    if (level_) {
        LevelsManager::SetLevel(*level_);
        level_.reset();
    }
}

}  // namespace Gulpo::Host
