#pragma once

#include "framework/core/AutoReturnablePoolableParticle.h"

namespace Gulpo {

// The impact of a food item flung at a vomiting character. Its own class only so that it gets
// a pool of its own; the food that fetches one never returns it, the next level reset does.
class BamParticle final : public Tessel::Core::AutoReturnablePoolableParticle {};

}  // namespace Gulpo
