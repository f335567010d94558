// The shipped assets loaded as at start-up: every file parsed (natively) or taken from the
// build's data pack (as the page does), and every field read and checked against its schema's
// name, range and choices.
#include <benchmark/benchmark.h>

#include "app/common/EngineSettings.h"
#include "engine/core/Resources.h"
#include "game/scene/GameScene.h"

namespace {

void BM_LoadShippedAssets(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Resources::Reset();
        Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
        Gulpo::RegisterAllAssetClasses();
        Engine::Resources::LoadFolder(GULPO_SOURCE_DIR "/assets");
    }
    Engine::Resources::Reset();
}
BENCHMARK(BM_LoadShippedAssets)->Unit(benchmark::kMicrosecond);

void BM_LoadShippedAssetsFromThePack(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Resources::Reset();
        Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
        Gulpo::RegisterAllAssetClasses();
        Engine::Resources::LoadPack(GULPO_ASSET_PACK, "assets");
    }
    Engine::Resources::Reset();
}
BENCHMARK(BM_LoadShippedAssetsFromThePack)->Unit(benchmark::kMicrosecond);

}  // namespace
