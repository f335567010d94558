#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Function.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "framework/core/Subscriptions.h"

namespace Engine {
class Graphic;
class RectTransform;
class Renderer;
}  // namespace Engine

namespace Tessel::Core {

// A colour operation on an object that has neither a UI graphic nor a renderer.
class NotImplementedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The behaviour base of nearly every component: shortcuts over its own object, tween factories,
// a registry of the sequences it runs, and the component's bus subscriptions. Disabling the
// component (or deactivating its object) kills all of its sequences without completing them;
// destroying it lets go of its subscriptions. A subclass that overrides OnDisable must call
// Base::OnDisable, and one that subscribes and overrides OnDestroy must call Base::OnDestroy.
class Base : public Engine::Behaviour {
public:
    // A component destroyed while its object is inactive gets no disable hook; its sequences
    // die here, so that none outlives the registry its on-kill callback writes to.
    ~Base() override;

    static int TesselMainColorPropertyID();
    static int TesselMainTexturePropertyID();

    // Colliders
    virtual Engine::Collider* GetCollider();
    virtual Engine::BoxCollider* GetBoxCollider();
    virtual Engine::SphereCollider* GetSphereCollider();
    virtual Engine::CapsuleCollider* GetCapsuleCollider();
    virtual void SetColliderTrigger(bool isTrigger);

    // Anchored position and rectangle size: UI objects only, anything else throws.
    virtual Engine::Vector2 GetAnchoredPosition();
    virtual float GetAnchoredPositionX();
    virtual float GetAnchoredPositionY();
    virtual void SetAnchoredPosition(Engine::Vector2 position);
    virtual void SetAnchoredPositionX(float x);
    virtual void SetAnchoredPositionY(float y);
    virtual Engine::Vector2 GetRectSize();
    virtual void SetRectSize(Engine::Vector2 size);
    virtual float GetRectHeight();
    virtual void SetRectHeight(float height);
    virtual float GetRectWidth();
    virtual void SetRectWidth(float width);

    // Rigid body
    virtual Engine::Rigidbody* GetRigidbody();
    virtual void SetRigidbodyKinematic(bool isKinematic);
    virtual void SetRigidbodyCollisionDetection(Engine::CollisionDetectionMode mode);

    // Hierarchy
    virtual void SetParent(Engine::Transform* parent);
    virtual void Unparent();
    virtual void SetSiblingIndex(int index);

    // Position, rotation and scale
    virtual Engine::Vector3 GetPosition();
    virtual float GetPositionX();
    virtual float GetPositionY();
    virtual float GetPositionZ();
    virtual Engine::Vector3 GetLocalPosition();
    virtual float GetLocalPositionX();
    virtual float GetLocalPositionY();
    virtual float GetLocalPositionZ();
    virtual Engine::Quaternion GetRotation();
    virtual Engine::Quaternion GetLocalRotation();
    virtual Engine::Vector3 GetEulerRotation();
    virtual Engine::Vector3 GetLocalEulerRotation();
    virtual float GetRotationX();
    virtual float GetRotationY();
    virtual float GetRotationZ();
    virtual float GetLocalRotationX();
    virtual float GetLocalRotationY();
    virtual float GetLocalRotationZ();
    virtual Engine::Vector3 GetScale();
    virtual float GetScaleX();
    virtual float GetScaleY();
    virtual float GetScaleZ();
    virtual void SetPosition(Engine::Vector3 position);
    virtual void SetPositionX(float x);
    virtual void SetPositionY(float y);
    virtual void SetPositionZ(float z);
    virtual void SetLocalPosition(Engine::Vector3 localPosition);
    virtual void SetLocalPositionX(float x);
    virtual void SetLocalPositionY(float y);
    virtual void SetLocalPositionZ(float z);
    virtual void SetRotation(Engine::Quaternion rotation);
    virtual void SetRotation(Engine::Vector3 eulerAngles);
    virtual void SetLocalRotation(Engine::Quaternion rotation);
    virtual void SetLocalRotation(Engine::Vector3 eulerAngles);
    virtual void SetRotationX(float x);
    virtual void SetRotationY(float y);
    virtual void SetRotationZ(float z);
    virtual void SetLocalRotationX(float x);
    virtual void SetLocalRotationY(float y);
    virtual void SetLocalRotationZ(float z);
    virtual void SetScale(Engine::Vector3 scale);
    virtual void SetScale(float scale);
    virtual void SetScale(float x, float y, float z);
    virtual void SetScaleX(float x);
    virtual void SetScaleY(float y);
    virtual void SetScaleZ(float z);

protected:
    void OnDisable() override;
    void OnDestroy() override;

public:
    // Sequence registry. Identifiers compare exactly; a sequence without one matches none.
    virtual Engine::Sequence Sequence(std::initializer_list<Engine::Tween> tweens);
    virtual void PauseSequence(std::string_view id);
    virtual void PauseSequences();
    virtual void ResumeSequence(std::string_view id);
    virtual void ResumeSequences();
    virtual void KillSequence(std::string_view id, bool complete = false);
    virtual void KillSequences(bool complete = false);
    virtual bool ContainsSequence(std::string_view id);
    virtual bool IsAnySequenceRunning();

