#include "app/native/WindowHost.h"

// The GL entry points come from GlApi.h (GLEW), never from GLFW.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/native/FramePacer.h"
#include "app/native/Measurements.h"
#include "app/native/ShutdownSignal.h"
#include "app/native/TapScript.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/render/gl/GameRenderer.h"
#include "engine/render/gl/GlApi.h"
#include "engine/ui/Input.h"

namespace Gulpo::Host {

namespace {

constexpr float kScriptedFrameTime = 1.0f / 60.0f;
// Small enough for any desktop, large enough that the canvas still fits a button.
constexpr int kMinimumWidth = 180;
constexpr int kMinimumHeight = 320;
// What a desktop display's pixel density is taken to be at a content scale of 1.
constexpr float kDesktopDpi = 96.0f;

std::string lastGlfwError;

void KeepGlfwError(int /*code*/, const char* description) {
    lastGlfwError = description ? description : "unknown GLFW error";
}

bool HasDisplay() {
#ifdef __linux__
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

void HintContext(const WindowSettings& settings) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // No multisampling: on a software renderer it adds a quarter of a second to the start and
    // 30 MB of memory.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, settings.exactPixels ? GLFW_FALSE : GLFW_TRUE);
    glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, settings.exactPixels ? GLFW_FALSE : GLFW_TRUE);
}

// The per-frame measurements of a scripted run, with room for all its frames from the start.
struct ScriptedSamples {
    explicit ScriptedSamples(int frames) {
        for (std::vector<double>* samples : {&logic, &render, &drawCalls, &triangles}) {
            samples->reserve(frames);
        }
    }

    void Add(double logicMilliseconds, double renderMilliseconds,
             const Engine::Gl::FrameStats& stats) {
        logic.push_back(logicMilliseconds);
        render.push_back(renderMilliseconds);
        drawCalls.push_back(stats.drawCalls);
        triangles.push_back(stats.triangles);
    }

    // The medians and extremes into `result`; none when no frame got through.
    void Summarise(ScriptedResult& result) {
        if (drawCalls.empty()) {
            return;
        }
        const auto [fewest, most] = std::minmax_element(drawCalls.begin(), drawCalls.end());
        result.fewestDrawCalls = static_cast<int>(*fewest);
        result.mostDrawCalls = static_cast<int>(*most);
        result.logicMilliseconds = Median(std::move(logic));
        result.renderMilliseconds = Median(std::move(render));
        result.drawCalls = Median(std::move(drawCalls));
        result.triangles = Median(std::move(triangles));
    }

