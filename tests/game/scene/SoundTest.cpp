#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UI.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Food.h"
#include "game/rules/GameManager.h"
#include "game/ui/Settings.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;
using Tessel::Events;

namespace {

// The success screen's coins are counted up after the arrow lands.
constexpr float kResultTime = 3.0f;

// The game's events of one level, each with the frame it came on.
struct Journal {
    struct Entry {
        std::string event;
        int frame;
    };
    Journal() {
        subscriptions.Add(Events::GameStarted, {this, &Journal::OnGameStarted});
        subscriptions.Add(Events::PusherTriggered, {this, &Journal::OnPusherTriggered});
        subscriptions.Add(Events::PlayerEatFood, {this, &Journal::OnPlayerEatFood});
        subscriptions.Add(Events::PlayerStartVomiting, {this, &Journal::OnPlayerStartVomiting});
        subscriptions.Add(Events::GameSucceed, {this, &Journal::OnGameSucceed});
        subscriptions.Add(Events::MultiplyCoinsCountOnLevel, {this, &Journal::OnMultiply});
        subscriptions.Add(Events::FinishWeight, {this, &Journal::OnFinishWeight});
        subscriptions.Add(Events::GameLosed, {this, &Journal::OnGameLosed});
    }
    void Add(const char* event) { entries.push_back({event, frame}); }
    void OnGameStarted() { Add("GameStarted"); }
    void OnPusherTriggered() { Add("PusherTriggered"); }
    void OnPlayerEatFood(Food* food) { Add(food->isHealhty ? "healthy eaten" : "junk eaten"); }
    void OnPlayerStartVomiting() { Add("PlayerStartVomiting"); }
    void OnGameSucceed() { Add("GameSucceed"); }
    void OnMultiply(int) { Add("MultiplyCoinsCountOnLevel"); }
    void OnFinishWeight() { Add("FinishWeight"); }
    void OnGameLosed() { Add("GameLosed"); }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                              [&](const Entry& e) { return e.event == event; }));
    }

    std::vector<Entry> entries;
    int frame = 0;
    Tessel::Subscriptions subscriptions;
};

// One played sound as the tests need it: its name, the frame it was asked for on and its pitch.
struct Heard {
    std::string sound;
    int frame;
    float pitch;
};

struct SoundTest : GameTest {
    SoundTest() {
        recorder = &Engine::Audio::UseBackend(std::make_unique<Engine::AudioRecorder>());
    }
    ~SoundTest() override {
        // The page's mute outlives the scene: no test leaves it on for the next.
        SoundManager::SetHostMuted(false);
        Engine::Audio::UseNoBackend();
    }

    // Taps whenever the pusher can fire until the first junk is eaten, then plays carefully, so
    // that both kinds of food are eaten and the level is won; then waits for the results.
    // Every play is stamped with the frame it was asked for on.
    void PlayLevel(PlayerPolicy first = PlayerPolicy::Greedy,
                   PlayerPolicy afterJunk = PlayerPolicy::Perfect) {
        std::optional<Gulpo::ScriptedPlayer> player;
        player.emplace(kFrame, first);
        Engine::Input::PointerDown(kCentre);
        Step();
        Engine::Input::PointerUp(kCentre);
        for (float t = 0.0f; !Ended() && t < kLevelTimeLimit; t += kFrame) {
            if (player->policy() != afterJunk && journal.Count("junk eaten") > 0) {
                player->EndPress(kCentre);
                player.emplace(kFrame, afterJunk);
            }
            player->PlayFrame(kCentre);
            Step();
        }
        player->EndPress(kCentre);
        Run(kResultTime);
    }
    void Settle() { Run(1.0f); }
    bool Ended() const { return journal.Count("FinishWeight") + journal.Count("GameLosed") > 0; }
    // Every frame stamps the sounds it asked for with its number.
    void Step() override {
        ++journal.frame;
        GameTest::Step();
        for (std::size_t i = heard.size(); i < recorder->played.size(); ++i) {
            heard.push_back({recorder->NameOf(recorder->played[i].sound), journal.frame,
                             recorder->played[i].pitch});
        }
        music.push_back(recorder->LoopOf("music"));
        weigherRise.push_back(recorder->LoopOf("weigherRise"));
    }
    // The frame of the first `event` of the level.
    int FrameOf(const std::string& event) const {
        for (const Journal::Entry& entry : journal.entries) {
            if (entry.event == event) {
                return entry.frame;
            }
        }
        return -1;
    }
    // The music's loop as the frame numbered so left it.
    std::optional<Engine::AudioRecorder::Looping> MusicAt(int frame) const {
        return frame >= 1 && frame <= static_cast<int>(music.size()) ? music[frame - 1]
                                                                     : std::nullopt;
    }
    int CountHeard(const std::string& sound) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                              [&](const Heard& h) { return h.sound == sound; }));
    }
    bool HeardWithin(const std::string& sound, int from, int frames) const {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.sound == sound && h.frame >= from && h.frame <= from + frames;
        });
    }

    Engine::AudioRecorder* recorder = nullptr;
    Journal journal;
    std::vector<Heard> heard;
    // Each frame's loops, frame 1 first.
    std::vector<std::optional<Engine::AudioRecorder::Looping>> music;
    std::vector<std::optional<Engine::AudioRecorder::Looping>> weigherRise;
};

