// What the game really plays: OpenAL Soft's wave writer records the mix of a short scripted run
// in a window to a WAV file, which the test reads back. ctest runs this under xvfb-run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>

#include "app/native/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/platform/Audio.h"
#include "engine/platform/OpenAlAudio.h"
#include "engine/ui/Input.h"
#include "framework/core/Events.h"
#include "framework/core/Subscriptions.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Food.h"
#include "game/rules/Weigher.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

using Gulpo::Host::WindowHost;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The careful player's strokes the run waits for after the tap that starts the level.
constexpr int kStrokes = 3;
// A stroke sounds at the end of the arm's forward swing, 0.15 s (9 frames) after its tap.
constexpr int kFramesToHearATap = 20;
// Below this every sample counts as silence (-60 dB).
constexpr float kSilence = 0.001f;

const std::filesystem::path& Folder() {
    // One folder per process: other test runs may record at the same time.
    static const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("gulpo-wave-" + std::to_string(getpid()));
    return folder;
}

// OpenAL Soft reads its configuration once, at the first device it opens: the wave writer as the
// only driver, to one file that each run overwrites.
void UseWaveWriter() {
    std::filesystem::create_directories(Folder());
    const std::filesystem::path conf = Folder() / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = "
                        << (Folder() / "played.wav").string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

// The loudest channel of each sample frame of a WAV of 16-bit or 32-bit float samples, and the
// first channel as it is, for a pitch.
struct Wav {
    int rate = 0;
    std::vector<float> level;
    std::vector<float> first;

    static std::optional<Wav> Read(const std::filesystem::path& path, std::string* error) {
        std::ifstream file(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
        if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
            std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
            *error = path.string() + " is not a WAV file";
            return std::nullopt;
        }
        Wav wav;
        int channels = 0, bits = 0, format = 0;
        for (std::size_t at = 12; at + 8 <= bytes.size();) {
            const std::uint32_t size = Read32(bytes, at + 4);
            const std::size_t body = at + 8;
            const std::size_t end = std::min(bytes.size(), body + size);
            if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
                format = Read16(bytes, body);
                channels = Read16(bytes, body + 2);
                wav.rate = static_cast<int>(Read32(bytes, body + 4));
                bits = Read16(bytes, body + 14);
                // WAVE_FORMAT_EXTENSIBLE names the real format first in its sub-format.
                if (format == 0xFFFE && size >= 26) {
                    format = Read16(bytes, body + 24);
                }
            } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && channels > 0) {
                const bool floats = format == 3 && bits == 32;
                if (!floats && !(format == 1 && bits == 16)) {
                    *error = "format " + std::to_string(format) + " with " + std::to_string(bits) +
                             " bits; expected 16-bit PCM or floats";
                    return std::nullopt;
                }
                const std::size_t frameBytes = static_cast<std::size_t>(channels) * bits / 8;
                for (std::size_t frame = body; frame + frameBytes <= end; frame += frameBytes) {
                    float loudest = 0.0f;
                    for (int c = 0; c < channels; ++c) {
                        loudest = std::max(loudest,
                                           std::abs(Sample(bytes, frame + c * bits / 8, floats)));
                    }
                    wav.level.push_back(loudest);
                    wav.first.push_back(Sample(bytes, frame, floats));
                }
            }
            at = body + size + (size & 1);
        }
        if (wav.rate == 0) {
            *error = path.string() + " has no format";
            return std::nullopt;
        }
        return wav;
    }

    float Peak(std::int64_t from, std::int64_t to) const {
        from = std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(level.size()));
        to = std::clamp<std::int64_t>(to, from, static_cast<std::int64_t>(level.size()));
        return from == to ? 0.0f : *std::max_element(level.begin() + from, level.begin() + to);
    }

    // The loudest RMS over `window` samples that start within [from, to - window].
    float LoudestRms(std::int64_t from, std::int64_t to, std::int64_t window) const {
        from = std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(level.size()));
        to = std::clamp<std::int64_t>(to, from, static_cast<std::int64_t>(level.size()));
        double sum = 0.0, loudest = 0.0;
        for (std::int64_t i = from; i < to; ++i) {
            sum += static_cast<double>(level[i]) * level[i];
            if (i - from >= window) {
                sum -= static_cast<double>(level[i - window]) * level[i - window];
            }
            loudest = std::max(loudest, sum);
        }
        return static_cast<float>(std::sqrt(loudest / std::max<std::int64_t>(1, window)));
    }

    // The first channel's pitch over [from, to), from how often it crosses zero upwards.
    float Hertz(std::int64_t from, std::int64_t to) const {
        from = std::clamp<std::int64_t>(from, 1, static_cast<std::int64_t>(first.size()));
        to = std::clamp<std::int64_t>(to, from, static_cast<std::int64_t>(first.size()));
        int crossings = 0;
        for (std::int64_t i = from; i < to; ++i) {
            crossings += first[i - 1] < 0.0f && first[i] >= 0.0f;
        }
        return to == from ? 0.0f : crossings * static_cast<float>(rate) / (to - from);
    }

