/*
 * Reads a file in binary through one template that fills either a string or a byte vector.
 */
#include "engine/core/FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Engine {

namespace {

// Read in chunks appended whole: a byte-by-byte copy is slow in the page's small-size build.
template <typename Bytes>
std::optional<Bytes> ReadWhole(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        return std::nullopt;
    }
    Bytes bytes;
    char chunk[16384];
    std::size_t got = 0;
    // A file of 40000 bytes arrives as 16384, 16384 and 7232, each written at offset `had`: 0,
    // 16384, 32768.
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        const std::size_t had = bytes.size();
        bytes.resize(had + got);
        std::copy(chunk, chunk + got, reinterpret_cast<char*>(bytes.data()) + had);
    }
    // fread gives 0 both at the end and on an error; only the latter discards what was read. An
    // empty file yields empty bytes, not none.
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
    return ReadWhole<std::string>(path);
}

std::optional<std::vector<std::uint8_t>> ReadFileData(const std::string& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

}  // namespace Engine
