#pragma once

#include <string_view>

#include "engine/core/Hash.h"

namespace Engine {

struct Shader {
    // Identifier of a material property name, stable across runs.
    static constexpr int PropertyToID(std::string_view name) { return StableHash(name); }
};

}  // namespace Engine
