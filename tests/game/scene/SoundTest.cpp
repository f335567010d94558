#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UI.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/Food.h"
#include "game/rules/GameManager.h"
#include "game/ui/Settings.h"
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
};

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
        {"GameSucceed", "fanfare", 0},       {"MultiplyCoinsCountOnLevel", "weigherRise", 25},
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
            if (afterJunk || previous == 0.0f) {
                EXPECT_FLOAT_EQ(h.pitch, 1.0f) << "frame " << h.frame;
            } else {
                EXPECT_GT(h.pitch, previous - 1e-6f) << "frame " << h.frame;
                rises += h.pitch > previous;
            }
            previous = h.pitch;
            afterJunk = false;
        }
    }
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
}

TEST_F(SoundTest, with_the_sound_switch_off_a_level_asks_for_no_sound) {
    SoundManager::ToggleSound();
    ASSERT_FALSE(SoundManager::IsSoundEnabled());
    EXPECT_EQ(Engine::Prefs::GetInt("sound", 1), 0);
    PlayLevel();
    EXPECT_GT(journal.Count("PusherTriggered"), 0);
    EXPECT_TRUE(heard.empty()) << "first heard: " << heard.front().sound;
    EXPECT_TRUE(recorder->muted);
}

// The sound toggle sits in the settings fold-out under the haptics one: switching sound off is
// silent and stored, switching it on again is heard as a click; the icon follows the switch.
TEST_F(SoundTest, the_settings_fold_out_switches_sound_off_and_on_again) {
    Settle();
    auto* settings = Find<UI::Settings>();
    ASSERT_NE(settings->soundImage, nullptr);
    EXPECT_EQ(settings->soundImage->sprite(), settings->soundEnabled);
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
    EXPECT_EQ(CountHeard("button"), 1) << "switching off is silent";

    TapOn(*settings->soundImage);
    Settle();
    EXPECT_TRUE(SoundManager::IsSoundEnabled());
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

// Short and soft: each sound lasts tens of milliseconds to a second, is heard, and keeps well
// below full scale, with room for a few playing at once.
TEST(GameSounds, each_sound_is_short_audible_and_soft) {
    for (const GameSounds::Made& made : GameSounds::Synthesize()) {
        SCOPED_TRACE(made.name);
        const float seconds = static_cast<float>(made.samples.size()) / Engine::Audio::kSampleRate;
        EXPECT_GE(seconds, 0.02f);
        EXPECT_LE(seconds, 1.0f);
        int peak = 0;
        for (std::int16_t sample : made.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        EXPECT_GT(peak, 32767 / 20);
        EXPECT_LT(peak, 32767 * 6 / 10);
        EXPECT_LT(std::abs(made.samples.back()), 200) << "ends in a click";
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
