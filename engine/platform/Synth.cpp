#include "engine/platform/Synth.h"

#include <algorithm>
#include <cmath>

namespace Engine::Synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Every part fades out over its last few milliseconds.
constexpr float kRelease = 0.008f;

float Oscillator(Shape shape, float phase) {
    switch (shape) {
        case Shape::Sine:
            return std::sin(kTwoPi * phase);
        case Shape::Triangle:
            return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case Shape::Square:
            // Rounded edges: a square's buzz without its harshest overtones.
            return std::tanh(4.0f * std::sin(kTwoPi * phase)) * 0.8f;
    }
    return 0.0f;
}

// Pitch glides evenly on the musical scale: halfway through, the geometric mean.
float Glide(float from, float to, float progress) {
    return from * std::pow(to / from, progress);
}

}  // namespace

Wave::Wave(float seconds, int sampleRate)
    : rate(sampleRate), mix(static_cast<std::size_t>(seconds * sampleRate), 0.0f) {}

float Wave::Envelope(float t, float length, float attack, float decay) const {
    const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    const float fall = std::exp(-decay * std::max(0.0f, t - attack));
    const float release = std::clamp((length - t) / kRelease, 0.0f, 1.0f);
    return rise * fall * release;
}

Wave& Wave::Add(const Tone& tone) {
    const int first = static_cast<int>(tone.start * rate);
    const int count =
        std::min(static_cast<int>(tone.length * rate), static_cast<int>(mix.size()) - first);
    float phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        float hz = Glide(tone.fromHz, tone.toHz, t / tone.length);
        if (tone.wobbleSemitones != 0.0f) {
            hz *= std::exp2(tone.wobbleSemitones / 12.0f * std::sin(kTwoPi * tone.wobbleHz * t));
        }
        mix[first + i] += tone.gain * Envelope(t, tone.length, tone.attack, tone.decay) *
                          Oscillator(tone.shape, phase);
        phase += hz / rate;
        phase -= std::floor(phase);
    }
    return *this;
}

Wave& Wave::Add(const Noise& noise) {
    const int first = static_cast<int>(noise.start * rate);
    const int count =
        std::min(static_cast<int>(noise.length * rate), static_cast<int>(mix.size()) - first);
    std::uint32_t state = noise.seed * 747796405u + 2891336453u;
    float filtered = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        const float cutoff = Glide(noise.fromHz, noise.toHz, t / noise.length);
        const float alpha = 1.0f - std::exp(-kTwoPi * cutoff / rate);
        filtered += alpha * (white - filtered);
        mix[first + i] +=
            noise.gain * Envelope(t, noise.length, noise.attack, noise.decay) * filtered;
    }
    return *this;
}

std::vector<std::int16_t> Wave::Pcm() const {
    std::vector<std::int16_t> pcm(mix.size());
    std::transform(mix.begin(), mix.end(), pcm.begin(), [](float sample) {
        const float clipped = sample > 0.9f || sample < -0.9f ? std::tanh(sample) : sample;
        return static_cast<std::int16_t>(std::clamp(clipped, -1.0f, 1.0f) * 32767.0f);
    });
    return pcm;
}

}  // namespace Engine::Synth
