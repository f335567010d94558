#pragma once

#include <string>
#include <vector>

#include "framework/core/ExclusiveRandom.h"
#include "framework/core/Translation.h"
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

    // The praise for a healthy meal and the scolding for junk, in English: each is translated
    // when it pops up.
    static inline const std::vector<std::string> kHealthyPhrases = {
        TrMark("Yummy!"), TrMark("Awesome!"), TrMark("Unbelievable!"), TrMark("Delicious!")};
    static inline const std::vector<std::string> kJunkPhrases = {TrMark("No-no!"), TrMark("Awful!"),
                                                                 TrMark("Bad!")};

    void Subscribe() override;

private:
    void OnPlayerEatFood(Food* food);
    bool CanShowText();
    void RunShowTextTimeout();

    static constexpr const char* ExcelentTextTimeOutID = "et";

    // Each bag repeats no phrase before it has used them all.
    Tessel::Utils::ExclusiveRandom<std::string> healthyText{kHealthyPhrases};
    Tessel::Utils::ExclusiveRandom<std::string> junkText{kJunkPhrases};
};

}  // namespace Gulpo::UI
