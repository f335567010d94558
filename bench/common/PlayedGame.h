#pragma once

// The shipped game booted afresh in a world of its own, as a new process would start it, with a
// careful scripted player at the keys. Level changes go through the next button's events and
// the splash, as in the game.
#include <memory>

#include "app/common/EngineSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Input.h"
#include "framework/core/AutoLoader.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/Subscriptions.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/GameSettings.h"
#include "game/scene/GameScene.h"
#include "game/ui/Splash.h"

namespace Bench {

class PlayedGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    PlayedGame(int screenWidth, int screenHeight)
        : centre_{screenWidth * 0.5f, screenHeight * 0.5f} {
        Engine::Random::InitState(7);
        Engine::Screen::SetResolution(screenWidth, screenHeight);
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Engine::Resources::Reset();
        Engine::Templates::Reset();
        Engine::SceneManager::Reset();
        Tessel::Core::AutoLoader::RearmAll();
        Tessel::Core::ScriptableManager::initializer().Rearm();
        Tessel::Core::PoolsManager::initializer().Rearm();
        Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
        Gulpo::BootGame(GULPO_SOURCE_DIR "/assets");
        subscriptions.Add(Tessel::Events::FinishWeight, {this, &PlayedGame::OnFinishWeight});
        splash_ = Engine::FindObjectOfType<Gulpo::UI::Splash>(world, true);
        StartLevel();
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // One frame of play; a press lasts one frame.
    void Frame() {
        player_.PlayFrame(centre_);
        world.Step(kFrame);
    }
    bool levelDone() const { return weighed_; }
    // The next button, the splash resetting the level at full cover, then the first tap of the
    // next level.
    void NextLevel() {
        Tessel::Events::ResetAvailable.Call();
        Tessel::Events::RequestReset.Call();
        StartLevel();
    }
    void PlayLevel() {
        while (!levelDone()) {
            Frame();
        }
        NextLevel();
    }
    int levelCount() const {
        return static_cast<int>(
            Tessel::Core::ScriptableManager::GetSettingsAsset<Gulpo::GameSettings>()
                ->levels.size());
    }

    Engine::World world;

private:
    // The cover catches taps, so the level starts once it has cleared.
    void StartLevel() {
        while (splash_ && splash_->gameObject()->activeSelf()) {
            world.Step(kFrame);
        }
        player_.EndPress(centre_);
        weighed_ = false;
        Engine::Input::PointerDown(centre_);
        world.Step(kFrame);
        Engine::Input::PointerUp(centre_);
        world.Step(kFrame);
    }
    void OnFinishWeight() { weighed_ = true; }

    Engine::Vector2 centre_;
    Gulpo::ScriptedPlayer player_{kFrame};
    bool weighed_ = false;
    Gulpo::UI::Splash* splash_ = nullptr;
    Tessel::Subscriptions subscriptions;
};

}  // namespace Bench
