#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// 32-bit FNV-1a of a name: the same number on every run and every platform, which is what
// property and parameter identifiers need.
constexpr int StableHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace Engine
