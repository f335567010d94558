#include "app/web/PageControls.h"

#include <emscripten/emscripten.h>

#include "app/web/CanvasElements.h"
#include "app/web/WebHost.h"
#include "framework/core/ReducedMotion.h"
#include "game/presentation/JunkMark.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/RelaxedMode.h"

extern "C" {
// The page's button `index` (in the table below) was pressed.
EMSCRIPTEN_KEEPALIVE void gulpo_press_control(int index) {
    if (WebHost* host = WebHost::Current()) {
        host->controls().Press(index);
    }
}
}

// Each button presses the game's through gulpo_press_control. Space and Enter on a button are
// the button's own (the browser turns them into its click) and do not reach the game's keys;
// on the feed button they do, so that holding Space holds the press as it does on the canvas.
// clang-format off
EM_JS(void, gulpo_wire_control, (const char* id, int index), {
    var button = document.getElementById(UTF8ToString(id));
    button.addEventListener("click", function() { _gulpo_press_control(index); });
    if (button.hasAttribute("data-feeds")) {
        return;
    }
    var own = function(event) {
        if (event.code === "Space" || event.code === "Enter" || event.code === "NumpadEnter") {
            event.stopPropagation();
        }
    };
    button.addEventListener("keydown", own);
    button.addEventListener("keyup", own);
});

// A button that goes while it has the focus hands it to the first one still offered, so that a
// keyboard player who started the level lands on the feed button.
EM_JS(void, gulpo_place_control, (const char* id, int offered, float left, float top, float width,
                                  float height, const char* attribute, int state), {
    var button = document.getElementById(UTF8ToString(id));
    var hadFocus = document.activeElement === button;
    button.hidden = !offered;
    button.style.left = left + "px";
    button.style.top = top + "px";
    button.style.width = width + "px";
    button.style.height = height + "px";
    if (state >= 0) {
        button.setAttribute(UTF8ToString(attribute), state ? "true" : "false");
    }
    if (hadFocus && !offered) {
        Module.controlFocusLost = true;
    }
});

EM_JS(void, gulpo_settle_controls_focus, (), {
    if (!Module.controlFocusLost) {
        return;
    }
    Module.controlFocusLost = false;
    var next = document.querySelector("#controls button:not([hidden])");
    if (next) {
        next.focus({preventScroll: true});
    }
});
// clang-format on

namespace {

// When a button is offered: while its element takes taps; on the start screen, whose caption
// takes none itself (a tap there is a tap on the play area); while the level is in play, the
// whole canvas its element; while the game is paused, the one thing a tap does then.
enum class Offered { TakesTaps, StartScreen, InPlay, Paused };

// What a button stands for: the game's element at `path` that a press taps; a switch's state
// (aria-pressed), or for the fold-out's button whether it is out (aria-expanded).
struct Control {
    const char* id;
    const char* path;
    Offered offered = Offered::TakesTaps;
    bool (*pressed)() = nullptr;
    bool inFoldOut = false;
    bool folds = false;
};

const Control kControls[] = {
    {"control-start", "Start/TapToStart", Offered::StartScreen},
    {"control-feed", "", Offered::InPlay},
    {"control-next", "Success/NextButton"},
    {"control-try-again", "Lose/NextButton"},
    {"control-continue", "Pause/Text", Offered::Paused},
    {"control-settings", "Settings/SettingsButton", Offered::TakesTaps, nullptr, false, true},
    {"control-vibration", "Settings/HapticButton", Offered::TakesTaps,
     &Gulpo::VibrationManager::IsVibrationEnabled, true},
    {"control-sound", "Settings/SoundButton", Offered::TakesTaps,
     &Gulpo::SoundManager::IsSoundEnabled, true},
    {"control-music", "Settings/MusicButton", Offered::TakesTaps,
     &Gulpo::SoundManager::IsMusicEnabled, true},
    {"control-relaxed", "Settings/RelaxedButton", Offered::TakesTaps,
     &Gulpo::RelaxedMode::IsRelaxed, true},
    {"control-reduced-motion", "Settings/ReducedMotionButton", Offered::TakesTaps,
     &Tessel::Core::ReducedMotion::IsOn, true},
    {"control-junk-marks", "Settings/JunkMarksButton", Offered::TakesTaps, &Gulpo::JunkMark::IsOn,
     true},
};

// A button or text whose pop-in has not begun is drawn at no size.
constexpr float kSmallest = 1.0f;

// What the game shows now, as far as the buttons care.
struct Screen {
    // The cover between levels takes every tap; the pause screen every tap but its own.
    bool covered = false;
    bool paused = false;
    bool started = false;
    bool playing = false;
};

bool IsOffered(const Control& control, const Screen& screen, bool takesTaps) {
    if (control.offered == Offered::Paused) {
        return screen.paused;
    }
    if (screen.covered || screen.paused) {
        return false;
    }
    switch (control.offered) {
        case Offered::StartScreen:
            return !screen.started;
        case Offered::InPlay:
            return screen.playing;
        default:
            return takesTaps;
    }
}

}  // namespace