private:
    static std::uint32_t Read32(const std::vector<char>& b, std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, b.data() + at, 4);
        return value;
    }
    static int Read16(const std::vector<char>& b, std::size_t at) {
        std::uint16_t value = 0;
        std::memcpy(&value, b.data() + at, 2);
        return value;
    }
    static float Sample(const std::vector<char>& b, std::size_t at, bool floats) {
        if (floats) {
            float value = 0.0f;
            std::memcpy(&value, b.data() + at, 4);
            return value;
        }
        std::int16_t value = 0;
        std::memcpy(&value, b.data() + at, 2);
        return value / 32768.0f;
    }
};

// The wave writer with a note of every play: which sound, on which frame.
class NotedDevice final : public Engine::AudioBackend {
public:
    struct Played {
        std::string name;
        int frame;
    };

    NotedDevice(std::unique_ptr<Engine::OpenAlAudio> device, const std::vector<std::int64_t>& mixed)
        : device(std::move(device)), mixed(mixed) {}

    void Load(Engine::SoundHandle sound, std::string_view name,
              std::span<const std::int16_t> samples, int sampleRate, int voices) override {
        names.resize(std::max<std::size_t>(names.size(), sound.index + 1));
        names[sound.index] = name;
        device->Load(sound, name, samples, sampleRate, voices);
    }
    void Play(Engine::SoundHandle sound, int voice, float volume, float pitch) override {
        plays.push_back({names.at(sound.index), static_cast<int>(mixed.size()) - 1});
        device->Play(sound, voice, volume, pitch);
    }
    void Loop(Engine::SoundHandle sound, int voice, float volume, float pitch) override {
        plays.push_back({names.at(sound.index), static_cast<int>(mixed.size()) - 1});
        device->Loop(sound, voice, volume, pitch);
    }
    void Steer(Engine::SoundHandle sound, int voice, float volume, float pitch) override {
        device->Steer(sound, voice, volume, pitch);
    }
    void Stop(Engine::SoundHandle sound, int voice) override { device->Stop(sound, voice); }
    void SetMuted(bool muted) override { device->SetMuted(muted); }

    std::int64_t MixedSamples() const { return device->MixedSamples(); }
    int OutputRate() const { return device->OutputRate(); }

    std::vector<Played> plays;

private:
    std::unique_ptr<Engine::OpenAlAudio> device;
    const std::vector<std::int64_t>& mixed;
    std::vector<std::string> names;
};

// What the game announced in the run, each on the frame it came: the cues of the mix are
// measured from here, not from when a sound is thought to play.
struct Cue {
    enum Kind {
        Stroke,
        HealthyBite,
        JunkBite,
        Vomit,
        Fanfare,
        Lose,
        ArrowClimbs,
        ArrowLands,
        CountUp,
    };
    Kind kind;
    int frame;
};

