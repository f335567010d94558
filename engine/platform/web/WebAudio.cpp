#include "engine/platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

// The page's sound lives in Module.gulpoAudio: the context, the master gain, and per sound its
// buffer and what each of its voices plays now ({source, gain}, or null).
// clang-format off
EM_JS(int, gulpo_audio_open, (), {
    var Context = typeof AudioContext !== "undefined" ? AudioContext :
                  typeof webkitAudioContext !== "undefined" ? webkitAudioContext : null;
    if (!Context) {
        return 0;
    }
    try {
        var context = new Context();
    } catch (e) {
        return 0;
    }
    var master = context.createGain();
    master.connect(context.destination);
    var sounds = [];
    // What `voice` of `sound` plays stops, and its nodes are let go.
    var stop = function (sound, voice) {
        var loaded = sounds[sound];
        var playing = loaded && loaded.voices[voice];
        if (playing) {
            loaded.voices[voice] = null;
            playing.source.onended = null;
            playing.source.stop();
            playing.gain.disconnect();
        }
    };
    var audio = {context: context, master: master, sounds: sounds, muted: false};
    var resume = function () {
        if (!audio.muted && context.state === "suspended") {
            context.resume().catch(function () {});
        }
    };
    audio.stop = stop;
    audio.resume = resume;
    Module.gulpoAudio = audio;
    ["pointerdown", "touchend", "keydown"].forEach(function (name) {
        document.addEventListener(name, resume, true);
    });
    return 1;
});

EM_JS(void, gulpo_audio_close, (), {
    var audio = Module.gulpoAudio;
    if (audio) {
        Module.gulpoAudio = null;
        audio.context.close();
    }
});

EM_JS(void, gulpo_audio_load, (int sound, const short* samples, int count, int rate, int voices), {
    var audio = Module.gulpoAudio;
    // A buffer holds at least one frame.
    var buffer = audio.context.createBuffer(1, Math.max(count, 1), rate);
    var channel = buffer.getChannelData(0);
    var first = samples >> 1;
    for (var i = 0; i < count; ++i) {
        channel[i] = HEAP16[first + i] / 32768;
    }
    audio.sounds[sound] = {buffer: buffer, voices: new Array(voices).fill(null)};
});

EM_JS(void, gulpo_audio_stop, (int sound, int voice), {
    Module.gulpoAudio.stop(sound, voice);
});

EM_JS(void, gulpo_audio_start, (int sound, int voice, float volume, float pitch, int loops), {
    var audio = Module.gulpoAudio;
    var loaded = audio.sounds[sound];
    if (!loaded) {
        return;
    }
    audio.stop(sound, voice);
    var source = audio.context.createBufferSource();
    var gain = audio.context.createGain();
    source.buffer = loaded.buffer;
    source.loop = loops !== 0;
    source.playbackRate.value = pitch;
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.master);
    var playing = {source: source, gain: gain};
    source.onended = function () {
        if (loaded.voices[voice] === playing) {
            loaded.voices[voice] = null;
            gain.disconnect();
        }
    };
    loaded.voices[voice] = playing;
    source.start();
});

// A volume steered every frame glides to each new value over about a frame instead of stepping.
EM_JS(void, gulpo_audio_steer, (int sound, int voice, float volume, float pitch), {
    var audio = Module.gulpoAudio;
    var loaded = audio.sounds[sound];
    var playing = loaded && loaded.voices[voice];
    if (playing) {
        playing.gain.gain.setTargetAtTime(volume, audio.context.currentTime, 0.005);
        playing.source.playbackRate.value = pitch;
    }
});

// A mute, as when the page is hidden, holds the whole context: nothing is mixed until the sound
// comes back, and loops go on from where they were.
EM_JS(void, gulpo_audio_mute, (int muted), {
    var audio = Module.gulpoAudio;
    audio.muted = muted !== 0;
    audio.master.gain.value = audio.muted ? 0 : 1;
    if (audio.muted) {
        audio.context.suspend().catch(function () {});
    } else {
        audio.resume();
    }
});
// clang-format on

namespace Engine {

std::unique_ptr<WebAudio> WebAudio::Open(std::string* why) {
    if (!gulpo_audio_open()) {
        *why = "the browser has no Web Audio";
        return nullptr;
    }
    return std::unique_ptr<WebAudio>(new WebAudio());
}

WebAudio::~WebAudio() {
    gulpo_audio_close();
}

void WebAudio::Load(SoundHandle sound, std::string_view /*name*/,
                    std::span<const std::int16_t> samples, int sampleRate, int voices) {
    gulpo_audio_load(sound.index, samples.data(), static_cast<int>(samples.size()), sampleRate,
                     voices);
}

void WebAudio::Play(SoundHandle sound, int voice, float volume, float pitch) {
    gulpo_audio_start(sound.index, voice, volume, pitch, 0);
}

void WebAudio::Loop(SoundHandle sound, int voice, float volume, float pitch) {
    gulpo_audio_start(sound.index, voice, volume, pitch, 1);
}

void WebAudio::Steer(SoundHandle sound, int voice, float volume, float pitch) {
    gulpo_audio_steer(sound.index, voice, volume, pitch);
}

void WebAudio::Stop(SoundHandle sound, int voice) {
    gulpo_audio_stop(sound.index, voice);
}

void WebAudio::SetMuted(bool muted) {
    gulpo_audio_mute(muted ? 1 : 0);
}

}  // namespace Engine
