#pragma once

#include <initializer_list>
#include <string_view>

namespace Engine {

// The fixed table of named layers: Default 0, TransparentFX 1, Ignore Raycast 2, Water 4, UI 5.
struct LayerMask {
    static constexpr int Default = 0;
    static constexpr int UI = 5;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name.
    static std::string_view LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace Engine
