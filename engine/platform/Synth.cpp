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

}  // namespace

Wave::Wave(float seconds, int sampleRate)
    : rate(sampleRate), mix(static_cast<std::size_t>(seconds * sampleRate), 0.0f) {}

// The envelope and the glide step by a constant factor per sample, which is exact for an
// exponential and costs a multiplication instead of an exp() or a pow() per sample.
class Wave::Steps {
public:
    Steps(float length, float attack, float decay, float from, float to, int rate,
          bool fadeOut = true)
        : count(static_cast<int>(length * rate)),
          riseStep(attack > 0.0f ? 1.0f / (attack * rate) : 1.0f),
          fallFactor(std::exp(-decay / rate)),
          releaseFrom(fadeOut ? count - static_cast<int>(kRelease * rate) : count),
          releaseStep(1.0f / std::max(1.0f, kRelease * rate)),
          glideFactor(std::pow(to / from, 1.0f / std::max(1, count))),
          value(from) {}

    // The envelope of sample `i`, then the glide moves on.
    float Next(int i) {
        float envelope = rise < 1.0f ? rise : fall;
        if (rise < 1.0f) {
            rise = std::min(1.0f, rise + riseStep);
        } else {
            fall *= fallFactor;
        }
        if (i >= releaseFrom) {
            envelope *= std::max(0.0f, 1.0f - (i - releaseFrom) * releaseStep);
        }
        value *= glideFactor;
        return envelope;
    }
    // The glided value (pitch or cut-off) of the sample last stepped.
    float glided() const { return value; }

    const int count;

private:
    const float riseStep;
    const float fallFactor;
    const int releaseFrom;
    const float releaseStep;
    const float glideFactor;
    float rise = riseStep < 1.0f ? 0.0f : 1.0f;
    float fall = 1.0f;
    float value;
};

Wave& Wave::Add(const Tone& tone) {
    const int first = static_cast<int>(tone.start * rate);
    Steps steps(tone.length, tone.attack, tone.decay, tone.fromHz, tone.toHz, rate, tone.fadeOut);
    const int count = std::min(steps.count, static_cast<int>(mix.size()) - first);
    const float wobbleDepth = tone.wobbleSemitones / 12.0f * 0.6931472f;
    float phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        float hz = steps.glided();
        if (wobbleDepth != 0.0f) {
            // e^(d sin) for a depth of a semitone or two: 1 + x + x^2/2 is within 0.2%.
            const float x = wobbleDepth * std::sin(kTwoPi * tone.wobbleHz * i / rate);
            hz *= 1.0f + x + 0.5f * x * x;
        }
        mix[first + i] += tone.gain * steps.Next(i) * Oscillator(tone.shape, phase);
        phase += hz / rate;
        phase -= std::floor(phase);
    }
    return *this;
}

Wave& Wave::Add(const Noise& noise) {
    const int first = static_cast<int>(noise.start * rate);
    Steps steps(noise.length, noise.attack, noise.decay, noise.fromHz, noise.toHz, rate);
    const int count = std::min(steps.count, static_cast<int>(mix.size()) - first);
    std::uint32_t state = noise.seed * 747796405u + 2891336453u;
    float filtered = 0.0f;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        // The one-pole's coefficient 1 - e^(-w), w small: w / (1 + w) is close enough for a
        // cut-off well under the sample rate.
        const float w = kTwoPi * steps.glided() / rate;
        filtered += w / (1.0f + w) * (white - filtered);
        mix[first + i] += noise.gain * steps.Next(i) * filtered;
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
