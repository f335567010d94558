#pragma once

// What the screenshot planners share: they play the first level headless as `gulpo --screenshot`
// will replay it, and print the frames and taps of the moments to shoot.

#include <string>
#include <vector>

#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"

namespace ShotPlan {

// The first component of type T in the world whose object is active, or null.
template <typename T>
T* Shown(const Engine::World& world) {
    T* found = Engine::FindObjectOfType<T>(world, true);
    return found && found->gameObject()->activeSelf() ? found : nullptr;
}

// The tap frames before `before`, separated by commas, as --taps takes them.
inline std::string TapList(const std::vector<int>& frames, int before) {
    std::string list;
    for (int frame : frames) {
        if (frame < before) {
            list += (list.empty() ? "" : ",") + std::to_string(frame);
        }
    }
    return list;
}

// The --taps option for a shot at frame `before`, or nothing when no tap comes before it.
inline std::string TapsOption(const std::vector<int>& frames, int before) {
    const std::string list = TapList(frames, before);
    return list.empty() ? "" : " --taps " + list;
}

}  // namespace ShotPlan
