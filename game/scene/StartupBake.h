#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/BakedData.h"

namespace Gulpo {

// What the game's start-up and first frames make that the bake can hold, and that the bake in
// use (if any) lacks, made as the game makes it: the game booted from `assets` in a world of its
// own while the bake records (the screens' sprites), then the glyph fields of every text the
// game shows. The baker calls it with no bake in use and writes what it returns; a test makes
// it again and compares. The glyphs are those of every language of the catalogs, or of
// `languages` alone when given (the page's bake holds English only: it fetches a language's own
// glyphs when the player picks it, and makes its fields then).
Engine::BakedData::Entries MakeStartupData(const std::filesystem::path& assets,
                                           const std::vector<std::string>& languages = {});

}  // namespace Gulpo
