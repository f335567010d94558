// The game's scene built as at start-up, with its screens' sprites and the glyph fields of its
// texts, with and without the build's baked data in use. The character's models are cached for
// the process, so after the first build both take them from memory alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/common/EngineSettings.h"
#include "engine/core/BakedData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/scene/StartupBake.h"

namespace {

void BM_SceneBuild(benchmark::State& state) {
    const bool baked = state.range(0) == 1;
    state.SetLabel(baked ? "baked data in use" : "everything made");
    Engine::Log::SetEcho(false);
    if (baked) {
        std::ifstream in(GULPO_BAKED_FILE, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
        if (!Engine::BakedData::UseBytes(std::move(bytes), GULPO_BAKED_FILE)) {
            state.SkipWithError("the build's baked data does not load");
            return;
        }
    }
    std::size_t made = 0;
    for (auto _ : state) {
        Engine::Resources::Reset();
        Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
        made = Gulpo::MakeStartupData(GULPO_SOURCE_DIR "/assets").size();
    }
    state.counters["entries_made"] = static_cast<double>(made);
    Engine::BakedData::UseNone();
}
BENCHMARK(BM_SceneBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
