#pragma once

#include <string>

#include "framework/core/ExclusiveRandom.h"
#include "framework/ui/CanvasElement.h"

namespace Engine {
class Transform;
}

namespace Gulpo {
class Food;
}

namespace Gulpo::UI {

// The praise overlay of a level: each meal may pop a floating exclamation, encouraging for
// healthy food, scolding for junk, at most one per excelentTextTimeOut.
class Game : public Tessel::UI::CanvasElement {
public:
    // Minimum time between two praise texts, in seconds.
    float excelentTextTimeOut = 0.0f;
    // Where praise texts appear, in world space.
    Engine::Transform* perfectPosition = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnPlayerEatFood(Food* food);
    bool CanShowText();
    void RunShowTextTimeout();

    static constexpr const char* ExcelentTextTimeOutID = "et";

    // Each bag repeats no phrase before it has used them all.
    Tessel::Utils::ExclusiveRandom<std::string> healthyText{
        {"Yummy!", "Awesome!", "Unbelievable!", "Delicious!"}};
    Tessel::Utils::ExclusiveRandom<std::string> junkText{{"No-no!", "Awful!", "Bad!"}};
};

}  // namespace Gulpo::UI
