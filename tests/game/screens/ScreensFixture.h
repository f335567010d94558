#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UI.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TweenManager.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/ButtonColor.h"
#include "framework/ui/CanvasManager.h"
#include "game/rules/GameSettings.h"
#include "game/ui/Lose.h"
#include "tests/game/common/EventJournal.h"
#include "tests/game/common/SettingsFolder.h"

namespace ScreensTest {

// Exact in binary, so times land on frames: frame n ends n / 16 s after a call between frames.
constexpr float kFrame = 1.0f / 16.0f;

using GameTests::EventJournal;

// A backdrop, holder or image as the scene wires them: any Base will do.
struct Plain : Tessel::Core::Base {};

// Game settings with the given levels, written to a temp folder and loaded into the registry.
// Each level is a string of 'h' (a healthy item) and 'j' (a junk item), spawned far apart so
// that nothing comes on the belt during a test.
class SettingsFolder : public GameTests::SettingsFolder {
public:
    explicit SettingsFolder(const std::vector<std::string>& levels)
        : GameTests::SettingsFolder(Spawns(levels)) {}

private:
    static std::vector<std::string> Spawns(const std::vector<std::string>& levels) {
        std::vector<std::string> spawns;
        for (const std::string& items : levels) {
            spawns.push_back(Spawns(items));
        }
        return spawns;
    }
    static std::string Spawns(const std::string& items) {
        std::string out;
        for (char kind : items) {
            out += out.empty() ? "" : ", ";
            out += kind == 'h' ? R"({"delay": 1000, "foodIndex": 0})"
                               : R"({"delay": 1000, "foodIndex": 100})";
        }
        return out;
    }
};

// A 1080 x 1920 screen with one canvas at scale 1, so canvas units are screen pixels; every
// object is on the UI layer, as the screens are placed. Build the screens inside a BuildScope
// and finish with AddManager, as the scene does.
struct ScreensFixture : testing::Test {
    ScreensFixture() {
        Engine::Screen::SetResolution(1080, 1920);
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas");
        canvas->SetLayer(Engine::LayerMask::NameToLayer("UI"));
        canvas->AddComponent<Engine::Canvas>();
    }

    static Engine::RectTransform* RectOf(Engine::GameObject* object) {
        return static_cast<Engine::RectTransform*>(object->transform());
    }

    Engine::GameObject* Ui(const char* name, Engine::GameObject* parent,
                           Engine::Vector2 size = {200, 100}) {
        Engine::GameObject* object = Engine::GameObject::CreateWith<Engine::RectTransform>(name);
        object->SetLayer(Engine::LayerMask::NameToLayer("UI"));
        RectOf(object)->SetParent(parent->transform(), false);
        RectOf(object)->SetSizeDelta(size);
        return object;
    }
    template <typename T>
    T* UiWith(const char* name, Engine::GameObject* parent, Engine::Vector2 size = {200, 100}) {
        return Ui(name, parent, size)->AddComponent<T>();
    }
    Tessel::UI::BaseText* TextOn(const char* name, Engine::GameObject* parent) {
        Engine::GameObject* object = Ui(name, parent);
        object->AddComponent<Engine::Text>()->SetFontSize(40);
        return object->AddComponent<Tessel::UI::BaseText>();
    }
    // A 200 x 100 button centred on the screen, its own image both hit area and visual.
    Tessel::UI::ButtonColor* ButtonOn(Engine::GameObject* parent) {
        Engine::GameObject* object = Ui("NextButton", parent);
        Engine::Image* image = object->AddComponent<Engine::Image>();
        auto* button = object->AddComponent<Tessel::UI::ButtonColor>();
        button->target = image;
        return button;
    }
    // A backdrop over the whole of `screen`: an image under a Base that fades it.
    Plain* Backdrop(Engine::GameObject* screen) {
        Engine::GameObject* object = Ui("Background", screen, {1080, 1920});
        object->AddComponent<Engine::Image>();
        return object->AddComponent<Plain>();
    }
    // The lose screen as the scene wires it: a backdrop, the caption with the junk count under
    // it, and the next button.
    Gulpo::UI::Lose* BuildLose() {
        Engine::GameObject* screen = Ui("Lose", canvas, {1080, 1920});
        auto* lose = screen->AddComponent<Gulpo::UI::Lose>();
        lose->background = Backdrop(screen);
        lose->loseText = TextOn("LoseText", screen);
        lose->junkCountText =
            Ui("JunkCount", lose->loseText->gameObject())->AddComponent<Engine::Text>();
        lose->nextButton = ButtonOn(screen);
        lose->nextButton->onClick.AddListener([lose] { lose->OnNextButtonClick(); });
        return lose;
    }
    void AddManager() { canvas->AddComponent<Tessel::UI::CanvasManager>(); }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    // Runs whole frames for `seconds`, a multiple of kFrame.
    void Run(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }
    void Tap(Engine::Vector2 where) {
        Engine::Input::PointerDown(where);
        Steps(1);
        Engine::Input::PointerUp(where);
        Steps(1);
    }

    Engine::World world;
    Engine::GameObject* canvas = nullptr;
};

constexpr Engine::Vector2 kScreenCentre{540, 960};

}  // namespace ScreensTest
