#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The whole of a file's bytes, or none when it cannot be opened or read to its end: as text, or
// as data.
std::optional<std::string> ReadFileBytes(const std::string& path);
std::optional<std::vector<std::uint8_t>> ReadFileData(const std::string& path);

}  // namespace Engine
