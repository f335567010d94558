#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Synth.h"

using namespace Engine;

namespace {

// A sound of `seconds` of a quiet constant level.
SoundHandle MakeSound(const char* name, float seconds, int voices) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * Audio::kSampleRate), 1000);
    return Audio::CreateSound(name, samples, voices);
}

struct AudioTest : testing::Test {
    AudioTest() { Audio::SetMuted(false); }
    ~AudioTest() override {
        Audio::UseNoBackend();
        Audio::SetMuted(false);
        Audio::SetPaused(false);
        Audio::MakeSoundsLater(false);
    }
    World world;
};

int SignChanges(const std::vector<std::int16_t>& pcm) {
    int changes = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i) {
        changes += (pcm[i - 1] < 0) != (pcm[i] < 0);
    }
    return changes;
}

}  // namespace

TEST_F(AudioTest, a_backend_installed_later_gets_every_sound_and_records_plays_in_order) {
    const SoundHandle early = MakeSound("early", 0.1f, 1);
    auto& recorder = Audio::UseBackend(std::make_unique<AudioRecorder>());
    const SoundHandle late = MakeSound("late", 0.1f, 1);
    Audio::Play(late, 0.5f, 1.5f);
    Audio::Play(early);
    Audio::Play(SoundHandle{});
    EXPECT_EQ(recorder.PlayedNames(), (std::vector<std::string>{"late", "early"}));
    EXPECT_FLOAT_EQ(recorder.played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(recorder.played[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(recorder.played[1].volume, 1.0f);
}

// Two voices of a 0.5 s sound: a third play while both sound takes the older one; once a voice
// has finished (pitch 2 halves its length) it is free again.
TEST_F(AudioTest, a_play_with_every_voice_busy_takes_the_voice_that_started_first) {
    auto& recorder = Audio::UseBackend(std::make_unique<AudioRecorder>());
    const SoundHandle sound = MakeSound("two voices", 0.5f, 2);
    const SoundHandle other = MakeSound("other", 0.5f, 1);
    struct Case {
        float secondsBefore;
        SoundHandle sound;
        float pitch;
        int voice;
    };
    const Case cases[] = {
        {0.0f, sound, 1.0f, 0},  // both free
        {0.1f, sound, 2.0f, 1},  // voice 0 busy until 0.5 s; voice 1 until 0.35 s
        {0.1f, other, 1.0f, 0},  // another sound's voices are its own
        {0.1f, sound, 1.0f, 0},  // at 0.3 s both busy: voice 0 started first
        {0.1f, sound, 1.0f, 1},  // at 0.4 s voice 1 has finished
        {0.1f, sound, 1.0f, 0},  // both busy again: voice 0 (0.3 s) is older than voice 1
    };
    for (const Case& c : cases) {
        world.Step(c.secondsBefore);
        Audio::Play(c.sound, 1.0f, c.pitch);
        ASSERT_EQ(recorder.played.back().voice, c.voice) << "at " << Time::unscaledTime();
    }
}

TEST_F(AudioTest, muted_plays_reach_no_backend_and_the_backend_is_silenced) {
    auto& recorder = Audio::UseBackend(std::make_unique<AudioRecorder>());
    const SoundHandle sound = MakeSound("blip", 0.05f, 1);
    const int started = Audio::playsStarted();
    Audio::SetMuted(true);
    EXPECT_TRUE(recorder.muted);
    Audio::Play(sound);
    EXPECT_TRUE(recorder.played.empty());
    // A backend installed while muted starts silenced.
    auto& next = Audio::UseBackend(std::make_unique<AudioRecorder>());
    EXPECT_TRUE(next.muted);
    Audio::SetMuted(false);
    EXPECT_FALSE(next.muted);
    Audio::Play(sound);
    EXPECT_EQ(next.played.size(), 1u);
    EXPECT_EQ(Audio::playsStarted(), started + 1);
}

TEST_F(AudioTest, a_pause_silences_apart_from_the_mute_and_each_is_undone_alone) {
    auto& recorder = Audio::UseBackend(std::make_unique<AudioRecorder>());
    const SoundHandle sound = MakeSound("blip", 0.05f, 1);
    Audio::SetPaused(true);
    EXPECT_TRUE(recorder.muted);
    EXPECT_FALSE(Audio::muted()) << "the player's mute is not the pause's";
    Audio::Play(sound);
    Audio::SetMuted(true);
    Audio::SetPaused(false);
    EXPECT_TRUE(recorder.muted) << "the end of a pause unmuted a muted player";
    Audio::Play(sound);
    Audio::SetPaused(true);
    Audio::SetMuted(false);
    EXPECT_TRUE(recorder.muted);
    Audio::SetPaused(false);
    EXPECT_FALSE(recorder.muted);
    Audio::Play(sound);
    EXPECT_EQ(recorder.played.size(), 1u);
}

// As in the browser, where the first frame comes before the sounds are made.
TEST_F(AudioTest, sounds_made_later_are_not_heard_until_made_one_at_a_time_in_order) {
    auto& recorder = Audio::UseBackend(std::make_unique<AudioRecorder>());
    Audio::MakeSoundsLater(true);
    std::vector<std::string> made;
    auto maker = [&made](const char* name, float seconds) {
        return [&made, name, seconds] {
            made.push_back(name);
            return std::vector<std::int16_t>(static_cast<std::size_t>(seconds * Audio::kSampleRate),
                                             1000);
        };
    };
    const SoundHandle first = Audio::CreateSound("first", maker("first", 0.1f), 1);
    const SoundHandle second = Audio::CreateSound("second", maker("second", 0.2f), 1);
    EXPECT_TRUE(made.empty());
    Audio::Play(first);
    EXPECT_TRUE(recorder.played.empty());
    EXPECT_FLOAT_EQ(Audio::Duration(first), 0.0f);

    EXPECT_TRUE(Audio::MakeWaitingSounds(1));
    EXPECT_EQ(made, std::vector<std::string>{"first"});
    Audio::Play(second);
    Audio::Play(first);
    EXPECT_EQ(recorder.PlayedNames(), std::vector<std::string>{"first"});

    // A backend installed in between gets the made sound now and the other once it is made.
    auto& next = Audio::UseBackend(std::make_unique<AudioRecorder>());
    EXPECT_FALSE(Audio::MakeWaitingSounds(5));
    EXPECT_EQ(made, (std::vector<std::string>{"first", "second"}));
    Audio::Play(second);
    Audio::Play(first);
    EXPECT_EQ(next.PlayedNames(), (std::vector<std::string>{"second", "first"}));
    EXPECT_NEAR(Audio::Duration(second), 0.2f, 1e-4f);
    EXPECT_FALSE(Audio::MakeWaitingSounds(1));
}

// A headless run counts its plays and never hears them: it spends nothing on making sounds, and
// a backend that plays them gets them made when it comes.
TEST_F(AudioTest, a_backend_that_needs_no_samples_makes_no_sound_and_counts_each_sounds_plays) {
    auto& counter = Audio::UseBackend(std::make_unique<AudioCounter>());
    int made = 0;
    auto maker = [&made] {
        ++made;
        return std::vector<std::int16_t>(Audio::kSampleRate / 10, 1000);
    };
    const SoundHandle tick = Audio::CreateSound("counted tick", maker, 1);
    const SoundHandle tock = Audio::CreateSound("counted tock", maker, 2);
    for (int i = 0; i < 3; ++i) {
        Audio::Play(tick, 1.0f, 1.0f + 0.1f * i);
    }
    Audio::Play(tock);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(counter.Plays(tick), 3);
    EXPECT_EQ(counter.Plays("counted tock"), 1);
    EXPECT_EQ(counter.Plays("never made"), 0);
    Audio::SetMuted(true);
    EXPECT_TRUE(counter.muted);
    Audio::Play(tock);
    EXPECT_EQ(counter.Plays(tock), 1) << "a muted play is no play";
    Audio::SetMuted(false);

    auto& recorder = Audio::UseBackend(std::make_unique<AudioRecorder>());
    EXPECT_EQ(made, 2);
    Audio::Play(tock);
    EXPECT_EQ(recorder.PlayedNames(), std::vector<std::string>{"counted tock"});
    EXPECT_NEAR(Audio::Duration(tock), 0.1f, 1e-4f);
}

// A headless run may play for hours: the counter holds one count per sound however many plays
// it is asked for, and a play allocates nothing.
TEST_F(AudioTest, the_counter_holds_as_much_after_a_hundred_levels_as_after_one) {
    auto& counter = Audio::UseBackend(std::make_unique<AudioCounter>());
    const SoundHandle bite = MakeSound("bite", 0.1f, 3);
    const SoundHandle coin = MakeSound("coin", 0.1f, 3);
    constexpr int kPlaysPerLevel = 300;
    auto playLevel = [&] {
        for (int i = 0; i < kPlaysPerLevel; ++i) {
            Audio::Play(bite, 1.0f, 1.0f + 0.001f * i);
            Audio::Play(coin);
        }
    };
    playLevel();
    const std::size_t sounds = counter.soundCount();
    const std::size_t heap = mallinfo2().uordblks;
    for (int level = 2; level <= 100; ++level) {
        playLevel();
    }
    EXPECT_EQ(mallinfo2().uordblks, heap);
    EXPECT_EQ(counter.soundCount(), sounds);
    EXPECT_EQ(counter.Plays(bite), 100 * kPlaysPerLevel);
    EXPECT_EQ(counter.Plays(coin), 100 * kPlaysPerLevel);
}

// A loop takes its sound's first voice until stopped, follows its steering, and starts under the
// mute, unheard, so that it goes on from where it got when the mute ends.
TEST_F(AudioTest, a_loop_plays_until_stopped_steered_as_it_goes_and_starts_under_the_mute) {
    const SoundHandle music = MakeSound("music", 1.0f, 1);
    auto& recorder = Audio::UseBackend(std::make_unique<AudioRecorder>());
    Audio::SetPaused(true);
    Audio::Loop(music, 0.5f);
    EXPECT_TRUE(Audio::looping(music));
    ASSERT_TRUE(recorder.LoopOf("music"));
    EXPECT_TRUE(recorder.muted);
    Audio::SetPaused(false);
    Audio::Loop(music, 1.0f);
    EXPECT_EQ(recorder.LoopStarts("music"), 1) << "a loop going was started again";
    Audio::SteerLoop(music, 0.25f, 1.5f);
    EXPECT_FLOAT_EQ(recorder.LoopOf("music")->volume, 0.25f);
    EXPECT_FLOAT_EQ(recorder.LoopOf("music")->pitch, 1.5f);
    EXPECT_TRUE(recorder.played.empty()) << "a loop is no one-off play";
    Audio::StopLoop(music);
    EXPECT_FALSE(Audio::looping(music));
    EXPECT_FALSE(recorder.LoopOf("music"));
    Audio::SteerLoop(music, 1.0f, 1.0f);
    EXPECT_FALSE(recorder.LoopOf("music")) << "steering started a stopped loop";
}

// A loop belongs to the backend it started on: the next one starts with none, and the game
// starts it again there.
TEST_F(AudioTest, a_new_backend_starts_with_no_loops) {
    const SoundHandle music = MakeSound("music", 1.0f, 1);
    Audio::UseBackend(std::make_unique<AudioRecorder>());
    Audio::Loop(music);
    auto& next = Audio::UseBackend(std::make_unique<AudioRecorder>());
    EXPECT_FALSE(Audio::looping(music));
    Audio::Loop(music);
    EXPECT_TRUE(next.LoopOf("music"));
    Audio::UseNoBackend();
    EXPECT_FALSE(Audio::looping(music));
}

// A tone that loops keeps whole cycles to its last sample, where a played tone fades out.
TEST(Synth, a_tone_without_its_fade_out_runs_into_its_own_start) {
    const int rate = 44100;
    // 0.1 s at 440 Hz: 44 whole cycles.
    const std::vector<std::int16_t> held =
        Synth::Wave(0.1f, rate)
            .Add(Synth::Tone{.length = 0.1f, .fromHz = 440.0f, .attack = 0.0f, .fadeOut = false})
            .Pcm();
    EXPECT_EQ(held.front(), 0);
    // The sample after the last is the first again: one step of the sine before zero.
    const float step = std::sin(6.2831853f * 440.0f / rate) * 0.3f * 32767.0f;
    EXPECT_NEAR(held.back(), -step, 40.0f);
    EXPECT_EQ(SignChanges(held), 87);
}

TEST(Synth, a_tone_has_its_pitch_and_fades_to_nothing_at_its_end) {
    const int rate = 44100;
    // 0.2 s at 441 Hz: 88 cycles, two sign changes each.
    std::vector<std::int16_t> steady =
        Synth::Wave(0.2f, rate)
            .Add(Synth::Tone{.length = 0.2f, .fromHz = 441.0f, .toHz = 441.0f})
            .Pcm();
    EXPECT_NEAR(SignChanges(steady), 176, 2);
    EXPECT_LT(std::abs(steady.back()), 50) << "the tone ends in a click";
    std::vector<std::int16_t> sweep =
        Synth::Wave(0.2f, rate)
            .Add(Synth::Tone{.length = 0.2f, .fromHz = 441.0f, .toHz = 882.0f})
            .Pcm();
    EXPECT_GT(SignChanges(sweep), 176 + 40);
    EXPECT_LT(SignChanges(sweep), 2 * 176);
}

TEST(Synth, a_noise_burst_is_the_same_for_its_seed_and_different_for_another) {
    auto burst = [](std::uint32_t seed) {
        return Synth::Wave(0.05f, 44100).Add(Synth::Noise{.length = 0.05f, .seed = seed}).Pcm();
    };
    EXPECT_EQ(burst(3), burst(3));
    EXPECT_NE(burst(3), burst(4));
    const std::vector<std::int16_t> noise = burst(3);
    EXPECT_GT(*std::max_element(noise.begin(), noise.end()), 1000);
}
