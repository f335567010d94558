#include "app/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/EngineSettings.h"
#include "app/common/FrameGuard.h"
#include "app/common/LocalDay.h"
#include "engine/core/BakedData.h"
#include "engine/core/FileBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/web/WebAnalytics.h"
#include "engine/platform/web/WebAudio.h"
#include "engine/platform/web/WebHaptics.h"
#include "engine/platform/web/WebPrefs.h"
#include "engine/render/gl/GlApi.h"
#include "engine/ui/Input.h"
#include "framework/core/PauseState.h"
#include "framework/core/ReducedMotion.h"
#include "framework/core/Translation.h"
#include "game/art/Meshes.h"
#include "game/art/Palette.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/Narrator.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/Calendar.h"
#include "game/scene/GameScene.h"

extern "C" {
// The browser's animation frames (frame-loop.js).
void gulpo_frame_loop_start(void (*frame)(void*), void* host);
void gulpo_frame_loop_stop();

// Called by the page's lifecycle listeners below.
EMSCRIPTEN_KEEPALIVE void gulpo_page_hidden(int hidden) {
    if (WebHost* host = WebHost::Current()) {
        host->SetPaused(WebHost::PauseReason::Page, hidden != 0);
    }
}
EMSCRIPTEN_KEEPALIVE void gulpo_page_closed() {
    if (WebHost* host = WebHost::Current()) {
        host->Close();
    }
}
EMSCRIPTEN_KEEPALIVE void gulpo_canvas_moved() {
    if (WebHost* host = WebHost::Current()) {
        host->CanvasMoved();
    }
}
EMSCRIPTEN_KEEPALIVE void gulpo_reduced_motion(int reduce) {
    Tessel::Core::ReducedMotion::SetSystemPreference(reduce != 0);
}
// The next task of start-up (gulpo_continue_start_later).
EMSCRIPTEN_KEEPALIVE void gulpo_continue_start() {
    if (WebHost* host = WebHost::Current()) {
        host->ContinueStart();
    }
}
}

// A hidden tab, a frozen page and a phone held on its side (a short landscape screen whose main
// pointer is a finger, covered by the page's prompt to turn it upright) stop the game in the same
// way; a desktop screen on its side does not: style.css letterboxes the game on it. Each way back
// reads the visibility afresh. A page that goes away (closed, reloaded, left for another, or put
// in the back-forward cache) ends the game as closing the window does; one brought back from that
// cache starts afresh from the store.
// clang-format off
EM_JS(void, gulpo_watch_page, (), {
    var report = function(hidden) { _gulpo_page_hidden(hidden ? 1 : 0); };
    var sideways = window.matchMedia(
        "(orientation: landscape) and (max-height: 540px) and (pointer: coarse)");
    var visibility = function() {
        document.body.classList.toggle("sideways", sideways.matches);
        report(document.visibilityState === "hidden" || sideways.matches);
    };
    sideways.addEventListener("change", visibility);
    document.addEventListener("visibilitychange", visibility);
    document.addEventListener("freeze", function() { report(true); });
    document.addEventListener("resume", visibility);
    window.addEventListener("pagehide", function() {
        report(true);
        _gulpo_page_closed();
    });
    window.addEventListener("pageshow", function(event) {
        if (event.persisted) {
            location.reload();
        } else {
            visibility();
        }
    });
    visibility();
});
// clang-format on

// The system's wish for less motion, read at the start and again whenever the player changes it;
// a change applies from the next move that starts.
// clang-format off
EM_JS(void, gulpo_watch_reduced_motion, (), {
    var reduce = window.matchMedia("(prefers-reduced-motion: reduce)");
    var report = function() { _gulpo_reduced_motion(reduce.matches ? 1 : 0); };
    reduce.addEventListener("change", report);
    report();
});
// clang-format on

// The page's files, bundled in gulpo.data, which the loader downloaded (Module.gulpoData): copied
// into the heap at `*size` bytes, to be freed by the caller; null when there are none.
// clang-format off
EM_JS(void*, gulpo_take_files, (int* size), {
    var data = Module.gulpoData;
    Module.gulpoData = null;
    if (!data) {
        return 0;
    }
    var bytes = new Uint8Array(data);
    var at = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    HEAP32[size >> 2] = bytes.length;
    return at;
});
// clang-format on

