/*
 * Plays mono 16-bit sounds through one OpenAL device and context. Open makes both and keeps the
 * context current, which the al calls in the other methods rely on. Load then fills a table
 * indexed by sound handle, and playback looks a voice up there through Source, where 0 means there
 * is nothing to act on.
 */
#include "engine/platform/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

namespace Engine {

namespace {

ALCdevice* Device(void* device) {
    return static_cast<ALCdevice*>(device);
}

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string* why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        *why = "no audio device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        *why = "the audio device would not start";
        // The context is null when creating it failed, and set when only making it current did.
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context));
}

OpenAlAudio::OpenAlAudio(void* device, void* context) : device(device), context(context) {}

OpenAlAudio::~OpenAlAudio() {
    // Sources go before their buffer, as OpenAL refuses to delete a buffer still attached to a
    // source. Both need the context, so it is released and destroyed after them, and the device is
    // closed last.
    for (Sound& sound : sounds) {
        alDeleteSources(static_cast<ALsizei>(sound.sources.size()), sound.sources.data());
        alDeleteBuffers(1, &sound.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(Device(device));
}

void OpenAlAudio::Load(SoundHandle sound, std::string_view /*name*/,
                       std::span<const std::int16_t> samples, int sampleRate, int voices) {
    if (static_cast<int>(sounds.size()) <= sound.index) {
        sounds.resize(sound.index + 1);
    }
    Sound& loaded = sounds[sound.index];
    alGenBuffers(1, &loaded.buffer);
    // OpenAL copies the samples, so the span need only live through this call. The size is in
    // bytes: 24000 samples are 48000.
    alBufferData(loaded.buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), sampleRate);
    loaded.sources.resize(voices);
    alGenSources(voices, loaded.sources.data());
    for (unsigned source : loaded.sources) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(loaded.buffer));
        // Sounds of the screen, not of the scene: no distance, no direction.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
}

unsigned OpenAlAudio::Source(SoundHandle sound, int voice) const {
    if (sound.index >= static_cast<int>(sounds.size())) {
        return 0;
    }
    return sounds[sound.index].sources[voice];
}

void OpenAlAudio::Start(unsigned source, float volume, float pitch, bool loops) {
    if (source == 0) {
        return;
    }
    alSourcef(source, AL_GAIN, volume);
    alSourcef(source, AL_PITCH, pitch);
    // Set at every start, as a voice that last looped would otherwise repeat a one-shot sound.
    alSourcei(source, AL_LOOPING, loops ? AL_TRUE : AL_FALSE);
    // Playing a playing source starts it again from the beginning.
    alSourcePlay(source);
}

void OpenAlAudio::Play(SoundHandle sound, int voice, float volume, float pitch) {
    Start(Source(sound, voice), volume, pitch, false);
}

void OpenAlAudio::Loop(SoundHandle sound, int voice, float volume, float pitch) {
    Start(Source(sound, voice), volume, pitch, true);
}

// The library smooths a change of gain over its next update, so a volume steered every frame
// glides instead of stepping.
void OpenAlAudio::Steer(SoundHandle sound, int voice, float volume, float pitch) {
    // Changes the voice where it is, without the restart Start would cause.
    if (const unsigned source = Source(sound, voice)) {
        alSourcef(source, AL_GAIN, volume);
        alSourcef(source, AL_PITCH, pitch);
    }
}

void OpenAlAudio::Stop(SoundHandle sound, int voice) {
    if (const unsigned source = Source(sound, voice)) {
        alSourceStop(source);
        alSourcei(source, AL_LOOPING, AL_FALSE);
    }
}

void OpenAlAudio::SetMuted(bool muted) {
    // The listener's gain scales the whole mix: muted sources keep running with their own gains,
    // so unmuting picks them up further on.
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

std::int64_t OpenAlAudio::MixedSamples() const {
#ifdef ALC_SOFT_device_clock
    if (alcIsExtensionPresent(Device(device), "ALC_SOFT_device_clock")) {
        auto getInteger64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
            alcGetProcAddress(Device(device), "alcGetInteger64vSOFT"));
        ALCint64SOFT nanoseconds = 0;
        getInteger64(Device(device), ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        // Multiplying first keeps the part below a second: 500000000 ns at 48000 Hz gives 24000
        // samples, where dividing first would give 0.
        return nanoseconds * OutputRate() / 1000000000;
    }
#endif
    return -1;
}

int OpenAlAudio::OutputRate() const {
    ALCint rate = 0;
    alcGetIntegerv(Device(device), ALC_FREQUENCY, 1, &rate);
    return rate;
}

}  // namespace Engine