    std::vector<double> logic, render, drawCalls, triangles;
};

// The longest side the GL draws the game into: its viewport, the scene's texture and its depth
// buffer all have to reach it.
int GlMostPixels() {
    GLint viewport[2] = {0, 0};
    GLint texture = 0;
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    return std::min({viewport[0], viewport[1], texture, renderbuffer});
}

// Mesa does a draw call's vertex work on the calling thread unless its own GL thread is on;
// with it, submitting the frame leaves the game's thread free. Other drivers ignore the
// variable, and a value already set in the environment wins.
void PreferDriverThread() {
    setenv("mesa_glthread", "true", 0);
}

// A software driver compiles every shader variant it meets on the first frames, and LLVM frees
// most of what it built for each one. By default glibc raises its mmap threshold after such a
// free, so those blocks go on coming from the heap and their pages stay with the process; a
// fixed threshold hands every block of 64 KB or more back to the system when it is freed, and
// the heap's top goes back once 64 KB of it are free (2 MB less in play on Mesa's llvmpipe).
void KeepHeapSmall() {
#ifdef __GLIBC__
    constexpr int kLargeBlock = 64 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace

WindowHost::WindowHost() = default;

WindowHost::~WindowHost() {
    // GL objects go while their context is still current.
    renderer_.reset();
    if (window_) {
        glfwDestroyWindow(window_);
    }
    if (glfwReady_) {
        glfwTerminate();
    }
}

WindowHost::OpenStatus WindowHost::Open(const WindowSettings& settings, std::string* error) {
    glfwSetErrorCallback(&KeepGlfwError);
    PreferDriverThread();
    KeepHeapSmall();
    if (!HasDisplay() || !(glfwReady_ = glfwInit())) {
        *error = "no display to open a window on";
        return OpenStatus::NoDisplay;
    }
    HintContext(settings);
    window_ =
        glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    if (!window_) {
        *error = "cannot open an OpenGL 3.3 window: " + lastGlfwError;
        return OpenStatus::Failed;
    }
    glfwMakeContextCurrent(window_);
    if (!Engine::Gl::LoadFunctions(error)) {
        return OpenStatus::Failed;
    }
    // A display that scales the window up can ask for more pixels than the GL draws; say so
    // before the renderer makes its targets at that size.
    ReadSizes();
    if (const int most = GlMostPixels(); framebufferWidth_ > most || framebufferHeight_ > most) {
        *error = "a " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                 " window is " + std::to_string(framebufferWidth_) + "x" +
                 std::to_string(framebufferHeight_) +
                 " pixels on this display; its OpenGL draws at most " + std::to_string(most) +
                 " a side";
        return OpenStatus::TooLarge;
    }
    renderer_ = std::make_unique<Engine::Gl::GameRenderer>();
    if (!renderer_->Init(error)) {
        return OpenStatus::Failed;
    }
    glfwSetWindowSizeLimits(window_, kMinimumWidth, kMinimumHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);
    InstallCallbacks();
    ReadSizes();
    // The scene about to load lays its canvas out for the window, not for the default screen.
    ApplySizes();
    return OpenStatus::Opened;
}

WindowHost& WindowHost::From(GLFWwindow* window) {
    return *static_cast<WindowHost*>(glfwGetWindowUserPointer(window));
}

// A scripted run replays its frames exactly: the person at the desk, their mouse, their keys and
// where they put the focus do not reach it.
WindowHost* WindowHost::Playing(GLFWwindow* window) {
    WindowHost& host = From(window);
    return host.playing_ ? &host : nullptr;
}

void WindowHost::InstallCallbacks() {
    glfwSetWindowUserPointer(window_, this);
    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) { From(w).ReadSizes(); });
    glfwSetWindowSizeCallback(window_, [](GLFWwindow* w, int, int) { From(w).ReadSizes(); });
    glfwSetWindowContentScaleCallback(window_,
                                      [](GLFWwindow* w, float, float) { From(w).ReadSizes(); });
    glfwSetCursorEnterCallback(window_, [](GLFWwindow* w, int entered) {
        From(w).pointer_.CursorEntered(entered == GLFW_TRUE);
    });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
        if (WindowHost* host = Playing(w)) {
            host->pointer_.CursorMoved(x, y);
        }
    });
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
        WindowHost* host = Playing(w);
        if (host && button == GLFW_MOUSE_BUTTON_LEFT) {
            host->pointer_.LeftButton(action == GLFW_PRESS);
        }
    });
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
        WindowHost* host = Playing(w);
        if (host && key == GLFW_KEY_SPACE && action != GLFW_REPEAT) {
            host->pointer_.Space(action == GLFW_PRESS);
        }
        if (host && key == GLFW_KEY_R && action == GLFW_PRESS && host->restartKey_) {
            host->restartKey_();
        }
    });
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
        if (WindowHost* host = Playing(w)) {
            if (!focused) {
                host->pointer_.FocusLost();
            }
            host->playing_->SendApplicationFocus(focused == GLFW_TRUE);
        }
    });
    glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) {
        if (WindowHost* host = Playing(w)) {
            host->minimised_ = iconified == GLFW_TRUE;
            host->playing_->SendApplicationPause(host->minimised_);
        }
    });
}

// Asked of the window only when it reports a change: on X11 every query is a round trip.
void WindowHost::ReadSizes() {
    glfwGetWindowSize(window_, &windowWidth_, &windowHeight_);
    glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
    float scaleY = 1.0f;
    glfwGetWindowContentScale(window_, &contentScale_, &scaleY);
    pointer_.SetSizes(windowWidth_, windowHeight_, framebufferWidth_, framebufferHeight_);
}

void WindowHost::ApplySizes() {
    float dpi = kDesktopDpi * contentScale_;
    if (Engine::Screen::width() != framebufferWidth_ ||
        Engine::Screen::height() != framebufferHeight_ || Engine::Screen::dpi() != dpi) {
        Engine::Screen::SetResolution(framebufferWidth_, framebufferHeight_, dpi);
    }
}

bool WindowHost::WaitWhileMinimised() {
    bool waited = false;
    while (minimised_ && !glfwWindowShouldClose(window_) && !Shutdown::Requested()) {
        // A signal does not wake the event wait: it looks again a few times a second.
        glfwWaitEventsTimeout(0.25);
        waited = true;
    }
    return waited;
}