// The canvas's box and the pixel ratio are read again only when they may have changed: when the
// canvas is resized (a rotation, the letterbox), the window is (which moves the letterboxed
// canvas, and a zoom changes the ratio) or the ratio changes alone (the window taken to another
// screen). Reading the box every frame would ask the browser for its layout every frame.
// clang-format off
EM_JS(void, gulpo_watch_canvas_size, (), {
    var moved = function() { _gulpo_canvas_moved(); };
    if (typeof ResizeObserver === "function") {
        new ResizeObserver(moved).observe(Module.canvas);
    }
    window.addEventListener("resize", moved);
    var watchRatio = function() {
        var query = window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)");
        query.addEventListener("change", function() { moved(); watchRatio(); }, { once: true });
    };
    watchRatio();
});
// clang-format on

// The canvas's place on the page in CSS pixels: left, top, width, height.
// clang-format off
EM_JS(void, gulpo_canvas_box, (double* box), {
    var rect = Module.canvas.getBoundingClientRect();
    var at = box >> 3;
    HEAPF64[at] = rect.left;
    HEAPF64[at + 1] = rect.top;
    HEAPF64[at + 2] = rect.width;
    HEAPF64[at + 3] = rect.height;
});
// clang-format on

// The room's sky and floor around a letterboxed game (style.css), in the colours the scene is
// drawn with.
// clang-format off
EM_JS(void, gulpo_show_room_colours, (const char* sky, const char* floor), {
    document.documentElement.style.setProperty("--room-sky", UTF8ToString(sky));
    document.documentElement.style.setProperty("--room-floor", UTF8ToString(floor));
});
// clang-format on

// The page swaps its loading screen for the game once there is a picture to show.
// clang-format off
EM_JS(void, gulpo_first_frame_drawn, (), {
    if (typeof Module.onFirstFrame === "function") {
        Module.onFirstFrame();
    }
});
// clang-format on

// What happens in play, read out by a screen reader: each sentence a paragraph of the page's
// live region, which keeps the last few.
// clang-format off
EM_JS(void, gulpo_say, (const char* text), {
    var region = document.getElementById("narration");
    var line = document.createElement("p");
    line.textContent = UTF8ToString(text);
    region.appendChild(line);
    while (region.childNodes.length > 5) {
        region.removeChild(region.firstChild);
    }
});
// clang-format on

// The browser's languages in the player's order, one string "pt-BR:pt:en" (malloc'd).
// clang-format off
EM_JS(char*, gulpo_wanted_languages, (), {
    const wanted = navigator.languages && navigator.languages.length ? navigator.languages
                                                                     : [navigator.language || ""];
    const joined = wanted.join(":");
    const size = lengthBytesUTF8(joined) + 1;
    const copy = _malloc(size);
    stringToUTF8(joined, copy, size);
    return copy;
});
// clang-format on

// Start-up runs as a few tasks of the browser's, not one: between them the page answers, paints
// and takes its downloads, and none holds the main thread long. A message to the page itself
// comes back as the next task, without the wait of a timer or of the next frame.
// clang-format off
EM_JS(void, gulpo_continue_start_later, (), {
    var channel = Module.gulpoStartChannel;
    if (!channel) {
        channel = Module.gulpoStartChannel = new MessageChannel();
        channel.port1.onmessage = function() { _gulpo_continue_start(); };
    }
    channel.port2.postMessage(null);
});
// clang-format on

