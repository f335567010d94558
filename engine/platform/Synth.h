#pragma once

#include <cstdint>
#include <vector>

namespace Engine::Synth {

enum class Shape { Sine, Triangle, Square };

// A tone gliding from `fromHz` to `toHz` (evenly in pitch, not in hertz) over its length.
// The envelope rises over `attack` seconds (none: it starts at full) and then decays by `decay`
// per second (e^-decay t); the last few milliseconds fade out, so no tone ends in a click,
// unless `fadeOut` is off: a steady tone of whole cycles that a loop plays end to end.
struct Tone {
    float start = 0.0f;
    float length = 0.1f;
    float fromHz = 440.0f;
    float toHz = 440.0f;
    float gain = 0.3f;
    Shape shape = Shape::Sine;
    float attack = 0.005f;
    float decay = 0.0f;
    // A slow wobble of the pitch, in semitones at `wobbleHz`.
    float wobbleHz = 0.0f;
    float wobbleSemitones = 0.0f;
    bool fadeOut = true;
};

// White noise through a one-pole low-pass whose cut-off glides like a tone's pitch, with the
// same envelope as a tone. `seed` makes the burst the same on every run.
struct Noise {
    float start = 0.0f;
    float length = 0.1f;
    float fromHz = 2000.0f;
    float toHz = 2000.0f;
    float gain = 0.3f;
    float attack = 0.005f;
    float decay = 0.0f;
    std::uint32_t seed = 1;
};

// A sound being made: parts are mixed into a buffer of float samples at `sampleRate`, then
// turned into 16-bit PCM.
class Wave {
public:
    Wave(float seconds, int sampleRate);

    Wave& Add(const Tone& tone);
    Wave& Add(const Noise& noise);
    // Clipped softly to -1..1.
    std::vector<std::int16_t> Pcm() const;

private:
    class Steps;

    int rate;
    std::vector<float> mix;
};

}  // namespace Engine::Synth
