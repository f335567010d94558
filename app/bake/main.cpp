// gulpo_bake ASSETS FILE [LANGUAGE...]: makes what the game's start-up would make from the asset
// folder ASSETS (see Gulpo::MakeStartupData) and writes it to FILE as baked data, which the game
// then reads instead of making it; the glyphs of the LANGUAGEs only when given (else of every
// catalog). The build runs it; the file is replaced only once written whole.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/EngineSettings.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gulpo_bake ASSETS FILE [LANGUAGE...]\n");
        return 2;
    }
    const std::vector<std::string> languages(argv + 3, argv + argc);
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
    return 0;
}