// The game's own events, plus what a frame shows that no event tells: the arrow setting off,
// and the count-up starting.
class CueLog {
public:
    CueLog(Engine::World& world, const std::vector<std::int64_t>& mixed) : mixed(mixed) {
        weigher = Engine::FindObjectOfType<Gulpo::Weigher>(world, true);
        success = Engine::FindObjectOfType<Gulpo::UI::Success>(world, true);
        using Tessel::Events;
        subscriptions.Add(Events::PusherTriggered, [this] { Note(Cue::Stroke); });
        subscriptions.Add(Events::PlayerEatFood, [this](Gulpo::Food* food) {
            Note(food->isHealhty ? Cue::HealthyBite : Cue::JunkBite);
        });
        subscriptions.Add(Events::PlayerStartVomiting, [this] { Note(Cue::Vomit); });
        subscriptions.Add(Events::GameSucceed, [this] { Note(Cue::Fanfare); });
        subscriptions.Add(Events::GameLosed, [this] { Note(Cue::Lose); });
        subscriptions.Add(Events::MultiplyCoinsCountOnLevel, [this](int) { weighing = true; });
        subscriptions.Add(Events::FinishWeight, [this] {
            weighing = false;
            Note(Cue::ArrowLands);
            awaitingCount = true;
        });
    }

    // Once per frame, before it is stepped.
    void Watch() {
        if (weighing && !Has(Cue::ArrowClimbs) && weigher->arrow->GetLocalPositionY() > 0.0f) {
            Note(Cue::ArrowClimbs);
        }
        if (awaitingCount && CountUpStarted()) {
            awaitingCount = false;
            Note(Cue::CountUp);
        }
    }

    bool Has(Cue::Kind kind) const { return First(kind) != nullptr; }
    const Cue* First(Cue::Kind kind) const {
        auto it = std::find_if(cues.begin(), cues.end(),
                               [kind](const Cue& cue) { return cue.kind == kind; });
        return it == cues.end() ? nullptr : &*it;
    }

    std::vector<Cue> cues;

private:
    // The one place that knows when the results start counting: the success screen counts as
    // soon as its panel has popped up to full size.
    bool CountUpStarted() const {
        return success->gameObject()->activeSelf() && success->infoHolder->GetScaleX() == 1.0f;
    }

    void Note(Cue::Kind kind) {
        // The frame being stepped is the last one whose mix position was noted.
        cues.push_back({kind, static_cast<int>(mixed.size()) - 1});
    }

    const std::vector<std::int64_t>& mixed;
    Gulpo::Weigher* weigher = nullptr;
    Gulpo::UI::Success* success = nullptr;
    bool weighing = false;
    bool awaitingCount = false;
    Tessel::Subscriptions subscriptions;
};

// One run in the window with the wave writer as the device: the start screen is tapped, then
// a scripted player plays until `done` says so. Every frame notes how far the device's mix had
// got, so each cue can be found in the file.
struct RecordedRun {
    std::vector<std::int64_t> mixedAtFrame;
    std::vector<int> tapFrames;
    std::vector<Cue> cues;
    std::vector<NotedDevice::Played> plays;
    int startFrame = -1;
    std::optional<Wav> wav;
    std::string error;
};

// The wave writer mixes in real time while a scripted run goes as fast as the machine can: a
// frame waits, on the window's events as the player's loop does, until the device has mixed the
// frames before it, so that the file hears the cues as far apart as the game made them.
void KeepPace(const NotedDevice& audio, std::int64_t firstMixed, int frame, int rate) {
    const std::int64_t due = firstMixed + static_cast<std::int64_t>(frame * kFrame * rate);
    while (audio.MixedSamples() >= 0 && audio.MixedSamples() < due) {
        glfwWaitEventsTimeout(0.002);
    }
}

using RunDone = std::function<bool(const RecordedRun& run, const CueLog& log, int frame)>;

// The careful player's strokes the short runs wait for after the tap that starts the level.
bool StrokesDone(const RecordedRun& run, const CueLog& /*log*/, int frame) {
    return static_cast<int>(run.tapFrames.size()) >= kStrokes &&
           frame > run.tapFrames.back() + kFramesToHearATap;
}

struct WindowSoundTest : testing::Test {
    WindowSoundTest() {
        UseWaveWriter();
        SceneTests::BootFreshRun();
    }
    ~WindowSoundTest() override {
        Engine::Audio::UseNoBackend();
        SceneTests::EndRun();
    }

    void OpenWindow() {
        std::string error;
        ASSERT_EQ(
            host.Open({.width = 180, .height = 320, .title = "Gulpo", .exactPixels = true}, &error),
            WindowHost::OpenStatus::Opened)
            << error;
    }

