#pragma once

// Colliders report their world bounds with the engine's shared box type.
#include "engine/math/Bounds.h"