void WindowHost::UseRenderScale(std::optional<float> scale) {
    if (scale) {
        renderScale_.SetFixed(*scale);
    } else {
        renderScale_.SetAutomatic();
    }
}

void WindowHost::DrawFrame(Engine::World& world) {
    renderer_->Render(world, framebufferWidth_, framebufferHeight_);
}

// Between frames, as the other hosts do: a long session's events then never pile up unwritten.
void WindowHost::FlushAnalytics(int frame) {
    guard_.Run(FrameStage::Flush, frame, [] { Engine::Analytics::Flush(); });
}

void WindowHost::RunInteractive(Engine::World& world, std::optional<int> frameLimit) {
    playing_ = &world;
    glfwSwapInterval(1);
    FramePacer pacer;
    double last = glfwGetTime();
    for (int frame = 0; !glfwWindowShouldClose(window_) && !Shutdown::Requested() &&
                        (!frameLimit || frame < *frameLimit);
         ++frame) {
        glfwPollEvents();
        if (WaitWhileMinimised()) {
            // The game was paused meanwhile; the time away is not a frame of it.
            last = glfwGetTime();
        }
        const int rate = Engine::Application::targetFrameRate();
        for (double wait; (wait = pacer.Remaining(glfwGetTime(), rate)) > 0.0;) {
            glfwWaitEventsTimeout(wait);
        }
        const double now = glfwGetTime();
        pacer.FrameStarted(now, rate);
        renderer_->SetSceneScale(renderScale_.FrameTook((now - last) * 1000.0));
        ApplySizes();
        const float deltaTime = static_cast<float>(now - last);
        last = now;
        guard_.Run(FrameStage::Frame, frame, [&] {
            world.Step(deltaTime);
            if (framebufferWidth_ > 0 && framebufferHeight_ > 0) {
                DrawFrame(world);
                glfwSwapBuffers(window_);
            }
        });
        FlushAnalytics(frame);
    }
    playing_ = nullptr;
}

ScriptedResult WindowHost::RunScripted(Engine::World& world, const ScriptedRun& run) {
    // As fast as the machine goes: the clock of the run is the fixed step, not the display.
    glfwSwapInterval(0);
    renderer_->SetSceneScale(renderScale_.automatic() ? 1.0f : renderScale_.scale());
    const TapScript taps(run.taps);
    const int frames = std::max(run.frames, 1);
    ScriptedSamples samples(frames);
    ScriptedResult result;
    bool last = false;
    for (int frame = 0; !last; ++frame) {
        glfwPollEvents();
        ApplySizes();
        const Engine::Vector2 centre{framebufferWidth_ * 0.5f, framebufferHeight_ * 0.5f};
        if (taps.UpAt(frame)) {
            Engine::Input::PointerUp(centre);
        }
        if (taps.DownAt(frame)) {
            Engine::Input::PointerDown(centre);
        }
        const bool stepping = run.frames > 0;
        bool scriptGoesOn = true;
        guard_.Run(FrameStage::Frame, frame, [&] {
            // The script's own input is the player's, not the game's: it stays out of the timing.
            scriptGoesOn = !stepping || !run.beforeStep || run.beforeStep(frame);
            const double start = ThreadCpuSeconds();
            if (stepping) {
                world.Step(kScriptedFrameTime);
            }
            const double stepped = ThreadCpuSeconds();
            DrawFrame(world);
            const double drawn = ThreadCpuSeconds();
            result.lastStats = renderer_->lastFrame();
            samples.Add((stepped - start) * 1e3, (drawn - stepped) * 1e3, result.lastStats);
        });
        FlushAnalytics(frame);
        last = frame == frames - 1 || !scriptGoesOn;
        if (GLenum error = Engine::Gl::TakeError(); error != GL_NO_ERROR && result.errorFrame < 0) {
            result.firstError = error;
            result.errorFrame = frame;
        }
        if (last) {
            result.playPeakMegabytes = PeakResidentMegabytes();
            result.lastFrame = ReadFramebuffer(framebufferWidth_, framebufferHeight_);
        }
        glfwSwapBuffers(window_);
        if (frame == 0) {
            glFinish();
            result.firstFrameSeconds = SecondsSinceProcessStart();
        }
        result.framesDrawn = frame + 1;
    }
    samples.Summarise(result);
    return result;
}

}  // namespace Gulpo::Host