namespace {

constexpr const char* kCanvas = "#canvas";
// The page's files, by the names app/web/CMakeLists.txt bundles them under in gulpo.data.
// The assets as the build read and checked them (app/bake): the page parses no JSON. Messages
// name each file as inside kAssets.
constexpr const char* kAssetPack = "/assets.pack";
constexpr const char* kAssets = "assets";
// Where the page's bundle holds the font subsets.
constexpr const char* kFonts = "/fonts";
// Where the bundle holds the catalogs' headers, and a language's texts once fetched.
constexpr const char* kCatalogs = "/assets/i18n";
// The start-up data baked with the page (app/bake).
constexpr const char* kBaked = "/startup.bake";
constexpr float kFrameTime = 1.0f / 60.0f;
// A phone's CSS pixel is about 1/160 inch.
constexpr float kDotsPerCssPixel = 160.0f;
constexpr double kMostPixelRatio = 2.0;

WebHost* g_host = nullptr;
// A throw out of a frame would stop the browser's main loop for good: it is caught here, and a
// player keeps the page, going on with the next frame (the first failure logged, the rest
// counted).
Gulpo::Host::FrameGuard g_frames;
// The touch that is the pointer; later fingers are ignored until it lifts.
int g_touch = -1;

const EmscriptenTouchPoint* FindTouch(const EmscriptenTouchEvent* event, bool changedOnly, int id) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if ((!changedOnly || touch.isChanged) && (id < 0 || touch.identifier == id)) {
            return &touch;
        }
    }
    return nullptr;
}

