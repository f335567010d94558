#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/common/FrameGuard.h"
#include "app/web/PageControls.h"
#include "app/web/Portal.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/render/gl/GameRenderer.h"
#include "engine/render/gl/RenderScale.h"

// The game in a browser tab: a WebGL 2 canvas that fills the page at the device's pixel ratio
// (at most 2: a third more pixels than that are not seen on a phone, but they cost), or on a
// desktop screen wider than tall a portrait box in its middle; the 3D scene at a resolution that
// keeps the frame rate at the display's (RenderScale); one pointer fed from the first touch, the
// mouse, Space or Enter, with Escape to pause and M for the sound switch; the page's visibility,
// the player's pause and the page's parent (Portal) as the application's focus and pause; and
// one frame per animation frame.
namespace Gulpo {
class Narrator;
}

class WebHost {
public:
    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // The host the page's callbacks reach; set by Start.
    static WebHost* Current();

    // Told a sentence for the player when the page cannot run the game.
    using FailureHandler = void (*)(const char* sentence);
    // Services, assets, the WebGL 2 context, the game's scene, the renderer, then the first
    // frame, each step a task of the browser's of its own: Start asks for the first and returns.
    void Start(FailureHandler onFailure);
    // The next step of start-up; the page calls it once the step before has handed back.
    void ContinueStart();
    void Frame();

    // What holds the game: the page (a hidden tab, a page frozen or left, a phone on its side),
    // the page's parent (a portal around its own screens), the player (Escape). Each is handed to
    // the one owner of "paused" (Tessel::Core::PauseState): the page as the application going
    // away and coming back, the parent as a portal's hold that the player's tap waits out, the
    // player's Escape as a pause like any other. Only the tap on "Tap to continue" ends a pause.
    // Repeats of the same state are ignored.
    enum class PauseReason : unsigned { Page, Parent, Player };
    void SetPaused(PauseReason reason, bool paused);
    // The page goes away: the game ends as closing the window ends it. Nothing runs after.
    void Close();
    // The canvas's box or the pixel ratio may have changed: the next frame reads them again.
    void CanvasMoved();

    // The mouse or the first touch, in CSS pixels from the page's top-left corner (the canvas's
    // unless letterboxed). One pointer: a press while another is held is ignored; so is any
    // press while the page or its parent holds the game.
    void PointerDown(float cssX, float cssY);
    void PointerMove(float cssX, float cssY);
    void PointerUp(float cssX, float cssY);
    // Space or Enter: pressed and released where the pointer last was.
    void KeyTap(bool down);
    // A tap at `screen` (the drawing buffer's pixels from its bottom-left corner), pressed and
    // released, as from one of the page's buttons; ignored while another press is held.
    void TapAt(Engine::Vector2 screen);
    // Escape: the game pauses as on a hidden page, under "Tap to continue"; the next press
    // lifts this pause and lands on it.
    void PauseByPlayer() { SetPaused(PauseReason::Player, true); }
    // M: the player's sound switch, as the settings' toggle flips it.
    void ToggleSound();

    // What the browser tests' build of the page (TestHooks.cpp) changes of each frame; the
    // shipped page has none, and without one a drawn frame is one game frame of the time that
    // really passed.
    class FrameHook {
    public:
        virtual ~FrameHook() = default;
        // How long the frame counts as having taken when the scene's resolution is chosen.
        virtual double MeasuredMilliseconds(double took) = 0;
        // Steps the game through the drawn frame, `deltaTime` seconds having really passed.
        virtual void Step(Engine::World& world, float deltaTime) = 0;
    };
    // The hook stays its caller's; null for none.
    void SetFrameHook(FrameHook* hook) { frameHook_ = hook; }

    // Where the start went, in milliseconds: the assets read and checked, the WebGL context taken
    // and the shaders handed over, the scene built, the renderer readied (what is left of the
    // shaders' compiling waited for), its first frame stepped and drawn.
    struct StartupTimes {
        double assets = 0.0;
        double canvas = 0.0;
        double scene = 0.0;
        double renderer = 0.0;
        double firstFrame = 0.0;
    };
    const StartupTimes& startupTimes() const { return startup_; }

