// gulpo_bake ASSETS FILE [PACK [LANGUAGE...]]: makes what the game's start-up would make from the
// asset folder ASSETS (see Gulpo::MakeStartupData) and writes it to FILE as baked data, which the
// game then reads instead of making it; the glyphs of the LANGUAGEs only when given (else of every
// catalog). With PACK, also writes the folder's assets as the loader read and checked them to PACK
// as a data pack (engine/core/AssetPack.h), which the page loads instead of the JSON files. The
// build runs it; each file is replaced only once written whole.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/EngineSettings.h"
#include "engine/core/AssetPack.h"
#include "engine/core/BakedData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/scene/StartupBake.h"

namespace {

bool Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    return !error;
}

// The folder's assets as a pack, read back as the page reads it: the same values, and every
// asset loads from them with the loader's checks. Empty, with `why`, when they differ.
std::vector<std::uint8_t> PackAssets(const std::filesystem::path& assets, std::string& why) {
    const std::vector<Engine::AssetFile> files = Engine::Resources::CheckedFiles(assets);
    std::vector<std::uint8_t> bytes = Engine::AssetPack::Pack(files);
    std::vector<Engine::AssetFile> read;
    if (!Engine::AssetPack::Unpack(bytes, read, why)) {
        return {};
    }
    if (read != files) {
        why = "reads back other values than the folder's";
        return {};
    }
    Engine::Resources::LoadFiles(assets, std::move(read));
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gulpo_bake ASSETS FILE [PACK [LANGUAGE...]]\n");
        return 2;
    }
    const std::vector<std::string> languages(argv + std::min(argc, 4), argv + argc);
    Engine::Log::SetEchoInfo(false);
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    Engine::BakedData::Entries entries;
    try {
        entries = Gulpo::MakeStartupData(argv[1], languages);
    } catch (const Engine::AssetError& error) {
        std::fprintf(stderr, "gulpo_bake: %s\n", error.what());
        return 2;
    }
    const std::vector<std::uint8_t> bytes = Engine::BakedData::Pack(entries);
    if (bytes.size() > Engine::BakedData::kMostFileBytes) {
        std::fprintf(stderr,
                     "gulpo_bake: the data is %zu bytes, more than the %zu the game reads; raise "
                     "BakedData::kMostFileBytes\n",
                     bytes.size(), Engine::BakedData::kMostFileBytes);
        return 1;
    }
    if (!Write(argv[2], bytes)) {
        std::fprintf(stderr, "gulpo_bake: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("gulpo_bake: %zu entries, %zu bytes in %s\n", entries.size(), bytes.size(),
                argv[2]);
    if (argc >= 4) {
        std::string why;
        std::vector<std::uint8_t> pack;
        try {
            pack = PackAssets(argv[1], why);
        } catch (const Engine::AssetError& error) {
            why = error.what();
        }
        if (pack.empty()) {
            std::fprintf(stderr, "gulpo_bake: the data pack %s\n", why.c_str());
            return 1;
        }
        if (!Write(argv[3], pack)) {
            std::fprintf(stderr, "gulpo_bake: cannot write %s\n", argv[3]);
            return 1;
        }
        std::printf("gulpo_bake: the assets, %zu bytes in %s\n", pack.size(), argv[3]);
    }
    return 0;
}
