// The window host as a person or a script starts it: the real gulpo executable.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/native/RunGulpo.h"
#include "tests/app/window/ScaledDisplay.h"
#include "tests/engine/platform/TempDir.h"

namespace {

using AppTests::Outcome;

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("GULPO_SOURCE_DIR");
    return dir ? dir : GULPO_SOURCE_FALLBACK;
}

// Runs gulpo on the shipped assets with `args`, its data and its output in `folder`;
// `withDisplay` false hides every display from it.
Outcome RunGulpo(const std::filesystem::path& folder, std::vector<std::string> args,
                 bool withDisplay = true) {
    args.insert(args.begin(), {"--assets", (SourceDir() / "assets").string(), "--data-dir",
                               (folder / "data").string()});
    return AppTests::RunGulpo(folder, std::move(args), withDisplay);
}

}  // namespace

TEST(WindowCommandTest, a_screenshot_run_saves_a_png_of_the_asked_size_and_reports_the_frame) {
    const TempDir folder;
    const std::filesystem::path png = folder / "shot.png";
    Outcome run = RunGulpo(folder.path(), {"--screenshot", png.string(), "--frames", "40", "--taps",
                                           "30", "--size", "270x480"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    int width = 0, height = 0, channels = 0;
    ASSERT_TRUE(stbi_info(png.string().c_str(), &width, &height, &channels)) << run.out;
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);
    for (const char* line : {"after 40 frames", "GL error: none", "draw calls", "render submission",
                             "peak resident memory"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " in:\n" << run.out;
    }
}

// Each is refused in one line with exit code 2 before the window opens or the data folder is
// made.
TEST(WindowCommandTest, runs_it_cannot_make_say_why_and_exit_2_leaving_no_data) {
    struct Case {
        std::vector<std::string> args;
        bool withDisplay;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {{}, false, {"--headless", "xvfb-run"}},
        {{"--levels", "2"}, true, {"--levels", "--headless"}},
        {{"--taps", "10"}, true, {"--taps", "--screenshot"}},
    };
    for (const Case& c : cases) {
        const TempDir folder;
        Outcome run = RunGulpo(folder.path(), c.args, c.withDisplay);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        for (const char* word : c.said) {
            EXPECT_NE(run.err.find(word), std::string::npos) << word << " in: " << run.err;
        }
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "data"));
    }
}

// The largest --size taken, on a display that doubles it, is more than the GL draws: refused
// before the renderer makes targets that size.
TEST(WindowCommandTest, a_window_scaled_past_what_the_gl_draws_is_refused_with_exit_2) {
    const TempDir folder;
    const ScaledDisplay display(2);
    if (!display.Opened()) {
        GTEST_SKIP() << "no display";
    }
    Outcome run = RunGulpo(folder.path(), {"--size", "16384x960", "--frames", "1"});

    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("gulpo: a 16384x960 window is 32768x1920 pixels on this display; its "
                           "OpenGL draws at most "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("give a smaller --size"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

// A machine without a sound card (OpenAL left no driver to try): one line says so and the game
// plays its frames.
TEST(WindowCommandTest, a_window_without_an_audio_device_says_so_once_and_plays_on) {
    const TempDir folder;
    setenv("ALSOFT_DRIVERS", "none", 1);
    Outcome run = RunGulpo(folder.path(), {"--frames", "30"});
    unsetenv("ALSOFT_DRIVERS");

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string line = "gulpo: no audio device; playing without sound\n";
    const std::size_t said = run.err.find(line);
    ASSERT_NE(said, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(line, said + 1), std::string::npos) << "said twice:\n" << run.err;
    EXPECT_NE(run.out.find("played 30 frames"), std::string::npos) << run.out;
}
