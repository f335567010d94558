#include "game/presentation/JunkMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "framework/core/StateMachineCamera.h"

namespace Gulpo {

bool JunkMark::IsOn() {
    return Engine::Prefs::GetInt(StoredKey, 0) == 1;
}

void JunkMark::Toggle() {
    Engine::Prefs::SetInt(StoredKey, IsOn() ? 0 : 1);
    Changed.Call();
}

// Subscribed for the item's whole life, pooled or not, so that a switch flipped while the item
// waits in its pool is already right when it comes out.
void JunkMark::Awake() {
    subscriptions.Add(Changed, {this, &JunkMark::Refresh});
}

void JunkMark::OnEnable() {
    Refresh();
}

void JunkMark::Refresh() {
    badge->gameObject()->SetActive(IsOn());
}

// Upright over the item whichever way the item turns, and facing the camera wherever it is.
void JunkMark::LateUpdate() {
    if (!badge->gameObject()->activeSelf()) {
        return;
    }
    badge->SetPosition(transform()->position() + Engine::Vector3{0.0f, lift, 0.0f});
    if (Engine::Camera* camera = Tessel::Core::StateMachineCamera::Camera()) {
        badge->SetRotation(camera->transform()->rotation());
    }
}

}  // namespace Gulpo
