#pragma once

#include "framework/core/Base.h"

namespace Gulpo {

// The referee of one level at a time: turns the first tap into the start, the report that all
// food has passed into the win, the report of too much junk eaten into the loss, and runs the reset
// that sets every component back to the start of a level. It talks only through events, and to the
// pools.
//
// Place it before the LevelsManager: closing the world destroys objects in creation order, and
// the destroy hook that counts an unreset win needs the levels manager still listening.
class GameManager : public Tessel::Core::Base {
public:
    static bool IsGameStarted() { return isGameStarted; }
    static bool IsGameSucceed() { return isGameSucceed; }
    static bool IsGameLosed() { return isGameLosed; }
    static bool IsResetAvailable() { return isResetAvailable; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartGame();
    void SuccessGame();
    // A level is lost when the character has eaten too much junk in it.
    void LoseGame();
    void RequestLevelIncrease();

    void OnResetAvailable();
    void OnReset();
    void OnRequestForceReset();
    void OnPointerDown();
    void OnAllFoodPassed();
    void OnTooMuchJunkEaten();

    // Class-wide, so they outlive the object and keep their values for the whole run.
    static inline bool isResetAvailable = false;
    static inline bool isGameStarted = false;
    static inline bool isGameSucceed = false;
    static inline bool isGameLosed = false;
};

}  // namespace Gulpo
