/*
 * Resolves layer names through one fixed table in which a name's index is its layer number, and
 * combines the numbers into bit masks.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace Engine {

namespace {

constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold "", so without this test an empty name would match slot 3.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(kNames.size()); ++i) {
        if (kNames[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < static_cast<int>(kNames.size()) ? kNames[layer] : "";
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) {
            // "Water" (4) and "UI" (5) give 16 | 32 = 48.
            mask |= 1 << layer;
        }
    }
    return mask;
}

}  // namespace Engine
