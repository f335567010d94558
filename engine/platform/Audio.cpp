/*
 * Holds the run's sounds in one shared state and turns play, loop and mute calls into backend
 * calls, next to two backends that play nothing and note what they were asked for. A sound starts
 * as a name, its voices and a maker. Makers run in creation order, so a single index parts the
 * made sounds from the waiting ones, and a handle is an index into a list that only grows. Each
 * play books a voice by its computed end time, without asking the backend what is still sounding.
 * Creating a sound and installing a backend both finish by making what that backend still needs.
 */
#include "engine/platform/Audio.h"

#include <algorithm>
#include <limits>

#include "engine/core/Check.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

struct Voice {
    // When the voice falls silent, on the unscaled clock: a paused game still hears its sounds
    // end.
    float endsAt = 0.0f;
    // The value of State::plays when it started: a serial number and not a time, so two plays
    // within one frame still have an order.
    std::uint64_t startedAt = 0;
};

struct Sound {
    std::string name;
    std::vector<std::int16_t> samples;
    std::vector<Voice> voices;
    // Set while the samples wait to be made.
    Audio::SoundMaker make;
    // Its first voice plays it over and over.
    bool looping = false;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    std::vector<Sound> sounds;
    // Counts plays and loops whether or not a backend is installed, since it orders the voices;
    // playsStarted grows only when a backend got the call.
    std::uint64_t plays = 0;
    int playsStarted = 0;
    bool muted = false;
    bool paused = false;
    bool makeLater = false;
    // Sounds before this one are all made.
    std::size_t firstWaiting = 0;
};

State& Current() {
    static State state;
    return state;
}

// The unscaled clock of the running world; plays outside any world (a host's start-up) are all
// at its start, where Time reads then.
float Now() {
    return Time::unscaledTime();
}

// A free voice, else the one that started longest ago.
int PickVoice(const Sound& sound, float now) {
    // Needs at least one voice, which CreateSound ensures. At time 5, voices ending at 6 and 7
    // with startedAt 4 and 3 are both busy, so voice 1 is picked.
    int picked = 0;
    for (int i = 0; i < static_cast<int>(sound.voices.size()); ++i) {
        const Voice& voice = sound.voices[i];
        // An end equal to now counts as free, so a voice released by StopLoop can be taken at the
        // same clock reading.
        if (voice.endsAt <= now) {
            return i;
        }
        if (voice.startedAt < sound.voices[picked].startedAt) {
            picked = i;
        }
    }
    return picked;
}

void LoadInto(AudioBackend& backend, int index, const Sound& sound) {
    backend.Load({index}, sound.name, sound.samples, Audio::kSampleRate,
                 static_cast<int>(sound.voices.size()));
}

// False without a backend too, so callers that go on to use the backend must test for it
// separately.
bool NeedsSamples(const State& state) {
    return state.backend && state.backend->NeedsSamples();
}

// The waiting sounds, made now where a backend plays them and the host does not make them later.
void MakeWhatTheBackendNeeds(State& state) {
    if (!state.makeLater && NeedsSamples(state)) {
        // The count covers all that wait, so one call leaves none behind.
        Audio::MakeWaitingSounds(static_cast<int>(state.sounds.size() - state.firstWaiting));
    }
}

// A backend that goes takes its loops with it; the next one starts with none.
void EndLoops(State& state) {
    for (Sound& sound : state.sounds) {
        if (sound.looping) {
            sound.looping = false;
            // Time zero frees the voice; the infinite end that Loop set would otherwise keep it
            // busy for good.
            sound.voices[0].endsAt = 0.0f;
        }
    }
}

bool Silent(const State& state) {
    return state.muted || state.paused;
}

// The backend hears of the silence as one mute.
void TellBackendIfChanged(State& state, bool wasSilent) {
    // Only a change of the combined state is passed on: pausing and resuming while the player's
    // mute is on makes no call.
    if (state.backend && Silent(state) != wasSilent) {
        state.backend->SetMuted(Silent(state));
    }
}

// A made sound, or one for a backend that takes plays without samples.
bool Playable(const State& state, int index) {
    // A negative index would pass this test, so callers check valid() first.
    if (index < static_cast<int>(state.firstWaiting)) {
        return true;
    }
    return state.backend && !state.backend->NeedsSamples() &&
           index < static_cast<int>(state.sounds.size());
}

}  // namespace

