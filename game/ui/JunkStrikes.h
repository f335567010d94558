#pragma once

#include <memory>
#include <vector>

#include "framework/ui/CanvasElement.h"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace Engine
namespace Gulpo {
class Food;
class GameSettings;
}  // namespace Gulpo

namespace Gulpo::UI {

// The stakes of a level, in play: one heart for each junk item the level can take, junkToLose
// of them; each junk item eaten breaks the next one, and the level is lost with the last. A
// broken heart is hollow and struck through, not only darker, so the row reads in greyscale and
// to a player who does not see red. With junkToLose 0 nothing loses a level and nothing shows.
// The row stays over a lost level, every heart broken, until the next level is set up.
class JunkStrikes : public Tessel::UI::CanvasElement {
public:
    // The plate behind the row, sized to the hearts the level shows.
    Engine::RectTransform* plate = nullptr;
    // As many as the largest junkToLose the row can show, in order; a level shows the first
    // junkToLose of them.
    std::vector<Engine::Image*> marks;
    std::shared_ptr<const Engine::Sprite> whole;
    std::shared_ptr<const Engine::Sprite> broken;

    // Canvas units from one heart's middle to the next.
    static constexpr float Spacing = 100.0f;

    void Subscribe() override;

    // How many junk items the level can still take before it is lost; 0 with no stakes.
    int GetLeft() const { return shown - struck; }
    int GetShown() const { return shown; }

private:
    void OnGameStarted();
    void OnPlayerEatFood(Food* food);
    void SetUpRow();
    void Strike(Engine::Image* mark);

    const GameSettings* settings = nullptr;
    int shown = 0;
    int struck = 0;
};

}  // namespace Gulpo::UI