    RecordedRun Record(Gulpo::PlayerPolicy policy = Gulpo::PlayerPolicy::Perfect,
                       const RunDone& done = StrokesDone, float seconds = 60.0f) {
        RecordedRun run;
        std::string why;
        std::unique_ptr<Engine::OpenAlAudio> device = Engine::OpenAlAudio::Open(&why);
        if (!device) {
            run.error = "the wave writer did not open: " + why;
            return run;
        }
        NotedDevice& audio = Engine::Audio::UseBackend(
            std::make_unique<NotedDevice>(std::move(device), run.mixedAtFrame));
        const auto* start = Engine::FindObjectOfType<Gulpo::UI::Start>(world, true);
        const auto* splash = Engine::FindObjectOfType<Gulpo::UI::Splash>(world, true);
        Gulpo::ScriptedPlayer player(kFrame, policy);
        CueLog log(world, run.mixedAtFrame);
        const Engine::Vector2 centre{Engine::Screen::width() * 0.5f,
                                     Engine::Screen::height() * 0.5f};
        bool held = false;
        const int rate = audio.OutputRate();
        auto beforeStep = [&](int frame) {
            KeepPace(audio, run.mixedAtFrame.empty() ? 0 : run.mixedAtFrame.front(), frame, rate);
            run.mixedAtFrame.push_back(audio.MixedSamples());
            log.Watch();
            if (held) {
                Engine::Input::PointerUp(centre);
                held = false;
            } else if (run.startFrame < 0 && start->gameObject()->activeSelf() &&
                       !splash->gameObject()->activeSelf()) {
                run.startFrame = frame;
                Engine::Input::PointerDown(centre);
                held = true;
            } else if (run.startFrame >= 0 && player.WantsToTap()) {
                run.tapFrames.push_back(frame);
                Engine::Input::PointerDown(centre);
                held = true;
            }
            return !done(run, log, frame);
        };
        host.RunScripted(
            world,
            {.frames = static_cast<int>(seconds / kFrame), .taps = {}, .beforeStep = beforeStep});
        run.mixedAtFrame.push_back(audio.MixedSamples());
        run.cues = log.cues;
        run.plays = audio.plays;
        // Closing the device finishes the file.
        Engine::Audio::UseNoBackend();
        run.wav = Wav::Read(Folder() / "played.wav", &run.error);
        std::filesystem::remove(Folder() / "played.wav");
        return run;
    }

    Engine::World world;
    WindowHost host;
};

float Db(float level) {
    return 20.0f * std::log10(std::max(level, 1e-6f));
}

// A stretch of the mix: its peak and its loudest 50 ms, in dBFS.
struct Loudness {
    float peak = -120.0f;
    float rms = -120.0f;
};

// Which cues to hear, and for how long.
struct Heard {
    Cue::Kind kind;
    float seconds;
    float after = 0.0f;
    int beforeFrame = INT_MAX;
    bool throughStrokes = false;
};

// The recorded mix read at the cues of the run. A cue raised while frame f was stepped is
// mixed from where the device had got before that frame, within one update of the device.
class Mix {
public:
    explicit Mix(const RecordedRun& run) : run(run), wav(*run.wav) {}