void AudioRecorder::Load(SoundHandle sound, std::string_view name,
                         std::span<const std::int16_t> /*samples*/, int /*sampleRate*/,
                         int /*voices*/) {
    // Grows only, so loading a lower index again drops no later name. Index 3 with two names held
    // gives four slots, the third left empty.
    names.resize(std::max<std::size_t>(names.size(), sound.index + 1));
    names[sound.index] = name;
}

void AudioRecorder::Play(SoundHandle sound, int voice, float volume, float pitch) {
    played.push_back({sound, voice, volume, pitch});
}

void AudioCounter::Load(SoundHandle sound, std::string_view name,
                        std::span<const std::int16_t> /*samples*/, int /*sampleRate*/,
                        int /*voices*/) {
    counts.resize(std::max<std::size_t>(counts.size(), sound.index + 1));
    // Sets the name alone: a sound can be loaded a second time once it is made, and its count must
    // survive that.
    counts[sound.index].name = name;
}

void AudioCounter::Play(SoundHandle sound, int /*voice*/, float /*volume*/, float /*pitch*/) {
    GULPO_CHECK(sound.index < static_cast<int>(counts.size()), "a play of a sound never loaded");
    ++counts[sound.index].plays;
}

int AudioCounter::Plays(std::string_view name) const {
    auto it = std::find_if(counts.begin(), counts.end(),
                           [name](const Count& count) { return count.name == name; });
    return it == counts.end() ? 0 : it->plays;
}

void AudioRecorder::Loop(SoundHandle sound, int /*voice*/, float volume, float pitch) {
    loops.resize(std::max<std::size_t>(loops.size(), sound.index + 1));
    // Kept the same length as loops. Both grow here and not in Load, so they can be shorter than
    // names, which is why the lookups by name check the size as well.
    loopStarts.resize(loops.size());
    loops[sound.index] = Looping{volume, pitch};
    ++loopStarts[sound.index];
}

void AudioRecorder::Steer(SoundHandle sound, int /*voice*/, float volume, float pitch) {
    // A loop that has stopped holds no value and is left so; steering cannot bring it back.
    if (sound.index < static_cast<int>(loops.size()) && loops[sound.index]) {
        loops[sound.index] = Looping{volume, pitch};
    }
}

void AudioRecorder::Stop(SoundHandle sound, int /*voice*/) {
    if (sound.index < static_cast<int>(loops.size())) {
        loops[sound.index].reset();
    }
}

