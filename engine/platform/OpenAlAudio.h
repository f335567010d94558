#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace Engine {

// Sounds through OpenAL Soft on the desktop (the page has its own backend, WebAudio). One buffer
// per sound and one source per voice, all made when the sound is loaded,
// so a play only sets a source's gain and pitch and restarts it.
class OpenAlAudio final : public AudioBackend {
public:
    // The default output device, or null when there is none (`why` says what failed).
    static std::unique_ptr<OpenAlAudio> Open(std::string* why);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void Load(SoundHandle sound, std::string_view name, std::span<const std::int16_t> samples,
              int sampleRate, int voices) override;
    void Play(SoundHandle sound, int voice, float volume, float pitch) override;
    void Loop(SoundHandle sound, int voice, float volume, float pitch) override;
    void Steer(SoundHandle sound, int voice, float volume, float pitch) override;
    void Stop(SoundHandle sound, int voice) override;
    void SetMuted(bool muted) override;

    // Samples the device has mixed since it opened, where the library can tell (OpenAL Soft's
    // device clock), else -1.
    std::int64_t MixedSamples() const;
    // The device's output rate.
    int OutputRate() const;

private:
    OpenAlAudio(void* device, void* context);
    // The source of `voice` of `sound`, 0 for a sound never loaded.
    unsigned Source(SoundHandle sound, int voice) const;
    void Start(unsigned source, float volume, float pitch, bool loops);

    struct Sound {
        unsigned buffer = 0;
        std::vector<unsigned> sources;
    };

    // The library's ALCdevice and ALCcontext, kept out of this header.
    void* device;
    void* context;
    std::vector<Sound> sounds;
};

}  // namespace Engine
