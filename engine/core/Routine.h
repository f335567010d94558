#pragma once

#include <cstdint>

#include "engine/core/Function.h"

namespace Engine {

// One step of a frame-stepped routine; returns true to be stepped again next frame.
using Routine = Function<bool()>;

struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Engine
