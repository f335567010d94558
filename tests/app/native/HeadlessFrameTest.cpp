// The headless host in the test's own process, on a game booted as it boots it, with an
// analytics backend that throws where the real one writes its file.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/native/HeadlessGame.h"
#include "app/native/Startup.h"
#include "engine/platform/Analytics.h"
#include "tests/game/scene/GameFixture.h"

namespace {

class FlushThatThrows final : public Engine::AnalyticsBackend {
public:
    bool Send(std::span<const Engine::AnalyticsEvent> /*events*/) override { return true; }
    void Flush() override {
        ++flushes;
        throw std::runtime_error("the disk is gone");
    }
    int flushes = 0;
};

struct HeadlessFrameTest : SceneTests::GameTest {
    ~HeadlessFrameTest() override { Engine::Analytics::UseNoBackend(); }

    // The headless run of `options`, its standard output and error kept out of the test's.
    int Play(const Options& options) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = PlayHeadless(options);
        testing::internal::GetCapturedStdout();
        errors = testing::internal::GetCapturedStderr();
        return code;
    }

    std::string errors;
};

Options Headless(std::optional<int> frames, std::optional<int> levels) {
    Options options;
    options.headless = true;
    options.frames = frames;
    options.levels = levels;
    return options;
}

}  // namespace

TEST_F(HeadlessFrameTest, frames_whose_flush_goes_through_all_run_and_the_run_succeeds) {
    Engine::Analytics::UseBackend(std::make_unique<Engine::AnalyticsRecorder>());
    const int before = Engine::Time::frameCount();
    EXPECT_EQ(Play(Headless(5, std::nullopt)), Startup::kDone) << errors;
    EXPECT_EQ(Engine::Time::frameCount(), before + 5);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}

// Whether it runs frames or plays levels, the run stops at the frame whose flush threw, says
// where and what in one line, and fails.
TEST_F(HeadlessFrameTest, a_flush_that_throws_ends_the_run_at_that_frame_and_fails_it) {
    const Options runs[] = {Headless(50, std::nullopt), Headless(std::nullopt, 2)};
    for (const Options& options : runs) {
        SCOPED_TRACE(options.levels ? "levels" : "frames");
        // Dropped unflushed: installing over it would flush it once more.
        Engine::Analytics::UseNoBackend();
        auto& analytics = Engine::Analytics::UseBackend(std::make_unique<FlushThatThrows>());
        Engine::Log::Sink caught;
        const int before = Engine::Time::frameCount();

        EXPECT_EQ(Play(options), Startup::kFailed);
        EXPECT_EQ(Engine::Time::frameCount(), before + 1);
        EXPECT_EQ(analytics.flushes, 1);
        EXPECT_EQ(caught.Count(Engine::Log::Level::Error), 1);
        EXPECT_TRUE(caught.Contains("the analytics flush after frame " + std::to_string(before) +
                                    " failed: the disk is gone"));
        EXPECT_NE(errors.find("gulpo: the run stops at its first failure"), std::string::npos)
            << errors;
    }
}

// The last flush, as the run ends, fails the run rather than the process.
TEST_F(HeadlessFrameTest, a_flush_at_exit_that_throws_fails_the_run) {
    auto& analytics = Engine::Analytics::UseBackend(std::make_unique<FlushThatThrows>());
    Startup::AnalyticsAtExit atExit;
    EXPECT_EQ(atExit.Finish(Startup::kDone), Startup::kFailed);
    EXPECT_EQ(analytics.flushes, 1);
    EXPECT_TRUE(log.Contains("the analytics flush at exit failed: the disk is gone"));
}
