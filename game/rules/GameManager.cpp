/*
 * Keeps the state of the current level in class-wide flags and moves it on as events arrive. The
 * first press starts the level, and the first result reported settles it, as win and loss exclude
 * each other. A reset takes two events: RequestReset only asks for the splash, while
 * RequestForceReset clears the flags and raises the generation events in order.
 */
#include "game/rules/GameManager.h"

#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"

namespace Gulpo {

using Tessel::Events;

void GameManager::Awake() {
    subscriptions.Add(Events::ResetAvailable, {this, &GameManager::OnResetAvailable});
    subscriptions.Add(Events::RequestReset, {this, &GameManager::OnReset});
    subscriptions.Add(Events::RequestForceReset, {this, &GameManager::OnRequestForceReset});
    subscriptions.Add(Events::PointerDown, {this, &GameManager::OnPointerDown});
    subscriptions.Add(Events::AllFoodPassed, {this, &GameManager::OnAllFoodPassed});
    subscriptions.Add(Events::TooMuchJunkEaten, {this, &GameManager::OnTooMuchJunkEaten});
}

void GameManager::OnDestroy() {
    Base::OnDestroy();
    // The program is ending: a won level whose next button was never pressed still counts.
    RequestLevelIncrease();
}

void GameManager::StartGame() {
    if (isGameStarted) {
        return;
    }
    // Set before the event, so a handler that asks IsGameStarted already gets true.
    isGameStarted = true;
    Events::GameStarted.Call();
}

void GameManager::SuccessGame() {
    if (isGameLosed || isGameSucceed) {
        return;
    }
    isGameSucceed = true;
    Events::GameSucceed.Call();
}

void GameManager::LoseGame() {
    if (isGameLosed || isGameSucceed) {
        return;
    }
    isGameLosed = true;
    Events::GameLosed.Call();
}

void GameManager::RequestLevelIncrease() {
    // The forced reset clears this flag right after its call, so the call from OnDestroy does not
    // count the same win twice.
    if (isGameSucceed) {
        Events::RequestLevelIncrease.Call();
    }
}

void GameManager::OnResetAvailable() {
    isResetAvailable = true;
}

void GameManager::OnReset() {
    if (!isResetAvailable) {
        return;
    }
    // Uses up the permission: further requests are dropped until ResetAvailable comes again.
    isResetAvailable = false;
    Events::RequestSplash.Call();
}

void GameManager::OnRequestForceReset() {
    // The won level is counted while its flag still says so.
    RequestLevelIncrease();
    isGameStarted = false;
    isGameSucceed = false;
    isGameLosed = false;
    isResetAvailable = false;
    // The old level's items leave the belt before FoodManager picks the next level on
    // AfterGenerationReset.
    Tessel::Core::PoolsManager::ReturnAllElements();
    Events::BeforeGenerationReset.Call();
    Events::Generation.Call();
    Events::AfterGenerationPreReset.Call();
    Events::AfterGenerationReset.Call();
    Events::AfterGenerationPostReset.Call();
}

void GameManager::OnPointerDown() {
    if (!isGameStarted) {
        StartGame();
    }
}

void GameManager::OnAllFoodPassed() {
    SuccessGame();
}

void GameManager::OnTooMuchJunkEaten() {
    LoseGame();
}

}  // namespace Gulpo
