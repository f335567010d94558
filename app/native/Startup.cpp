#include "app/native/Startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/common/EngineSettings.h"
#include "app/common/LocalDay.h"
#include "engine/core/BakedData.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/OpenAlAudio.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Font.h"
#include "framework/core/Translation.h"
#include "game/presentation/LanguageManager.h"
#include "game/rules/Calendar.h"
#include "game/presentation/JunkMark.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/RelaxedMode.h"
#include "game/scene/GameScene.h"

namespace Startup {

namespace {

// Where the program's data was installed: beside its own file, wherever that was moved to.
std::optional<std::filesystem::path> InstalledData() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return (self.parent_path() / GULPO_DATA_FROM_BIN).lexically_normal();
}

void FindInstalledFonts() {
    std::optional<std::filesystem::path> data = InstalledData();
    std::error_code error;
    if (data && std::filesystem::is_directory(*data / "fonts", error)) {
        Engine::Font::AddSearchDirectory((*data / "fonts").string());
    }
}

// The device's languages in the order gettext asks for them: LANGUAGE's list, then the first of
// LC_ALL, LC_MESSAGES and LANG that is set.
std::vector<std::string> DeviceLanguages() {
    std::vector<std::string> wanted;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = std::min(rest.find(':'), rest.size());
            wanted.emplace_back(rest.substr(0, colon));
            rest.remove_prefix(std::min(colon + 1, rest.size()));
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* locale = std::getenv(name); locale && *locale) {
            wanted.emplace_back(locale);
            break;
        }
    }
    return wanted;
}

// The start-up data the build baked beside the assets, so that the scene takes it instead of
// making it; without a usable file (one line says why) the scene makes everything itself.
void UseBakedData() {
    if (std::optional<std::filesystem::path> data = InstalledData()) {
        Engine::BakedData::Use(*data / "startup.bake");
    }
}

}  // namespace

std::filesystem::path AssetFolder(const Options& options) {
    if (options.assets) {
        return *options.assets;
    }
    std::optional<std::filesystem::path> data = InstalledData();
    std::error_code error;
    if (data && std::filesystem::is_directory(*data / "assets", error)) {
        return *data / "assets";
    }
    return "assets";
}

bool LoadAssets(const Options& options) {
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    Gulpo::RegisterAllAssetClasses();
    FindInstalledFonts();
    UseBakedData();
    try {
        Engine::Resources::LoadFolder(AssetFolder(options));
    } catch (const Engine::AssetError& error) {
        std::fprintf(stderr, "gulpo: %s\n", error.what());
        return false;
    }
    Gulpo::LanguageManager::Load(AssetFolder(options) / "i18n");
    if (options.language && !Tessel::Core::Translation::Knows(*options.language)) {
        std::fprintf(stderr, "gulpo: --language is \"%s\"; expected one of %s\n",
                     options.language->c_str(), Gulpo::LanguageManager::CodeList().c_str());
        return false;
    }
    return true;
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
    // Out before the rest of start-up, which a signal ends without flushing anything.
    std::fflush(stdout);
}

// The store and the analytics file share the data folder, which this run holds first, until
// the process ends.
std::filesystem::path OpenPlatform(const Options& options) {
    std::filesystem::path dataDir =
        options.dataDir ? *options.dataDir : Engine::DefaultDataDirectory();
    static std::unique_ptr<Engine::DataFolderLock> held;
    std::unique_ptr<Engine::SqlitePrefs> store;
    try {
        held = Engine::DataFolderLock::Take(dataDir);
        store = Engine::SqlitePrefs::Open(dataDir);
    } catch (const Engine::DataFolderReadOnly& unlocked) {
        // Without the lock another copy may be playing on the folder: this one only reads, so
        // neither can spoil what the other saves.
        store = Engine::SqlitePrefs::OpenReadOnly(dataDir, unlocked.what());
    }
    auto& prefs = Engine::Prefs::UseBackend(std::move(store));
    Engine::Analytics::UseBackend(
        std::make_unique<Engine::FileAnalytics>(dataDir / Engine::FileAnalytics::kFileName));
    Engine::Haptics::UseBackend(std::make_unique<Engine::NativeHaptics>());
    if (options.level) {
        Gulpo::LevelsManager::SetLevel(*options.level);
    }
    if (options.relaxed) {
        Gulpo::RelaxedMode::SetRelaxed(true);
    }
    if (options.junkMarks) {
        Engine::Prefs::SetInt(Gulpo::JunkMark::StoredKey, 1);
    }
    // The headless run is a measurement: it goes by a day only when given one.
    if (options.today) {
        Gulpo::Calendar::UseFixedDay(*options.today);
    } else if (!options.headless) {
        Gulpo::Calendar::UseDaySource(&Gulpo::Host::LocalCalendarDay);
    }
    Gulpo::LanguageManager::Start(options.language.value_or(""), DeviceLanguages());
    return prefs.path();
}

namespace {

// The sound libraries under OpenAL print a page of their own errors when a machine has no sound
// card; the game says it in one line instead.
class QuietStandardError {
public:
    QuietStandardError() : saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        if (saved >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;
};

std::unique_ptr<Engine::OpenAlAudio> OpenAudioDevice(std::string* why) {
    QuietStandardError quiet;
    return Engine::OpenAlAudio::Open(why);
}

}  // namespace

AudioSession::AudioSession(bool useDevice) {
    if (!useDevice) {
        Engine::Audio::UseBackend(std::make_unique<Engine::AudioCounter>());
        return;
    }
    std::string why;
    if (std::unique_ptr<Engine::OpenAlAudio> device = OpenAudioDevice(&why)) {
        Engine::Audio::UseBackend(std::move(device));
    } else {
        std::fprintf(stderr, "gulpo: %s; playing without sound\n", why.c_str());
    }
}

// Before the library's own clean-up at exit.
AudioSession::~AudioSession() {
    Engine::Audio::UseNoBackend();
}

AnalyticsAtExit::~AnalyticsAtExit() {
    Finish(kDone);
}

int AnalyticsAtExit::Finish(int code) {
    if (finished_) {
        return code;
    }
    finished_ = true;
    const bool flushed = guard_.Run(Gulpo::Host::FrameStage::ExitFlush, 0, [] {
        Engine::Analytics::SendBufferedEvents();
        Engine::Analytics::Flush();
    });
    return flushed ? code : kFailed;
}

}  // namespace Startup