// Frames for the music to dip under a cue: its fall, with a frame to spare.
constexpr int kDuckFrames = 7;

}  // namespace

// Every event of a level is answered by its sound, once per event, within a few frames.
TEST_F(SoundTest, a_level_is_heard_tap_by_bite_by_coin_to_the_win) {
    PlayLevel();
    ASSERT_EQ(journal.Count("FinishWeight"), 1) << "the level never ended on the weigher";
    ASSERT_GT(journal.Count("healthy eaten"), 1);
    ASSERT_GT(journal.Count("junk eaten"), 0) << "the greedy start ate no junk";

    struct Answer {
        const char* event;
        const char* sound;
        int withinFrames;
    };
    const Answer answers[] = {
        {"GameStarted", "button", 0},        {"PusherTriggered", "stroke", 0},
        {"healthy eaten", "healthyBite", 0}, {"healthy eaten", "coin", 6},
        {"junk eaten", "junkBite", 0},       {"PlayerStartVomiting", "vomit", 10},
        {"junk eaten", "wrong", 0},          {"GameSucceed", "fanfare", 0},
        {"FinishWeight", "weigherLand", 0},  {"FinishWeight", "coinTick", 150},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(std::string(answer.event) + " -> " + answer.sound);
        for (const Journal::Entry& entry : journal.entries) {
            if (entry.event == answer.event) {
                EXPECT_TRUE(HeardWithin(answer.sound, entry.frame, answer.withinFrames))
                    << "nothing heard after frame " << entry.frame;
            }
        }
        if (std::string(answer.sound) != "coinTick") {
            EXPECT_EQ(CountHeard(answer.sound), journal.Count(answer.event));
        }
    }
    EXPECT_GT(CountHeard("praise"), 0);
    EXPECT_GT(CountHeard("coinTick"), 1) << "the success screen's count-up ticks each step";
}

// A gulp is pitched higher with every healthy item in a row, back to the bottom after junk.
TEST_F(SoundTest, healthy_bites_in_a_row_rise_in_pitch_and_junk_starts_the_row_again) {
    PlayLevel();
    float previous = 0.0f;
    int rises = 0;
    bool afterJunk = false;
    for (const Heard& h : heard) {
        if (h.sound == "junkBite") {
            afterJunk = true;
        } else if (h.sound == "healthyBite") {
            // The first bite of the level and the first after junk start a row at the normal
            // pitch. A previous pitch of 0 marks that none has been heard yet.
            if (afterJunk || previous == 0.0f) {
                EXPECT_FLOAT_EQ(h.pitch, 1.0f) << "frame " << h.frame;
            } else {
                // The small tolerance lets the pitch stay level, so a row may reach a ceiling
                // without failing.
                EXPECT_GT(h.pitch, previous - 1e-6f) << "frame " << h.frame;
                // Adds one for a true rise.
                rises += h.pitch > previous;
            }
            previous = h.pitch;
            afterJunk = false;
        }
    }
    // Needed because a pitch that stayed at 1 throughout would pass the checks above.
    EXPECT_GT(rises, 0);
}

