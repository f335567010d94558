#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/Events.h"
#include "framework/core/Subscriptions.h"
#include "framework/core/TargetFrameRate.h"

using namespace Tessel;
using namespace Tessel::Core;

namespace {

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
    void Awake() override { subscriptions.Add(Events::SceneLoaded, {counter, &Counter::OnLoaded}); }
    void OnDestroy() override { subscriptions.Clear(); }
    Tessel::Subscriptions subscriptions;
};

struct ApplicationManagerTest : testing::Test {
    void SetUp() override {
        Engine::SceneManager::Reset();
        ApplicationManagerLoader::initializer().Rearm();
        subscriptions.Add(Events::ApplicationPaused, {&counter, &Counter::OnPaused});
        subscriptions.Add(Events::ApplicationResumed, {&counter, &Counter::OnResumed});
    }
    void TearDown() override { Engine::SceneManager::Reset(); }
    Counter counter;
    Engine::World world;
    Tessel::Subscriptions subscriptions;
};

}  // namespace

TEST_F(ApplicationManagerTest, the_loader_creates_one_persistent_application_object) {
    ApplicationManagerLoader::initializer().EnsureRan();
    ApplicationManagerLoader::initializer().EnsureRan();
    ASSERT_EQ(world.roots().size(), 1u);
    Engine::GameObject* app = world.roots()[0];
    EXPECT_EQ(app->name(), "ApplicationManager");
    EXPECT_NE(app->GetComponent<ApplicationManager>(), nullptr);
    EXPECT_TRUE(app->survivesSceneLoad());
}

TEST_F(ApplicationManagerTest, focus_and_pause_are_forwarded_each_on_its_own) {
    ApplicationManagerLoader::initializer().EnsureRan();
    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    EXPECT_EQ(counter.paused, 2);
    world.SendApplicationPause(false);
    world.SendApplicationFocus(true);
    EXPECT_EQ(counter.resumed, 2);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(ApplicationManagerTest, scene_loaded_reaches_handlers_subscribed_while_the_scene_was_built) {
    Engine::SceneManager::RegisterBeforeFirstSceneLoad(
        [] { ApplicationManagerLoader::initializer().EnsureRan(); });
    Engine::SceneManager::Register("Game", [this] {
        auto* listener = Engine::GameObject::Create("listener")->AddComponent<SceneListener>();
        listener->counter = &counter;
    });
    Engine::SceneManager::LoadScene("Game");
    EXPECT_EQ(counter.loaded, 1);
    Engine::SceneManager::LoadScene("Game");  // the old listener is gone, the new one hears it
    EXPECT_EQ(counter.loaded, 2);
    EXPECT_EQ(Events::SceneLoaded.subscriberCount(), 1);
    world.Clear();
    EXPECT_EQ(Events::SceneLoaded.subscriberCount(), 0);
}

TEST_F(ApplicationManagerTest, target_frame_rate_defaults_to_sixty) {
    Engine::Application::SetTargetFrameRate(-1);
    Engine::GameObject::Create("fps")->AddComponent<TargetFrameRate>();
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
}