int AudioRecorder::IndexOf(std::string_view name) const {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::optional<AudioRecorder::Looping> AudioRecorder::LoopOf(std::string_view name) const {
    const int index = IndexOf(name);
    return index >= 0 && index < static_cast<int>(loops.size()) ? loops[index] : std::nullopt;
}

int AudioRecorder::LoopStarts(std::string_view name) const {
    const int index = IndexOf(name);
    return index >= 0 && index < static_cast<int>(loopStarts.size()) ? loopStarts[index] : 0;
}

std::vector<std::string> AudioRecorder::PlayedNames() const {
    std::vector<std::string> result;
    for (const Played& play : played) {
        result.push_back(NameOf(play.sound));
    }
    return result;
}

SoundHandle Audio::CreateSound(std::string_view name, std::span<const std::int16_t> samples,
                               int voices) {
    return CreateSound(
        name,
        [copy = std::vector<std::int16_t>(samples.begin(), samples.end())]() mutable {
            // Moves the copy out, so the maker yields the samples only once; MakeWaitingSounds
            // runs it once and then drops it.
            return std::move(copy);
        },
        voices);
}

SoundHandle Audio::CreateSound(std::string_view name, SoundMaker make, int voices) {
    State& state = Current();
    const int index = static_cast<int>(state.sounds.size());
    state.sounds.push_back(
        {std::string(name), {}, std::vector<Voice>(std::max(1, voices)), std::move(make)});
    // Such a backend gets the sound here with empty samples. One that needs samples gets it from
    // MakeWaitingSounds instead, once they exist.
    if (state.backend && !NeedsSamples(state)) {
        LoadInto(*state.backend, index, state.sounds.back());
    }
    MakeWhatTheBackendNeeds(state);
    return {index};
}

void Audio::MakeSoundsLater(bool later) {
    // Switching this off makes nothing by itself: waiting sounds stay until the next CreateSound,
    // Install or MakeWaitingSounds.
    Current().makeLater = later;
}

bool Audio::MakeWaitingSounds(int count) {
    State& state = Current();
    for (; count > 0 && state.firstWaiting < state.sounds.size(); --count) {
        const int index = static_cast<int>(state.firstWaiting++);
        Sound& sound = state.sounds[index];
        sound.samples = sound.make();
        // Frees whatever the maker captured.
        sound.make = nullptr;
        // Without a backend the samples stay in the sound, and Install hands them over later.
        if (state.backend) {
            LoadInto(*state.backend, index, sound);
        }
    }
    return state.firstWaiting < state.sounds.size();
}

void Audio::Play(SoundHandle sound, float volume, float pitch) {
    State& state = Current();
    // A play dropped here takes no voice and no serial number. The pitch test also guards the
    // division below.
    if (Silent(state) || !sound.valid() || !Playable(state, sound.index) || pitch <= 0.0f) {
        return;
    }
    Sound& played = state.sounds[sound.index];
    const float now = Now();
    const int index = PickVoice(played, now);
    // 44100 samples last one second, so at pitch 2 a play begun at 10 ends at 10.5. A sound not
    // yet made has length 0, and its voice is free again at once.
    played.voices[index] = {now + Duration(sound) / pitch, ++state.plays};
    if (state.backend) {
        state.backend->Play(sound, index, std::clamp(volume, 0.0f, 1.0f), pitch);
        ++state.playsStarted;
    }
}

void Audio::Loop(SoundHandle sound, float volume, float pitch) {
    State& state = Current();
    // The order matters: Playable proves the index is in range before the sound is read for its
    // looping flag.
    if (!sound.valid() || !Playable(state, sound.index) || pitch <= 0.0f ||
        state.sounds[sound.index].looping) {
        return;
    }
    Sound& looped = state.sounds[sound.index];
    looped.looping = true;
    // The voice stays taken until the loop stops.
    looped.voices[0] = {std::numeric_limits<float>::infinity(), ++state.plays};
    if (state.backend) {
        state.backend->Loop(sound, 0, std::clamp(volume, 0.0f, 1.0f), pitch);
        ++state.playsStarted;
    }
}

void Audio::SteerLoop(SoundHandle sound, float volume, float pitch) {
    State& state = Current();
    // looping() also rejects invalid and out-of-range handles, so no further check is needed.
    if (!looping(sound) || pitch <= 0.0f) {
        return;
    }
    if (state.backend) {
        state.backend->Steer(sound, 0, std::clamp(volume, 0.0f, 1.0f), pitch);
    }
}

void Audio::StopLoop(SoundHandle sound) {
    State& state = Current();
    if (!looping(sound)) {
        return;
    }
    Sound& looped = state.sounds[sound.index];
    looped.looping = false;
    looped.voices[0].endsAt = Now();
    if (state.backend) {
        state.backend->Stop(sound, 0);
    }
}

bool Audio::looping(SoundHandle sound) {
    const State& state = Current();
    return sound.valid() && sound.index < static_cast<int>(state.sounds.size()) &&
           state.sounds[sound.index].looping;
}

void Audio::SetMuted(bool muted) {
    State& state = Current();
    const bool wasSilent = Silent(state);
    state.muted = muted;
    TellBackendIfChanged(state, wasSilent);
}

bool Audio::muted() {
    return Current().muted;
}

void Audio::SetPaused(bool paused) {
    State& state = Current();
    const bool wasSilent = Silent(state);
    state.paused = paused;
    TellBackendIfChanged(state, wasSilent);
}

bool Audio::paused() {
    return Current().paused;
}

int Audio::playsStarted() {
    return Current().playsStarted;
}

float Audio::Duration(SoundHandle sound) {
    const State& state = Current();
    if (!sound.valid() || sound.index >= static_cast<int>(state.sounds.size())) {
        return 0.0f;
    }
    // Zero until the sound is made. The cast comes first so the division keeps its fraction: 22050
    // samples give 0.5.
    return static_cast<float>(state.sounds[sound.index].samples.size()) / kSampleRate;
}

void Audio::UseNoBackend() {
    Current().backend.reset();
    EndLoops(Current());
}

AudioBackend* Audio::backend() {
    return Current().backend.get();
}

void Audio::Install(std::unique_ptr<AudioBackend> backend) {
    State& state = Current();
    state.backend = std::move(backend);
    EndLoops(state);
    // Sounds still waiting are left out for a backend that needs samples; the last step makes and
    // loads them. Running that step before this count would load them twice.
    const std::size_t loaded = NeedsSamples(state) ? state.firstWaiting : state.sounds.size();
    for (int i = 0; i < static_cast<int>(loaded); ++i) {
        LoadInto(*state.backend, i, state.sounds[i]);
    }
    // A new backend has heard none of the earlier changes, so it is told the current state
    // outright.
    state.backend->SetMuted(Silent(state));
    MakeWhatTheBackendNeeds(state);
}

}  // namespace Engine
