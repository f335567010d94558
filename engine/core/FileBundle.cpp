/*
 * Holds the one in-memory set of files that the rest of the program looks up by path. A downloaded
 * bundle is parsed by a cursor that moves forward through its bytes, and the map keeps spans into
 * those bytes instead of copies of each file. Parsing fills a separate value that replaces the
 * current one only on success, so a refused bundle leaves the files already served as they were.
 * Files added singly go into the same map, and loading or dropping a bundle discards them too.
 */
#include "engine/core/FileBundle.h"

#include <cstring>
#include <map>
#include <memory>

namespace Engine {

namespace {

struct Bundle {
    std::vector<std::uint8_t> bytes;
    std::map<std::string, std::span<const std::uint8_t>, std::less<>> files;
    // Files added one by one; each keeps its place, so the spans into it stay good.
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> added;
};

Bundle& Current() {
    static Bundle bundle;
    return bundle;
}

constexpr char kMagic[8] = {'G', 'U', 'L', 'P', 'D', 'A', 'T', 'A'};

// Takes `size` bytes at `at`, or fails where fewer are left.
bool Take(std::span<const std::uint8_t> bytes, std::size_t& at, std::size_t size,
          std::span<const std::uint8_t>& taken) {
    // Comparing with what is left, not at + size with the total, keeps a huge size from wrapping
    // round. It relies on `at` never passing the end, which holds because `at` only moves after
    // this test.
    if (size > bytes.size() - at) {
        return false;
    }
    taken = bytes.subspan(at, size);
    at += size;
    return true;
}

bool TakeSize(std::span<const std::uint8_t> bytes, std::size_t& at, std::uint32_t& size) {
    std::span<const std::uint8_t> taken;
    if (!Take(bytes, at, sizeof size, taken)) {
        return false;
    }
    // Copied out byte by byte because the number may sit at any offset, such as after a path of 5
    // bytes, where reading it through a pointer could be misaligned.
    std::memcpy(&size, taken.data(), sizeof size);
    return true;
}

}  // namespace

bool FileBundle::Use(std::vector<std::uint8_t> bytes, std::string& why) {
    Bundle read;
    read.bytes = std::move(bytes);
    const std::span<const std::uint8_t> all(read.bytes);
    if (all.size() < sizeof kMagic || std::memcmp(all.data(), kMagic, sizeof kMagic) != 0) {
        why = "is not a bundle of the game's files (it does not start with GULPDATA)";
        return false;
    }
    std::size_t at = sizeof kMagic;
    std::uint32_t count = 0;
    if (!TakeSize(all, at, count)) {
        why = "is cut short in its header";
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t size = 0;
        std::span<const std::uint8_t> path;
        std::span<const std::uint8_t> file;
        if (!TakeSize(all, at, size) || !Take(all, at, size, path) || !TakeSize(all, at, size) ||
            !Take(all, at, size, file)) {
            why = "is cut short in its file " + std::to_string(i + 1) + " of " +
                  std::to_string(count);
            return false;
        }
        std::string name(path.begin(), path.end());
        if (!read.files.emplace(name, file).second) {
            why = "holds " + name + " twice";
            return false;
        }
    }
    if (at != all.size()) {
        // With 100 bytes in all and the last file ending at 90, this reports 10 bytes left over.
        why = "holds " + std::to_string(all.size() - at) + " bytes after its last file";
        return false;
    }
    // The spans point into the vector's buffer, which a move keeps where it is.
    Current() = std::move(read);
    return true;
}

void FileBundle::UseNone() {
    Current() = {};
}

void FileBundle::Add(std::string path, std::vector<std::uint8_t> bytes) {
    Bundle& bundle = Current();
    // The bytes a path had before stay in `added` when it is replaced, so a copied span of the
    // older version remains readable until Use or UseNone.
    bundle.added.push_back(std::make_unique<std::vector<std::uint8_t>>(std::move(bytes)));
    bundle.files[std::move(path)] = *bundle.added.back();
}

std::vector<std::string> FileBundle::Paths(std::string_view folder) {
    std::vector<std::string> paths;
    for (const auto& [path, file] : Current().files) {
        const std::string_view each = path;
        // The longer-than test makes the index valid, and the slash keeps "/assets/i18n" from
        // matching "/assets/i18n2/a". Files in deeper folders match as well.
        if (each.size() > folder.size() && each.starts_with(folder) && each[folder.size()] == '/') {
            paths.push_back(path);
        }
    }
    return paths;
}

const std::span<const std::uint8_t>* FileBundle::Find(std::string_view path) {
    const auto& files = Current().files;
    // The map's transparent comparison lets this search by view without building a string.
    const auto found = files.find(path);
    return found != files.end() ? &found->second : nullptr;
}

}  // namespace Engine
