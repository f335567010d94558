#pragma once

#include <optional>
#include <string>

namespace Engine {

// The whole of a file's bytes, or none when it cannot be opened or read to its end.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace Engine