TEST_F(SoundTest, a_level_lost_to_junk_ends_on_the_lose_sound) {
    PlayLevel(PlayerPolicy::JunkOnly, PlayerPolicy::JunkOnly);
    ASSERT_EQ(journal.Count("GameLosed"), 1) << "the junk eater did not lose";
    EXPECT_EQ(CountHeard("lose"), 1);
    EXPECT_EQ(CountHeard("fanfare"), 0);
    const auto lost = std::find_if(journal.entries.begin(), journal.entries.end(),
                                   [](const Journal::Entry& e) { return e.event == "GameLosed"; });
    EXPECT_TRUE(HeardWithin("lose", lost->frame, 0));
    EXPECT_EQ(CountHeard("vomit"), journal.Count("PlayerStartVomiting") - 1)
        << "the bite that lost is told by the lose cue alone";
    ASSERT_TRUE(MusicAt(lost->frame - 1)) << "no music in play";
    EXPECT_FLOAT_EQ(MusicAt(lost->frame - 1)->volume, SoundManager::MusicVolume);
    ASSERT_TRUE(MusicAt(lost->frame + kDuckFrames));
    EXPECT_FLOAT_EQ(MusicAt(lost->frame + kDuckFrames)->volume,
                    SoundManager::MusicVolume * SoundManager::DuckedShare);
}

TEST_F(SoundTest, with_the_sound_switch_off_a_level_asks_for_no_sound) {
    SoundManager::ToggleSound();
    ASSERT_FALSE(SoundManager::IsSoundEnabled());
    EXPECT_EQ(Engine::Prefs::GetInt("sound", 1), 0);
    PlayLevel();
    EXPECT_GT(journal.Count("PusherTriggered"), 0);
    EXPECT_TRUE(heard.empty()) << "first heard: " << heard.front().sound;
    EXPECT_TRUE(recorder->muted);
    EXPECT_EQ(recorder->LoopStarts("music"), 0);
}

// The sound toggle sits in the settings fold-out under the haptics one: switching sound off is
// silent and stored, switching it on again is heard as a click; the icon follows the switch.
TEST_F(SoundTest, the_settings_fold_out_switches_sound_off_and_on_again) {
    Settle();
    auto* settings = Find<UI::Settings>();
    ASSERT_NE(settings->soundImage, nullptr);
    EXPECT_EQ(settings->soundImage->sprite(), settings->soundEnabled);
    // The fold-out hides its buttons by scaling them to 0 and shows them at 1.
    EXPECT_FLOAT_EQ(settings->soundButton->transform()->localScale().x, 0.0f) << "folded";
    TapOn(*settings->settingsButton->GetComponent<Engine::Image>());
    Settle();
    EXPECT_EQ(CountHeard("button"), 1) << "the gear's click";
    EXPECT_FLOAT_EQ(settings->soundButton->transform()->localScale().x, 1.0f) << "popped in";

    TapOn(*settings->soundImage);
    Settle();
    EXPECT_FALSE(SoundManager::IsSoundEnabled());
    EXPECT_TRUE(Engine::Audio::muted());
    EXPECT_EQ(settings->soundImage->sprite(), settings->soundDisabled);
    // Still only the gear's click from before.
    EXPECT_EQ(CountHeard("button"), 1) << "switching off is silent";

    TapOn(*settings->soundImage);
    Settle();
    EXPECT_TRUE(SoundManager::IsSoundEnabled());
    // The default is 0 here, so the 1 must come from the store.
    EXPECT_EQ(Engine::Prefs::GetInt("sound", 0), 1);
    EXPECT_EQ(CountHeard("button"), 2) << "switching on is heard";
    EXPECT_FALSE(Gulpo::GameManager::IsGameStarted()) << "the taps stayed in the fold-out";
    TapOn(*settings->settingsButton->GetComponent<Engine::Image>());
    Settle();
    EXPECT_FLOAT_EQ(settings->soundButton->transform()->localScale().x, 0.0f) << "folded again";
}

TEST_F(SoundTest, a_paused_game_is_silent_until_the_tap_which_keeps_a_switched_off_game_muted) {
    world.SendApplicationFocus(false);
    EXPECT_TRUE(recorder->muted);
    world.SendApplicationFocus(true);
    EXPECT_TRUE(recorder->muted) << "coming back alone ends no pause";
    Tap();
    EXPECT_FALSE(recorder->muted);
    SoundManager::ToggleSound();
    world.SendApplicationFocus(false);
    Tap();
    EXPECT_TRUE(recorder->muted) << "the end of a pause unmuted a switched-off game";
}