// Every touch on the canvas is the game's (returning true cancels it), so the canvas neither
// scrolls nor zooms the page and the browser sends no mouse events made up from the touch; the
// rest of the page zooms as any page does.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* host = static_cast<WebHost*>(data);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (g_touch < 0) {
            if (const EmscriptenTouchPoint* touch = FindTouch(event, true, -1)) {
                g_touch = touch->identifier;
                host->PointerDown(static_cast<float>(touch->clientX),
                                  static_cast<float>(touch->clientY));
            }
        }
        return EM_TRUE;
    }
    const EmscriptenTouchPoint* touch = g_touch < 0 ? nullptr : FindTouch(event, true, g_touch);
    if (!touch) {
        return EM_TRUE;
    }
    float x = static_cast<float>(touch->clientX);
    float y = static_cast<float>(touch->clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        host->PointerMove(x, y);
    } else {
        host->PointerUp(x, y);
        g_touch = -1;
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* host = static_cast<WebHost*>(data);
    float x = static_cast<float>(event->clientX);
    float y = static_cast<float>(event->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) {
        host->PointerDown(x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) {
        host->PointerUp(x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        host->PointerMove(x, y);
    }
    return EM_TRUE;
}

// Space and Enter by where they sit; M by what it says, wherever a keyboard puts it. Taken keys
// are the game's alone: the page neither scrolls nor sends them on.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    auto* host = static_cast<WebHost*>(data);
    const std::string_view code = event->code;
    const std::string_view key = event->key;
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN && !event->repeat;
    if (code == "Space" || code == "Enter" || code == "NumpadEnter") {
        if (!event->repeat) {
            host->KeyTap(type == EMSCRIPTEN_EVENT_KEYDOWN);
        }
    } else if (code == "Escape") {
        if (pressed) {
            host->PauseByPlayer();
        }
    } else if ((key == "m" || key == "M") && !event->ctrlKey && !event->metaKey && !event->altKey) {
        if (pressed) {
            host->ToggleSound();
        }
    } else {
        return EM_FALSE;
    }
    return EM_TRUE;
}

void RunFrame(void* host) {
    auto* web = static_cast<WebHost*>(host);
    g_frames.Run(Gulpo::Host::FrameStage::Frame, web->framesDrawn(), [web] { web->Frame(); });
}

// Sound comes after the first frame (ReadyAudio), its audio context at the first touch.
void UseBrowserServices() {
    Engine::Prefs::UseBackend(std::make_unique<Engine::WebPrefs>());
    Engine::Haptics::UseBackend(std::make_unique<Engine::WebHaptics>());
    Engine::Analytics::UseBackend(
        std::make_unique<Engine::WebAnalytics>(Engine::WebAnalytics::PageEndpoint()));
    Engine::Audio::MakeSoundsLater(true);
    Gulpo::Calendar::UseDaySource(&Gulpo::Host::LocalCalendarDay);
}

std::string CssColour(Engine::Color colour) {
    auto channel = [](float value) {
        return std::to_string(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return "rgb(" + channel(colour.r) + ", " + channel(colour.g) + ", " + channel(colour.b) + ")";
}

bool TakeFiles(std::string* error) {
    int size = 0;
    auto* held = static_cast<std::uint8_t*>(gulpo_take_files(&size));
    std::vector<std::uint8_t> bytes(held, held + (held ? size : 0));
    std::free(held);
    std::string why;
    if (!Engine::FileBundle::Use(std::move(bytes), why)) {
        *error = "The game's files are damaged: gulpo.data " + why;
        return false;
    }
    return true;
}

std::vector<std::string> WantedLanguages() {
    std::vector<std::string> wanted;
    char* joined = gulpo_wanted_languages();
    std::string_view rest = joined;
    while (!rest.empty()) {
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        wanted.emplace_back(rest.substr(0, colon));
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    std::free(joined);
    return wanted;
}

// A language's files are fetched from i18n/ beside the page the first time it is chosen: its
// face into the fonts folder, its texts (the page holds its catalogs' headers alone) read into its
// catalog; what waits for a file runs once it is there (or never, if it cannot be had: the game
// goes on in the language it spoke).
struct FileFetch {
    std::string file;
    std::vector<std::function<void()>> waiting;
};
std::vector<FileFetch> g_fetches;

bool IsTexts(std::string_view file) {
    return file.ends_with(".po");
}

std::string CodeOf(std::string_view texts) {
    return std::string(texts.substr(0, texts.size() - 3));
}

// Where a fetched file is served from: a face among the fonts, texts among the catalogs.
std::string BundledPath(const std::string& file) {
    return (IsTexts(file) ? std::string(kCatalogs) : std::string(kFonts)) + "/" + file;
}

void FileArrived(const std::string& file) {
    if (IsTexts(file)) {
        const std::span<const std::uint8_t>& bytes = *Engine::FileBundle::Find(BundledPath(file));
        const std::string text(bytes.begin(), bytes.end());
        std::string error;
        if (!Tessel::Core::Translation::AddCatalog(CodeOf(file), text, error)) {
            Engine::Log::Error(file + ": " + error);
        }
    }
    auto fetch = std::find_if(g_fetches.begin(), g_fetches.end(),
                              [&file](const FileFetch& each) { return each.file == file; });
    if (fetch == g_fetches.end()) {
        return;
    }
    std::vector<std::function<void()>> waiting = std::move(fetch->waiting);
    g_fetches.erase(fetch);
    for (const auto& ready : waiting) {
        ready();
    }
}

// The fetch's file name rides along as the callbacks' argument, a copy that they let go.
std::string TakeName(void* name) {
    std::string file = static_cast<const char*>(name);
    std::free(name);
    return file;
}

void FetchArrived(void* name, void* data, int size) {
    const std::string file = TakeName(name);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    Engine::FileBundle::Add(BundledPath(file), std::vector<std::uint8_t>(bytes, bytes + size));
    FileArrived(file);
}

void FetchMissing(void* name) {
    const std::string file = TakeName(name);
    Engine::Log::Error("cannot fetch i18n/" + file);
    std::erase_if(g_fetches, [&file](const FileFetch& each) { return each.file == file; });
}

bool OnHand(const std::string& file) {
    if (IsTexts(file)) {
        const auto* language = Tessel::Core::Translation::Find(CodeOf(file));
        return language && language->textsRead;
    }
    return Engine::FileBundle::Find(BundledPath(file)) != nullptr;
}

bool FileOnHand(const std::string& file, std::function<void()> ready) {
    if (OnHand(file)) {
        return true;
    }
    for (FileFetch& fetch : g_fetches) {
        if (fetch.file == file) {
            fetch.waiting.push_back(std::move(ready));
            return false;
        }
    }
    g_fetches.push_back({file, {std::move(ready)}});
    emscripten_async_wget_data(("i18n/" + file).c_str(), strdup(file.c_str()), FetchArrived,
                               FetchMissing);
    return false;
}

bool LoadAssets(std::string* error) {
    if (!TakeFiles(error)) {
        return false;
    }
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    Gulpo::RegisterAllAssetClasses();
    Engine::BakedData::Use(kBaked);
    try {
        Engine::Resources::LoadPack(kAssetPack, kAssets);
    } catch (const Engine::AssetError& failure) {
        *error = std::string("The game's files are damaged: ") + failure.what();
        return false;
    }
    Tessel::Core::Translation::LoadFiles(Engine::FileBundle::Paths(kCatalogs));
    return true;
}

}  // namespace

WebHost::WebHost() = default;

WebHost::~WebHost() {
    narrator_.reset();
    g_host = g_host == this ? nullptr : g_host;
}

WebHost* WebHost::Current() {
    return g_host;
}

const Gulpo::Host::FrameGuard& WebHost::frameGuard() {
    return g_frames;
}

void WebHost::Start(FailureHandler onFailure) {
    g_host = this;
    onFailure_ = onFailure;
    setenv("GULPO_FONT_DIR", kFonts, 1);
    UseBrowserServices();
    world_ = std::make_unique<Engine::World>();
    // Not in the task that evaluated gulpo.js and instantiated the wasm, which is long enough.
    gulpo_continue_start_later();
}

// One step a call, each timed into startup_; the browser runs the next as a task of its own. The
// scene is built in the few steps of its own (GameScene), one a task.
void WebHost::ContinueStart() {
    struct Step {
        bool (WebHost::*run)(std::string* error);
        double StartupTimes::*took;
    };
    static constexpr Step kSteps[] = {
        {&WebHost::ReadAssets, &StartupTimes::assets},
        {&WebHost::OpenCanvas, &StartupTimes::canvas},
        {&WebHost::BeginScene, &StartupTimes::scene},
        {&WebHost::InitRenderer, &StartupTimes::renderer},
    };
    double begun = emscripten_get_now();
    if (sceneLoad_) {
        BuildScenePart();
        startup_.scene += emscripten_get_now() - begun;
        gulpo_continue_start_later();
        return;
    }
    if (startStep_ == std::size(kSteps)) {
        FirstFrame();
        return;
    }
    const Step& step = kSteps[startStep_++];
    std::string error;
    bool done = (this->*step.run)(&error);
    startup_.*step.took += emscripten_get_now() - begun;
    if (!done) {
        onFailure_(error.c_str());
        return;
    }
    gulpo_continue_start_later();
}

bool WebHost::ReadAssets(std::string* error) {
    return LoadAssets(error);
}

bool WebHost::BeginScene(std::string*) {
    gulpo_show_room_colours(CssColour(Gulpo::Palette::kSky).c_str(),
                            CssColour(Gulpo::Palette::kFloor).c_str());
    FollowCanvasSize();
    Gulpo::LanguageManager::SetFileSource(FileOnHand);
    Gulpo::LanguageManager::Start("", WantedLanguages());
    sceneLoad_ = Gulpo::StartGameInSteps();
    return true;
}

void WebHost::BuildScenePart() {
    if (sceneLoad_->Step()) {
        return;
    }
    sceneLoad_.reset();
    narrator_ = std::make_unique<Gulpo::Narrator>(
        [](std::string_view sentence) { gulpo_say(std::string(sentence).c_str()); });
}

void WebHost::FirstFrame() {
    InstallCallbacks();
    portal_.Start();
    gulpo_frame_loop_start(RunFrame, this);
    // The first frame is drawn now, not at the next animation frame: the browser shows it at
    // its next paint either way.
    RunFrame(this);
}

bool WebHost::OpenCanvas(std::string* error) {
    // The page's loader has made the WebGL 2 context already (no alpha, no antialiasing, a depth
    // buffer) and its drawing buffer at the game's size; the game takes both over as they are
    // (GL_PREINITIALIZED_CONTEXT), asking the context nothing.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.majorVersion = 2;
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        *error = "This browser has no WebGL 2, which the game needs.";
        return false;
    }
    std::string reason;
    if (!Engine::Gl::LoadFunctions(&reason)) {
        *error = "The game cannot draw in this browser: " + reason;
        return false;
    }
    // Compiled by the browser's GPU side while the scene is built; InitRenderer asks how it went.
    renderer_.StartPrograms();
    return true;
}

bool WebHost::InitRenderer(std::string* error) {
    std::string reason;
    if (!renderer_.Init(&reason)) {
        *error = "The game cannot draw in this browser: " + reason;
        return false;
    }
    return true;
}

void WebHost::InstallCallbacks() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    // Down on the canvas; move and up anywhere, so a press dragged off the canvas still ends.
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    // Heard as they bubble up to the window, so that the page's buttons keep Space and Enter
    // for themselves (PageControls).
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    gulpo_watch_page();
    gulpo_watch_reduced_motion();
    gulpo_watch_canvas_size();
}

// The canvas's CSS box is set by the page (the whole viewport, or its letterboxed middle); its
// drawing buffer follows it at the device's pixel ratio (capped), so a rotation or a zoomed
// desktop window stays sharp.
void WebHost::FollowCanvasSize() {
    double box[4] = {};
    gulpo_canvas_box(box);
    canvasCorner_ = {static_cast<float>(box[0]), static_cast<float>(box[1])};
    double cssWidth = box[2];
    double cssHeight = box[3];
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMostPixelRatio);
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    cssScale_ = cssWidth > 0.0 ? static_cast<float>(width / cssWidth) : 1.0f;
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    // The page's loader makes the drawing buffer at this size; setting it again would make it anew.
    int drawnWidth = 0;
    int drawnHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &drawnWidth, &drawnHeight);
    if (drawnWidth != width_ || drawnHeight != height_) {
        emscripten_set_canvas_element_size(kCanvas, width_, height_);
    }
    Engine::Screen::SetResolution(width_, height_, kDotsPerCssPixel * static_cast<float>(ratio));
}