    // Steps for sequences: an interval of `delay` seconds; a call of `tweenCallback`.
    virtual Engine::Tween Delay(float delay);
    virtual Engine::Tween OnFinish(Engine::Function<void()> tweenCallback);

    // Tweens from the current value (read when the tween starts) to `endValue`.
    virtual Engine::Tween Move(Engine::Vector3 endValue, float duration);
    virtual Engine::Tween MoveX(float endValue, float duration);
    virtual Engine::Tween MoveY(float endValue, float duration);
    virtual Engine::Tween MoveZ(float endValue, float duration);
    virtual Engine::Tween MoveLocal(Engine::Vector3 endValue, float duration);
    virtual Engine::Tween MoveLocalX(float endValue, float duration);
    virtual Engine::Tween MoveLocalY(float endValue, float duration);
    virtual Engine::Tween MoveLocalZ(float endValue, float duration);
    virtual Engine::Tween MoveAnchored(Engine::Vector2 endValue, float duration);
    virtual Engine::Tween MoveAnchoredX(float endValue, float duration);
    virtual Engine::Tween MoveAnchoredY(float endValue, float duration);
    virtual Engine::Tween Rotate(Engine::Quaternion endValue, float duration);
    virtual Engine::Tween Rotate(Engine::Vector3 endValue, float duration);
    virtual Engine::Tween RotateX(float endValue, float duration);
    virtual Engine::Tween RotateY(float endValue, float duration);
    virtual Engine::Tween RotateZ(float endValue, float duration);
    virtual Engine::Tween RotateLocal(Engine::Quaternion endValue, float duration);
    virtual Engine::Tween RotateLocal(Engine::Vector3 endValue, float duration);
    virtual Engine::Tween RotateLocalX(float endValue, float duration);
    virtual Engine::Tween RotateLocalY(float endValue, float duration);
    virtual Engine::Tween RotateLocalZ(float endValue, float duration);
    virtual Engine::Tween Scale(Engine::Vector3 endValue, float duration);
    virtual Engine::Tween Scale(float endValue, float duration);
    virtual Engine::Tween ScaleX(float endValue, float duration);
    virtual Engine::Tween ScaleY(float endValue, float duration);
    virtual Engine::Tween ScaleZ(float endValue, float duration);
    virtual Engine::Tween Fade(float endValue, float duration);
    virtual Engine::Tween Fade(float endValue, float duration, int propertyID);
    virtual Engine::Tween Color(Engine::Color endValue, float duration);
    virtual Engine::Tween Color(Engine::Color endValue, float duration, int propertyID);
    // Fades every active text, then every active image, of this object and its descendants;
    // `onFinish` runs `duration` seconds later, also when nothing was found.
    virtual void FadeAll(float endValue, float duration, Engine::Ease ease = Engine::Ease::Linear,
                         Engine::Function<void()> onFinish = nullptr);
    virtual Engine::Tween DoRectHeight(float endValue, float duration);
    virtual Engine::Tween DoRectWidth(float endValue, float duration);

    // Colour of the UI graphic on this object, else of the renderer's own material.
    virtual float GetFade();
    virtual float GetFade(int propertyID);
    virtual void SetFade(float fade);
    virtual void SetFade(float fade, int propertyID);
    virtual Engine::Color GetColor();
    virtual Engine::Color GetColor(int propertyID);
    virtual void SetColor(Engine::Color color);
    virtual void SetColor(Engine::Color color, int propertyID);
    virtual void SetFadeAll(float value);

    void Activate();
    void Deactivate();
    // Runs `action` once, in the first frame at least `delay` seconds later (never in the frame
    // of the call, also for 0); not a registered sequence, so KillSequences leaves it alone.
    // On real time (`timeIndependent`) it counts none of the time the game spends paused.
    Engine::RoutineHandle DelayAction(float delay, Engine::Function<void()> action,
                                      bool timeIndependent = true);

protected:
    std::vector<Engine::Sequence> sequences;
    // Made where the component subscribes (mostly Awake) and let go when it is destroyed; one
    // that listens only while enabled clears them in OnDisable.
    Subscriptions subscriptions;

private:
    void KillRegistered(bool complete);
    void ValidateSequences() const;
    Engine::RectTransform* RequireRect();
    Engine::Renderer* RequireRenderer();
    Engine::Graphic* FindGraphic();
};

}  // namespace Tessel::Core