// A portal silences the game around its own screens; the player's switch is its own.
TEST_F(SoundTest, the_page_mutes_and_unmutes_without_touching_the_players_switch) {
    SoundManager::SetHostMuted(true);
    EXPECT_TRUE(Engine::Audio::muted());
    Events::ApplicationPaused.Call();
    Events::ApplicationResumed.Call();
    EXPECT_TRUE(Engine::Audio::muted()) << "resuming unmuted a game the page muted";
    EXPECT_TRUE(SoundManager::IsSoundEnabled());
    EXPECT_EQ(Engine::Prefs::GetInt("sound", -1), -1) << "the page's mute was stored";
    SoundManager::SetHostMuted(false);
    EXPECT_FALSE(Engine::Audio::muted());

    SoundManager::ToggleSound();
    SoundManager::SetHostMuted(true);
    SoundManager::SetHostMuted(false);
    EXPECT_TRUE(Engine::Audio::muted()) << "unmuting by the page overrode the switch";
}

TEST_F(SoundTest, the_settings_icon_follows_the_switch_flipped_outside_the_fold_out) {
    Settle();
    auto* settings = Find<UI::Settings>();
    TapOn(*settings->settingsButton->GetComponent<Engine::Image>());
    Settle();
    SoundManager::ToggleSound();
    Step();
    EXPECT_EQ(settings->soundImage->sprite(), settings->soundDisabled);
    SoundManager::ToggleSound();
    Step();
    EXPECT_EQ(settings->soundImage->sprite(), settings->soundEnabled);
}

// The music starts with the level, quiet, dips under the fanfare and stays low through the
// results, and ends with the cover that brings the next level.
TEST_F(SoundTest, music_plays_in_play_dips_under_the_win_and_ends_with_the_level) {
    Settle();
    EXPECT_FALSE(recorder->LoopOf("music")) << "music on the start screen";
    PlayLevel();
    const int started = FrameOf("GameStarted");
    const int won = FrameOf("GameSucceed");
    ASSERT_GT(won, started);
    for (int frame = started + 1; frame < won; ++frame) {
        ASSERT_TRUE(MusicAt(frame)) << "no music on frame " << frame;
        EXPECT_FLOAT_EQ(MusicAt(frame)->volume, SoundManager::MusicVolume) << frame;
    }
    EXPECT_LT(MusicAt(won)->volume, SoundManager::MusicVolume) << "the dip starts with the cue";
    for (int frame = won + kDuckFrames; frame <= static_cast<int>(music.size()); ++frame) {
        ASSERT_TRUE(MusicAt(frame)) << frame;
        EXPECT_FLOAT_EQ(MusicAt(frame)->volume,
                        SoundManager::MusicVolume * SoundManager::DuckedShare)
            << frame;
    }
    EXPECT_EQ(recorder->LoopStarts("music"), 1);
    Find<UI::Success>()->OnNextClick();
    Run(2.0f);
    EXPECT_FALSE(recorder->LoopOf("music")) << "the music outlived its level";
    Tap();
    Step();
    ASSERT_TRUE(recorder->LoopOf("music")) << "the next level has no music";
    EXPECT_FLOAT_EQ(recorder->LoopOf("music")->volume, SoundManager::MusicVolume)
        << "the next level started held low";
}

// The stored switch reads as the sound one does: missing or 1 is on, anything else off.
TEST_F(SoundTest, the_music_switch_is_stored_and_on_until_switched_off) {
    EXPECT_TRUE(SoundManager::IsMusicEnabled());
    EXPECT_FALSE(Engine::Prefs::HasKey("music"));
    for (const auto& [stored, on] : {std::pair{1, true}, {0, false}, {5, false}}) {
        Engine::Prefs::SetInt("music", stored);
        EXPECT_EQ(SoundManager::IsMusicEnabled(), on) << stored;
    }
    Engine::Prefs::DeleteKey("music");
    SoundManager::ToggleMusic();
    EXPECT_EQ(Engine::Prefs::GetInt("music", -1), 0);
    Tap();
    Run(1.0f);
    EXPECT_FALSE(recorder->LoopOf("music"));
    EXPECT_GT(CountHeard("button"), 0) << "the rest of the sound stays on";
    SoundManager::ToggleMusic();
    EXPECT_EQ(Engine::Prefs::GetInt("music", -1), 1);
    Step();
    EXPECT_TRUE(recorder->LoopOf("music")) << "switched on in play, it starts at once";
    SoundManager::ToggleMusic();
    Step();
    EXPECT_FALSE(recorder->LoopOf("music")) << "switched off in play, it stops at once";
}

