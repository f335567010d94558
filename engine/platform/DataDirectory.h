#pragma once

#include <filesystem>

namespace Engine {

// Where the game keeps the player's files: $XDG_DATA_HOME/gulpo, else ~/.local/share/gulpo.
// A relative XDG_DATA_HOME is ignored, as the XDG rules say. Throws std::runtime_error when
// neither variable gives a place. The folder is not created here.
std::filesystem::path DefaultDataDirectory();

}  // namespace Engine
