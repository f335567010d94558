// libFuzzer target for the asset loader: the input is the text of up to five asset files, parted
// by lines of "----", written to a fresh folder and loaded with the game's own asset classes and
// requirements. A load either succeeds or throws AssetError; any other exception, a crash or a
// sanitizer report is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "game/scene/GameScene.h"

namespace fs = std::filesystem;

namespace {

// Where each part of the input goes; the corpus's GameSettings refers to both levels.
constexpr const char* kPaths[] = {"GameSettings.json", "PlayerSetting.json",
                                  "MainCameraSettings.json", "levels/level01.json",
                                  "levels/level02.json"};
constexpr std::string_view kSeparator = "\n----\n";

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("gulpo-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(path);
        Gulpo::RegisterAllAssetClasses();
        return path;
    }();
    return folder;
}

void WriteParts(std::string_view input) {
    fs::remove_all(Folder());
    fs::create_directories(Folder() / "levels");
    for (const char* path : kPaths) {
        std::size_t end = input.find(kSeparator);
        std::ofstream(Folder() / path, std::ios::binary) << input.substr(0, end);
        if (end == std::string_view::npos) {
            return;
        }
        input.remove_prefix(end + kSeparator.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteParts(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        Engine::Resources::LoadFolder(Folder());
    } catch (const Engine::AssetError&) {
    }
    return 0;
}
