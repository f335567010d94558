// The headless host: loads the settings assets, opens the player's store and runs frames at a
// fixed 1/60 s. Exit codes: 0 done, 1 the platform failed (store, data folder), 2 a bad command
// line or a bad asset (then nothing in the data folder was touched).
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/native/EngineSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/LevelsManager.h"
#include "game/scene/GameScene.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadInput = 2;
constexpr float kFrameTime = 1.0f / 60.0f;

struct Options {
    std::filesystem::path assets = "assets";
    std::optional<std::filesystem::path> dataDir;
    int frames = 120;
    bool help = false;
};

const char* kUsage =
    "usage: gulpo [--assets DIR] [--data-dir DIR] [--frames N] [--headless]\n"
    "  --assets DIR    the settings assets to load (default: assets)\n"
    "  --data-dir DIR  where the player's store and analytics live\n"
    "                  (default: $XDG_DATA_HOME/gulpo, else ~/.local/share/gulpo)\n"
    "  --frames N      how many frames of 1/60 s to run (default: 120)\n"
    "  --headless      run without a window (the only mode for now)\n";

std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

bool TakesValue(std::string_view arg) {
    return arg == "--assets" || arg == "--data-dir" || arg == "--frames";
}

// Nothing on a bad command line, after saying why; the caller prints the usage.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (TakesValue(arg) && i + 1 == argc) {
            std::fprintf(stderr, "gulpo: %s needs a value\n", argv[i]);
            return std::nullopt;
        }
        if (arg == "--headless") {
            continue;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--assets") {
            options.assets = argv[++i];
        } else if (arg == "--data-dir") {
            options.dataDir = argv[++i];
        } else if (arg == "--frames") {
            std::optional<int> frames = ParseCount(argv[++i]);
            if (!frames) {
                std::fprintf(stderr, "gulpo: --frames is \"%s\"; expected a whole number >= 0\n",
                             argv[i]);
                return std::nullopt;
            }
            options.frames = *frames;
        } else {
            std::fprintf(stderr, "gulpo: unknown option \"%s\"\n", argv[i]);
            return std::nullopt;
        }
    }
    return options;
}

void RegisterAssetClasses() {
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    Gulpo::RegisterAllAssetClasses();
}

void PrintAssets(const std::filesystem::path& folder) {
    std::map<std::string, std::vector<std::string>> byClass;
    std::vector<const Engine::Asset*> all = Engine::Resources::All();
    for (const Engine::Asset* asset : all) {
        byClass[asset->className()].push_back(asset->path());
    }
    std::printf("gulpo: loaded %zu asset%s from %s\n", all.size(), all.size() == 1 ? "" : "s",
                folder.string().c_str());
    for (const auto& [className, paths] : byClass) {
        std::string list;
        for (const std::string& path : paths) {
            list += (list.empty() ? "" : ", ") + path;
        }
        std::printf("  %s (%zu): %s\n", className.c_str(), paths.size(), list.c_str());
    }
    for (const EngineSettings* settings : Engine::Resources::LoadAll<EngineSettings>()) {
        std::printf("gulpo: %s: title \"%s\", target frame rate %d\n", settings->path().c_str(),
                    settings->title.c_str(), settings->targetFrameRate);
        Engine::Application::SetTargetFrameRate(settings->targetFrameRate);
    }
}

// The store and the analytics file share the data folder; SqlitePrefs creates it.
std::filesystem::path OpenPlatform(const Options& options) {
    std::filesystem::path dataDir =
        options.dataDir ? *options.dataDir : Engine::DefaultDataDirectory();
    auto& prefs = Engine::Prefs::UseBackend(Engine::SqlitePrefs::Open(dataDir));
    Engine::Analytics::UseBackend(
        std::make_unique<Engine::FileAnalytics>(dataDir / Engine::FileAnalytics::kFileName));
    Engine::Haptics::UseBackend(std::make_unique<Engine::NativeHaptics>());
    return prefs.path();
}

int Run(const Options& options) {
    Engine::World world;
    RegisterAssetClasses();
    try {
        Engine::Resources::LoadFolder(options.assets);
    } catch (const Engine::AssetError& error) {
        std::fprintf(stderr, "gulpo: %s\n", error.what());
        return kBadInput;
    }
    PrintAssets(options.assets);
    std::filesystem::path store = OpenPlatform(options);
    Gulpo::StartGame();
    std::printf("gulpo: scene \"%s\" loaded with %d objects; level %d, %d coins\n",
                Gulpo::GameScene::Name, world.objectCount(), Gulpo::LevelsManager::GetLevel(),
                Gulpo::CoinsManager::GetCoinsCount());
    for (int i = 0; i < options.frames; ++i) {
        world.Step(kFrameTime);
    }
    Engine::Analytics::SendBufferedEvents();
    std::printf("gulpo: ran %d frames (%.3f s)\n", Engine::Time::frameCount(),
                Engine::Time::time());
    std::printf("gulpo: store %s\n", store.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseOptions(argc, argv);
    if (!options || options->help) {
        std::fputs(kUsage, options ? stdout : stderr);
        return options ? 0 : kBadInput;
    }
    try {
        return Run(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gulpo: %s\n", error.what());
        return kFailed;
    }
}
