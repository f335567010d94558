#include "game/rules/Food.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineFollower.h"
#include "framework/core/Events.h"
#include "framework/core/Extensions.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/rules/BamParticle.h"
#include "game/rules/Conveyor.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

using Tessel::Events;
using Tessel::Core::PoolsManager;

namespace {

// How long an item takes to shrink away, at the stomach or after being flung.
constexpr float ShrinkTime = 0.15f;

}  // namespace

// --- Food ----------------------------------------------------------------------------------

void Food::Awake() {
    splineFollower = GetComponent<Engine::SplineFollower>();
    body = GetComponent<Engine::Rigidbody>();
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    // Kept for the whole life of the item: the states decide what a crossing means.
    splineFollower->onTriggerCrossed = [this](const Engine::SplineTrigger&) { OnTriggerCross(); };
}

void Food::OnDestroy() {
    stateMachine.Exit();
    PoolableElement::OnDestroy();
}

void Food::PutOnConveyor(Conveyor* conveyor) {
    stateOnConveyor.SetConveyor(conveyor);
    stateMachine.ChangeState(stateOnConveyor);
}

void Food::OnReturned() {
    PoolableElement::OnReturned();
    stateMachine.ChangeState(stateInPool);
}

bool Food::IsRidingToPusher() const {
    return stateMachine.Current() == &stateOnConveyor && !stateOnConveyor.IsPastPushWindow();
}

double Food::GetPathPercent() const {
    return splineFollower->percent();
}

void Food::OnCollisionEnter(const Engine::Collision& collision) {
    if (FoodState* state = stateMachine.Current()) {
        state->OnContactEnter(collision);
    }
}

void Food::OnTriggerCross() {
    if (FoodState* state = stateMachine.Current()) {
        state->OnTriggerCross();
    }
}

// --- FoodStateOnConveyor -------------------------------------------------------------------

void Food::FoodStateOnConveyor::SetConveyor(Conveyor* conveyor_) {
    conveyor = conveyor_;
}

void Food::FoodStateOnConveyor::OnEnter() {
    passedTriggerCount = 0;
    host->body->SetKinematic(true);
    Engine::SplineFollower* follower = host->splineFollower;
    follower->follow = true;
    follower->followSpeed = host->settings->GetFoodSpeed();
    follower->SetSpline(conveyor->spline);
    follower->RebuildImmediate();
    follower->SetPercent(0.0, false, false);
    follower->onEndReached = [this](double end) { OnEndReached(end); };
    subscriptions.Add(Events::PusherTriggered, {this, &FoodStateOnConveyor::OnPusherTriggered});
}

// An item taken from inside the window (pushed, or back to its pool at a reset) leaves it too.
void Food::FoodStateOnConveyor::OnExit() {
    if (IsInPushWindow()) {
        --s_inPushWindowCount;
    }
    host->splineFollower->onEndReached = nullptr;
    subscriptions.Clear();
}

// The fourth trigger stops the eyes before it counts the item as passed, so the eyes have let
// go of an item by the time the level can be declared won.
void Food::FoodStateOnConveyor::OnTriggerCross() {
    if (IsInPushWindow()) {
        --s_inPushWindowCount;
    }
    ++passedTriggerCount;
    if (IsInPushWindow()) {
        ++s_inPushWindowCount;
    }
    if (passedTriggerCount == PlayerEyesStartTrackTriggerIndex) {
        Events::PlayerEyesStartTrackFood.Call(host);
    } else if (passedTriggerCount == PlayerEyesStopTrackTriggerIndex) {
        Events::PlayerEyesStopTrackFood.Call(host);
    }
    if (passedTriggerCount == LastTriggerIndex) {
        Events::FoodPassedLastTrigger.Call(host);
    }
}

void Food::FoodStateOnConveyor::OnPusherTriggered() {
    if (passedTriggerCount != FoodCanBePushedTriggerIndex) {
        return;
    }
    if (!PlayerManager::GetPlayer()->IsVomiting()) {
        host->stateMachine.ChangeState(host->stateMoveToStomach);
    } else if (host->settings->pushFoodWhileVomiting) {
        host->stateMachine.ChangeState(host->statePushWhileVomiting);
    }
}

void Food::FoodStateOnConveyor::OnEndReached(double /*end*/) {
    PoolsManager::ReturnElement(host);
}

// --- FoodStateMoveToStomach ----------------------------------------------------------------

// The stomach point is sampled once: a character that moves during the flight is not followed.
// The body stays kinematic, so the flight is the tween's alone.
void Food::FoodStateMoveToStomach::OnEnter() {
    host->splineFollower->follow = false;
    Engine::Vector3 target = PlayerManager::GetPlayer()->stomachPoint->position();
    float duration = Engine::Vector3::Distance(host->GetPosition(), target) /
                     host->settings->foodMoveToStomachSpeed;
    Food* food = host;
    host->Sequence({
        host->Move(target, duration).SetEase(Engine::Ease::OutSine),
        host->OnFinish([food] { PlayerManager::GetPlayer()->OnEatFood(food); }),
        host->Scale(0.0f, ShrinkTime).SetEase(Engine::Ease::InSine),
        // The item is home before the eyes hear it is gone.
        host->OnFinish([food] {
            PoolsManager::ReturnElement(food);
            Events::PlayerEyesStopTrackFood.Call(food);
        }),
    });
}

// --- FoodStatePushWhileVomiting ------------------------------------------------------------

void Food::FoodStatePushWhileVomiting::OnEnter() {
    isParticlePlayed = false;
    host->splineFollower->follow = false;
    Engine::Vector3 stomach = PlayerManager::GetPlayer()->stomachPoint->position();
    Engine::Vector3 direction = (stomach - host->GetPosition()).normalized();
    host->body->SetKinematic(false);
    ResetVelocity(host->body);
    host->body->AddForce(direction * host->settings->foodPushForce);
    Food* food = host;
    host->Sequence({
        host->Delay(host->settings->foodPushDelay),
        host->Scale(0.0f, ShrinkTime).SetEase(Engine::Ease::InSine),
        host->OnFinish([food] { PoolsManager::ReturnElement(food); }),
    });
    Events::PlayerEyesStopTrackFood.Call(host);
    Events::FoodPushedWhileVomiting.Call(host);
}

void Food::FoodStatePushWhileVomiting::OnContactEnter(const Engine::Collision& collision) {
    if (!host->settings->foodPushWithParticle || isParticlePlayed) {
        return;
    }
    if (collision.transform->root()->gameObject()->GetComponent<Character>() == nullptr) {
        return;
    }
    isParticlePlayed = true;
    Engine::Vector3 point = collision.GetContact(0).point;
    // The untyped call: the typed one wraps the callback in a second one too large to keep
    // inline, which would allocate on every impact.
    PoolsManager::RetrieveElement(typeid(BamParticle), [point](Tessel::Core::PoolableElement* p) {
        static_cast<BamParticle*>(p)->SetPosition(point);
    });
}

// --- FoodStateInPool -----------------------------------------------------------------------

// Back to full size and out of the physics, so the next use starts like the first.
void Food::FoodStateInPool::OnEnter() {
    host->body->SetKinematic(true);
    host->SetScale(1.0f);
}

}  // namespace Gulpo