    std::int64_t At(int frame) const {
        return run.mixedAtFrame[std::clamp<int>(frame, 0, run.mixedAtFrame.size() - 1)];
    }
    std::int64_t Samples(float seconds) const {
        return static_cast<std::int64_t>(seconds * wav.rate);
    }
    Loudness Of(std::int64_t from, std::int64_t to) const {
        return {Db(wav.Peak(from, to)), Db(wav.LoudestRms(from, to, Samples(0.05f)))};
    }
    // Each cue of `heard.kind` heard from its frame (and `after` seconds) for `seconds`, or
    // until a cue of a later frame starts: what sounds with it on its own frame (the crunch under
    // the loss) is its mix, what comes later is the next cue's, but for strokes that a vomit
    // may be heard through.
    std::vector<Loudness> Each(const Heard& heard) const {
        std::vector<Loudness> each;
        for (const Cue& cue : run.cues) {
            if (cue.kind == heard.kind && cue.frame < heard.beforeFrame) {
                const std::int64_t from = At(cue.frame) + Samples(heard.after);
                const std::int64_t end = from + Samples(heard.seconds) + latency();
                each.push_back(Of(from, std::min(end, NextCueAt(cue.frame, heard.throughStrokes))));
            }
        }
        return each;
    }
    // The middle one of the cues by their loudest 50 ms: what the cue sounds like in play.
    Loudness Typical(const Heard& heard) const {
        std::vector<Loudness> each = Each(heard);
        if (each.empty()) {
            return {};
        }
        std::sort(each.begin(), each.end(),
                  [](const Loudness& a, const Loudness& b) { return a.rms < b.rms; });
        return each[each.size() / 2];
    }
    Loudness Loudest(const Heard& heard) const {
        Loudness loudest;
        for (const Loudness& each : Each(heard)) {
            loudest.rms = std::max(loudest.rms, each.rms);
            loudest.peak = std::max(loudest.peak, each.peak);
        }
        return loudest;
    }
    Loudness Whole() const { return Of(0, static_cast<std::int64_t>(wav.level.size())); }
    std::int64_t latency() const { return wav.rate / 10; }
    const Wav& file() const { return wav; }

private:
    std::int64_t NextCueAt(int frame, bool throughStrokes) const {
        for (const Cue& cue : run.cues) {
            if (cue.frame > frame && !(throughStrokes && cue.kind == Cue::Stroke)) {
                return At(cue.frame);
            }
        }
        return INT64_MAX;
    }

    const RecordedRun& run;
    const Wav& wav;
};

// The table the run prints, to compare one mix with another.
void PrintRow(const char* cue, const Loudness& loudness) {
    std::printf("| %-22s | %6.1f | %6.1f |\n", cue, loudness.peak, loudness.rms);
}

void PrintHeader(const char* run) {
    std::printf("\n%s: cue | peak dBFS | loudest 50 ms RMS dBFS\n", run);
}

const Cue* FirstCue(const RecordedRun& run, Cue::Kind kind) {
    auto it = std::find_if(run.cues.begin(), run.cues.end(),
                           [kind](const Cue& cue) { return cue.kind == kind; });
    return it == run.cues.end() ? nullptr : &*it;
}

float SecondsOf(Engine::SoundHandle sound) {
    return Engine::Audio::Duration(sound);
}

}  // namespace

TEST_F(WindowSoundTest, each_tap_is_heard_in_the_mix_and_the_start_screen_is_silent) {
    std::string error;
    ASSERT_EQ(
        host.Open({.width = 180, .height = 320, .title = "Gulpo", .exactPixels = true}, &error),
        WindowHost::OpenStatus::Opened)
        << error;
    RecordedRun run = Record();
    ASSERT_TRUE(run.wav) << run.error;
    ASSERT_GE(run.startFrame, 0) << "the start screen never came";
    ASSERT_EQ(static_cast<int>(run.tapFrames.size()), kStrokes);
    ASSERT_GE(run.mixedAtFrame.front(), 0) << "the device has no clock";
    const Wav& wav = *run.wav;
    // The mix reaches the file within one update of the device; a tenth of a second is plenty.
    const std::int64_t latency = wav.rate / 10;

    EXPECT_LT(wav.Peak(0, run.mixedAtFrame[run.startFrame]), kSilence)
        << "the start screen is not silent";
    std::vector<int> taps = run.tapFrames;
    taps.insert(taps.begin(), run.startFrame);
    for (int tap : taps) {
        const int last = std::min<int>(tap + kFramesToHearATap, run.mixedAtFrame.size() - 1);
        const float peak = wav.Peak(run.mixedAtFrame[tap], run.mixedAtFrame[last] + latency);
        EXPECT_GT(peak, 10.0f * kSilence) << "the tap on frame " << tap << " went unheard";
    }
}

