#pragma once

#include <string>
#include <string_view>

#include "engine/core/Function.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo {

class Food;

// What happens in play, in a sentence each, for a player who cannot see it: a level started, a
// junk item eaten and how many more the level takes, a level won with its multiplier and coins,
// a level lost. A host hands the sentences on (the page reads them out through a live region).
// It listens to the game's own events, so it says what the game did, not what a tap asked for.
class Narrator {
public:
    using Say = Engine::Function<void(std::string_view), 32>;

    // The sentences, English, with their {fields}; the one place they are written.
    static constexpr std::string_view kLevelStarted =
        "Level {level} started. Feed the healthy food, not the junk.";
    static constexpr std::string_view kJunkEaten = "Junk eaten.";
    static constexpr std::string_view kJunkEatenOneLeft =
        "Junk eaten. One more and the level is lost.";
    static constexpr std::string_view kJunkEatenSomeLeft =
        "Junk eaten. {left} more and the level is lost.";
    static constexpr std::string_view kLevelWon =
        "Level {level} won! Multiplier x{multiplier}: {coins} coins. Balance: {balance} coins.";
    static constexpr std::string_view kLevelLost = "Too much junk! Level {level} lost.";

    explicit Narrator(Say say);

    // `text` with each {name} replaced by its value.
    static std::string Fill(std::string_view text, std::string_view name, int value);
    // What eating junk says with `left` more junk items to lose the level; `junkToLose` 0: a
    // level that no junk loses.
    static std::string JunkEaten(int left, int junkToLose);

private:
    void OnGameStarted();
    void OnPlayerEatFood(Food* food);
    void OnFinishWeight();
    void OnGameLosed();

    Say say;
    int junkEaten = 0;
    Tessel::Subscriptions subscriptions;
};

}  // namespace Gulpo
