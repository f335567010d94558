// What sound costs: making the game's sounds at start-up, one play call, and a frame of play with
// the sounds going to the headless runs' counter or to OpenAL Soft's null device, against one with
// the sound switched off. Heap allocations are counted next to the timings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/common/AllocationCounter.h"
#include "bench/common/PlayedGame.h"
#include "engine/platform/Audio.h"
#include "engine/platform/OpenAlAudio.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/SoundManager.h"

namespace {

enum Output { SwitchedOff = 0, Counter = 1, OpenAlNull = 2 };

// False when OpenAL Soft's null device would not open.
bool UseOutput(benchmark::State& state, Output output) {
    if (output == Counter) {
        Engine::Audio::UseBackend(std::make_unique<Engine::AudioCounter>());
    } else if (output == OpenAlNull) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string why;
        std::unique_ptr<Engine::OpenAlAudio> device = Engine::OpenAlAudio::Open(&why);
        if (!device) {
            state.SkipWithError(("OpenAL Soft's null device: " + why).c_str());
            return false;
        }
        Engine::Audio::UseBackend(std::move(device));
    }
    return true;
}

const char* OutputName(Output output) {
    static const char* const names[] = {"switched off", "counter", "OpenAL Soft null device"};
    return names[output];
}

// Every sound of the game, synthesized as at start-up.
void BM_GameSoundsSynthesize(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const Gulpo::GameSounds::Made& made : Gulpo::GameSounds::Synthesize()) {
            samples += made.samples.size();
        }
        benchmark::DoNotOptimize(samples);
    }
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / Engine::Audio::kSampleRate;
}
BENCHMARK(BM_GameSoundsSynthesize)->Unit(benchmark::kMillisecond);

// One play of the gulp, as a healthy bite asks for it.
void BM_AudioPlay(benchmark::State& state) {
    const auto output = static_cast<Output>(state.range(0));
    state.SetLabel(OutputName(output));
    const Gulpo::GameSounds& sounds = Gulpo::GameSounds::Get();
    if (!UseOutput(state, output)) {
        return;
    }
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        Engine::Audio::Play(sounds.healthyBite, 1.0f, 1.2f);
    }
    state.counters["allocs/op"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
    Engine::Audio::UseNoBackend();
}
BENCHMARK(BM_AudioPlay)->Arg(Counter)->Arg(OpenAlNull)->Iterations(1 << 21);

// A frame of play, levels after levels, as the game benchmark times it; the sound switch off
// plays nothing, the others play every sound the frame asks for.
void BM_GameFrameWithSound(benchmark::State& state) {
    const auto output = static_cast<Output>(state.range(0));
    state.SetLabel(OutputName(output));
    Bench::PlayedGame game(1080, 1920);
    if (output == SwitchedOff) {
        Gulpo::SoundManager::ToggleSound();
    }
    if (!UseOutput(state, output)) {
        return;
    }
    for (int i = 0; i < game.levelCount(); ++i) {
        game.PlayLevel();
    }
    const int playsBefore = Engine::Audio::playsStarted();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        Bench::AllocationScope frame;
        game.Frame();
        allocations += frame.count();
        ++frames;
        if (game.levelDone()) {
            state.PauseTiming();
            game.NextLevel();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["plays_per_1000_frames"] =
        1000.0 * (Engine::Audio::playsStarted() - playsBefore) /
        static_cast<double>(std::max<std::int64_t>(frames, 1));
    Engine::Audio::UseNoBackend();
    Engine::Audio::SetMuted(false);
}
BENCHMARK(BM_GameFrameWithSound)
    ->Arg(SwitchedOff)
    ->Arg(Counter)
    ->Arg(OpenAlNull)
    ->Iterations(20000);

}  // namespace
