#pragma once

#include "framework/core/PoolableElement.h"
#include "framework/core/StateMachine.h"

namespace Engine {
class Rigidbody;
class SplineFollower;
struct Collision;
}  // namespace Engine

namespace Gulpo {

class Conveyor;
class GameSettings;

// One pooled food item. It rides the conveyor's spline and counts the triggers it crosses: the
// first makes the eyes follow it, the second and third open and close its push window, the
// fourth counts it as passed. A stroke inside the window sends it to the character's stomach,
// or flings it at the character while the character vomits.
//
// Needs a SplineFollower and a Rigidbody on its own object.
class Food : public Tessel::Core::PoolableElement {
public:
    class FoodState {
    public:
        explicit FoodState(Food* host) : host(host) {}
        virtual ~FoodState() = default;

        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void OnContactEnter(const Engine::Collision& /*collision*/) {}
        virtual void OnTriggerCross() {}

    protected:
        Food* host;
    };

    class FoodStateOnConveyor : public FoodState {
    public:
        using FoodState::FoodState;

        void OnEnter() override;
        void OnExit() override;
        void OnTriggerCross() override;

        void OnEndReached(double end);
        void OnPusherTriggered();
        void SetConveyor(Conveyor* conveyor);
        bool IsInPushWindow() const { return passedTriggerCount == FoodCanBePushedTriggerIndex; }
        bool IsPastPushWindow() const { return passedTriggerCount > FoodCanBePushedTriggerIndex; }

    private:
        // Compared with passedTriggerCount: the follower reports a crossing without saying
        // which trigger it was, so the count is the only way to tell them apart.
        static constexpr int PlayerEyesStartTrackTriggerIndex = 1;
        static constexpr int FoodCanBePushedTriggerIndex = 2;
        static constexpr int PlayerEyesStopTrackTriggerIndex = 4;
        static constexpr int LastTriggerIndex = 4;

        int passedTriggerCount = 0;
        Conveyor* conveyor = nullptr;
        // Filled on entry, in the middle of a frame: its room is made up front.
        Tessel::Subscriptions subscriptions{1};
    };

    class FoodStateMoveToStomach : public FoodState {
    public:
        using FoodState::FoodState;

        void OnEnter() override;
    };

    class FoodStatePushWhileVomiting : public FoodState {
    public:
        using FoodState::FoodState;

        void OnEnter() override;
        void OnContactEnter(const Engine::Collision& collision) override;

    private:
        bool isParticlePlayed = false;
    };

    class FoodStateInPool : public FoodState {
    public:
        using FoodState::FoodState;

        void OnEnter() override;
    };

    // Settings
    bool isHealhty = false;

    // Called by the food manager before the pool activates the item.
    void PutOnConveyor(Conveyor* conveyor);
    void OnReturned() override;

    // Riding the belt and not yet past the push window: the pusher can still take it.
    bool IsRidingToPusher() const;
    // Where on the belt's path it rides, 0 at the start to 1 at the end.
    double GetPathPercent() const;
    // How many items ride inside the push window right now, over the whole belt.
    static int GetInPushWindowCount() { return s_inPushWindowCount; }

protected:
    void Awake() override;
    // Leaves the current state, so an item destroyed on the belt stops hearing the pusher.
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void OnTriggerCross();

    Engine::SplineFollower* splineFollower = nullptr;
    Engine::Rigidbody* body = nullptr;
    const GameSettings* settings = nullptr;

    static inline int s_inPushWindowCount = 0;

    Tessel::StateMachine<FoodState> stateMachine;
    FoodStateOnConveyor stateOnConveyor{this};
    FoodStateMoveToStomach stateMoveToStomach{this};
    FoodStatePushWhileVomiting statePushWhileVomiting{this};
    FoodStateInPool stateInPool{this};
};

// The sixteen kinds, one class each so that every kind's templates get a pool of their own.
// The digits spell the food type id (FoodManager's table); ids from 100 on are junk.
class Food000 final : public Food {};
class Food001 final : public Food {};
class Food010 final : public Food {};
class Food011 final : public Food {};
class Food012 final : public Food {};
class Food013 final : public Food {};
class Food020 final : public Food {};
class Food021 final : public Food {};
class Food022 final : public Food {};
class Food030 final : public Food {};
class Food031 final : public Food {};
class Food032 final : public Food {};
class Food100 final : public Food {};
class Food101 final : public Food {};
class Food102 final : public Food {};
class Food103 final : public Food {};

}  // namespace Gulpo
