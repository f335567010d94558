#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/AssetValue.h"

namespace Engine {

// One asset file as the loader read it: its path inside the asset folder ("levels/level03.json")
// and its value.
struct AssetFile {
    std::string path;
    AssetValue value;

    bool operator==(const AssetFile&) const = default;
};

// The asset files of a folder in one binary file, written at build time from the values the
// loader read and checked (gulpo_bake), so that the page loads its assets without parsing JSON.
// It holds values, not classes: any asset class reads from it as it reads from its JSON file.
//
// The file, all numbers little-endian:
//   "GULPPACK"                8 bytes
//   format                    u32, kFormat
//   body size                 u64, the bytes after the header
//   body checksum             u64, BakedData::Checksum of those bytes
//   file count                u32, then each file: its path (u32 length, bytes) and its value
// A value is a u8 of its AssetValue::Type, then: a boolean a u8 of 0 or 1, an integer an i64,
// an unsigned integer a u64, a float an f64, a string its length (u32) and bytes, a list its
// count (u32) and values, an object its count (u32) and, sorted by key, each key as a string
// and its value.
namespace AssetPack {

inline constexpr std::uint32_t kFormat = 1;
// The most bytes a pack may hold, checked before it is read: the game's is about 30 KB.
inline constexpr std::size_t kMostFileBytes = std::size_t{4} << 20;

std::vector<std::uint8_t> Pack(const std::vector<AssetFile>& files);

// The files of a pack, sorted by path, or false with `why` (words that follow the file's name):
// anything but a whole pack of this format is refused whole.
bool Unpack(std::span<const std::uint8_t> bytes, std::vector<AssetFile>& files, std::string& why);

}  // namespace AssetPack

}  // namespace Engine
