#pragma once

#include <string>
#include <vector>

#include "engine/ui/Rect.h"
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
// healthy food, scolding for junk, at most one per excelentTextTimeOut. The praise follows the
// run of good bites: a routine bite gets the mildest words, only a long run the strongest; a
// junk bite, or a healthy item let past, ends the run. Scolding grows with the junk the level
// has eaten. A praise that would cover the character's face rises from above it; one that would
// cover another floating element is left out (HudPlacement).
class Game : public Tessel::UI::CanvasElement {
public:
    // Minimum time between two praise texts, in seconds.
    float excelentTextTimeOut = 0.0f;
    // Where praise texts appear, in world space.
    Engine::Transform* perfectPosition = nullptr;

    // The praise for a healthy meal and the scolding for junk, every phrase of them used, in
    // English: each is translated when it pops up.
    static inline const std::vector<std::string> kHealthyPhrases = {
        TrMark("Yummy!"), TrMark("Awesome!"), TrMark("Unbelievable!"), TrMark("Delicious!")};
    static inline const std::vector<std::string> kJunkPhrases = {TrMark("No-no!"), TrMark("Awful!"),
                                                                 TrMark("Bad!")};

    // A tier speaks from its count on: for healthy food the run of good bites this one makes,
    // for junk the junk items the level has eaten with this one.
    struct Tier {
        int from;
        std::vector<std::string> phrases;
    };
    static inline const std::vector<Tier> kHealthyTiers = {
        {1, {TrMark("Yummy!"), TrMark("Delicious!")}},
        {4, {TrMark("Awesome!")}},
        {8, {TrMark("Unbelievable!")}},
    };
    static inline const std::vector<Tier> kJunkTiers = {
        {1, {TrMark("No-no!")}},
        {2, {TrMark("Bad!")}},
        {3, {TrMark("Awful!")}},
    };
    // The index of the last tier of `tiers` that starts at or below `count`.
    static std::size_t TierFor(const std::vector<Tier>& tiers, int count);

    void Subscribe() override;

private:
    void OnGameStarted();
    void OnAfterGenerationPreReset();
    void OnPlayerEatFood(Food* food);
    void OnFoodMissed(Food* food);
    bool CanShowText();
    void RunShowTextTimeout();
    // Where a text `textHeight` high appears, `gap` or more above the face, in world space, and
    // the area it sweeps as it rises by `rise`.
    Engine::Vector3 PraiseSpot(float textHeight, float gap) const;
    static Engine::Rect Swept(Engine::Vector3 at, Engine::Vector2 size, float rise);
    float Placed(Engine::Vector3& at, Engine::Vector2 size, float rise) const;

    static constexpr const char* ExcelentTextTimeOutID = "et";

    static std::vector<Tessel::Utils::ExclusiveRandom<std::string>> Bags(
        const std::vector<Tier>& tiers);

    // Each bag repeats no phrase before it has used them all.
    std::vector<Tessel::Utils::ExclusiveRandom<std::string>> healthyText = Bags(kHealthyTiers);
    std::vector<Tessel::Utils::ExclusiveRandom<std::string>> junkText = Bags(kJunkTiers);
    int goodBites = 0;
    int junkEaten = 0;
};

}  // namespace Gulpo::UI