// The toggle sits under the sound one: its icon follows the switch, and the taps stay in the
// fold-out.
TEST_F(SoundTest, the_settings_fold_out_switches_music_off_and_on_again) {
    Settle();
    auto* settings = Find<UI::Settings>();
    ASSERT_NE(settings->musicImage, nullptr);
    EXPECT_EQ(settings->musicImage->sprite(), settings->musicEnabled);
    TapOn(*settings->settingsButton->GetComponent<Engine::Image>());
    Settle();
    EXPECT_FLOAT_EQ(settings->musicButton->transform()->localScale().x, 1.0f) << "popped in";
    EXPECT_LT(settings->musicButton->transform()->position().y,
              settings->soundButton->transform()->position().y)
        << "below the sound toggle";
    TapOn(*settings->musicImage);
    Settle();
    EXPECT_FALSE(SoundManager::IsMusicEnabled());
    EXPECT_TRUE(SoundManager::IsSoundEnabled());
    EXPECT_EQ(settings->musicImage->sprite(), settings->musicDisabled);
    TapOn(*settings->musicImage);
    Settle();
    EXPECT_TRUE(SoundManager::IsMusicEnabled());
    EXPECT_EQ(settings->musicImage->sprite(), settings->musicEnabled);
    EXPECT_FALSE(Gulpo::GameManager::IsGameStarted()) << "the taps stayed in the fold-out";
}

// A pause silences the music with everything else and keeps its place: the same loop goes on
// once the tap ends the pause.
TEST_F(SoundTest, a_paused_game_keeps_its_music_unheard_until_the_tap) {
    Tap();
    Run(1.0f);
    ASSERT_TRUE(recorder->LoopOf("music"));
    world.SendApplicationFocus(false);
    Run(0.5f);
    EXPECT_TRUE(recorder->muted);
    Tap();
    Run(0.5f);
    EXPECT_FALSE(recorder->muted);
    EXPECT_TRUE(recorder->LoopOf("music"));
    EXPECT_EQ(recorder->LoopStarts("music"), 1) << "the pause started the music again";
}

// The arrow hums from the frame it sets off until it lands, rising with it to the pitch of the
// result it lands on.
TEST_F(SoundTest, the_arrow_hums_through_its_whole_climb_up_to_its_results_pitch) {
    PlayLevel(PlayerPolicy::Perfect, PlayerPolicy::Perfect);
    const int landed = FrameOf("FinishWeight");
    ASSERT_GT(landed, 0);
    const auto first = std::find_if(weigherRise.begin(), weigherRise.end(),
                                    [](const auto& loop) { return loop.has_value(); });
    ASSERT_NE(first, weigherRise.end()) << "the arrow climbed unheard";
    const int from = static_cast<int>(first - weigherRise.begin()) + 1;
    EXPECT_GT(from, FrameOf("MultiplyCoinsCountOnLevel"));
    for (int frame = from; frame < landed; ++frame) {
        ASSERT_TRUE(weigherRise[frame - 1]) << "the hum broke off on frame " << frame;
    }
    EXPECT_FALSE(weigherRise[landed - 1]) << "the hum outlived the landing";
    EXPECT_EQ(recorder->LoopStarts("weigherRise"), 1);
    const float top = weigherRise[landed - 2]->pitch;
    EXPECT_LT(weigherRise[from - 1]->pitch, top);
    const int multiplier = CoinsManager::GetCoinsMultiplierOnLevel();
    EXPECT_NEAR(top, SoundManager::ArrowPitch(multiplier / 10.0f), 0.03f);
}

