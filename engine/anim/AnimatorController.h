#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

enum class AnimatorControllerParameterType { Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    bool defaultBool = false;
};

// If: the bool is true, or the trigger is set. IfNot: the bool is false.
enum class AnimatorConditionMode { If, IfNot };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;  // the parameter's name hash
};

class AnimatorState;

// Leaves for `destinationState` at once (no blending) in the first animator update in which
// every condition holds and, with `hasExitTime`, the state's normalized time has reached
// `exitTime`. A transition with neither conditions nor exit time never fires. Triggers in the
// conditions are consumed when it fires.
struct AnimatorStateTransition {
    AnimatorState* destinationState = nullptr;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // For transitions from any state: whether it may fire while already in its destination.
    bool canTransitionToSelf = true;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, std::string_view parameter);
};

// A state plays its clip (none: it holds the recorded pose) at `speed`.
class AnimatorState {
public:
    AnimatorState(std::string name, std::shared_ptr<const AnimationClip> motion);
    AnimatorState(const AnimatorState&) = delete;
    AnimatorState& operator=(const AnimatorState&) = delete;

    const std::string& name() const { return name_; }
    int nameHash() const { return nameHash_; }
    const AnimationClip* motion() const { return motion_.get(); }
    float speed = 1.0f;

    // Checked in the order they were added; the first that can fire does.
    AnimatorStateTransition& AddTransition(AnimatorState* destination);
    const std::vector<std::unique_ptr<AnimatorStateTransition>>& transitions() const {
        return transitions_;
    }

private:
    std::string name_;
    int nameHash_;
    std::shared_ptr<const AnimationClip> motion_;
    std::vector<std::unique_ptr<AnimatorStateTransition>> transitions_;
};

// States, transitions and parameters, built in code once and shared by every animator that
// plays them. Finish building it before handing it to an animator: animators size their
// parameters and bindings from it when they get it.
class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    void AddParameter(std::string name, AnimatorControllerParameterType type,
                      bool defaultBool = false);
    // The first state added is the default state until another is chosen.
    AnimatorState* AddState(std::string name, std::shared_ptr<const AnimationClip> motion = {});
    void SetDefaultState(AnimatorState* state) { defaultState_ = state; }
    AnimatorState* defaultState() const { return defaultState_; }
    // Checked before the current state's own transitions.
    AnimatorStateTransition& AddAnyStateTransition(AnimatorState* destination);

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<std::unique_ptr<AnimatorState>>& states() const { return states_; }
    const std::vector<std::unique_ptr<AnimatorStateTransition>>& anyStateTransitions() const {
        return anyStateTransitions_;
    }
    // Index into parameters() or states(); -1 when absent.
    int FindParameter(int nameHash) const;
    int IndexOf(const AnimatorState* state) const;

private:
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<std::unique_ptr<AnimatorState>> states_;
    std::vector<std::unique_ptr<AnimatorStateTransition>> anyStateTransitions_;
    AnimatorState* defaultState_ = nullptr;
};

}  // namespace Engine
