#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/Subscriptions.h"
#include "framework/core/TweenManager.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/rules/BamParticle.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "tests/engine/platform/TempDir.h"

namespace FoodTest {

using namespace Engine;
using namespace Gulpo;
using Tessel::Events;
using Tessel::Core::PoolsManager;

// One frame of the test scenes; also the physics step, so one fixed step runs per frame.
inline constexpr float kFrame = 0.02f;

// The belt runs along +Z from the origin, 10 units long. Its four triggers sit at 1, 4, 6 and
// 8 units: at the default speed of 2 an item spawned at time s is in its push window from
// s + 2 to s + 3 and passes at s + 4.
inline constexpr double kTriggers[4] = {0.1, 0.4, 0.6, 0.8};
// Beside the belt, facing the window: items fly (or are flung) along +X to reach it.
inline const Vector3 kStomach{2.0f, 0.0f, 5.0f};

// What the food tells the rest of the game, in the order it was told.
class Recorder : public Behaviour {
public:
    std::vector<std::string> journal;
    int allFoodPassed = 0;
    int eaten = 0;
    int flung = 0;
    int passed = 0;
    // The items eaten and where each was when the character got it.
    std::vector<std::pair<Food*, Vector3>> eatenAt;
    float allFoodPassedAt = -1.0f;

protected:
    void Awake() override {
        subscriptions.Add(Events::AllFoodPassed, {this, &Recorder::OnAllFoodPassed});
        subscriptions.Add(Events::PlayerEatFood, {this, &Recorder::OnPlayerEatFood});
        subscriptions.Add(Events::FoodPushedWhileVomiting,
                          {this, &Recorder::OnFoodPushedWhileVomiting});
        subscriptions.Add(Events::FoodPassedLastTrigger,
                          {this, &Recorder::OnFoodPassedLastTrigger});
        subscriptions.Add(Events::PlayerEyesStartTrackFood, {this, &Recorder::OnStartTrack});
        subscriptions.Add(Events::PlayerEyesStopTrackFood, {this, &Recorder::OnStopTrack});
    }
    void OnDestroy() override { subscriptions.Clear(); }

private:
    void Note(const char* what, Food* food) {
        journal.push_back(std::string(what) + " " + food->gameObject()->name());
    }
    void OnAllFoodPassed() {
        ++allFoodPassed;
        allFoodPassedAt = Time::time();
        journal.push_back("all");
    }
    void OnPlayerEatFood(Food* food) {
        ++eaten;
        eatenAt.emplace_back(food, food->transform()->position());
        Note("eat", food);
    }
    void OnFoodPushedWhileVomiting(Food* food) {
        ++flung;
        Note("flung", food);
    }
    void OnFoodPassedLastTrigger(Food* food) {
        ++passed;
        Note("passed", food);
    }
    void OnStartTrack(Food* food) { Note("start", food); }
    void OnStopTrack(Food* food) { Note("stop", food); }

    Tessel::Subscriptions subscriptions;
};

// Counts the bodies that run into the character.
class ContactCounter : public Behaviour {
public:
    int contacts = 0;

protected:
    void OnCollisionEnter(const Collision&) override { ++contacts; }
};

struct SceneConfig {
    SceneConfig() = default;
    SceneConfig(std::vector<std::pair<float, int>> spawns_,
                std::map<std::string, std::string> settings_ = {}, int levelsWon_ = 0)
        : spawns(std::move(spawns_)), settings(std::move(settings_)), levelsWon(levelsWon_) {}

