// What the browser tests read and switch through the page (window.gulpo, app/web/test-hooks.js):
// read-only views of the game, the test settings of its frames, and the check of the baked data.
// Built into the test build of the page alone (gulpo_web_test); nothing here runs unless the
// page calls it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/web/CanvasElements.h"
#include "app/web/WebHost.h"
#include "engine/core/BakedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Audio.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "framework/core/ReducedMotion.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/DailyGift.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/Shop.h"
#include "game/ui/Success.h"

// The page's audio context: 0 none yet, 1 suspended, 2 running, 3 closed.
// clang-format off
EM_JS(int, gulpo_audio_context_state, (), {
    var states = {suspended: 1, running: 2, closed: 3};
    return Module.gulpoAudio ? states[Module.gulpoAudio.context.state] || 0 : 0;
});
// clang-format on

namespace {

const char* AudioContextState() {
    static const char* const names[] = {"none", "suspended", "running", "closed"};
    return names[gulpo_audio_context_state()];
}

// The answer of the last call; valid until the next one.
std::string& Answer() {
    static std::string answer;
    return answer;
}

// The texts a player can read now: on an active object, enabled, not faded out.
nlohmann::json VisibleTexts() {
    nlohmann::json texts = nlohmann::json::array();
    CanvasElements::ForEachActive(WebHost::Current()->world(), [&](Engine::GameObject* object) {
        const Engine::Text* text = object->GetComponent<Engine::Text>();
        if (text && text->enabled() && text->color().a > 0.01f && !text->text().empty()) {
            texts.push_back(text->text());
        }
    });
    return texts;
}

// Where the camera that draws the scene is, in world units: [x, y, z].
nlohmann::json CameraPosition() {
    nlohmann::json position = nullptr;
    CanvasElements::ForEachActive(WebHost::Current()->world(), [&](Engine::GameObject* object) {
        if (position.is_null() && object->GetComponent<Engine::Camera>()) {
            const Engine::Vector3 at = object->transform()->position();
            position = {at.x, at.y, at.z};
        }
    });
    return position;
}

constexpr float kFrameTime = 1.0f / 60.0f;

Engine::Vector2 ScreenCentre() {
    const WebHost& host = *WebHost::Current();
    return {static_cast<float>(host.framebufferWidth()) * 0.5f,
            static_cast<float>(host.framebufferHeight()) * 0.5f};
}

// The test settings of the frames. Each drawn frame runs `fixedSteps` game frames of exactly
// 1/60 s, whatever the browser's pace (0: one frame of the time that really passed), with the
// scripted player tapping in the middle of the screen before each; and every frame counts as
// having taken `measuredMilliseconds` when the scene's resolution is chosen (0: the time it
// really took), as on a slow or a fast phone.
class TestFrames final : public WebHost::FrameHook {
public:
    double MeasuredMilliseconds(double took) override {
        return measuredMilliseconds_ > 0.0 ? measuredMilliseconds_ : took;
    }

    void Step(Engine::World& world, float deltaTime) override {
        if (throwingFrames_ > 0) {
            --throwingFrames_;
            throw std::runtime_error("a test frame that throws");
        }
        for (int step = 0; step < std::max(1, fixedSteps_); ++step) {
            if (player_) {
                player_->PlayFrame(ScreenCentre());
            }
            world.Step(fixedSteps_ > 0 ? kFrameTime : deltaTime);
        }
    }

    void SetFixedSteps(int steps) { fixedSteps_ = steps; }
    // The next `frames` frames throw before they step the game, as a fault in the game would.
    void ThrowInFrames(int frames) { throwingFrames_ = frames; }
    void SetMeasuredMilliseconds(double milliseconds) { measuredMilliseconds_ = milliseconds; }

