#pragma once

#include "framework/core/PoolableElement.h"

namespace Gulpo {

// A collectable coin: worth one coin when the character walks into it. Needs a trigger box
// collider and a kinematic rigid body on its object; Awake makes sure of both.
class Coin : public Tessel::Core::PoolableElement {
protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void OnValidate();
};

}  // namespace Gulpo