    // (delay, food id) of the one level.
    std::vector<std::pair<float, int>> spawns;
    // Overrides of the game settings' JSON values, e.g. {"pushFoodWhileVomiting", "false"}.
    std::map<std::string, std::string> settings;
    int levelsWon = 0;
};

// A small gameplay scene: the belt with its spline and conveyor, the character with its
// stomach point and a bouncy collider, a wall across the belt from it, the food manager, and
// pools of three food kinds and the impact particle, built from test templates.
class FoodScene {
public:
    explicit FoodScene(const SceneConfig& config) {
        LoadAssets(config);
        Prefs::UseBackend(std::make_unique<MemoryPrefs>());
        Prefs::SetInt("level", config.levelsWon);
        RegisterTemplates();
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        Tessel::Core::PoolsManager::initializer().Rearm();
        Tessel::Core::PoolsManager::initializer().EnsureRan();
        BuildScene();
    }
    ~FoodScene() {
        world.Clear();
        Templates::Reset();
        Resources::Reset();
    }

    // The game flow's reset: every pooled object back, then the level-start handlers.
    void Reset() {
        PoolsManager::ReturnAllElements();
        Events::AfterGenerationReset.Call();
    }
    void StartGame() { Events::GameStarted.Call(); }
    void Stroke() { Events::PusherTriggered.Call(); }

    // Plays frames until the scene's clock reaches `time` (seconds since the scene was built).
    void RunUntil(double time) {
        while (frames * static_cast<double>(kFrame) < time - 1e-6) {
            world.Step(kFrame);
            ++frames;
        }
    }
    double now() const { return frames * static_cast<double>(kFrame); }

    template <typename T>
    std::vector<T*> Out() {
        return PoolsManager::GetActiveElements<T>();
    }

    World world;
    Character* character = nullptr;
    Transform* stomachPoint = nullptr;
    Conveyor* conveyor = nullptr;
    Spline* spline = nullptr;
    MeshRenderer* beltRenderer = nullptr;
    Recorder* recorder = nullptr;
    ContactCounter* characterContacts = nullptr;
    int frames = 0;

private:
    void Write(const std::string& name, const std::string& json) { dir.Write(name, json); }

    void LoadAssets(const SceneConfig& config) {
        std::map<std::string, std::string> values = {
            {"conveyorLength", "10"},
            {"convoyorMultiplier", "1"},
            {"foodMoveToStomachSpeed", "10"},
            {"foodPushForce", "1000"},
            {"foodPushDelay", "0.5"},
            {"foodPushWithParticle", "true"},
            {"pushFoodWhileVomiting", "true"},
            {"pusherAnimationTime", "0.15"},
            {"weigherAnimationDelay", "0.5"},
            {"weigherAnimationTime", "2"},
            {"weigherAnimationDependsOnFatty", "true"},
            {"foodSpeed", "[2]"},
            {"levels", R"(["level.json"])"},
        };
        for (const auto& [key, value] : config.settings) {
            values[key] = value;
        }
        std::string settings = R"({"class": "GameSettings")";
        for (const auto& [key, value] : values) {
            settings += ", \"" + key + "\": " + value;
        }
        Write("game.json", settings + "}");
        std::string spawns;
        for (const auto& [delay, id] : config.spawns) {
            spawns += (spawns.empty() ? "" : ", ") + std::string(R"({"delay": )") +
                      std::to_string(delay) + R"(, "foodIndex": )" + std::to_string(id) + "}";
        }
        Write("level.json", R"({"class": "Level", "foodSpawnSettings": [)" + spawns + "]}");
        Write("player.json",
              R"({"class": "PlayerSetting", "maxHeadScale": 1.5, "vomitingDelay": 2,
                  "turnDelay": 0.5})");
        Resources::Reset();
        Tessel::Core::ScriptableManager::RegisterAssetClasses();
        RegisterGameAssetClasses();
        Tessel::Core::ScriptableManager::initializer().Rearm();
        Resources::LoadFolder(dir.path());
    }

    template <typename T>
    static void RegisterFood(const std::string& name, bool healthy) {
        Templates::Register(name, [healthy] {
            GameObject* o = GameObject::Create("food");
            o->AddComponent<SplineFollower>();
            Rigidbody* body = o->AddComponent<Rigidbody>();
            // No gravity: a flung item keeps to the belt's height and bounces between the
            // character and the wall.
            body->SetUseGravity(false);
            auto* collider = o->AddComponent<SphereCollider>();
            collider->SetRadius(0.2f);
            collider->SetMaterial({0.0f, 1.0f});
            o->AddComponent<T>()->isHealhty = healthy;
            return o;
        });
    }

