#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/FrameGuard.h"
#include "app/native/PointerRelay.h"
#include "app/native/Screenshot.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/RenderScale.h"

struct GLFWwindow;

namespace Engine {
class World;
}
namespace Engine::Gl {
class GameRenderer;
}

namespace Gulpo::Host {

struct WindowSettings {
    // In the display's units: scaled up on a high-DPI display, so the game keeps its size.
    int width = 540;
    int height = 960;
    std::string title = "Gulpo";
    // Scripted runs want exactly width x height framebuffer pixels on any display.
    bool exactPixels = false;
};

// A run of frames at a fixed 1/60 s with taps on the given frames, for screenshots and the
// window test. With 0 frames the scene is drawn once as it loaded.
struct ScriptedRun {
    int frames = 120;
    // Taps in the middle of the screen.
    std::vector<int> taps;
    // Called before each frame is stepped, with the frame's number (counted from 0), after that
    // frame's taps; it may send pointer events of its own, anywhere on the screen. Returning
    // false makes this frame the run's last: it is still stepped, drawn and read back, so the
    // picture shows what the script saw coming. `frames` stays the run's limit.
    std::function<bool(int frame)> beforeStep = nullptr;
};

struct ScriptedResult {
    Image lastFrame;
    Engine::Gl::FrameStats lastStats;
    int framesDrawn = 0;
    // The first GL error of the run and the frame it appeared on (counted from 0).
    unsigned firstError = 0;
    int errorFrame = -1;
    // Wall time from the process's start until the first frame was on screen.
    double firstFrameSeconds = -1.0;
    // Medians over the frames drawn, in CPU milliseconds of the main thread.
    double logicMilliseconds = 0.0;
    double renderMilliseconds = 0.0;
    double drawCalls = 0.0;
    double triangles = 0.0;
    // The extremes of the draw calls over the frames drawn.
    int fewestDrawCalls = 0;
    int mostDrawCalls = 0;
    // Peak resident memory up to the last frame, before its picture was read back.
    double playPeakMegabytes = 0.0;
};

// The game in a GLFW window with an OpenGL 3.3 core context. The host keeps Engine::Screen at
// the framebuffer's size, relays the mouse and the space bar as the engine's pointer, hands the R
// key to whoever asked for it (OnRestartKey), and sends focus and minimise to the world as the
// application's focus and pause, so the game pauses while nobody watches. What analytics took
// during a frame reaches its backend after it.
// A frame or a flush that throws does not end the run: a person at the window plays on with the
// next frame, and a scripted run draws all its frames; the first failure is logged, the rest
// counted (frameGuard).
class WindowHost {
public:
    enum class OpenStatus { Opened, NoDisplay, TooLarge, Failed };

    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window, loads OpenGL and readies the renderer; says why in `error` otherwise.
    // NoDisplay when there is no display to open a window on at all.
    // TooLarge when the window's pixels are more than the GL draws.
    OpenStatus Open(const WindowSettings& settings, std::string* error);

    // The player's loop, on the real clock, paced at Application::targetFrameRate with vsync,
    // until the window closes, SIGTERM or SIGINT comes, or `frameLimit` frames have run.
    void RunInteractive(Engine::World& world, std::optional<int> frameLimit);
    // A repeatable run, deaf to the mouse, the keys and the focus; the last frame is read back
    // before it is shown.
    ScriptedResult RunScripted(Engine::World& world, const ScriptedRun& run);

    // What the R key does in the player's loop; nothing when none is given.
    void OnRestartKey(std::function<void()> pressed) { restartKey_ = std::move(pressed); }

    // The 3D scene's resolution as a fraction of the window's; none (the default): chosen from
    // the frame times in the player's loop, the full resolution in a scripted run.
    void UseRenderScale(std::optional<float> scale);

    // What the frames of every run so far threw.
    const FrameGuard& frameGuard() const { return guard_; }
    int framebufferWidth() const { return framebufferWidth_; }
    int framebufferHeight() const { return framebufferHeight_; }

private:
    static WindowHost& From(GLFWwindow* window);
    static WindowHost* Playing(GLFWwindow* window);
    void InstallCallbacks();
    void ReadSizes();
    void ApplySizes();
    // Blocks on the window's events while it is minimised; true when it was.
    bool WaitWhileMinimised();
    void DrawFrame(Engine::World& world);
    void FlushAnalytics(int frame);

    GLFWwindow* window_ = nullptr;
    bool glfwReady_ = false;
    std::unique_ptr<Engine::Gl::GameRenderer> renderer_;
    Engine::Gl::RenderScale renderScale_;
    PointerRelay pointer_;
    std::function<void()> restartKey_;
    // The world of the interactive run in progress; window events reach only it.
    Engine::World* playing_ = nullptr;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    float contentScale_ = 1.0f;
    bool minimised_ = false;
    FrameGuard guard_;
};

}  // namespace Gulpo::Host
