/*
 * Builds the graph of states, transitions and parameters that animators play. States and
 * transitions are allocated one by one, so the pointers and references handed out stay valid while
 * the lists grow. Lookups are linear, parameters by name hash and states by address, and give -1
 * when nothing matches.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Hash.h"

namespace Engine {

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode,
                                                               std::string_view parameter) {
    conditions.push_back({mode, StableHash(parameter)});
    return *this;
}

// The hash is taken from name_ because the argument has been moved from by then; name_ must stay
// declared before nameHash_.
AnimatorState::AnimatorState(std::string name, std::shared_ptr<const AnimationClip> motion)
    : name_(std::move(name)), nameHash_(StableHash(name_)), motion_(std::move(motion)) {}

AnimatorStateTransition& AnimatorState::AddTransition(AnimatorState* destination) {
    auto& t = transitions_.emplace_back(std::make_unique<AnimatorStateTransition>());
    t->destinationState = destination;
    return *t;
}

void AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type,
                                      bool defaultBool) {
    // Taken first, as the next line moves the name away.
    int hash = StableHash(name);
    parameters_.push_back({std::move(name), hash, type, defaultBool});
}

AnimatorState* AnimatorController::AddState(std::string name,
                                            std::shared_ptr<const AnimationClip> motion) {
    auto& state =
        states_.emplace_back(std::make_unique<AnimatorState>(std::move(name), std::move(motion)));
    if (!defaultState_) {
        defaultState_ = state.get();
    }
    return state.get();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(AnimatorState* destination) {
    auto& t = anyStateTransitions_.emplace_back(std::make_unique<AnimatorStateTransition>());
    t->destinationState = destination;
    return *t;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        // The hash alone decides: of two parameters with equal hashes, the one added first is
        // found.
        if (parameters_[i].nameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::IndexOf(const AnimatorState* state) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // No entry is null, so a null state gives -1.
        if (states_[i].get() == state) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace Engine
