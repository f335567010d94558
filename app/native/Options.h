#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/players/ScriptedPlayer.h"

// The command line of `gulpo`. Every value is checked here, so a host gets only sound values.
struct Options {
    // Shared by every mode.
    // The settings assets; when not given, the ones installed beside the program (Startup).
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    bool help = false;
    // The level number to start at, stored as the player's progress before the game starts.
    std::optional<int> level;
    // The window reloads the assets at the next level reset after a file changed.
    bool watch = false;
    // Echo the engine's info lines too.
    bool verbose = false;

    // The headless run: either a number of frames or a number of whole levels.
    std::optional<int> frames;
    std::optional<int> levels;
    Gulpo::PlayerPolicy policy = Gulpo::PlayerPolicy::Perfect;
    float skill = Gulpo::ScriptedPlayer::kDefaultSkill;
    std::uint32_t seed = 1;
    float dt = 1.0f / 60.0f;

    // The screen, headless or the window's: the human player sees what a screen of this size
    // shows.
    struct Size {
        int width = 0;
        int height = 0;
    };
    std::optional<Size> size;
    // The 3D scene's resolution as a fraction of the window's; none: chosen from the frame
    // times in play (a scripted run then draws at the full resolution).
    std::optional<float> renderScale;

    // The window host.
    std::optional<std::filesystem::path> screenshot;
    // Frame numbers on which a tap lands at the middle of the screen.
    std::vector<int> taps;

    static constexpr int kDefaultFrames = 120;
    // The engine caps a frame at a third of a second; a step below a millisecond only burns time.
    static constexpr float kMinDt = 0.001f;
    static constexpr float kMaxDt = 1.0f / 3.0f;
    static constexpr float kMinRenderScale = 0.25f;
};

// The options of `args` (the program's name left out), or nothing after printing why to
// standard error; the caller then prints the usage and exits with 2.
std::optional<Options> ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;
