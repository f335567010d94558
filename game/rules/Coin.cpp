#include "game/rules/Coin.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/character/Character.h"

namespace Gulpo {

using Tessel::Events;

void Coin::Awake() {
    OnValidate();
}

// A coin is picked up by walking into it, so it never moves by physics and never pushes back.
void Coin::OnValidate() {
    Engine::GameObject* object = gameObject();
    auto* box = object->GetComponent<Engine::BoxCollider>();
    if (!box) {
        box = object->AddComponent<Engine::BoxCollider>();
    }
    box->SetTrigger(true);
    auto* body = object->GetComponent<Engine::Rigidbody>();
    if (!body) {
        body = object->AddComponent<Engine::Rigidbody>();
    }
    body->SetKinematic(true);
}

void Coin::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetComponent<Character>()) {
        return;
    }
    Events::CoinPickUp.Call(this);
    Events::RequestContiniousRigidVibration.Call();
    Tessel::Core::PoolsManager::ReturnElement(this);
}

}  // namespace Gulpo
