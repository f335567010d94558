// What the game really plays: OpenAL Soft's wave writer records the mix of a short scripted run
// in a window to a WAV file, which the test reads back. ctest runs this under xvfb-run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/native/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/platform/Audio.h"
#include "engine/platform/OpenAlAudio.h"
#include "engine/ui/Input.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/SoundManager.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"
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

// The loudest channel of each sample frame of a WAV of 16-bit or 32-bit float samples.
struct Wav {
    int rate = 0;
    std::vector<float> level;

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

// One run in the window with the wave writer as the device: the start screen is tapped, the
// careful player plays until its strokes are done. Every frame notes how far the device's mix
// had got, so each tap can be found in the file.
struct RecordedRun {
    std::vector<std::int64_t> mixedAtFrame;
    std::vector<int> tapFrames;
    int startFrame = -1;
    std::optional<Wav> wav;
    std::string error;
};

struct WindowSoundTest : testing::Test {
    WindowSoundTest() {
        UseWaveWriter();
        SceneTests::BootFreshRun();
    }
    ~WindowSoundTest() override {
        Engine::Audio::UseNoBackend();
        SceneTests::EndRun();
    }

    RecordedRun Record() {
        RecordedRun run;
        std::string why;
        std::unique_ptr<Engine::OpenAlAudio> device = Engine::OpenAlAudio::Open(&why);
        if (!device) {
            run.error = "the wave writer did not open: " + why;
            return run;
        }
        Engine::OpenAlAudio& audio = Engine::Audio::UseBackend(std::move(device));
        const auto* start = Engine::FindObjectOfType<Gulpo::UI::Start>(world, true);
        const auto* splash = Engine::FindObjectOfType<Gulpo::UI::Splash>(world, true);
        Gulpo::ScriptedPlayer player(kFrame);
        const Engine::Vector2 centre{Engine::Screen::width() * 0.5f,
                                     Engine::Screen::height() * 0.5f};
        bool held = false;
        auto beforeStep = [&](int frame) {
            run.mixedAtFrame.push_back(audio.MixedSamples());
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
            const bool strokesDone = static_cast<int>(run.tapFrames.size()) >= kStrokes &&
                                     frame > run.tapFrames.back() + kFramesToHearATap;
            return !strokesDone;
        };
        host.RunScripted(
            world,
            {.frames = static_cast<int>(60.0f / kFrame), .taps = {}, .beforeStep = beforeStep});
        run.mixedAtFrame.push_back(audio.MixedSamples());
        // Closing the device finishes the file.
        Engine::Audio::UseNoBackend();
        run.wav = Wav::Read(Folder() / "played.wav", &run.error);
        std::filesystem::remove(Folder() / "played.wav");
        return run;
    }

    Engine::World world;
    WindowHost host;
};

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
