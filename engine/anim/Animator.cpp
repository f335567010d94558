/*
 * Plays a controller's states on an object and its descendants by writing local transform values
 * each frame. Bind makes one binding for each animated path and property and records its resting
 * value. Step then advances the state's time, lets at most one transition fire and has WritePose
 * sample the clip and put every other binding back to rest. state_ indexes both the controller's
 * states and curveBindings_, and values_ runs parallel to the controller's parameters, so the
 * controller must keep its shape while it is in use.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Stands in when there is no clip or its length is zero, so normalized time never divides by zero.
// With both speeds at 1, an exit time of 0.5 is then reached after half a second.
constexpr float kClipLessStateLength = 1.0f;

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The old bindings belong to the previous controller's clips. Once they are dropped, Bind
    // records the pose the object has at that moment as the new resting pose.
    bound_ = false;
    bindings_.clear();
    curveBindings_.clear();
    ResetToDefaultState();
    if (awake_) {
        Bind();
    }
}

void Animator::Awake() {
    // SetController may come before or after this; with the flag, whichever comes second does the
    // binding.
    awake_ = true;
    Bind();
}

void Animator::OnEnable() {
    // The first enabling follows no OnDisable, so parameters set before it survive.
    if (wasDisabled_ && !keepAnimatorStateOnDisable) {
        Rebind();
    }
    // The callback holds a bare `this`; OnDisable has to remove it before the animator goes away.
    system_ = World::Current().AddSystem(FramePhase::Update, [this] { Step(Time::deltaTime()); });
}

void Animator::OnDisable() {
    World::Current().RemoveSystem(system_);
    wasDisabled_ = true;
}

void Animator::ResetToDefaultState() {
    values_.clear();
    state_ = -1;
    stateTime_ = 0.0f;
    if (!controller_) {
        return;
    }
    for (const AnimatorControllerParameter& p : controller_->parameters()) {
        // A trigger starts unset even if its defaultBool is true.
        values_.push_back(p.type == AnimatorControllerParameterType::Bool && p.defaultBool);
    }
    // Without a default state this is -1, and Step then does nothing.
    state_ = controller_->IndexOf(controller_->defaultState());
}

// Every (path, property) that any clip animates gets one binding, so a state that does not
// animate it can put it back to its recorded value.
void Animator::Bind() {
    // Binding twice would record an animated pose as the resting one, so a second call returns at
    // once.
    if (!controller_ || bound_) {
        return;
    }
    for (const auto& state : controller_->states()) {
        // Added before the clip is checked: a state without one still needs its empty list, or
        // later states would find the wrong entry.
        std::vector<int>& curves = curveBindings_.emplace_back();
        if (!state->motion()) {
            continue;
        }
        for (const AnimationClip::Curve& curve : state->motion()->curves()) {
            int index = FindBinding(curve.path, curve.property);
            if (index < 0) {
                index = static_cast<int>(bindings_.size());
                Binding& b = bindings_.emplace_back();
                b.path = curve.path;
                b.property = curve.property;
                b.target = Resolve(curve.path);
                RecordDefault(b);
                // Reached only for a new binding, so clips that share a missing path and property
                // warn once. The binding is kept, so `curves` still matches the clip's curves one
                // to one.
                if (!b.target) {
                    Log::Warning("animator on \"" + gameObject()->name() + "\": clip \"" +
                                 state->motion()->name() + "\" animates \"" + curve.path +
                                 "\", which is not below it");
                }
            }
            curves.push_back(index);
        }
    }
    bound_ = true;
}

int Animator::FindBinding(const std::string& path, AnimatedProperty property) const {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].path == path && bindings_[i].property == property) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Transform* Animator::Resolve(const std::string& path) const {
    return path.empty() ? transform() : transform()->Find(path);
}

void Animator::RecordDefault(Binding& b) {
    if (!b.target) {
        return;
    }
    switch (b.property) {
        case AnimatedProperty::LocalPosition:
            b.defaultValue = b.target->localPosition();
            break;
        case AnimatedProperty::LocalEulerAngles:
            // Kept as a quaternion, so that restoring it does not go through Euler angles.
            b.defaultRotation = b.target->localRotation();
            break;
        case AnimatedProperty::LocalScale:
            b.defaultValue = b.target->localScale();
            break;
    }
}

void Animator::Rebind() {
    if (!controller_) {
        return;
    }
    Bind();
    ResetToDefaultState();
    for (Binding& b : bindings_) {
        Transform* found = Resolve(b.path);
        // Another object under the same path gets its own resting value recorded. The same object
        // keeps the old record, as its present values may come from a clip.
        if (found != b.target) {
            b.target = found;
            RecordDefault(b);
        }
        // With every flag cleared, RestoreUnwritten covers all bindings and not just those the
        // last clip left out.
        b.written = false;
    }
    RestoreUnwritten();
}

int Animator::ParameterIndex(int id, AnimatorControllerParameterType type) const {
    int index = controller_ ? controller_->FindParameter(id) : -1;
    // Without a controller the index is -1, and the test stops before controller_ is used.
    if (index < 0 || controller_->parameters()[index].type != type) {
        const char* kind = type == AnimatorControllerParameterType::Bool ? "bool" : "trigger";
        Log::Warning("animator on \"" + gameObject()->name() + "\" has no " + kind +
                     " parameter with hash " + std::to_string(id));
        return -1;
    }
    return index;
}

void Animator::SetBool(int id, bool value) {
    if (int i = ParameterIndex(id, AnimatorControllerParameterType::Bool); i >= 0) {
        values_[i] = value;
    }
}

bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, AnimatorControllerParameterType::Bool);
    return i >= 0 && values_[i];
}

void Animator::SetTrigger(int id) {
    if (int i = ParameterIndex(id, AnimatorControllerParameterType::Trigger); i >= 0) {
        values_[i] = true;
    }
}

void Animator::ResetTrigger(int id) {
    if (int i = ParameterIndex(id, AnimatorControllerParameterType::Trigger); i >= 0) {
        values_[i] = false;
    }
}

// Needs a controller and a state_ that is not negative, which the callers check. The result is
// always above zero.
float Animator::stateLength() const {
    const AnimationClip* clip = controller_->states()[state_]->motion();
    return clip && clip->length() > 0.0f ? clip->length() : kClipLessStateLength;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (!controller_ || state_ < 0) {
        return {};
    }
    const AnimatorState& state = *controller_->states()[state_];
    const float length = stateLength();
    return {state.nameHash(), stateTime_ / length, length,
            state.motion() && state.motion()->isLooping()};
}

void Animator::Step(float deltaTime) {
    if (!bound_ || state_ < 0) {
        return;
    }
    const AnimatorState& state = *controller_->states()[state_];
    // Time advances before the transitions are tested, so an exit time reached in this frame
    // counts in this frame.
    stateTime_ += deltaTime * speed * state.speed;
    bool fired = false;
    for (const auto& t : controller_->anyStateTransitions()) {
        // With canTransitionToSelf off, a bool that stays true does not restart the destination
        // state every frame.
        if (!fired && (t->canTransitionToSelf || t->destinationState != &state)) {
            fired = Fire(*t);
        }
    }
    for (const auto& t : state.transitions()) {
        if (!fired) {
            fired = Fire(*t);
        }
    }
    // After a transition this already samples the new state, at time 0.
    WritePose();
}

bool Animator::CanFire(const AnimatorStateTransition& t) const {
    if (t.conditions.empty() && !t.hasExitTime) {
        return false;
    }
    // stateTime_ is not wrapped for looping clips, so an exit time of 2.5 means halfway through
    // the third loop.
    if (t.hasExitTime && stateTime_ / stateLength() < t.exitTime) {
        return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        int i = controller_->FindParameter(c.parameter);
        // A parameter the controller does not have reads as false: it blocks If and satisfies
        // IfNot.
        bool value = i >= 0 && values_[i];
        if (value != (c.mode == AnimatorConditionMode::If)) {
            return false;
        }
    }
    return true;
}

bool Animator::Fire(const AnimatorStateTransition& t) {
    int destination = controller_->IndexOf(t.destinationState);
    if (destination < 0 || !CanFire(t)) {
        return false;
    }
    // Triggers are cleared only once the transition is certain to fire; one that fails leaves them
    // set for others. Bools keep their value.
    for (const AnimatorCondition& c : t.conditions) {
        int i = controller_->FindParameter(c.parameter);
        if (i >= 0 &&
            controller_->parameters()[i].type == AnimatorControllerParameterType::Trigger) {
            values_[i] = false;
        }
    }
    state_ = destination;
    stateTime_ = 0.0f;
    return true;
}

// Targets are looked up by path every time, so a descendant that was destroyed or moved away
// is simply no longer written.
void Animator::WritePose() {
    for (Binding& b : bindings_) {
        b.written = false;
    }
    const AnimationClip* clip = state_ >= 0 ? controller_->states()[state_]->motion() : nullptr;
    if (clip) {
        const float time = clip->ClipTime(stateTime_);
        // Entry c here belongs to curve c of the clip, which holds only while the clip gets no new
        // curves after binding.
        const std::vector<int>& curves = curveBindings_[state_];
        for (std::size_t c = 0; c < curves.size(); ++c) {
            Binding& b = bindings_[curves[c]];
            if (Transform* target = Resolve(b.path)) {
                Write(*target, b.property, AnimationClip::Evaluate(clip->curves()[c], time));
                b.written = true;
            }
        }
    }
    RestoreUnwritten();
}

void Animator::RestoreUnwritten() {
    for (Binding& b : bindings_) {
        Transform* target = b.written ? nullptr : Resolve(b.path);
        // The recorded value belongs to the object it was read from, so a different one now found
        // under the path is left alone.
        if (!target || target != b.target) {
            continue;
        }
        if (b.property == AnimatedProperty::LocalEulerAngles) {
            target->SetLocalRotation(b.defaultRotation);
        } else {
            Write(*target, b.property, b.defaultValue);
        }
    }
}

void Animator::Write(Transform& target, AnimatedProperty property, const Vector3& value) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
            target.SetLocalPosition(value);
            break;
        case AnimatedProperty::LocalEulerAngles:
            target.SetLocalEulerAngles(value);
            break;
        case AnimatedProperty::LocalScale:
            target.SetLocalScale(value);
            break;
    }
}

}  // namespace Engine
