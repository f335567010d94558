/*
 * Checks how the application object pauses and resumes the game, and that it announces loaded
 * scenes. Focus, pause and portal signals lead to one shared pause state, which stops time, audio
 * and tweens and raises events that a counter records. The signals only start a pause or hold it;
 * ending it takes a separate call to Continue, which stands for the player's tap. The loader,
 * scene manager and pause state are global, so the fixture resets them around each test, and a
 * test needs EnsureRan before it sends signals.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Audio.h"
#include "engine/tween/Tweens.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/Events.h"
#include "framework/core/PauseState.h"
#include "framework/core/Subscriptions.h"
#include "framework/core/TargetFrameRate.h"

using namespace Tessel;
using namespace Tessel::Core;

namespace {

// Counts how often an event arrived, so that a pause told twice shows up as 2 and not merely as
// "paused".
struct Counter {
    int paused = 0;
    int resumed = 0;
    int loaded = 0;
    void OnPaused() { ++paused; }
    void OnResumed() { ++resumed; }
    void OnLoaded() { ++loaded; }
};

// Subscribes to SceneLoaded while the scene is being built.
struct SceneListener : Engine::Behaviour {
    Counter* counter = nullptr;
    // Binds the pointer that counter holds at this moment, so it has to be set before the hook
    // runs. The scene builder sets it straight after AddComponent, while the scene is still being
    // built.
    void Awake() override { subscriptions.Add(Events::SceneLoaded, {counter, &Counter::OnLoaded}); }
    // The event is global and outlives the scene. Without this, the handlers of destroyed
    // listeners would stay subscribed and be called on the next load.
    void OnDestroy() override { subscriptions.Clear(); }
    Tessel::Subscriptions subscriptions;
};

struct ApplicationManagerTest : testing::Test {
    void SetUp() override {
        Engine::SceneManager::Reset();
        // EnsureRan does its work once per arming. Without this, the tests after the first would
        // get no application object.
        ApplicationManagerLoader::initializer().Rearm();
        subscriptions.Add(Events::ApplicationPaused, {&counter, &Counter::OnPaused});
        subscriptions.Add(Events::ApplicationResumed, {&counter, &Counter::OnResumed});
    }
    void TearDown() override {
        // The pause is global state, so a test that ends while paused would hand a stopped clock
        // to the next one.
        PauseState::Reset();
        Engine::SceneManager::Reset();
    }
    // Members are destroyed in reverse order, so the counter outlives the world and the
    // subscriptions that hold pointers to it.
    Counter counter;
    Engine::World world;
    Tessel::Subscriptions subscriptions;
};

}  // namespace

TEST_F(ApplicationManagerTest, the_loader_creates_one_persistent_application_object) {
    ApplicationManagerLoader::initializer().EnsureRan();
    ApplicationManagerLoader::initializer().EnsureRan();
    // An assertion that stops the test, because the first root is read on the next line.
    ASSERT_EQ(world.roots().size(), 1u);
    Engine::GameObject* app = world.roots()[0];
    EXPECT_EQ(app->name(), "ApplicationManager");
    EXPECT_NE(app->GetComponent<ApplicationManager>(), nullptr);
    EXPECT_TRUE(app->survivesSceneLoad());
}

// The platform often reports a focus loss and a pause together: one pause, told once.
TEST_F(ApplicationManagerTest, going_away_pauses_once_and_coming_back_alone_ends_nothing) {
    ApplicationManagerLoader::initializer().EnsureRan();
    float running = 0.0f;
    // Runs from 0 to 1 in one second and serves as a probe: its value shows whether tweens move
    // during a step.
    Engine::Tweens::To([&running] { return running; }, [&running](float v) { running = v; }, 1.0f,
                       1.0f);
    world.Step(0.25f);
    const float before = running;
    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    EXPECT_EQ(counter.paused, 1);
    EXPECT_TRUE(PauseState::IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Engine::Audio::paused());
    world.SendApplicationPause(false);
    world.SendApplicationFocus(true);
    // A step after both signals have come back, so that a wrongly ended pause would show as a
    // moved tween or a counted resume.
    world.Step(0.25f);
    EXPECT_EQ(counter.resumed, 0);
    EXPECT_TRUE(PauseState::IsPaused()) << "only the player's tap ends a pause";
    EXPECT_FLOAT_EQ(running, before) << "a tween ran on while paused";

    // Returns true when it ended a pause, and false when there was none or the portal still holds
    // it.
    EXPECT_TRUE(PauseState::Continue());
    world.Step(0.25f);
    EXPECT_EQ(counter.resumed, 1);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Engine::Audio::paused());
    EXPECT_GT(running, before);
}

// What the pause found is what its end gives back, and nothing more.
TEST_F(ApplicationManagerTest, the_end_of_a_pause_runs_again_only_what_the_pause_stopped) {
    ApplicationManagerLoader::initializer().EnsureRan();
    float selfPaused = 0.0f;
    Engine::Tween paused =
        Engine::Tweens::To([&selfPaused] { return selfPaused; },
                           [&selfPaused](float v) { selfPaused = v; }, 1.0f, 1.0f);
    world.Step(0.25f);
    const float before = selfPaused;
    // From here three things are set before the pause begins: a tween stopped by its owner, a time
    // scale of 0.5 and muted audio. The end of the pause must leave all three as they are.
    paused.Pause();
    // Neither 0 nor 1, so restoring the scale that was found can be told from simply setting it
    // back to full speed.
    Engine::Time::SetTimeScale(0.5f);
    Engine::Audio::SetMuted(true);
    world.SendApplicationFocus(false);
    ASSERT_TRUE(PauseState::Continue());
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(Engine::Audio::muted()) << "the end of a pause unmuted a muted player";
    EXPECT_FALSE(paused.IsPlaying()) << "the end of a pause played a tween paused by its owner";
    EXPECT_FLOAT_EQ(selfPaused, before);
    // Muting is global and is not undone by the fixture.
    Engine::Audio::SetMuted(false);
}

TEST_F(ApplicationManagerTest, the_tap_ends_a_pause_the_focus_has_not_and_its_return_ends_nothing) {
    ApplicationManagerLoader::initializer().EnsureRan();
    world.SendApplicationFocus(false);
    // The tap counts even though the focus has not come back; the later return of the focus finds
    // no pause and changes nothing.
    EXPECT_TRUE(PauseState::Continue()) << "the tap while the focus is elsewhere";
    EXPECT_FALSE(PauseState::Continue()) << "a second tap has nothing to end";
    world.SendApplicationFocus(true);
    EXPECT_FALSE(PauseState::IsPaused());
    EXPECT_EQ(counter.paused, 1);
    EXPECT_EQ(counter.resumed, 1);
    world.SendApplicationFocus(false);
    EXPECT_TRUE(PauseState::IsPaused()) << "the focus lost again pauses again";
    EXPECT_EQ(counter.paused, 2);
}

// An advert must not be played over: the portal's resume lets the tap end the pause.
TEST_F(ApplicationManagerTest, a_portal_holds_its_pause_until_it_resumes_and_the_player_taps) {
    ApplicationManagerLoader::initializer().EnsureRan();
    // Starts a pause and also holds it. Losing the focus meanwhile adds no second pause, and so
    // the count stays at 1 to the end.
    PauseState::PortalPause();
    EXPECT_EQ(counter.paused, 1);
    world.SendApplicationFocus(false);
    world.SendApplicationFocus(true);
    // Refused while the portal holds the pause, so a tap during an advert cannot start the game
    // again.
    EXPECT_FALSE(PauseState::Continue());
    EXPECT_TRUE(PauseState::IsPaused());
    // Releases the hold only; the pause itself goes on until Continue.
    PauseState::PortalResume();
    EXPECT_TRUE(PauseState::IsPaused()) << "the game waits for the player after an advert too";
    EXPECT_TRUE(PauseState::Continue());
    EXPECT_EQ(counter.paused, 1);
    EXPECT_EQ(counter.resumed, 1);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(ApplicationManagerTest, a_run_starts_unpaused_whatever_the_run_before_left) {
    ApplicationManagerLoader::initializer().EnsureRan();
    PauseState::PortalPause();
    // Stands for a new run in the same process: the loader may run again, while the static pause
    // state still carries the portal's hold from the run before.
    ApplicationManagerLoader::initializer().Rearm();
    Engine::World next;
    ApplicationManagerLoader::initializer().EnsureRan();
    EXPECT_FALSE(PauseState::IsPaused());
    EXPECT_FALSE(PauseState::IsHeldByPortal());
    EXPECT_FALSE(Engine::Audio::paused());
    // Tweens are checked apart from the clock, since a hold left behind would keep them still in a
    // run that is not paused.
    EXPECT_FALSE(Engine::Tweens::held());
}

TEST_F(ApplicationManagerTest, scene_loaded_reaches_handlers_subscribed_while_the_scene_was_built) {
    // Registered as a hook so that the application object is there before the first scene is
    // built.
    Engine::SceneManager::RegisterBeforeFirstSceneLoad(
        [] { ApplicationManagerLoader::initializer().EnsureRan(); });
    // The builder runs on each load and makes a fresh listener; the counter lies outside the scene
    // and keeps adding up.
    Engine::SceneManager::Register("Game", [this] {
        auto* listener = Engine::GameObject::Create("listener")->AddComponent<SceneListener>();
        listener->counter = &counter;
    });
    Engine::SceneManager::LoadScene("Game");
    EXPECT_EQ(counter.loaded, 1);
    Engine::SceneManager::LoadScene("Game");  // the old listener is gone, the new one hears it
    // One more and not two: the first listener unsubscribed when its scene was unloaded.
    EXPECT_EQ(counter.loaded, 2);
    EXPECT_EQ(Events::SceneLoaded.subscriberCount(), 1);
    world.Clear();
    EXPECT_EQ(Events::SceneLoaded.subscriberCount(), 0);
}

TEST_F(ApplicationManagerTest, target_frame_rate_defaults_to_sixty) {
    // Puts another value in first, so that the 60 can only come from the component.
    Engine::Application::SetTargetFrameRate(-1);
    Engine::GameObject::Create("fps")->AddComponent<TargetFrameRate>();
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
}
