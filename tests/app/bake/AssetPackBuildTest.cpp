/*
 * Unpacks the asset pack made by the build, compares it pair by pair with a fresh read of the
 * source assets, then loads it through Resources.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/common/EngineSettings.h"
#include "engine/core/AssetPack.h"
#include "engine/core/Resources.h"
#include "game/scene/GameScene.h"

namespace {

std::filesystem::path SourceDir() {
    // The environment variable overrides the path compiled in.
    const char* dir = std::getenv("GULPO_SOURCE_DIR");
    return dir ? dir : GULPO_SOURCE_FALLBACK;
}

// The pack the build made holds, file for file and value for value, what the loader reads from
// the asset folder now, and the game's classes load from it.
TEST(AssetPackBuildTest, the_builds_pack_holds_exactly_what_the_asset_folder_loads) {
    std::ifstream in(GULPO_ASSET_PACK, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::vector<Engine::AssetFile> packed;
    std::string why;
    ASSERT_TRUE(Engine::AssetPack::Unpack(bytes, packed, why)) << GULPO_ASSET_PACK << ": " << why;

    Engine::Resources::Reset();
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    Gulpo::RegisterAllAssetClasses();
    const std::vector<Engine::AssetFile> folder =
        Engine::Resources::CheckedFiles(SourceDir() / "assets");
    // Two empty lists would compare equal, so an empty folder must fail here.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(packed.size(), folder.size());
    // A size mismatch does not stop the test, so the shorter list bounds the loop. Pairs are
    // matched by position: one extra file shifts all pairs after it.
    for (std::size_t i = 0; i < std::min(packed.size(), folder.size()); ++i) {
        EXPECT_EQ(packed[i].path, folder[i].path);
        EXPECT_TRUE(packed[i].value == folder[i].value) << folder[i].path << " differs";
    }
    // Moves the packed files away, so this must follow the comparison.
    Engine::Resources::LoadFiles("assets", std::move(packed));
    EXPECT_EQ(Engine::Resources::All().size(), folder.size());
    Engine::Resources::Reset();
}

}  // namespace
