#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

// The transform values a clip can drive. Rotations are keyed as local Euler angles (degrees)
// and interpolated per angle, so a key at 350 followed by one at 10 turns the long way round;
// key the angles as -10 and 10 to turn through 0.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct Keyframe {
    float time = 0.0f;
    Vector3 value;
};

// Keyframed transform values over time, shared by every animator state that plays it. Between
// keys the value is interpolated linearly; before the first and after the last key it holds.
class AnimationClip {
public:
    struct Curve {
        // Of the animated object relative to the animator's: "" for the animator's own object,
        // else child names separated by '/' (as Transform::Find takes them).
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        std::vector<Keyframe> keys;
    };

    explicit AnimationClip(std::string name, bool isLooping = false)
        : name_(std::move(name)), isLooping_(isLooping) {}

    const std::string& name() const { return name_; }
    bool isLooping() const { return isLooping_; }
    void SetLooping(bool looping) { isLooping_ = looping; }
    // The time of the last key over all curves.
    float length() const { return length_; }

    // Replaces the curve of the same path and property, if any. Keys are sorted by time.
    void SetCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    const std::vector<Curve>& curves() const { return curves_; }

    // The clip's own time for a state that has played it for `stateTime` seconds: wrapped when
    // looping, held at the end otherwise.
    float ClipTime(float stateTime) const;
    static Vector3 Evaluate(const Curve& curve, float time);

private:
    std::string name_;
    bool isLooping_;
    float length_ = 0.0f;
    std::vector<Curve> curves_;
};

}  // namespace Engine
