/*
 * Builds a small world for testing the character without the game scene. Load writes the tuned
 * settings as JSON and creates the managers, BuildCharacter assembles the character from tiny
 * meshes, MakeFood supplies items, and ResetAndStart with Run plays the level forward in fixed
 * frames. EventLog records what was raised and CharacterRig reads the visible result back from the
 * renderers. SetUp swaps in clean global state, and TearDown clears the world before the assets it
 * was built from.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/Subscriptions.h"
#include "framework/core/TweenManager.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "tests/engine/platform/TempDir.h"

namespace CharacterTesting {

using Engine::GameObject;
using Engine::SkinnedMeshRenderer;
using Tessel::Events;

// Twenty steps make one simulated second, so times in tests are resolved to 0.05 seconds.
constexpr float kFrame = 0.05f;

// What the designers would tune for one test scene. The level holds `healthy` healthy items,
// then `junk` junk ones, spawned far in the future so no test ever needs a pool: the real food
// manager only computes the level's fat steps from them.
struct Tuning {
    int healthy = 4;
    int junk = 1;
    float junkImpact = 0.5f;
    float vomitingDelay = 1.5f;
    float turnDelay = 0.5f;
    // Has to differ from 1 wherever CharacterRig::HeadScale is used, because that divides by this
    // value minus 1.
    float maxHeadScale = 1.5f;
    float pusherAnimationTime = 0.2f;
};

// Every event the character, the eyes and the pusher raise, in the order they came.
struct EventLog {
    // Each handler adds its event's name to one shared list, so tests can check order as well as
    // number. Events raised before the log is constructed are missed.
    EventLog() {
        subscriptions.Add(Events::PlayerEatFood, {this, &EventLog::OnPlayerEatFood});
        subscriptions.Add(Events::PlayerStartVomiting, {this, &EventLog::OnPlayerStartVomiting});
        subscriptions.Add(Events::PlayerStopVomiting, {this, &EventLog::OnPlayerStopVomiting});
        subscriptions.Add(Events::PlayerStartTurning, {this, &EventLog::OnPlayerStartTurning});
        subscriptions.Add(Events::PlayerFinishTurning, {this, &EventLog::OnPlayerFinishTurning});
        subscriptions.Add(Events::PusherTriggered, {this, &EventLog::OnPusherTriggered});
    }
    // The subscriptions hold this object's address, so a copy would leave its handlers writing to
    // the original.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    int Count(const std::string& name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // The item is kept alongside the name: the nth entry in eaten belongs to the nth PlayerEatFood
    // in names. The pointers are not owned and do not keep a food alive.
    void OnPlayerEatFood(Gulpo::Food* food) {
        names.push_back("PlayerEatFood");
        eaten.push_back(food);
    }
    void OnPlayerStartVomiting() { names.push_back("PlayerStartVomiting"); }
    void OnPlayerStopVomiting() { names.push_back("PlayerStopVomiting"); }
    void OnPlayerStartTurning() { names.push_back("PlayerStartTurning"); }
    void OnPlayerFinishTurning() { names.push_back("PlayerFinishTurning"); }
    void OnPusherTriggered() { names.push_back("PusherTriggered"); }

    std::vector<std::string> names;
    std::vector<Gulpo::Food*> eaten;
    // Declared last, so it is destroyed first, while the lists its handlers write to still exist.
    Tessel::Subscriptions subscriptions;
};

// The character as the scene wires it, with the smallest meshes that carry its blend shapes.
struct CharacterRig {
    // These pointers are borrowed from the world's objects; they dangle once the world is cleared.
    Gulpo::Character* character = nullptr;
    Engine::Animator* animator = nullptr;
    SkinnedMeshRenderer* head = nullptr;
    SkinnedMeshRenderer* mouth = nullptr;
    SkinnedMeshRenderer* body = nullptr;
    Engine::Material* material = nullptr;

    // The numbers follow the head's shape order: 0 closes the mouth, 1 is fat, 3 is the smile and
    // 4 is vomiting. The test meshes name their shapes differently, so only the index ties them
    // together. Weights run from 0 to 100.
    float MouthClose() const { return head->GetBlendShapeWeight(0); }
    float Fatty() const { return head->GetBlendShapeWeight(1); }
    float Smile() const { return head->GetBlendShapeWeight(3); }
    float Vomiting() const { return head->GetBlendShapeWeight(4); }
    // The head-scale value shown, read back from the body's x scale.
    float HeadScale(float maxHeadScale) const {
        // Reverses the mapping from 0..100 to a scale of 1..maxHeadScale: with a maximum of 1.5, a
        // body scale of 1.25 gives 0.25 / 0.5 * 100 = 50.
        return (character->body->localScale().x - 1.0f) / (maxHeadScale - 1.0f) * 100.0f;
    }
};

struct GameFixture : testing::Test {
    void SetUp() override {
        // The registries and Resources are global, so leftovers from an earlier test go first and
        // the classes are registered again before Load reads any asset.
        Engine::Resources::Reset();
        Tessel::Core::ScriptableManager::RegisterAssetClasses();
        Gulpo::RegisterGameAssetClasses();
        Tessel::Core::ScriptableManager::initializer().Rearm();
        // Preferences live in memory, so a test neither reads nor changes those saved on the
        // machine, and progress does not carry over to the next test.
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Engine::Log::SetEcho(false);
        Tessel::Core::TweenManager::InitializeTweenLibrary();
    }

    void TearDown() override {
        // The world goes first, so its objects are taken down while the assets they refer to are
        // still loaded.
        world.Clear();
        Engine::Log::SetEcho(true);
        Engine::Resources::Reset();
    }

    // Call this before playing a level: the settings it writes are what the managers and the
    // character work from. The values left as literals are the same for each test; those in Tuning
    // are spliced in.
    void Load(const Tuning& t) {
        tuning = t;
        std::string spawns;
        for (int i = 0; i < t.healthy + t.junk; ++i) {
            // Healthy items use food id 0 and junk ones 100, healthy first: the default 4 and 1
            // give 0, 0, 0, 0, 100.
            int id = i < t.healthy ? 0 : 100;
            // The comma goes before each entry but the first, which keeps the array valid JSON,
            // also when there are no items at all.
            spawns += (i ? ", " : "") + std::string(R"({"delay": 1000, "foodIndex": )") +
                      std::to_string(id) + "}";
        }
        Write("level.json", R"({"class": "Level", "foodSpawnSettings": [)" + spawns + "]}");
        // The level is listed by its file name, so the name here must match the file written just
        // above.
        Write("game.json",
              R"({"class": "GameSettings", "conveyorLength": 10, "convoyorMultiplier": 1,
            "foodMoveToStomachSpeed": 8, "foodPushForce": 5, "foodPushDelay": 0.5,
            "foodPushWithParticle": false, "pushFoodWhileVomiting": true,
            "pusherAnimationTime": )" +
                  std::to_string(t.pusherAnimationTime) +
                  R"(, "weigherAnimationDelay": 0.5, "weigherAnimationTime": 2,
            "weigherAnimationDependsOnFatty": true, "junkFoodFinalResultImpact": )" +
                  std::to_string(t.junkImpact) +
                  R"(, "foodSpeed": [1], "levels": ["level.json"]})");
        Write("player.json", R"({"class": "PlayerSetting", "maxHeadScale": )" +
                                 std::to_string(t.maxHeadScale) + R"(, "vomitingDelay": )" +
                                 std::to_string(t.vomitingDelay) + R"(, "turnDelay": )" +
                                 std::to_string(t.turnDelay) + "}");
        // The three files have to be on disk before the folder is loaded, and the managers are
        // created after it so that they find their settings.
        Engine::Resources::LoadFolder(dir.path());
        GameObject::Create("levels")->AddComponent<Gulpo::LevelsManager>();
        GameObject::Create("food manager")->AddComponent<Gulpo::FoodManager>();
    }

    CharacterRig BuildCharacter() {
        // The scope spans creation and wiring alike. Keep the assignments to the character inside
        // it, as AddComponent returns a character whose references are still empty.
        Engine::World::BuildScope scope;
        CharacterRig rig;
        GameObject* root = GameObject::Create("character");
        rig.animator = root->AddComponent<Engine::Animator>();
        rig.animator->SetController(Controller());
        rig.character = root->AddComponent<Gulpo::Character>();
        // The counts 6, 2 and 1 match the shapes of the real head, mouth and body, so indices that
        // work in the game exist here too.
        rig.head = MeshObject("head mesh", root, 6);
        rig.mouth = MeshObject("mouth mesh", root, 2);
        rig.body = MeshObject("body mesh", root, 1);
        // The rig and the character share the body renderer's material, so a change the character
        // makes to it can be read through rig.material.
        rig.material = rig.body->material();

        Gulpo::Character* c = rig.character;
        // These are bare transforms, separate from the mesh objects above. HeadScale reads the
        // scale of this body, not of the body mesh.
        c->head = Child("head", root);
        c->body = Child("body", root);
        c->stomachPoint = Child("stomach", root);
        c->animator = rig.animator;
        c->characterMaterial = rig.material;
        c->headRenderer = rig.head;
        // The field called mouseRenderer is the one that takes the mouth mesh.
        c->mouseRenderer = rig.mouth;
        c->bodyRenderer = rig.body;

        GameObject::Create("player manager")->AddComponent<Gulpo::PlayerManager>()->player = c;
        return rig;
    }

    // The component is Food000 for junk as well; the flag alone decides whether the item is
    // healthy. Gravity is off so that an item stays where a test puts it until something moves it.
    Gulpo::Food* MakeFood(bool healthy, const char* name = "food") {
        Engine::World::BuildScope scope;
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Engine::SplineFollower>();
        object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        Gulpo::Food* food = object->AddComponent<Gulpo::Food000>();
        food->isHealhty = healthy;
        return food;
    }

    // The level-start pose, then the first tap.
    void ResetAndStart() {
        // The reset has to come before the start, so the level begins from its opening pose. The
        // half second afterwards is ten frames.
        Events::AfterGenerationReset.Call();
        Events::GameStarted.Call();
        Run(0.5f);
    }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient that lands just under 10 is not
        // cut to 9. A time below half a frame, such as 0.02, runs no frames at all.
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }

    Engine::World world;
    Tuning tuning;

private:
    // A cut-down controller with the parameters isVomiting and turn. The bool moves it between
    // Idle and Vomit for as long as it holds its value, while the trigger can enter Turn from any
    // state. Turn has no transition out of it.
    static std::shared_ptr<const Engine::AnimatorController> Controller() {
        using Engine::AnimatorConditionMode;
        using Engine::AnimatorControllerParameterType;
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddParameter("isVomiting", AnimatorControllerParameterType::Bool);
        controller->AddParameter("turn", AnimatorControllerParameterType::Trigger);
        Engine::AnimatorState* idle = controller->AddState("Idle");
        Engine::AnimatorState* vomit = controller->AddState("Vomit");
        Engine::AnimatorState* turn = controller->AddState("Turn");
        idle->AddTransition(vomit).AddCondition(AnimatorConditionMode::If, "isVomiting");
        vomit->AddTransition(idle).AddCondition(AnimatorConditionMode::IfNot, "isVomiting");
        controller->AddAnyStateTransition(turn).AddCondition(AnimatorConditionMode::If, "turn");
        return controller;
    }

    // Parents a new object without setting its position, so these points start with a default
    // local transform.
    static Engine::Transform* Child(const char* name, GameObject* parent) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object->transform();
    }

    static SkinnedMeshRenderer* MeshObject(const char* name, GameObject* parent, int shapes) {
        auto mesh = std::make_shared<Engine::Mesh>(name);
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        for (int i = 0; i < shapes; ++i) {
            // A delta is given for each of the three vertices, as a shape needs one entry per
            // vertex. The amounts are unimportant, since the rig reads weights and not vertex
            // positions.
            mesh->AddBlendShape("shape" + std::to_string(i), {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
        }
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        auto* renderer = object->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        return renderer;
    }

    void Write(const std::string& name, const std::string& json) { dir.Write(name, json); }

    TempDir dir;
};

}  // namespace CharacterTesting