float WebHost::NextDeltaTime() {
    double now = emscripten_get_now();
    double elapsed = lastFrameTime_ < 0.0 ? kFrameTime : (now - lastFrameTime_) / 1000.0;
    lastFrameTime_ = now;
    return static_cast<float>(elapsed);
}

void WebHost::CanvasMoved() {
    canvasMoved_ = true;
}

void WebHost::Frame() {
    if (canvasMoved_) {
        canvasMoved_ = false;
        FollowCanvasSize();
    }
    double start = emscripten_get_now();
    float deltaTime = NextDeltaTime();
    double took = deltaTime * 1000.0;
    renderer_.SetSceneScale(
        renderScale_.FrameTook(frameHook_ ? frameHook_->MeasuredMilliseconds(took) : took));
    if (frameHook_) {
        frameHook_->Step(*world_, deltaTime);
    } else {
        world_->Step(deltaTime);
    }
    double stepped = emscripten_get_now();
    if (releaseWaits_) {
        Engine::Input::PointerUp(lastPointer_);
        releaseWaits_ = false;
    }
    // A hidden page, or one whose prompt to turn the phone upright covers it whole, shows nothing
    // of the canvas: once the first frame is drawn, the game plays on (paused) without drawing.
    if (!pageHidden_ || framesDrawn_ == 0) {
        renderer_.Render(*world_, width_, height_);
        ++framesRendered_;
    }
    stepMilliseconds_ += stepped - start;
    renderMilliseconds_ += emscripten_get_now() - stepped;
    // Between this frame and the next: what the frame reported leaves the page now.
    g_frames.Run(Gulpo::Host::FrameStage::Flush, framesDrawn_, [] { Engine::Analytics::Flush(); });
    if (++framesDrawn_ == 1) {
        startup_.firstFrame = emscripten_get_now() - start;
        controls_.Install();
        controls_.Follow();
        gulpo_first_frame_drawn();
        portal_.SayReady();
    } else {
        controls_.Follow();
        ReadyAudio();
        Gulpo::Meshes::MakeNextFood();
    }
}