    static void RegisterTemplates() {
        Templates::Reset();
        RegisterFood<Food000>("Food000", true);
        RegisterFood<Food001>("Food001", true);
        RegisterFood<Food100>("Food100", false);
        Templates::Register("Bam", [] {
            GameObject* o = GameObject::Create("bam");
            // Long enough to stay out for the whole test, so the pool shows how many played.
            o->AddComponent<ParticleSystem>()->main.duration = 30.0f;
            o->AddComponent<BamParticle>();
            return o;
        });
    }

    static std::shared_ptr<Mesh> MeshWithShapes(int shapes) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({Vector3::zero()});
        for (int i = 0; i < shapes; ++i) {
            mesh->AddBlendShape("shape" + std::to_string(i), {Vector3::zero()});
        }
        return mesh;
    }

    void BuildCharacter() {
        GameObject* root = GameObject::Create("character");
        root->transform()->SetPosition({2.5f, 0.0f, 5.0f});
        auto* box = root->AddComponent<BoxCollider>();
        box->SetSize({1.0f, 2.0f, 6.0f});
        box->SetMaterial({0.0f, 1.0f});
        characterContacts = root->AddComponent<ContactCounter>();
        character = root->AddComponent<Character>();

        auto child = [root](const char* name) {
            GameObject* o = GameObject::Create(name);
            o->transform()->SetParent(root->transform(), false);
            return o;
        };
        GameObject* stomach = child("stomach");
        stomach->transform()->SetPosition(kStomach);
        stomachPoint = stomach->transform();
        auto skinned = [&](const char* name, int shapes) {
            auto* r = child(name)->AddComponent<SkinnedMeshRenderer>();
            r->SetSharedMesh(MeshWithShapes(shapes));
            return r;
        };
        character->stomachPoint = stomachPoint;
        character->headRenderer = skinned("head", 6);
        character->mouseRenderer = skinned("mouth", 2);
        character->bodyRenderer = skinned("body", 1);
        character->head = character->headRenderer->transform();
        character->body = character->bodyRenderer->transform();
        character->characterMaterial = character->bodyRenderer->material();
        character->animator = root->AddComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        controller->AddParameter("isVomiting", AnimatorControllerParameterType::Bool);
        controller->AddParameter("turn", AnimatorControllerParameterType::Trigger);
        controller->AddState("Idle");
        character->animator->SetController(controller);

        GameObject* players = GameObject::Create("players");
        players->AddComponent<PlayerManager>()->player = character;
    }

    void BuildScene() {
        World::BuildScope scope;
        GameObject::Create("levels")->AddComponent<LevelsManager>();

        GameObject* belt = GameObject::Create("belt");
        spline = belt->AddComponent<Spline>();
        spline->SetPoints({{0, 0, 0}, {0, 0, 10}});
        const char* names[4] = {"eyes", "open", "close", "passed"};
        for (int i = 0; i < 4; ++i) {
            spline->AddTrigger(names[i], kTriggers[i]);
        }
        beltRenderer = belt->AddComponent<MeshRenderer>();
        conveyor = belt->AddComponent<Conveyor>();
        conveyor->conveyorBeltRenderer = beltRenderer;
        conveyor->spline = spline;

        GameObject* wall = GameObject::Create("wall");
        wall->transform()->SetPosition({-2.5f, 0.0f, 5.0f});
        auto* wallBox = wall->AddComponent<BoxCollider>();
        wallBox->SetSize({1.0f, 2.0f, 6.0f});
        wallBox->SetMaterial({0.0f, 1.0f});

        BuildCharacter();
        GameObject::Create("food manager")->AddComponent<FoodManager>();
        recorder = GameObject::Create("recorder")->AddComponent<Recorder>();
    }

    TempDir dir;
};

}  // namespace FoodTest
