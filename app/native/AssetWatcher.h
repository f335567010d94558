#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Behaviour.h"
#include "framework/core/Subscriptions.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Gulpo::Host {

// `gulpo --watch`: notices a changed file in the asset folder and loads the folder again at the
// next level reset, just before the game sets the level up, so the next level plays the new
// values. A folder the loader refuses changes nothing: the game goes on with the last good
// assets and the loader's message stays on screen (and on standard error) until a later change
// loads.
//
// Changes come from inotify on a non-blocking descriptor: a frame costs one read() that
// returns at once; the files are read only at a reset after a change.
class AssetWatcher : public Engine::Behaviour {
public:
    // Watches `folder` and its subfolders (those there now) and shows its messages on the
    // first root canvas of the world. False, after saying why on standard error, when the
    // folder cannot be watched.
    bool Watch(const std::filesystem::path& folder);

    // The message on screen, empty when the last load was good.
    const std::string& message() const { return message_; }
    // The text that shows it, none until a message was first shown.
    const Engine::Text* shownText() const { return text_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnBeforeGenerationReset();
    void DrainEvents();
    void Reload();
    void Show(const std::string& message);
    Engine::Text* Banner();

    Tessel::Subscriptions subscriptions;

    std::filesystem::path folder_;
    int inotify_ = -1;
    bool changed_ = false;
    std::string message_;
    Engine::GameObject* banner_ = nullptr;
    Engine::Text* text_ = nullptr;
};

}  // namespace Gulpo::Host
