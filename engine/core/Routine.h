#pragma once

#include <cstdint>

#include "engine/core/Function.h"

namespace Engine {

// One step of a frame-stepped routine; returns true to be stepped again next frame.
// Room for a routine that carries a callback of its own (a delayed action) without the heap.
using Routine = Function<bool(), 96>;

struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Engine
