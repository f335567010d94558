#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A sound made once, for the whole run; played by handle. The default handle is no sound.
struct SoundHandle {
    int index = -1;
    bool valid() const { return index >= 0; }
    bool operator==(const SoundHandle&) const = default;
};

// Where the sounds go. Load runs when a sound is made or the backend installed (between
// frames); Play runs inside the frame, so it must neither allocate nor block.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Keeps a copy of a sound's samples (mono, 16 bit) and gives it `voices` voices. A backend
    // that needs no samples gets each sound when it is created, with none (and again should the
    // host make it).
    virtual void Load(SoundHandle sound, std::string_view name,
                      std::span<const std::int16_t> samples, int sampleRate, int voices) = 0;
    // Starts `voice` of `sound` from its beginning, cutting what that voice played.
    virtual void Play(SoundHandle sound, int voice, float volume, float pitch) = 0;
    // Starts `voice` of `sound` from its beginning and plays it over and over until stopped.
    virtual void Loop(SoundHandle sound, int voice, float volume, float pitch) = 0;
    // What `voice` plays goes on at this volume and pitch.
    virtual void Steer(SoundHandle sound, int voice, float volume, float pitch) = 0;
    virtual void Stop(SoundHandle sound, int voice) = 0;
    virtual void SetMuted(bool muted) = 0;
    // False for a backend that never plays the samples: no sound is made for it.
    virtual bool NeedsSamples() const { return true; }
};

// Plays nothing and keeps every play it was asked for, in order, with the sounds made as for a
// device, so that the voices follow their lengths (tests).
class AudioRecorder final : public AudioBackend {
public:
    struct Played {
        SoundHandle sound;
        int voice = 0;
        float volume = 0.0f;
        float pitch = 0.0f;
    };

    // A sound on a loop, as it goes now.
    struct Looping {
        float volume = 0.0f;
        float pitch = 0.0f;
    };

    void Load(SoundHandle sound, std::string_view name, std::span<const std::int16_t> samples,
              int sampleRate, int voices) override;
    void Play(SoundHandle sound, int voice, float volume, float pitch) override;
    void Loop(SoundHandle sound, int voice, float volume, float pitch) override;
    void Steer(SoundHandle sound, int voice, float volume, float pitch) override;
    void Stop(SoundHandle sound, int voice) override;
    void SetMuted(bool muted) override { this->muted = muted; }

    // The loop of the sound named so, while it plays.
    std::optional<Looping> LoopOf(std::string_view name) const;
    // How many times a loop of the sound named so was started.
    int LoopStarts(std::string_view name) const;

    // The names of the sounds played, in order.
    std::vector<std::string> PlayedNames() const;
    const std::string& NameOf(SoundHandle sound) const { return names.at(sound.index); }

    std::vector<Played> played;
    bool muted = false;

private:
    int IndexOf(std::string_view name) const;

    std::vector<std::string> names;
    // By sound: its loop while it plays, and how often one started.
    std::vector<std::optional<Looping>> loops;
    std::vector<int> loopStarts;
};

// Plays nothing and counts the plays of each sound (headless runs): one count per sound however
// long the run, and no sound is made for it.
class AudioCounter final : public AudioBackend {
public:
    void Load(SoundHandle sound, std::string_view name, std::span<const std::int16_t> samples,
              int sampleRate, int voices) override;
    void Play(SoundHandle sound, int voice, float volume, float pitch) override;
    // A loop counts as one play however long it goes.
    void Loop(SoundHandle sound, int voice, float volume, float pitch) override {
        Play(sound, voice, volume, pitch);
    }
    void Steer(SoundHandle, int, float, float) override {}
    void Stop(SoundHandle, int) override {}
    void SetMuted(bool muted) override { this->muted = muted; }
    bool NeedsSamples() const override { return false; }

    int Plays(SoundHandle sound) const { return counts.at(sound.index).plays; }
    // 0 for a name no sound has.
    int Plays(std::string_view name) const;
    // The sounds counted: all it holds.
    std::size_t soundCount() const { return counts.size(); }

    bool muted = false;

private:
    struct Count {
        std::string name;
        int plays = 0;
    };
    std::vector<Count> counts;
};

// The game's sounds: made once, for a backend that plays them (when created while one is
// installed, else when one is installed; the samples are kept for any backend installed later),
// played by handle with a volume and a pitch on a few voices of their own. A run with no backend,
// or with one that needs no samples, makes no sound: a test that checks the samples makes them
// itself or installs a recorder. A play while every voice of its sound is busy takes the voice
// that started longest ago. A master mute drops plays and silences the backend.
class Audio {
public:
    static constexpr int kSampleRate = 44100;

    // Not in the frame: copies the samples. `voices` is how many plays of it may sound at once.
    static SoundHandle CreateSound(std::string_view name, std::span<const std::int16_t> samples,
                                   int voices = 2);
    // A sound whose samples `make` gives: made once a backend needs them, or, where the host
    // makes sounds later, by MakeWaitingSounds. Until it is made a play of it is not heard, but
    // it reaches a backend that needs no samples.
    using SoundMaker = std::function<std::vector<std::int16_t>()>;
    static SoundHandle CreateSound(std::string_view name, SoundMaker make, int voices = 2);
    // The host's choice (off at first): a page shows its first frame before it spends time on
    // sounds that cannot be heard before the player's first touch anyway.
    static void MakeSoundsLater(bool later);
    // Not in the frame: makes up to `count` of the waiting sounds, in the order they were
    // created, and hands them to the backend. True while more wait.
    static bool MakeWaitingSounds(int count);
    // `pitch` 1 plays the sound as made, 2 an octave up and twice as short.
    static void Play(SoundHandle sound, float volume = 1.0f, float pitch = 1.0f);
    // Plays `sound` over and over on its first voice until StopLoop: music, or a tone held for as
    // long as what it follows. Unlike a play it starts under the mute too, unheard, so that it is
    // heard from where it has got once the mute ends. Nothing for a loop already going or a
    // sound not made yet.
    static void Loop(SoundHandle sound, float volume = 1.0f, float pitch = 1.0f);
    // A loop going on at a new volume and pitch; nothing for a sound not looping.
    static void SteerLoop(SoundHandle sound, float volume, float pitch);
    static void StopLoop(SoundHandle sound);
    static bool looping(SoundHandle sound);
    // The player's mute.
    static void SetMuted(bool muted);
    static bool muted();
    // The application's pause silences the sound apart from the player's mute, so that the end
    // of a pause never unmutes a player who had muted: a sound is heard only while neither holds.
    static void SetPaused(bool paused);
    static bool paused();
    // Every play since the run began that reached a backend.
    static int playsStarted();
    static float Duration(SoundHandle sound);

    // Installs `backend` (not null) in place of the current one, loads every sound made so far
    // into it and returns it.
    template <std::derived_from<AudioBackend> Backend>
    static Backend& UseBackend(std::unique_ptr<Backend> backend) {
        Backend& installed = *backend;
        Install(std::move(backend));
        return installed;
    }
    static void UseNoBackend();
    static AudioBackend* backend();

private:
    static void Install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace Engine
