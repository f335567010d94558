/*
 * Plays the game in a window, from the checked command line to the exit code. RunWindowed loads
 * the assets, opens the window, takes the data folder and builds the scene, in that order, so that
 * an early failure leaves later resources alone. The run then goes one of two ways: a scripted one
 * that ends in a PNG and printed measurements, or an interactive one. Both end by passing their
 * exit code through ReportFailedFrames and then the analytics flush, and either can turn a success
 * into kFailed.
 */
#include "app/native/WindowGame.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/common/EngineSettings.h"
#include "app/native/AssetWatcher.h"
#include "app/native/LevelRestart.h"
#include "app/native/Measurements.h"
#include "app/native/ShutdownSignal.h"
#include "app/native/Startup.h"
#include "app/native/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/scene/GameScene.h"

namespace {

using Gulpo::Host::ScriptedResult;
using Gulpo::Host::WindowHost;

// Needs the assets loaded first. With several EngineSettings assets the last one's title wins;
// with none the default title stays.
Gulpo::Host::WindowSettings Settings(const Options& options) {
    Gulpo::Host::WindowSettings settings;
    for (const EngineSettings* engine : Engine::Resources::LoadAll<EngineSettings>()) {
        settings.title = engine->title;
    }
    if (options.size) {
        settings.width = options.size->width;
        settings.height = options.size->height;
    }
    settings.exactPixels = options.screenshot.has_value();
    return settings;
}

std::string ErrorName(unsigned error) {
    switch (error) {
        case 0:
            return "none";
        case 0x0500:
            return "GL_INVALID_ENUM";
        case 0x0501:
            return "GL_INVALID_VALUE";
        case 0x0502:
            return "GL_INVALID_OPERATION";
        case 0x0505:
            return "GL_OUT_OF_MEMORY";
        case 0x0506:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            // Room for "0x", eight digits and the terminator. 0x0503, which has no case above,
            // comes out as "0x0503"; the returned string copies the buffer before it goes.
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%04x", error);
            return hex;
    }
}

void PrintRun(const std::filesystem::path& file, const ScriptedResult& run) {
    std::printf("gulpo: screenshot %s (%dx%d) after %d frames\n", file.string().c_str(),
                run.lastFrame.width, run.lastFrame.height, run.framesDrawn);
    // Leaves the line open for the frame note below; the next printf starts with the newline that
    // ends it.
    std::printf("gulpo: last frame %d draw calls, %d triangles; GL error: %s",
                run.lastStats.drawCalls, run.lastStats.triangles,
                ErrorName(run.firstError).c_str());
    if (run.errorFrame >= 0) {
        std::printf(" (first on frame %d)", run.errorFrame);
    }
    std::printf("\ngulpo: first frame on screen %.3f s after the process started\n",
                run.firstFrameSeconds);
    std::printf(
        "gulpo: per frame, median of %d: game logic %.3f ms CPU, render submission %.3f ms CPU, "
        "%.0f draw calls, %.0f triangles\n",
        run.framesDrawn, run.logicMilliseconds, run.renderMilliseconds, run.drawCalls,
        run.triangles);
    std::printf(
        "gulpo: peak resident memory %.1f MB (%.1f MB in play, before the picture was read)\n",
        Gulpo::Host::PeakResidentMegabytes(), run.playPeakMegabytes);
}

// Call only with options.screenshot set, as it is dereferenced unchecked. When the PNG cannot be
// written, the measurements are not printed either.
int TakeScreenshot(WindowHost& host, Engine::World& world, const Options& options) {
    ScriptedResult run =
        host.RunScripted(world, {options.frames.value_or(Options::kDefaultFrames), options.taps});
    std::string error;
    if (!Gulpo::Host::WritePng(*options.screenshot, run.lastFrame, &error)) {
        std::fprintf(stderr, "gulpo: %s\n", error.c_str());
        return Startup::kFailed;
    }
    PrintRun(*options.screenshot, run);
    return Startup::kDone;
}

// The run went on past frames that threw; it still says so at its end, and fails.
int ReportFailedFrames(const WindowHost& host, int code) {
    const Gulpo::Host::FrameGuard& guard = host.frameGuard();
    // The incoming code passes through, so a kFailed from an unwritten picture is kept.
    if (guard.failures() == 0) {
        return code;
    }
    std::fprintf(stderr, "gulpo: %s\n", guard.Summary().c_str());
    return Startup::kFailed;
}

// The watch and the R key live in the scene beside the game, subscribed after it.
bool Watch(WindowHost& host, const std::filesystem::path& folder) {
    Engine::GameObject* object = Engine::GameObject::Create("AssetWatcher");
    if (!object->AddComponent<Gulpo::Host::AssetWatcher>()->Watch(folder)) {
        return false;
    }
    auto* restart = object->AddComponent<Gulpo::Host::LevelRestart>();
    // The callback holds a plain pointer, so it must not be called once the component is
    // destroyed.
    host.OnRestartKey([restart] { restart->Request(); });
    std::printf(
        "gulpo: watching %s; a changed asset applies at the next level, R restarts this one\n",
        folder.string().c_str());
    return true;
}

}  // namespace

