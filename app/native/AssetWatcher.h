#pragma once

#include <filesystem>
#include <string>

#include "app/native/FolderWatch.h"
#include "app/native/WatchOverlay.h"
#include "engine/core/Behaviour.h"
#include "framework/core/Subscriptions.h"

namespace Engine {
class Text;
}

namespace Gulpo::Host {

// `gulpo --watch`: notices a changed file in the asset folder and loads the folder again at the
// next level reset, just before the game sets the level up, so the next level plays the new
// values; a "Reloaded" toast says so on screen. A folder the loader refuses changes nothing:
// the game goes on with the last good assets, and the loader's message (its path relative to
// the folder) shows on a banner under the HUD and goes to standard error.
//
// The folder is checked, not applied, soon after each change has settled: the banner comes as
// soon as a save breaks the folder and goes as soon as a save fixes it, while the new values
// still wait for the next level. A folder that goes away is said so, once, on standard output;
// when it is back it is watched again and reloaded like any change.
class AssetWatcher : public Engine::Behaviour {
public:
    // A change is checked once no other came for this long, so that an editor's burst of
    // writes, or a folder being copied in, is read once it is whole.
    static constexpr double kSettleSeconds = 0.2;

    // Watches `folder` and its subfolders and shows its messages on the first root canvas of
    // the world. False, after saying why on standard error, when the folder cannot be watched.
    bool Watch(const std::filesystem::path& folder);

    // The message on the banner, empty when the folder loads.
    const std::string& message() const { return message_; }
    // The banner's text and the toast's, none until each was first shown.
    const Engine::Text* shownText() const { return overlay_.problemText(); }
    const Engine::Text* toastText() const { return overlay_.toastText(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnBeforeGenerationReset();
    void Look();
    void Check();
    void Reload();
    // Shows and prints `error`'s message, or takes the banner away for none.
    void Report(const char* error);
    std::string OnScreen(const std::string& message) const;

    Tessel::Subscriptions subscriptions;

    FolderWatch watch_;
    WatchOverlay overlay_;
    // A change not yet reloaded, and one not yet checked; the second waits to settle.
    bool changed_ = false;
    bool unchecked_ = false;
    double lastChange_ = 0.0;
    std::string message_;
};

}  // namespace Gulpo::Host
