/*
 * Holds keyframe curves and samples them at a given time. SetCurve keeps the keys sorted and the
 * clip length up to date; a player turns its state time into clip time with ClipTime and passes
 * that to Evaluate, which relies on the sorting.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Engine {

void AnimationClip::SetCurve(std::string path, AnimatedProperty property,
                             std::vector<Keyframe> keys) {
    // Stable, so keys at the same time keep the order given: the value runs up to the first of
    // them and jumps to the last.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    auto same = [&](const Curve& c) { return c.path == path && c.property == property; };
    if (auto it = std::find_if(curves_.begin(), curves_.end(), same); it != curves_.end()) {
        it->keys = std::move(keys);
    } else {
        curves_.push_back({std::move(path), property, std::move(keys)});
    }
    // Rebuilt from all curves, since the one just replaced may have been the longest.
    length_ = 0.0f;
    for (const Curve& c : curves_) {
        if (!c.keys.empty()) {
            length_ = std::max(length_, c.keys.back().time);
        }
    }
}

float AnimationClip::ClipTime(float stateTime) const {
    if (length_ <= 0.0f) {
        return 0.0f;
    }
    return isLooping_ ? Mathf::Repeat(stateTime, length_) : std::min(stateTime, length_);
}

Vector3 AnimationClip::Evaluate(const Curve& curve, float time) {
    const std::vector<Keyframe>& keys = curve.keys;
    if (keys.empty()) {
        return Vector3::zero();
    }
    // The first key strictly later than `time`, so the division below is never by zero. With keys
    // at 0 and 2, time 0.5 gives the factor 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys.begin()) {
        return keys.front().value;
    }
    if (next == keys.end()) {
        return keys.back().value;
    }
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    return Vector3::LerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
}

}  // namespace Engine