TEST_F(WindowSoundTest, with_the_sound_switch_off_the_whole_run_is_silent) {
    std::string error;
    ASSERT_EQ(
        host.Open({.width = 180, .height = 320, .title = "Gulpo", .exactPixels = true}, &error),
        WindowHost::OpenStatus::Opened)
        << error;
    Gulpo::SoundManager::ToggleSound();
    ASSERT_FALSE(Gulpo::SoundManager::IsSoundEnabled());
    RecordedRun run = Record();
    ASSERT_TRUE(run.wav) << run.error;
    ASSERT_EQ(static_cast<int>(run.tapFrames.size()), kStrokes);
    const Wav& wav = *run.wav;
    ASSERT_GE(static_cast<std::int64_t>(wav.level.size()), run.mixedAtFrame.back() / 2)
        << "the file holds less than the run";
    EXPECT_LT(wav.Peak(0, static_cast<std::int64_t>(wav.level.size())), kSilence);
}

// A level played to its win by the careful player: every healthy bite, the fanfare, the arrow's
// climb, its landing and the count-up.
TEST_F(WindowSoundTest, a_won_level_rewards_the_win_over_the_strokes) {
    OpenWindow();
    RecordedRun run =
        Record(Gulpo::PlayerPolicy::Perfect, [](const RecordedRun&, const CueLog& log, int frame) {
            const Cue* count = log.First(Cue::CountUp);
            return count && frame > count->frame + 60;
        });
    ASSERT_TRUE(run.wav) << run.error;
    const Cue* climb = FirstCue(run, Cue::ArrowClimbs);
    const Cue* land = FirstCue(run, Cue::ArrowLands);
    const Cue* count = FirstCue(run, Cue::CountUp);
    ASSERT_TRUE(climb && land && count) << "the level did not reach its count-up";
    const Gulpo::GameSounds& sounds = Gulpo::GameSounds::Get();
    const Mix mix(run);
    const Loudness stroke = mix.Typical({Cue::Stroke, SecondsOf(sounds.stroke)});
    const Loudness bite = mix.Typical({Cue::HealthyBite, SecondsOf(sounds.healthyBite)});
    const Loudness fanfare = mix.Typical({Cue::Fanfare, SecondsOf(sounds.fanfare)});
    const Loudness climbing = mix.Of(mix.At(climb->frame), mix.At(land->frame));
    const Loudness landing = mix.Typical({Cue::ArrowLands, SecondsOf(sounds.weigherLand)});
    const Loudness counting =
        mix.Of(mix.At(count->frame), mix.At(count->frame) + mix.Samples(0.3f));
    // Between the start tap's click and the first stroke only the music plays.
    const Loudness music = mix.Of(mix.At(run.startFrame) + mix.Samples(0.1f) + mix.latency(),
                                  mix.At(run.cues.front().frame));
    PrintHeader("won level");
    PrintRow("music in play", music);
    PrintRow("stroke", stroke);
    PrintRow("healthy bite", bite);
    PrintRow("win fanfare", fanfare);
    PrintRow("arrow climb", climbing);
    PrintRow("arrow lands", landing);
    PrintRow("count-up", counting);
    PrintRow("whole run", mix.Whole());

    EXPECT_GE(fanfare.rms, bite.rms);
    EXPECT_GE(fanfare.peak, bite.peak);
    EXPECT_LE(stroke.rms, bite.rms - 4.0f);
    EXPECT_LE(stroke.peak, bite.peak - 4.0f);
    EXPECT_LT(mix.Whole().peak, -0.1f) << "the mix clips";
    EXPECT_GT(music.rms, -50.0f) << "no music in play";
    EXPECT_LE(music.rms, bite.rms - 12.0f) << "the music is not quiet";

    // Heard through the whole climb: no 50 ms of it falls quiet.
    const std::int64_t window = mix.Samples(0.05f);
    for (std::int64_t at = mix.At(climb->frame) + mix.latency(); at + window <= mix.At(land->frame);
         at += window / 2) {
        EXPECT_GT(Db(mix.file().LoudestRms(at, at + window, window)), -40.0f)
            << "the climb falls quiet " << (at - mix.At(climb->frame)) / float(mix.file().rate)
            << " s after the arrow set off";
    }
    // And rising: the arrow's top sounds above its start.
    const float low = mix.file().Hertz(mix.At(climb->frame) + mix.latency(),
                                       mix.At(climb->frame) + mix.latency() + mix.Samples(0.08f));
    const float high =
        mix.file().Hertz(mix.At(land->frame) - mix.Samples(0.08f), mix.At(land->frame));
    std::printf("arrow tone: %.0f Hz as it sets off, %.0f Hz at its top\n", low, high);
    EXPECT_GT(high, low * 1.2f);
    // At the top it sounds the result: higher for a higher one.
    const float result = Gulpo::CoinsManager::GetCoinsMultiplierOnLevel() / 10.0f;
    EXPECT_NEAR(high, Gulpo::GameSounds::WeigherRiseHz * Gulpo::SoundManager::ArrowPitch(result),
                0.05f * high);

    // The count ticks as soon as it counts.
    std::vector<int> ticks;
    for (const NotedDevice::Played& play : run.plays) {
        if (play.name == "coinTick") {
            ticks.push_back(play.frame);
        }
    }
    ASSERT_FALSE(ticks.empty()) << "the count-up made no tick";
    EXPECT_LE(ticks.front() - count->frame, 2);
    EXPECT_GE(ticks.front(), count->frame);
}

