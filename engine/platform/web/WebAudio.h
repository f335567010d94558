#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/Audio.h"

namespace Engine {

// Sounds through the browser's Web Audio: one AudioBuffer per sound, and for each play a buffer
// source and its gain, made then and let go when it ends or its voice starts again. Every voice
// goes through one master gain, which a mute sets to nothing, as OpenAL's listener gain does on
// the desktop; a mute (the sound switch, a pause, a hidden page) also suspends the context, so
// nothing is mixed meanwhile.
class WebAudio final : public AudioBackend {
public:
    // The page's audio context, or null where the browser has none (`why` says so). Opened at
    // the player's first touch, so that it runs at once; a context the browser holds suspended
    // all the same runs from the next touch or key.
    static std::unique_ptr<WebAudio> Open(std::string* why);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void Load(SoundHandle sound, std::string_view name, std::span<const std::int16_t> samples,
              int sampleRate, int voices) override;
    void Play(SoundHandle sound, int voice, float volume, float pitch) override;
    void Loop(SoundHandle sound, int voice, float volume, float pitch) override;
    void Steer(SoundHandle sound, int voice, float volume, float pitch) override;
    void Stop(SoundHandle sound, int voice) override;
    void SetMuted(bool muted) override;

private:
    WebAudio() = default;
};

}  // namespace Engine
