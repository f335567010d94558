#pragma once

#include <string>

namespace Engine {
class GameObject;
class Graphic;
class Text;
}  // namespace Engine

namespace Gulpo::Host {

// What `gulpo --watch` shows over the game: a banner with the reason a changed asset folder
// does not load, and a short "Reloaded" toast when one did. Both hang under the top row of the
// HUD (the progress bar, the coin balance, the settings gear), so that they cover none of it,
// and both lie under the splash and the pause screen, which cover everything. Neither takes a
// tap.
//
// Made on the world's first root canvas the first time each is shown.
class WatchOverlay {
public:
    static constexpr const char* kToastText = "Reloaded";
    // On screen this long, on the real clock, the last kToastFadeSeconds of it fading out.
    static constexpr float kToastSeconds = 1.6f;
    static constexpr float kToastFadeSeconds = 0.4f;

    void ShowProblem(const std::string& message);
    void HideProblem();
    void ShowToast();
    // Moves the toast on by `seconds` of real time.
    void Advance(float seconds);

    // The banner's text and the toast's; none until each was first shown.
    const Engine::Text* problemText() const { return problemText_; }
    const Engine::Text* toastText() const { return toastText_; }

private:
    void FadeToast(float alpha);

    Engine::GameObject* problem_ = nullptr;
    Engine::Text* problemText_ = nullptr;
    Engine::GameObject* toast_ = nullptr;
    Engine::Graphic* toastPlate_ = nullptr;
    Engine::Text* toastText_ = nullptr;
    float toastLeft_ = 0.0f;
};

}  // namespace Gulpo::Host
