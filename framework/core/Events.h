#pragma once

#include "framework/core/Event.h"

namespace Gulpo {
class Coin;
class Food;
struct ShopItem;
}  // namespace Gulpo

// The registry of every event of the game, in declaration order: X(field, payload...).
// Each event is created once, named after its field. TooMuchJunkEaten came with the lose rule,
// after the others were laid down, then the results' count-up and the shop's events: newer
// events go last, so that every older event keeps its place.
#define TESSEL_EVENT_LIST(X)                  \
    X(ApplicationPaused)                      \
    X(ApplicationResumed)                     \
    X(SceneLoaded)                            \
    X(PointerDown)                            \
    X(PointerUp)                              \
    X(PointerStay)                            \
    X(CoinPickUp, Gulpo::Coin*)               \
    X(CoinsCountChanged)                      \
    X(MultiplyCoinsCountOnLevel, int)         \
    X(FoodPushedWhileVomiting, Gulpo::Food*)  \
    X(FoodPassedLastTrigger, Gulpo::Food*)    \
    X(AllFoodPassed)                          \
    X(ResetAvailable)                         \
    X(RequestSplash)                          \
    X(RequestReset)                           \
    X(RequestForceReset)                      \
    X(RequestLevelIncrease)                   \
    X(BeforeGenerationReset)                  \
    X(Generation)                             \
    X(AfterGenerationPreReset)                \
    X(AfterGenerationReset)                   \
    X(AfterGenerationPostReset)               \
    X(GameStarted)                            \
    X(GameSucceed)                            \
    X(GameLosed)                              \
    X(PlayerStartVomiting)                    \
    X(PlayerStopVomiting)                     \
    X(PlayerEyesStartTrackFood, Gulpo::Food*) \
    X(PlayerEyesStopTrackFood, Gulpo::Food*)  \
    X(PlayerEatFood, Gulpo::Food*)            \
    X(PlayerStartTurning)                     \
    X(PlayerFinishTurning)                    \
    X(PusherTriggered)                        \
    X(ScoreCountChanged)                      \
    X(RequestRigidVibration)                  \
    X(RequestContiniousRigidVibration)        \
    X(RequestSuccessVibro)                    \
    X(FinishWeight)                           \
    X(TooMuchJunkEaten)                       \
    X(CoinsCountUpStarted)                    \
    X(CoinsCountUpTicked, int)                \
    X(ItemBought, const Gulpo::ShopItem*)     \
    X(ItemEquipped, const Gulpo::ShopItem*)   \
    X(DailyGiftGiven, int, int)

namespace Tessel {

// Not constructible: the struct only gives the static fields a scope.
struct Events {
    Events() = delete;

// X(CoinPickUp, Gulpo::Coin*) becomes Event<Gulpo::Coin*> CoinPickUp{"CoinPickUp"}, and
// X(PointerUp) becomes Event<> PointerUp{"PointerUp"}. Being inline, each field is one object
// shared by all the sources that include the header.
#define TESSEL_DECLARE_EVENT(field, ...) static inline Event<__VA_ARGS__> field{#field};
    TESSEL_EVENT_LIST(TESSEL_DECLARE_EVENT)
#undef TESSEL_DECLARE_EVENT
};

}  // namespace Tessel
