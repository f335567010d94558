// The game in a real window on a virtual display: ctest runs this under xvfb-run with Mesa.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include <stb/stb_image.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/native/EngineSettings.h"
#include "app/native/Screenshot.h"
#include "app/native/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/GameManager.h"
#include "game/scene/GameScene.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"

using Gulpo::Host::Image;
using Gulpo::Host::ScriptedResult;
using Gulpo::Host::WindowHost;

namespace {

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("GULPO_SOURCE_DIR");
    return dir ? dir : GULPO_SOURCE_FALLBACK;
}

// Colours that each cover a visible share of the middle half of the picture, after rounding
// every channel to 3 bits: a flat or merely shaded background gives a handful, a scene with a
// character, a belt, food and a HUD gives many.
int SolidColours(const Image& image) {
    std::map<int, int> counts;
    int pixels = 0;
    for (int y = image.height / 4; y < image.height * 3 / 4; ++y) {
        for (int x = 0; x < image.width; ++x, ++pixels) {
            const std::uint8_t* p = image.Pixel(x, y);
            ++counts[(p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5)];
        }
    }
    int solid = 0;
    for (const auto& [colour, count] : counts) {
        solid += count * 500 >= pixels;
    }
    return solid;
}

template <typename T>
bool Shown(const Engine::World& world) {
    for (Engine::GameObject* root : world.roots()) {
        if (T* found = root->GetComponentInChildren<T>(true)) {
            return found->gameObject()->activeSelf();
        }
    }
    return false;
}

struct PauseJournal {
    PauseJournal() {
        Tessel::Events::ApplicationPaused += {this, &PauseJournal::OnPaused};
        Tessel::Events::ApplicationResumed += {this, &PauseJournal::OnResumed};
    }
    ~PauseJournal() {
        Tessel::Events::ApplicationPaused -= {this, &PauseJournal::OnPaused};
        Tessel::Events::ApplicationResumed -= {this, &PauseJournal::OnResumed};
    }
    void OnPaused() { ++paused; }
    void OnResumed() { ++resumed; }
    int paused = 0;
    int resumed = 0;
};

struct WindowTest : testing::Test {
    WindowTest() {
        Engine::Random::InitState(7);
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Engine::Resources::Reset();
        Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
        Gulpo::BootGame(SourceDir() / "assets");
    }

    Engine::World world;
    WindowHost host;
    Engine::Log::Sink log;
};

}  // namespace

TEST_F(WindowTest,
       a_tapped_level_draws_a_full_frame_in_few_calls_and_pauses_when_the_focus_leaves) {
    std::string error;
    ASSERT_EQ(
        host.Open({.width = 540, .height = 960, .title = "Gulpo", .exactPixels = true}, &error),
        WindowHost::OpenStatus::Opened)
        << error;

    ScriptedResult start = host.RunScripted(world, {.frames = 120, .taps = {}});
    ASSERT_FALSE(Shown<Gulpo::UI::Splash>(world)) << "the splash never cleared";
    ASSERT_TRUE(Shown<Gulpo::UI::Start>(world));
    EXPECT_FALSE(Gulpo::GameManager::IsGameStarted());
    EXPECT_GE(SolidColours(start.lastFrame), 6) << "the start screen looks blank";

    ScriptedResult play = host.RunScripted(world, {.frames = 300, .taps = {0}});
    EXPECT_TRUE(Gulpo::GameManager::IsGameStarted());
    EXPECT_FALSE(Shown<Gulpo::UI::Start>(world));
    ASSERT_EQ(play.lastFrame.width, 540);
    ASSERT_EQ(play.lastFrame.height, 960);
    EXPECT_GE(SolidColours(play.lastFrame), 8) << "the level in play looks blank";
    EXPECT_GT(play.lastStats.drawCalls, 0);
    EXPECT_LT(play.lastStats.drawCalls, 60);
    EXPECT_GT(play.lastStats.triangles, 0);
    EXPECT_EQ(play.firstError, 0u) << "GL error first seen on frame " << play.errorFrame;
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);

    // What --screenshot writes reads back the same.
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "gulpo_window_test.png";
    ASSERT_TRUE(Gulpo::Host::WritePng(file, play.lastFrame, &error)) << error;
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> read(
        stbi_load(file.string().c_str(), &width, &height, &channels, 4), &stbi_image_free);
    ASSERT_TRUE(read) << stbi_failure_reason();
    ASSERT_EQ(width * height * 4, static_cast<int>(play.lastFrame.rgba.size()));
    EXPECT_TRUE(std::equal(play.lastFrame.rgba.begin(), play.lastFrame.rgba.end(), read.get()));

    // In the player's loop, another window taking the focus pauses the game, as a phone's app
    // switcher would.
    PauseJournal journal;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* other = glfwCreateWindow(64, 64, "other", nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    host.RunInteractive(world, 3);
    glfwDestroyWindow(other);
    EXPECT_EQ(journal.paused, 1);
    EXPECT_EQ(journal.resumed, 0);
}