// A browser lets sound start only at the player's first touch, so start-up opens no audio
// context: the first touch does (Press), and takes the sounds made by then. From the second
// frame on, one sound is made a frame; a sound asked for before it is made is not heard.
void WebHost::ReadyAudio() {
    if (!audioReady_) {
        audioReady_ = !Engine::Audio::MakeWaitingSounds(1);
    }
}

void WebHost::OpenAudio() {
    if (audioOpened_) {
        return;
    }
    audioOpened_ = true;
    std::string why;
    if (std::unique_ptr<Engine::WebAudio> audio = Engine::WebAudio::Open(&why)) {
        Engine::Audio::UseBackend(std::move(audio));
    } else {
        std::fprintf(stderr, "gulpo: %s; playing without sound\n", why.c_str());
    }
}

void WebHost::SetPaused(PauseReason reason, bool paused) {
    if (!world_) {
        return;
    }
    switch (reason) {
        case PauseReason::Page:
            SetPageHidden(paused);
            break;
        case PauseReason::Parent:
            if (paused) {
                Tessel::Core::PauseState::PortalPause();
            } else {
                Tessel::Core::PauseState::PortalResume();
            }
            break;
        case PauseReason::Player:
            if (paused) {
                playerPaused_ = true;
                Tessel::Core::PauseState::Away();
            }
            break;
    }
}