// Higher on the scale is higher in pitch, and each multiplier's mark is the landing's pitch.
TEST(SoundManager, the_arrow_hum_is_higher_for_a_higher_result) {
    EXPECT_FLOAT_EQ(SoundManager::ArrowPitch(0.1f), 1.0f) << "x1's mark is the hum as made";
    for (int multiplier = 1; multiplier < 10; ++multiplier) {
        EXPECT_GT(SoundManager::ArrowPitch((multiplier + 1) / 10.0f),
                  SoundManager::ArrowPitch(multiplier / 10.0f))
            << multiplier;
    }
}

bool IsLoop(const std::string& name) {
    return name == "music" || name == "weigherRise";
}

// Short and soft: each sound lasts tens of milliseconds to a second, is heard, and keeps well
// below full scale, with room for a few playing at once. The loops are longer, and as soft.
TEST(GameSounds, each_sound_is_short_audible_and_soft) {
    for (const GameSounds::Made& made : GameSounds::Synthesize()) {
        SCOPED_TRACE(made.name);
        const float seconds = static_cast<float>(made.samples.size()) / Engine::Audio::kSampleRate;
        EXPECT_GE(seconds, 0.02f);
        EXPECT_LE(seconds, IsLoop(made.name) ? GameSounds::MusicSeconds : 1.0f);
        int peak = 0;
        for (std::int16_t sample : made.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        EXPECT_GT(peak, 32767 / 20);
        EXPECT_LT(peak, 32767 * 6 / 10);
        if (!IsLoop(made.name)) {
            EXPECT_LT(std::abs(made.samples.back()), 200) << "ends in a click";
        }
    }
}

// A loop's end runs into its start as its middle runs on: no step where they join.
TEST(GameSounds, each_loop_joins_its_end_to_its_start_without_a_click) {
    for (const GameSounds::Made& made : GameSounds::Synthesize()) {
        if (!IsLoop(made.name)) {
            continue;
        }
        SCOPED_TRACE(made.name);
        int largestStep = 0;
        for (std::size_t i = 1; i < made.samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(made.samples[i] - made.samples[i - 1]));
        }
        EXPECT_LE(std::abs(made.samples.front() - made.samples.back()), largestStep);
    }
}

// Each field holds its own sound: the one named for it, as long as its recipe makes it.
TEST(GameSounds, each_field_holds_the_sound_made_for_it) {
    struct Field {
        Engine::SoundHandle GameSounds::*sound;
        const char* name;
        float seconds;
    };
    const Field fields[] = {
        {&GameSounds::stroke, "stroke", 0.12f},
        {&GameSounds::healthyBite, "healthyBite", 0.2f},
        {&GameSounds::junkBite, "junkBite", 0.22f},
        {&GameSounds::vomit, "vomit", 0.6f},
        {&GameSounds::coin, "coin", 0.18f},
        {&GameSounds::coinTick, "coinTick", 0.035f},
        {&GameSounds::praise, "praise", 0.34f},
        {&GameSounds::weigherRise, "weigherRise", 0.5f},
        {&GameSounds::weigherLand, "weigherLand", 0.45f},
        {&GameSounds::fanfare, "fanfare", 0.95f},
        {&GameSounds::lose, "lose", 0.7f},
        {&GameSounds::button, "button", 0.06f},
        {&GameSounds::splash, "splash", 0.5f},
        {&GameSounds::wrong, "wrong", 0.3f},
        {&GameSounds::music, "music", 8.0f},
    };
    const GameSounds& sounds = GameSounds::Get();
    auto& recorder = Engine::Audio::UseBackend(std::make_unique<Engine::AudioRecorder>());
    std::vector<int> taken;
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        const Engine::SoundHandle sound = sounds.*field.sound;
        ASSERT_TRUE(sound.valid());
        EXPECT_EQ(std::count(taken.begin(), taken.end(), sound.index), 0) << "another field's";
        taken.push_back(sound.index);
        EXPECT_EQ(recorder.NameOf(sound), field.name);
        EXPECT_NEAR(Engine::Audio::Duration(sound), field.seconds, 1.0f / 44100.0f);
    }
    EXPECT_EQ(GameSounds::Synthesize().size(), std::size(fields));
    Engine::Audio::UseNoBackend();
}
