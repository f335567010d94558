#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Hash.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace Engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    // Seconds played over the clip's length: its whole part counts the loops (or runs on past
    // 1 for a clip that holds its last key). A state without a clip counts one-second cycles.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;

    bool IsName(std::string_view name) const { return StableHash(name) == shortNameHash; }
};

// Plays an AnimatorController on its object: bool and trigger parameters choose the state
// through the controller's transitions, and the current state's clip drives the local position,
// rotation and scale of this object and named descendants.
//
// It updates once per frame after every Update and the routines (FramePhase::Update) with the
// scaled frame time, so a parameter set in Update takes effect in the same frame and
// LateUpdate sees, and may override, the animated pose. Per update: the state's time advances,
// at most one transition fires (any-state transitions first), and the pose is written. A
// transform property that some clip of the controller animates but the current clip does not
// is held at the pose recorded when the animator was bound.
class Animator : public Behaviour {
public:
    static constexpr int StringToHash(std::string_view name) { return StableHash(name); }

    const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Starts the controller's default state with default parameters. The pose is recorded,
    // and the animated descendants looked up, when the animator is first awake with it.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    float speed = 1.0f;
    // Off (as usual): re-enabling the animator rebinds it, so it starts from the default
    // state and pose again.
    bool keepAnimatorStateOnDisable = false;

    // Unknown parameters, or parameters of the other type, log a warning and change nothing.
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    // Stays set until a transition that needs it fires, or it is reset.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // Back to the default state at time 0, the default parameters and the pose recorded when
    // the animator was first bound (the default state's clip takes over at the next update);
    // descendants are looked up again by their paths.
    void Rebind();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        std::string path;
        AnimatedProperty property;
        Transform* target = nullptr;
        Vector3 defaultValue;
        Quaternion defaultRotation;
        bool written = false;
    };

    void Bind();
    void ResetToDefaultState();
    int FindBinding(const std::string& path, AnimatedProperty property) const;
    Transform* Resolve(const std::string& path) const;
    void RecordDefault(Binding& binding);
    int ParameterIndex(int id, AnimatorControllerParameterType type) const;
    void Step(float deltaTime);
    bool Fire(const AnimatorStateTransition& transition);
    bool CanFire(const AnimatorStateTransition& transition) const;
    float stateLength() const;
    void WritePose();
    void RestoreUnwritten();
    static void Write(Transform& target, AnimatedProperty property, const Vector3& value);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> values_;
    std::vector<Binding> bindings_;
    // For each state, the binding of each of its clip's curves (-1: nothing found there).
    std::vector<std::vector<int>> curveBindings_;
    int state_ = -1;
    float stateTime_ = 0.0f;
    bool awake_ = false;
    bool bound_ = false;
    bool wasDisabled_ = false;
    SystemHandle system_;
};

}  // namespace Engine