bool WebHost::held() const {
    return pageHidden_ || Tessel::Core::PauseState::IsHeldByPortal() ||
           (playerPaused_ && Tessel::Core::PauseState::IsPaused());
}

void WebHost::SetPageHidden(bool hidden) {
    if (hidden == pageHidden_) {
        return;
    }
    pageHidden_ = hidden;
    world_->SendApplicationFocus(!hidden);
    world_->SendApplicationPause(hidden);
    // The time spent away is not game time.
    lastFrameTime_ = -1.0;
    if (hidden) {
        // A beacon still leaves while the page goes away.
        Engine::Analytics::SendBufferedEvents();
        Engine::Analytics::Flush();
    }
}

// The scene is destroyed as on any other end of the game: a level won on the success screen is
// counted and in localStorage before the page is gone.
void WebHost::Close() {
    if (!world_) {
        return;
    }
    gulpo_frame_loop_stop();
    world_.reset();
    Engine::Analytics::SendBufferedEvents();
    Engine::Analytics::Flush();
}

Engine::Vector2 WebHost::ToScreen(float cssX, float cssY) const {
    return {(cssX - canvasCorner_.x) * cssScale_,
            static_cast<float>(height_) - (cssY - canvasCorner_.y) * cssScale_};
}

Engine::Vector2 WebHost::ScreenCentre() const {
    return {static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f};
}

// A press lands on "Tap to continue" when the game is paused, which ends the pause; while the
// page's parent holds the game, a press is not the player's to make.
bool WebHost::TakesPress() {
    if (Tessel::Core::PauseState::IsHeldByPortal()) {
        return false;
    }
    playerPaused_ = false;
    return true;
}

void WebHost::Press(Engine::Vector2 position) {
    if (releaseWaits_) {
        Engine::Input::PointerUp(lastPointer_);
        releaseWaits_ = false;
    }
    lastPointer_ = position;
    pressFrame_ = framesDrawn_;
    OpenAudio();
    Engine::Input::PointerDown(position);
}

void WebHost::Release(Engine::Vector2 position) {
    lastPointer_ = position;
    if (pressFrame_ == framesDrawn_) {
        releaseWaits_ = true;
    } else {
        Engine::Input::PointerUp(position);
    }
}

void WebHost::PointerDown(float cssX, float cssY) {
    hasPointed_ = true;
    if (press_ == Presser::None && TakesPress()) {
        press_ = Presser::Pointer;
        Press(ToScreen(cssX, cssY));
    }
}

void WebHost::PointerMove(float cssX, float cssY) {
    hasPointed_ = true;
    lastPointer_ = ToScreen(cssX, cssY);
    if (press_ == Presser::Pointer) {
        Engine::Input::PointerMove(lastPointer_);
    }
}

void WebHost::PointerUp(float cssX, float cssY) {
    if (press_ == Presser::Pointer) {
        press_ = Presser::None;
        Release(ToScreen(cssX, cssY));
    }
}

// Space and Enter tap where the pointer last was on the game: the middle of the screen before
// it moved, or once it went off the game (into the letterbox beside it, out of the window).
void WebHost::KeyTap(bool down) {
    const bool onGame = lastPointer_.x >= 0.0f && lastPointer_.y >= 0.0f &&
                        lastPointer_.x < static_cast<float>(width_) &&
                        lastPointer_.y < static_cast<float>(height_);
    if (!hasPointed_ || (!onGame && press_ == Presser::None)) {
        lastPointer_ = ScreenCentre();
    }
    if (down && press_ == Presser::None && TakesPress()) {
        press_ = Presser::Key;
        Press(lastPointer_);
    } else if (!down && press_ == Presser::Key) {
        press_ = Presser::None;
        Release(lastPointer_);
    }
}

void WebHost::TapAt(Engine::Vector2 screen) {
    if (world_ && press_ == Presser::None && TakesPress()) {
        Press(screen);
        Release(screen);
    }
}

void WebHost::ToggleSound() {
    if (world_) {
        Gulpo::SoundManager::ToggleSound();
    }
}