    // None: nobody plays; a press the player holds is let go.
    void SetPlayer(std::optional<Gulpo::PlayerPolicy> policy) {
        if (!policy) {
            if (player_) {
                player_->EndPress(ScreenCentre());
            }
            player_.reset();
        } else if (!player_ || player_->policy() != *policy) {
            player_ = std::make_unique<Gulpo::ScriptedPlayer>(kFrameTime, *policy);
        }
    }

private:
    int fixedSteps_ = 0;
    int throwingFrames_ = 0;
    double measuredMilliseconds_ = 0.0;
    std::unique_ptr<Gulpo::ScriptedPlayer> player_;
};

// The host's frames under the test settings from the first one set on.
TestFrames& Frames() {
    static TestFrames frames;
    WebHost::Current()->SetFrameHook(&frames);
    return frames;
}

// The looks owned, in shop order, and the one worn.
nlohmann::json ShopState() {
    nlohmann::json owned = nlohmann::json::array();
    for (const Gulpo::CharacterLook& look : Gulpo::Shop::GetSettings().looks) {
        if (Gulpo::Shop::IsOwned(look)) {
            owned.push_back(look.name);
        }
    }
    return {{"owned", owned}, {"equipped", Gulpo::Shop::GetEquippedLook().name}};
}

int GiftOnLevel() {
    const auto gift = Gulpo::DailyGift::GetGiftOnLevel();
    return gift ? gift->coins : 0;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* gulpo_state() {
    WebHost& host = *WebHost::Current();
    nlohmann::json state = {
        {"frames", host.framesDrawn()},
        {"rendered", host.framesRendered()},
        {"frameFailures", WebHost::frameGuard().failures()},
        {"gameFrames", Engine::Time::frameCount()},
        {"gameTime", Engine::Time::time()},
        {"paused", host.held()},
        {"width", host.framebufferWidth()},
        {"height", host.framebufferHeight()},
        {"startup",
         {{"assets", host.startupTimes().assets},
          {"canvas", host.startupTimes().canvas},
          {"scene", host.startupTimes().scene},
          {"renderer", host.startupTimes().renderer},
          {"firstFrame", host.startupTimes().firstFrame}}},
        {"bake",
         {{"entries", Engine::BakedData::size()},
          {"compared", Engine::BakedData::checked().compared},
          {"differing", Engine::BakedData::checked().differing}}},
        {"renderScale", host.renderScale()},
        {"sceneWidth", host.sceneWidth()},
        {"stepMs", host.stepMilliseconds()},
        {"renderMs", host.renderMilliseconds()},
        {"drawCalls", host.lastFrame().drawCalls},
        {"triangles", host.lastFrame().triangles},
        {"level", Gulpo::LevelsManager::GetLevel()},
        {"coins", Gulpo::CoinsManager::GetCoinsCount()},
        {"started", Gulpo::GameManager::IsGameStarted()},
        {"succeeded", Gulpo::GameManager::IsGameSucceed()},
        {"eatenHealthy", Gulpo::FoodManager::GetEatenHealhtyFoodCount()},
        {"eatenJunk", Gulpo::FoodManager::GetEatenJunkFoodCount()},
        {"passed", Gulpo::FoodManager::GetPassedFoodCount()},
        {"foodOnLevel", Gulpo::FoodManager::GetAllFoodCount()},
        {"pushWindowLit", Gulpo::Food::GetInPushWindowCount() > 0},
        {"texts", VisibleTexts()},
        // The results' count-up: how far it has gone, and the weigher's gain not yet counted.
        {"countUp", Gulpo::UI::Success::GetCountUpProgress()},
        {"uncounted", Gulpo::UI::Success::GetUncountedCoins()},
        {"shop", ShopState()},
        // The daily gift the level won today paid on top of its coins, 0 for none.
        {"giftOnLevel", GiftOnLevel()},
        {"reducedMotion", Tessel::Core::ReducedMotion::IsOn()},
        {"camera", CameraPosition()},
        {"sound",
         {{"switchedOn", Gulpo::SoundManager::IsSoundEnabled()},
          {"muted", Engine::Audio::muted()},
          {"started", Engine::Audio::playsStarted()},
          {"context", AudioContextState()}}},
    };
    Answer() = state.dump();
    return Answer().c_str();
}

// The centre and size of the active UI element at `path`, as drawn now (scaled), in CSS pixels
// from the page's top-left corner, and whether it takes taps:
// {"x":..,"y":..,"width":..,"height":..,"takesTaps":..}; null when no such element is shown.
EMSCRIPTEN_KEEPALIVE const char* gulpo_element(const char* path) {
    WebHost& host = *WebHost::Current();
    nlohmann::json found = nullptr;
    CanvasElements::ForEachActive(host.world(), [&](Engine::GameObject* object) {
        if (!found.is_null() || !CanvasElements::Matches(object, path)) {
            return;
        }
        const CanvasElements::Box box = CanvasElements::DrawnBox(object);
        if (!box.onCanvas) {
            return;
        }
        float scale = host.cssScale();
        Engine::Vector2 corner = host.canvasCorner();
        found = {
            {"x", corner.x + box.centre.x / scale},
            {"y", corner.y + (static_cast<float>(host.framebufferHeight()) - box.centre.y) / scale},
            {"width", box.size.x / scale},
            {"height", box.size.y / scale},
            {"takesTaps", CanvasElements::TakesTaps(object)}};
    });
    Answer() = found.dump();
    return Answer().c_str();
}

// `autoplay`: 0 nobody, 1 the perfect player, 2 one who feeds only junk.
EMSCRIPTEN_KEEPALIVE void gulpo_set_test_mode(int fixedSteps, int autoplay) {
    TestFrames& frames = Frames();
    frames.SetFixedSteps(fixedSteps);
    frames.SetPlayer(autoplay == 0   ? std::nullopt
                     : autoplay == 2 ? std::optional(Gulpo::PlayerPolicy::JunkOnly)
                                     : std::optional(Gulpo::PlayerPolicy::Perfect));
}

EMSCRIPTEN_KEEPALIVE void gulpo_throw_in_frames(int frames) {
    Frames().ThrowInFrames(frames);
}

EMSCRIPTEN_KEEPALIVE void gulpo_set_measured_frame_time(double milliseconds) {
    Frames().SetMeasuredMilliseconds(milliseconds);
}

// Buys the look named `name` and wears it, as the shop's buy and equip do: "bought", "owned"
// (nothing paid), "short" (the balance does not pay for it) or "unknown".
EMSCRIPTEN_KEEPALIVE const char* gulpo_buy_look(const char* name) {
    const auto& looks = Gulpo::Shop::GetSettings().looks;
    auto look = std::find_if(looks.begin(), looks.end(),
                             [name](const Gulpo::CharacterLook& l) { return l.name == name; });
    if (look == looks.end()) {
        return "unknown";
    }
    const Gulpo::Purchase result = Gulpo::Shop::Buy(*look);
    if (result == Gulpo::Purchase::NotEnoughCoins) {
        return "short";
    }
    Gulpo::Shop::Equip(*look);
    return result == Gulpo::Purchase::Bought ? "bought" : "owned";
}

// RenderPass bits (engine/render/gl/FrameStats.h) of the passes the frames leave out from now
// on, for measuring what each costs; 0 draws them all.
EMSCRIPTEN_KEEPALIVE void gulpo_skip_passes(unsigned passes) {
    WebHost::Current()->renderer().SetSkippedPasses(passes);
}

// Before main: every baked entry the page takes from then on is also made and the two compared
// (gulpo_state's "bake").
EMSCRIPTEN_KEEPALIVE void gulpo_start_bake_check() {
    Engine::BakedData::StartChecking();
}
}
