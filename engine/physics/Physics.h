#pragma once

// The physics API: rigid bodies, colliders and what their callbacks receive. The simulation
// runs by itself in every fixed step of the world once a collider or body is enabled.
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
