#pragma once

#include "framework/ui/CanvasElement.h"

namespace Gulpo {
class Food;
}

namespace Gulpo::UI {

// Teaches junk once per player, without needing to read: the first junk item that rides in
// brings up a struck-through ring with "Don't feed junk!" under it, which goes when that item is
// eaten or has passed. Seen once, it is stored and never shown again.
class JunkHint : public Tessel::UI::CanvasElement {
public:
    void Subscribe() override;

    static bool IsLearnt();

private:
    void OnStartTrack(Food* food);
    void OnFoodDone(Food* food);
    void OnAfterGenerationPreReset();

    static constexpr const char* LearntKey = "junkHint";
    Food* shownFor = nullptr;
};

}  // namespace Gulpo::UI
