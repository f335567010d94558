#pragma once

#include "framework/core/Translation.h"
#include "framework/ui/CanvasElement.h"

namespace Engine {
class RectTransform;
}
namespace Gulpo {
class Food;
}

namespace Gulpo::UI {

// Teaches junk without needing to read: a junk item riding in carries a struck-through ring over
// it and "Don't feed junk!" above that, until the item is past the pusher (or eaten). It never
// covers its item, and it steps aside while a floating praise or "+1" shows, so the two never
// share a frame. A player meets it on the first LevelsShown levels played, or until they first
// let a junk item ride past; after that it is stored as learnt and never shows again.
class JunkHint : public Tessel::UI::CanvasElement {
public:
    // Follows the item; the ring and the words hang above it.
    Engine::RectTransform* holder = nullptr;
    // The words' plate, kept on the screen when the item rides near an edge.
    Engine::RectTransform* words = nullptr;

    // TRANSLATORS: over a junk item on the first levels, teaching not to tap it in.
    static constexpr const char* Text = TrMark("Don't feed junk!");
    static constexpr int LevelsShown = 2;

    void Subscribe() override;

    static bool IsLearnt();
    // The item the hint rides with, if it shows.
    const Food* GetShownFor() const { return shownFor; }
    // Whether the ring and words are on screen now (not stepped aside for a praise).
    bool IsVisible() const;

protected:
    void LateUpdate() override;

private:
    void OnGameStarted();
    void OnStartTrack(Food* food);
    void OnFoodDone(Food* food);
    void OnFoodPassed(Food* food);
    void OnLevelOver();
    void Follow();
    void KeepWordsOnScreen();

    // Whether this level is one the hint is shown on; counts the level in the store if so.
    static bool TakeLevel();

    // Stored as 1 once learnt: the key saved data has always used for it.
    static constexpr const char* LearntKey = "junkHint";
    static constexpr const char* LevelsKey = "junkHintLevels";
    bool shownThisLevel = false;
    Food* shownFor = nullptr;
};

}  // namespace Gulpo::UI