static_assert(std::size(kControls) == PageControls::kCount);

bool PageControls::Placement::operator==(const Placement& other) const {
    return offered == other.offered && left == other.left && top == other.top &&
           width == other.width && height == other.height && state == other.state;
}

void PageControls::Install() {
    for (std::size_t i = 0; i < kCount; ++i) {
        gulpo_wire_control(kControls[i].id, static_cast<int>(i));
    }
}

std::array<PageControls::Placement, PageControls::kCount> PageControls::Read() const {
    std::array<CanvasElements::Box, kCount> boxes{};
    std::array<bool, kCount> taking{};
    Screen screen;
    CanvasElements::ForEachActive(host_.world(), [&](Engine::GameObject* object) {
        screen.covered = screen.covered || CanvasElements::Matches(object, "Splash");
        screen.paused = screen.paused || CanvasElements::Matches(object, "Pause");
        for (std::size_t i = 0; i < kCount; ++i) {
            if (!boxes[i].onCanvas && *kControls[i].path &&
                CanvasElements::Matches(object, kControls[i].path)) {
                boxes[i] = CanvasElements::DrawnBox(object);
                taking[i] = CanvasElements::TakesTaps(object);
            }
        }
    });
    screen.started = Gulpo::GameManager::IsGameStarted();
    screen.playing = screen.started && !Gulpo::GameManager::IsGameSucceed() &&
                     !Gulpo::GameManager::IsGameLosed();
    const auto width = static_cast<float>(host_.framebufferWidth());
    const auto height = static_cast<float>(host_.framebufferHeight());
    const float scale = host_.cssScale();
    const Engine::Vector2 corner = host_.canvasCorner();

    std::array<Placement, kCount> placements{};
    bool foldedOut = false;
    for (std::size_t i = 0; i < kCount; ++i) {
        const Control& control = kControls[i];
        const CanvasElements::Box box =
            control.offered == Offered::InPlay
                ? CanvasElements::Box{{width * 0.5f, height * 0.5f}, {width, height}, true}
                : boxes[i];
        const bool drawn = box.onCanvas && box.size.x > kSmallest && box.size.y > kSmallest;
        Placement& placement = placements[i];
        placement.offered = drawn && IsOffered(control, screen, taking[i]);
        placement.left = corner.x + (box.centre.x - box.size.x * 0.5f) / scale;
        placement.top = corner.y + (height - box.centre.y - box.size.y * 0.5f) / scale;
        placement.width = box.size.x / scale;
        placement.height = box.size.y / scale;
        placement.state = control.pressed ? (control.pressed() ? 1 : 0) : -1;
        placement.tap = box.centre;
        foldedOut = foldedOut || (control.inFoldOut && placement.offered);
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        if (kControls[i].folds) {
            placements[i].state = foldedOut ? 1 : 0;
        }
    }
    return placements;
}

void PageControls::Follow() {
    const std::array<Placement, kCount> now = Read();
    bool changed = false;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (now[i] == shown_[i]) {
            shown_[i].tap = now[i].tap;
            continue;
        }
        changed = true;
        shown_[i] = now[i];
        const Placement& placement = now[i];
        gulpo_place_control(kControls[i].id, placement.offered ? 1 : 0, placement.left,
                            placement.top, placement.width, placement.height,
                            kControls[i].folds ? "aria-expanded" : "aria-pressed", placement.state);
    }
    if (changed) {
        gulpo_settle_controls_focus();
    }
}

void PageControls::Press(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kCount || !shown_[index].offered) {
        return;
    }
    host_.TapAt(shown_[index].tap);
}
