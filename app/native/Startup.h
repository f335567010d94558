#pragma once

#include <filesystem>

#include "app/common/FrameGuard.h"
#include "app/native/Options.h"

// What every host does before the game's scene loads, in this order.
namespace Startup {

// Exit codes of `gulpo`.
constexpr int kDone = 0;
// The platform failed (store, data folder) or the game did not play as it should.
constexpr int kFailed = 1;
// A bad command line or a bad asset; nothing in the data folder was touched.
constexpr int kBadInput = 2;

// The folder of the settings assets: `--assets`, else the one installed with the program
// (GULPO_DATA_FROM_BIN from the program's own folder, as `cmake --install` lays it out; the
// build tree mirrors it), else ./assets.
std::filesystem::path AssetFolder(const Options& options);

// Registers the asset classes, adds the fonts installed with the program to the font search
// path, reads the start-up data baked beside them and loads `AssetFolder(options)`. False after
// printing the asset's error (file and field) to standard error.
bool LoadAssets(const Options& options);

// Prints what was loaded, by class, and applies the host's own settings.
void PrintAssets(const std::filesystem::path& folder);

// Takes the data folder (created when missing) for this run, then opens the store, the
// analytics file and haptics in it and stores the progress of `--level`. Returns the store's
// path. Throws Engine::DataFolderInUse when another copy of the game holds the folder. A store
// that cannot be written, or a folder whose lock cannot be made, is read as it stands and the
// game plays on without saving.
std::filesystem::path OpenPlatform(const Options& options);

// The sounds' way out for the run: the default audio device (without one, one line
// says so and the game plays on silently), or a count of the plays of each sound, for which no
// sound is made (headless and scripted runs). Closed when it goes.
class AudioSession {
public:
    explicit AudioSession(bool useDevice);
    ~AudioSession();
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;
};

// Sends and writes what analytics still holds as the run ends, however it ends. A flush that
// throws is logged and fails the run; it never ends the process.
class AnalyticsAtExit {
public:
    AnalyticsAtExit() = default;
    ~AnalyticsAtExit();
    AnalyticsAtExit(const AnalyticsAtExit&) = delete;
    AnalyticsAtExit& operator=(const AnalyticsAtExit&) = delete;

    // Flushes now, once: the run's exit `code`, or kFailed when the flush threw.
    int Finish(int code);

private:
    bool finished_ = false;
    Gulpo::Host::FrameGuard guard_;
};

}  // namespace Startup
