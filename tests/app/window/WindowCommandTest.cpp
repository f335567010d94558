// The window host as a person or a script starts it: the real gulpo executable.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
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

// gulpo left running, its standard output read line by line through a pipe as it comes.
class RunningGulpo {
public:
    explicit RunningGulpo(std::vector<std::string> args) {
        args.insert(args.begin(), GULPO_EXECUTABLE);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int ends[2];
        if (pipe(ends) != 0) {
            throw std::runtime_error("no pipe");
        }
        child_ = fork();
        if (child_ == 0) {
            dup2(ends[1], 1);
            close(ends[0]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(ends[1]);
        out_ = ends[0];
    }
    ~RunningGulpo() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(out_);
    }

    // The output up to the first line holding `words`, all of it if it never comes. The wait
    // has a limit only so that a run that never says it fails instead of hanging.
    std::string ReadUntil(const std::string& words) {
        std::string read;
        pollfd ready{out_, POLLIN, 0};
        char buffer[512];
        while (read.find(words) == std::string::npos && poll(&ready, 1, 30000) > 0) {
            const ssize_t size = ::read(out_, buffer, sizeof buffer);
            if (size <= 0) {
                break;
            }
            read.append(buffer, static_cast<std::size_t>(size));
        }
        return read;
    }

    // SIGTERM, as a desktop's logout sends it; the exit code.
    int Stop() {
        kill(child_, SIGTERM);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t child_ = -1;
    int out_ = -1;
};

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

// Each line reaches a pipe when it is said, not when the window closes: an editor's task that
// reads gulpo's output sees the watch start, the folder go and the folder come back.
TEST(WindowCommandTest, a_watch_says_each_line_as_it_happens_and_when_its_folder_goes_and_returns) {
    const TempDir folder;
    const std::filesystem::path assets = folder / "assets";
    std::filesystem::copy(SourceDir() / "assets", assets, std::filesystem::copy_options::recursive);
    RunningGulpo gulpo(
        {"--assets", assets.string(), "--data-dir", (folder / "data").string(), "--watch"});

    const std::string watching = "gulpo: watching " + assets.string();
    ASSERT_NE(gulpo.ReadUntil(watching).find(watching), std::string::npos) << "held back";
    std::filesystem::remove_all(assets);
    const std::string lost =
        "gulpo: lost the watched folder " + assets.string() + "; waiting for it to come back\n";
    EXPECT_NE(gulpo.ReadUntil(lost).find(lost), std::string::npos);
    std::filesystem::copy(SourceDir() / "assets", assets, std::filesystem::copy_options::recursive);
    const std::string back = "gulpo: the watched folder " + assets.string() + " is back";
    EXPECT_NE(gulpo.ReadUntil(back).find(back), std::string::npos);
    EXPECT_EQ(gulpo.Stop(), 0);
}
