#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Files held in memory, which ReadFileBytes and ReadFileData read before the disk: the page's
// files come in one download (gulpo.data, written by app/web/bundle.py), so it needs no file
// system of emscripten's.
//
// The bundle, numbers little-endian:
//   "GULPDATA"                8 bytes
//   file count                u32
//   each file                 u32 path length, the path, u32 size, the bytes
// A bundle cut short, longer than its files, or naming a path twice is refused whole.
class FileBundle {
public:
    // Serves the bundle's files for the rest of the run; false with `why` when it cannot.
    static bool Use(std::vector<std::uint8_t> bytes, std::string& why);
    static void UseNone();
    // Serves one more file, or a new version of one, from now on: a file the page fetches
    // later (emscripten_async_wget_data hands over its bytes) is then read as the others are.
    static void Add(std::string path, std::vector<std::uint8_t> bytes);
    // The paths of the files held in `folder` ("/assets/i18n"), in their order.
    static std::vector<std::string> Paths(std::string_view folder);
    // The file at `path`, or null when no bundle in use holds it.
    static const std::span<const std::uint8_t>* Find(std::string_view path);
};

}  // namespace Engine
