#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace Gulpo {

// Every sound of the game, made in code at start-up as the pictures are: short tones, noise
// bursts and glides, soft enough to be heard hundreds of times in a sitting, and two loops: the
// weigher's hum and the music of play.
struct GameSounds {
    Engine::SoundHandle stroke;
    Engine::SoundHandle healthyBite;
    Engine::SoundHandle junkBite;
    Engine::SoundHandle vomit;
    Engine::SoundHandle coin;
    Engine::SoundHandle coinTick;
    Engine::SoundHandle praise;
    Engine::SoundHandle weigherRise;
    Engine::SoundHandle weigherLand;
    Engine::SoundHandle fanfare;
    Engine::SoundHandle lose;
    Engine::SoundHandle button;
    Engine::SoundHandle splash;
    // Junk eaten, and a junk strike: the "no" that praise never sounds like.
    Engine::SoundHandle wrong;
    // Loops.
    Engine::SoundHandle music;

    // The weigher's hum as made, before it is pitched to the arrow's height.
    static constexpr float WeigherRiseHz = 220.0f;
    static constexpr float WeigherRiseSeconds = 0.5f;
    static constexpr float MusicSeconds = 8.0f;

    // Handed to the audio service the first time (made then, or later where the host makes
    // sounds later), then the same for the whole run.
    static const GameSounds& Get();

    struct Made {
        std::string name;
        std::vector<std::int16_t> samples;
        int voices = 2;
    };
    // The samples of every sound, each with the name of the field it fills.
    static std::vector<Made> Synthesize();
};

}  // namespace Gulpo
