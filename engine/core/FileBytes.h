#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The whole of a file's bytes, as text or as data, read only from a regular file (a link is
// followed to one) of at most `most` bytes; each caller gives the bound that suits its kind of
// file, so a huge or endless file in its place costs no memory. The file is opened without
// waiting, so a FIFO or a device there is refused at once instead of stalling the read.
// Otherwise none, and `why` (when given) says so in words that follow the file's name:
// "cannot be read (permission denied)", "is a FIFO; expected a regular file",
// "is 21474836480 bytes; expected at most 4194304".
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t most,
                                         std::string* why = nullptr);
std::optional<std::vector<std::uint8_t>> ReadFileData(const std::string& path, std::size_t most,
                                                      std::string* why = nullptr);

}  // namespace Engine
