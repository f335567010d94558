#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>

namespace Engine {

std::filesystem::path DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "gulpo";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "gulpo";
    }
    throw std::runtime_error("no data directory: neither XDG_DATA_HOME nor HOME is set");
}

}  // namespace Engine