int RunWindowed(const Options& options) {
    // Whoever reads the window's lines (a terminal, an editor's task, a script) reads each one
    // as it is said, not when the window closes.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    if (std::optional<std::string_view> option = FirstOptionNotFor(Host::Window, options)) {
        std::fprintf(stderr, "gulpo: %.*s is for the headless run; add --headless\n",
                     static_cast<int>(option->size()), option->data());
        return Startup::kBadInput;
    }
    if (!options.taps.empty() && !options.screenshot) {
        std::fputs("gulpo: --taps scripts a --screenshot run; give both\n", stderr);
        return Startup::kBadInput;
    }
    // Declared before the host, analytics and audio, so it is destroyed after them.
    Engine::World world;
    if (!Startup::LoadAssets(options)) {
        return Startup::kBadInput;
    }
    Startup::PrintAssets(Startup::AssetFolder(options));
    Engine::Random::InitState(options.seed);
    WindowHost host;
    std::string error;
    // A run that gets no window returns here with the data folder still untouched. What the caller
    // can change, the display or the size, counts as bad input; other failures give kFailed.
    switch (host.Open(Settings(options), &error)) {
        case WindowHost::OpenStatus::NoDisplay:
            std::fprintf(stderr,
                         "gulpo: %s; play without one with --headless, or run under xvfb-run -a\n",
                         error.c_str());
            return Startup::kBadInput;
        case WindowHost::OpenStatus::TooLarge:
            std::fprintf(stderr, "gulpo: %s; give a smaller --size\n", error.c_str());
            return Startup::kBadInput;
        case WindowHost::OpenStatus::Failed:
            std::fprintf(stderr, "gulpo: %s\n", error.c_str());
            return Startup::kFailed;
        case WindowHost::OpenStatus::Opened:
            break;
    }
    host.UseRenderScale(options.renderScale);
    // DataFolderInUse is not caught here and goes on to the caller.
    std::filesystem::path store = Startup::OpenPlatform(options);
    // Comes after OpenPlatform, which installs the analytics backend. Its destructor flushes on
    // returns that skip Finish, such as a failed watch.
    Startup::AnalyticsAtExit analytics;
    // A scripted screenshot run stays quiet: its sounds are only recorded.
    Startup::AudioSession audio(!options.screenshot);
    // Not earlier: the steps above may block where no loop checks for a noted signal.
    Shutdown::Running();
    Gulpo::StartGame();
    if (options.screenshot) {
        // Runs from the inside out: a written picture gives 0, one failed frame makes that 1, and
        // Finish flushes last.
        return analytics.Finish(ReportFailedFrames(host, TakeScreenshot(host, world, options)));
    }
    if (options.watch && !Watch(host, Startup::AssetFolder(options))) {
        return Startup::kFailed;
    }
    host.RunInteractive(world, options.frames);
    std::printf("gulpo: played %d frames (%.1f s); store %s\n", Engine::Time::frameCount(),
                Engine::Time::unscaledTime(), store.string().c_str());
    return analytics.Finish(ReportFailedFrames(host, Startup::kDone));
}