    int framesDrawn() const { return framesDrawn_; }
    // The frames whose picture was drawn: not those of a page that shows none of the canvas.
    int framesRendered() const { return framesRendered_; }
    // What the page's frames have thrown: they are caught, and the page goes on.
    static const Gulpo::Host::FrameGuard& frameGuard();
    // Whether something holds the game now: the page is hidden, the parent holds it, or the
    // player's Escape waits for a tap. A pause that only waits for the player's tap after the
    // page came back is not held.
    bool held() const;
    Portal& portal() { return portal_; }
    PageControls& controls() { return controls_; }
    // CPU time spent in the game's frames and in handing them to WebGL, summed over all frames.
    double stepMilliseconds() const { return stepMilliseconds_; }
    double renderMilliseconds() const { return renderMilliseconds_; }
    int framebufferWidth() const { return width_; }
    int framebufferHeight() const { return height_; }
    float cssScale() const { return cssScale_; }
    // The canvas's top-left corner in CSS pixels from the page's: 0, 0 unless letterboxed.
    Engine::Vector2 canvasCorner() const { return canvasCorner_; }
    float renderScale() const { return renderScale_.scale(); }
    int sceneWidth() const { return renderer_.sceneWidth(); }
    const Engine::Gl::FrameStats& lastFrame() const { return renderer_.lastFrame(); }
    Engine::Gl::GameRenderer& renderer() { return renderer_; }
    Engine::World& world() { return *world_; }

private:
    enum class Presser { None, Pointer, Key };

    // The steps of start-up, in order.
    bool ReadAssets(std::string* error);
    bool OpenCanvas(std::string* error);
    bool BeginScene(std::string* error);
    // One of the scene's steps (sceneLoad_), then the narrator once it is built.
    void BuildScenePart();
    bool InitRenderer(std::string* error);
    void FirstFrame();
    void InstallCallbacks();
    void FollowCanvasSize();
    void ReadyAudio();
    // Once, at the first touch.
    void OpenAudio();
    float NextDeltaTime();
    Engine::Vector2 ToScreen(float cssX, float cssY) const;
    Engine::Vector2 ScreenCentre() const;
    bool TakesPress();
    void SetPageHidden(bool hidden);
    void Press(Engine::Vector2 position);
    void Release(Engine::Vector2 position);

    std::unique_ptr<Engine::World> world_;
    Engine::Gl::GameRenderer renderer_;
    Engine::Gl::RenderScale renderScale_;
    FrameHook* frameHook_ = nullptr;
    FailureHandler onFailure_ = nullptr;
    std::size_t startStep_ = 0;
    std::unique_ptr<Engine::SceneManager::SteppedLoad> sceneLoad_;
    StartupTimes startup_;
    int width_ = 0;
    int height_ = 0;
    bool canvasMoved_ = false;
    float cssScale_ = 1.0f;
    Engine::Vector2 canvasCorner_;
    double lastFrameTime_ = -1.0;
    int framesDrawn_ = 0;
    int framesRendered_ = 0;
    bool audioOpened_ = false;
    bool audioReady_ = false;
    double stepMilliseconds_ = 0.0;
    double renderMilliseconds_ = 0.0;
    bool pageHidden_ = false;
    bool playerPaused_ = false;
    Portal portal_{*this};
    PageControls controls_{*this};
    // Says what happens in play through the page's live region.
    std::unique_ptr<Gulpo::Narrator> narrator_;
    Presser press_ = Presser::None;
    Engine::Vector2 lastPointer_;
    bool hasPointed_ = false;
    // A press and its release that fall between two frames would reach the game in the same
    // frame, where the press is never seen: the release then waits for the frame after.
    int pressFrame_ = -1;
    bool releaseWaits_ = false;
};