// A level lost by tapping whenever the pusher can fire: junk bites, the vomit, the lose cue.
TEST_F(WindowSoundTest, a_lost_level_says_so_over_the_junk_it_ate) {
    OpenWindow();
    RecordedRun run =
        Record(Gulpo::PlayerPolicy::Greedy, [](const RecordedRun&, const CueLog& log, int frame) {
            const Cue* lose = log.First(Cue::Lose);
            return lose && frame > lose->frame + 60;
        });
    ASSERT_TRUE(run.wav) << run.error;
    const Cue* lose = FirstCue(run, Cue::Lose);
    ASSERT_TRUE(lose) << "the greedy player did not lose the level";
    const Gulpo::GameSounds& sounds = Gulpo::GameSounds::Get();
    const Mix mix(run);
    const Loudness stroke = mix.Typical({Cue::Stroke, SecondsOf(sounds.stroke)});
    const Loudness bite = mix.Typical({Cue::HealthyBite, SecondsOf(sounds.healthyBite)});
    // The junk eaten before the bite that lost.
    const Heard crunches{Cue::JunkBite, SecondsOf(sounds.junkBite), 0.0f, lose->frame};
    const Heard vomits{Cue::Vomit, SecondsOf(sounds.vomit), Gulpo::SoundManager::VomitAfterBite,
                       lose->frame, true};
    // A stroke asked for before the loss may swing after it.
    const Loudness losing = mix.Typical({Cue::Lose, SecondsOf(sounds.lose), 0.0f, INT_MAX, true});
    PrintHeader("lost level");
    PrintRow("stroke", stroke);
    PrintRow("healthy bite", bite);
    PrintRow("junk bite", mix.Typical(crunches));
    PrintRow("loudest junk bite", mix.Loudest(crunches));
    PrintRow("vomit", mix.Typical(vomits));
    PrintRow("loudest vomit", mix.Loudest(vomits));
    PrintRow("lose", losing);
    PrintRow("whole run", mix.Whole());

    ASSERT_FALSE(mix.Each(crunches).empty()) << "no junk was eaten before the bite that lost";
    EXPECT_GE(losing.rms, mix.Loudest(crunches).rms + 3.0f);
    EXPECT_GE(losing.rms, mix.Loudest(vomits).rms + 3.0f);
    EXPECT_LT(mix.Whole().peak, -0.1f) << "the mix clips";
    // The praise chord belongs to healthy bites; every junk bite has its own cue.
    for (const NotedDevice::Played& play : run.plays) {
        if (play.name != "praise") {
            continue;
        }
        EXPECT_TRUE(std::any_of(run.cues.begin(), run.cues.end(),
                                [&](const Cue& cue) {
                                    return cue.kind == Cue::HealthyBite && cue.frame == play.frame;
                                }))
            << "the praise chord played on frame " << play.frame << " with no healthy bite";
    }
    for (const Cue& cue : run.cues) {
        if (cue.kind == Cue::JunkBite) {
            EXPECT_TRUE(std::any_of(run.plays.begin(), run.plays.end(),
                                    [&](const NotedDevice::Played& play) {
                                        return play.name == "wrong" && play.frame == cue.frame;
                                    }))
                << "the junk bite on frame " << cue.frame << " played no wrong cue";
        }
    }
}
