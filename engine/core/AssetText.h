#pragma once

#include <string>

#include "engine/core/AssetValue.h"

namespace Engine {

// The value of an asset file's JSON text, or AssetError naming `display` (the file) and the line
// and column at fault: a syntax error, a key given twice in one object, more than `maxNesting`
// lists and objects inside each other (checked on the text, before the parser meets them) or a
// number no double holds. Only the native game reads text; the page reads the data pack.
AssetValue ParseAssetText(const std::string& display, const std::string& text, int maxNesting);

}  // namespace Engine
