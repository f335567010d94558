#pragma once

#include <filesystem>

#include "engine/core/BakedData.h"

namespace Gulpo {

// What the game's start-up makes that the bake can hold, made the way start-up makes it: the
// game booted from `assets` in a world of its own while the bake records (the screens' sprites,
// the character's and the scene's models), then the models of every food kind, which the pools
// make as levels need them. What the process made before is cached and not made again, so the
// baker calls this first thing. The baker writes it; a test makes it again and compares.
Engine::BakedData::Entries MakeStartupData(const std::filesystem::path& assets);

}  // namespace Gulpo
