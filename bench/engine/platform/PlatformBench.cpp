/*
 * Measures the platform services: stored preferences, haptics, analytics written to a file, and
 * loading assets from a folder. The services are reached through static calls, so each benchmark
 * that installs a file-based backend puts a harmless one, or none, in its place before it returns.
 * Files live in a scratch folder that exists for one benchmark run. Allocations are counted across
 * the timed loop itself.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"

using namespace Engine;

namespace {

// A folder for the run's files, removed at the end.
struct ScratchDir {
    // mkdtemp replaces the X characters inside the buffer it is given, so pattern holds the real
    // folder name once the call succeeds. On failure it returns null and path is left empty.
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gulpo-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Call it after the timed loop, when iterations() holds the full count: 3000 allocations over 1000
// iterations give 3. The right side of the assignment is evaluated first, so the count is read
// before the new counter entry allocates.
void ReportAllocations(benchmark::State& state, const Bench::AllocationScope& scope) {
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(scope.count()) /
                                                     static_cast<double>(state.iterations()));
}

// The read a haptic does every time it plays (the "vibro" switch has no cached copy).
void BM_SqlitePrefsGetInt(benchmark::State& state) {
    ScratchDir dir;
    Prefs::UseBackend(SqlitePrefs::Open(dir.path));
    // Stored up front so that the timed reads look up a key that exists.
    Prefs::SetInt("vibro", 1);
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prefs::GetInt("vibro", 1));
    }
    ReportAllocations(state, allocations);
    // Leaves the database before dir goes out of scope and deletes the folder under it.
    Prefs::UseBackend(std::make_unique<MemoryPrefs>());
}
BENCHMARK(BM_SqlitePrefsGetInt);

// One committed transaction per call, as when a coin is picked up.
void BM_SqlitePrefsSetInt(benchmark::State& state) {
    ScratchDir dir;
    Prefs::UseBackend(SqlitePrefs::Open(dir.path));
    int coins = 0;
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        // The value rises on each call, so no write repeats the stored number.
        Prefs::SetInt("coins", ++coins);
    }
    ReportAllocations(state, allocations);
    Prefs::UseBackend(std::make_unique<MemoryPrefs>());
}
BENCHMARK(BM_SqlitePrefsSetInt);

void BM_HapticsPlayWithoutBackend(benchmark::State& state) {
    Haptics::UseNoBackend();
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        Haptics::Play(HapticPattern::MediumImpact);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_HapticsPlayWithoutBackend);

// A level start: report one event of seven parameters, send it (the frame's part) and flush it
// to the file (the host's part, between frames).
void BM_AnalyticsLevelStartToFile(benchmark::State& state) {
    ScratchDir dir;
    // dir is declared before the backend is installed and outlives its use: UseNoBackend runs at
    // the end of the function, ahead of the folder's removal.
    Analytics::UseBackend(std::make_unique<FileAnalytics>(dir.path / FileAnalytics::kFileName));
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        Analytics::ReportEvent("level_start", {{"level_number", 1},
                                               {"level_name", "level_1"},
                                               {"level_count", 1},
                                               {"level_diff", "normal"},
                                               {"level_loop", 1},
                                               {"level_random", 0},
                                               {"level_type", "normal"}});
        // Sending and flushing inside the loop makes each iteration carry its own event all the
        // way to the file.
        Analytics::SendBufferedEvents();
        Analytics::Flush();
    }
    ReportAllocations(state, allocations);
    Analytics::UseNoBackend();
}
BENCHMARK(BM_AnalyticsLevelStartToFile);

// The smallest asset that resembles a level. The keys read here must match the JSON text that
// BM_LoadFolderOfLevels writes.
struct Level : Asset {
    struct Spawn {
        float delay = 0.0f;
        int foodIndex = 0;
        void Read(AssetReader& reader) {
            reader.Read("delay", delay);
            reader.Read("foodIndex", foodIndex);
        }
    };
    std::vector<Spawn> foodSpawnSettings;
    void Read(AssetReader& reader) override { reader.Read("foodSpawnSettings", foodSpawnSettings); }
};

// Start-up cost: a folder of `range(0)` levels of 40 spawns each.
void BM_LoadFolderOfLevels(benchmark::State& state) {
    ScratchDir dir;
    Resources::Reset();
    // The registered name has to equal the "class" value in the JSON below.
    Resources::RegisterClass<Level>("Level");
    std::string level = R"({"class": "Level", "foodSpawnSettings": [)";
    for (int i = 0; i < 40; ++i) {
        // A comma goes before each entry but the first, which keeps the array valid JSON: 40
        // entries, 39 commas.
        level += std::string(i ? "," : "") + R"({"delay": 0.75, "foodIndex": 101})";
    }
    level += "]}";
    std::filesystem::create_directories(dir.path / "levels");
    for (int i = 0; i < state.range(0); ++i) {
        // The temporary stream closes at the end of the statement, so each file is complete on
        // disk before loading starts.
        std::ofstream(dir.path / "levels" / ("level" + std::to_string(i) + ".json")) << level;
    }
    for (auto _ : state) {
        Resources::LoadFolder(dir.path);
    }
    // Read before Reset, while the loaded assets are still registered.
    state.counters["assets"] = static_cast<double>(Resources::All().size());
    Resources::Reset();
}
BENCHMARK(BM_LoadFolderOfLevels)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
