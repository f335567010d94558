/*
 * Raises game events at a vibration manager and compares what a recording haptics backend was
 * asked to play. A table pairs the events with their patterns, and the tests run through it with
 * haptics on, off and with the manager destroyed. The rest covers the stored switch and the
 * throttle window, which coins and healthy food share and the other patterns bypass. Time passes
 * only through Wait, so requests raised without a Wait between them fall at the same moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/TweenManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/rules/Food.h"

using namespace Gulpo;
using Engine::HapticPattern;
using Patterns = std::vector<HapticPattern>;
using Tessel::Events;

namespace {

struct VibrationTest : testing::Test {
    VibrationTest() {
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        haptics = &Engine::Haptics::UseBackend(std::make_unique<Engine::HapticsRecorder>());
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        // No step follows, and the tests raise events straight away, so the manager must already
        // be subscribed when AddComponent returns.
        vibration = Engine::GameObject::Create("vibration")->AddComponent<VibrationManager>();
    }
    ~VibrationTest() override {
        world.Clear();
        Engine::Haptics::UseNoBackend();
    }

    // Food is only read for its kind here, so it stays inactive and never rides a belt.
    Food* MakeFood(bool healthy) {
        Engine::GameObject* object = Engine::GameObject::Create("food");
        // Deactivated before the component is added, so the food is never active, not even for a
        // moment.
        object->SetActive(false);
        Food* food = object->AddComponent<Food000>();
        food->isHealhty = healthy;
        return food;
    }
    // A coin picked up: the throttled impact.
    void Coin() { Events::RequestContiniousRigidVibration.Call(); }
    void Wait(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) {
            world.Step(0.05f);
        }
    }
    const Patterns& played() const { return haptics->played; }

    Engine::World world;
    Engine::HapticsRecorder* haptics = nullptr;
    VibrationManager* vibration = nullptr;
};

// One event and the single pattern it must play. The fixture is passed to `raise` because some
// events need a food object made in its world.
struct Trigger {
    const char* name;
    std::function<void(VibrationTest&)> raise;
    HapticPattern pattern;
};

const Trigger kTriggers[] = {
    {"rigid request", [](VibrationTest&) { Events::RequestRigidVibration.Call(); },
     HapticPattern::MediumImpact},
    {"continious request", [](VibrationTest& t) { t.Coin(); }, HapticPattern::MediumImpact},
    {"healthy eaten", [](VibrationTest& t) { Events::PlayerEatFood.Call(t.MakeFood(true)); },
     HapticPattern::MediumImpact},
    {"junk eaten", [](VibrationTest& t) { Events::PlayerEatFood.Call(t.MakeFood(false)); },
     HapticPattern::Failure},
    {"level won", [](VibrationTest&) { Events::GameSucceed.Call(); }, HapticPattern::Success},
    {"level lost", [](VibrationTest&) { Events::GameLosed.Call(); }, HapticPattern::Failure},
    {"pusher stroke", [](VibrationTest&) { Events::PusherTriggered.Call(); },
     HapticPattern::LightImpact},
};

}  // namespace

TEST_F(VibrationTest, every_event_plays_its_pattern_on_a_fresh_store) {
    EXPECT_TRUE(VibrationManager::IsVibrationEnabled());
    for (const Trigger& trigger : kTriggers) {
        SCOPED_TRACE(trigger.name);
        haptics->played.clear();
        trigger.raise(*this);
        EXPECT_EQ(played(), Patterns{trigger.pattern});
        // Let the throttle window close before the next case.
        Wait(0.2f);
    }
}

TEST_F(VibrationTest, only_a_stored_one_or_no_value_switches_haptics_on) {
    // The switch is on for no value or exactly 1; any other number, including 5 and -1, reads as
    // off.
    const struct {
        std::optional<int> stored;
        bool enabled;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {5, false}, {-1, false}};
    for (const auto& c : cases) {
        // Labels the case without a value as -100, because -1 is itself one of the stored values.
        SCOPED_TRACE(c.stored.value_or(-100));
        Engine::Prefs::DeleteKey("vibro");
        if (c.stored) {
            Engine::Prefs::SetInt("vibro", *c.stored);
        }
        haptics->played.clear();
        EXPECT_EQ(VibrationManager::IsVibrationEnabled(), c.enabled);
        for (const Trigger& trigger : kTriggers) {
            trigger.raise(*this);
            // Without this pause the healthy food would fall into the window opened by the coin
            // before it, and the count would come out one short of the table's size.
            Wait(0.2f);
        }
        EXPECT_EQ(played().size(), c.enabled ? std::size(kTriggers) : 0u);
    }
}

TEST_F(VibrationTest, toggling_off_stores_zero_silently_and_on_stores_one_with_an_impact) {
    // The store is empty and therefore reads as on, so the first toggle switches off.
    VibrationManager::ToogleVibration();
    EXPECT_EQ(Engine::Prefs::GetInt("vibro", -1), 0);
    EXPECT_TRUE(played().empty());

    VibrationManager::ToogleVibration();
    EXPECT_EQ(Engine::Prefs::GetInt("vibro", -1), 1);
    EXPECT_EQ(played(), Patterns{HapticPattern::MediumImpact});
}

TEST_F(VibrationTest, toggling_a_stored_five_switches_haptics_on) {
    // A 5 reads as off, so toggling must store 1. Arithmetic such as 1 - value would store -4 and
    // leave haptics off.
    Engine::Prefs::SetInt("vibro", 5);
    VibrationManager::ToogleVibration();
    EXPECT_EQ(Engine::Prefs::GetInt("vibro", -1), 1);
    EXPECT_EQ(played(), Patterns{HapticPattern::MediumImpact});
}

TEST_F(VibrationTest, coins_inside_the_window_are_dropped_and_the_next_one_after_it_plays) {
    // Coins fall at 0, 0.05, 0.1 and 0.2 s. The window runs from the coin that played: had the
    // dropped one at 0.1 s restarted it, the coin at 0.2 s would be dropped as well.
    Coin();
    Wait(0.05f);
    Coin();
    Wait(0.05f);
    Coin();
    EXPECT_EQ(played().size(), 1u);
    Wait(0.1f);
    // 0.2 s after the first coin.
    Coin();
    EXPECT_EQ(played(), (Patterns{HapticPattern::MediumImpact, HapticPattern::MediumImpact}));
    // Dropped requests were not queued for later.
    Wait(1.0f);
    EXPECT_EQ(played().size(), 2u);
}

TEST_F(VibrationTest, the_window_follows_the_delay_set_in_the_scene) {
    // Set after the manager was built and still obeyed, so the delay is read when a coin arrives.
    // With 0.5 s, the coin at 0.4 s is dropped and the one at 0.55 s plays.
    vibration->continiousRigidImpactDelay = 0.5f;
    Coin();
    Wait(0.4f);
    Coin();
    EXPECT_EQ(played().size(), 1u);
    Wait(0.15f);
    Coin();
    EXPECT_EQ(played().size(), 2u);
}

TEST_F(VibrationTest, healthy_food_shares_the_window_and_junk_ignores_it) {
    Coin();
    // Dropped, since the coin has just opened the window; the junk food raised at the same moment
    // still plays its Failure pattern.
    Events::PlayerEatFood.Call(MakeFood(true));
    Events::PlayerEatFood.Call(MakeFood(false));
    EXPECT_EQ(played(), (Patterns{HapticPattern::MediumImpact, HapticPattern::Failure}));
}

TEST_F(VibrationTest, the_window_opens_even_while_haptics_are_off) {
    Engine::Prefs::SetInt("vibro", 0);
    // Plays nothing but still opens the window, so the coin raised right after switching on is
    // dropped too.
    Coin();
    Engine::Prefs::SetInt("vibro", 1);
    Coin();
    EXPECT_TRUE(played().empty());
    Wait(0.2f);
    Coin();
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(VibrationTest, disabling_inside_the_window_keeps_the_throttled_impact_blocked) {
    Coin();
    vibration->SetEnabled(false);
    // Far longer than the 0.2 s after which a coin plays in the other tests, yet the coin after
    // re-enabling is still blocked: time spent disabled does not close the window.
    Wait(0.5f);
    vibration->SetEnabled(true);
    Coin();
    EXPECT_EQ(played().size(), 1u);
    // Unthrottled patterns still play.
    Events::GameSucceed.Call();
    EXPECT_EQ(played().back(), HapticPattern::Success);
}

TEST_F(VibrationTest, a_destroyed_manager_no_longer_answers) {
    Engine::GameObject::Destroy(vibration->gameObject());
    world.Step(0.05f);
    for (const Trigger& trigger : kTriggers) {
        trigger.raise(*this);
    }
    EXPECT_TRUE(played().empty());
}
