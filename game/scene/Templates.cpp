#include "game/scene/Templates.h"

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/SplineFollower.h"
#include "game/art/Meshes.h"
#include "game/art/Palette.h"
#include "game/presentation/JunkMark.h"
#include "game/rules/BamParticle.h"
#include "game/rules/Coin.h"
#include "game/rules/Food.h"

namespace Gulpo {

using Engine::GameObject;

namespace {

// Light enough that the push force flings it clear of the belt.
constexpr float kFoodMass = 0.2f;
constexpr float kFoodRadius = 0.18f;

// Every model carries its colours per vertex, so all share one white material.
const std::shared_ptr<Engine::Material>& ModelMaterial() {
    static const auto material = std::make_shared<Engine::Material>("Models");
    return material;
}

Engine::MeshFilter* AddModel(GameObject* object, const std::shared_ptr<Engine::Mesh>& mesh,
                             std::shared_ptr<Engine::Material> material) {
    auto* filter = object->AddComponent<Engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return filter;
}

const std::shared_ptr<Engine::Mesh>& JunkMarkMesh() {
    static const std::shared_ptr<Engine::Mesh> mesh = Meshes::JunkMark();
    return mesh;
}

// Puts a food item's models on when the item first comes to life. The pools build each food's
// prototype only to learn its kind and never draw it, so start-up makes no food model: a kind's
// model is made for its first item, or before that by Meshes::MakeNextFood.
class FoodModel : public Engine::Behaviour {
public:
    int foodTypeId = 0;
    Engine::MeshFilter* model = nullptr;
    Engine::MeshFilter* badge = nullptr;

protected:
    void Awake() override {
        model->SetSharedMesh(Meshes::Food(foodTypeId));
        if (badge) {
            badge->SetSharedMesh(JunkMarkMesh());
        }
    }
};

// Junk carries its mark from the start; the player's switch shows or hides it.
Engine::MeshFilter* AddJunkMark(GameObject* food) {
    GameObject* badge = GameObject::Create("JunkMark");
    badge->SetLayer(food->layer());
    badge->transform()->SetParent(food->transform(), false);
    Engine::MeshFilter* filter = AddModel(badge, nullptr, ModelMaterial());
    food->AddComponent<JunkMark>()->badge = badge->transform();
    return filter;
}

// The follower and the body come first: the food looks both up when it wakes.
template <typename T>
GameObject* BuildFood(int id) {
    GameObject* object = GameObject::Create();
    auto* follower = object->AddComponent<Engine::SplineFollower>();
    follower->follow = false;
    auto* body = object->AddComponent<Engine::Rigidbody>();
    body->SetMass(kFoodMass);
    body->SetKinematic(true);
    // Flung food is fast next to its size.
    body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
    object->AddComponent<Engine::SphereCollider>()->SetRadius(kFoodRadius);
    auto* model = object->AddComponent<FoodModel>();
    model->foodTypeId = id;
    model->model = AddModel(object, nullptr, ModelMaterial());
    // Ids below 100 are the healthy kinds; the food manager tallies a level by the same split.
    const bool healthy = id < 100;
    object->AddComponent<T>()->isHealhty = healthy;
    if (!healthy) {
        model->badge = AddJunkMark(object);
    }
    return object;
}

template <typename T>
void RegisterFood(const char* name, int id) {
    Engine::Templates::Register(name, [id] { return BuildFood<T>(id); });
}

GameObject* BuildCoin() {
    GameObject* object = GameObject::Create();
    object->AddComponent<Engine::Rigidbody>()->SetKinematic(true);
    auto* collider = object->AddComponent<Engine::BoxCollider>();
    collider->SetSize({0.4f, 0.1f, 0.4f});
    collider->SetTrigger(true);
    static const auto mesh = Meshes::Cylinder(0.2f, 0.06f, Palette::kCoin);
    AddModel(object, mesh, ModelMaterial());
    object->AddComponent<Coin>();
    return object;
}

// A short burst of sparks where flung food hits the character. It plays each time the pool
// switches it on.
GameObject* BuildBamParticle() {
    GameObject* object = GameObject::Create();
    auto* particles = object->AddComponent<Engine::ParticleSystem>();
    particles->main.duration = 0.4f;
    particles->main.loop = false;
    particles->main.playOnAwake = true;
    particles->main.startLifetime = {0.25f, 0.4f};
    particles->main.startSpeed = {1.5f, 3.0f};
    particles->main.startSize = {0.05f, 0.1f};
    particles->main.startColor = {Engine::Color::FromHex(0xFFF3B0),
                                  Engine::Color::FromHex(0xFFB347)};
    particles->main.maxParticles = 16;
    particles->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, 12}};
    particles->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
    particles->shape.radius = 0.1f;
    object->AddComponent<BamParticle>();
    return object;
}

}  // namespace

void RegisterGameTemplates() {
    RegisterFood<Food000>("Food000", 0);
    RegisterFood<Food001>("Food001", 1);
    RegisterFood<Food010>("Food010", 10);
    RegisterFood<Food011>("Food011", 11);
    RegisterFood<Food012>("Food012", 12);
    RegisterFood<Food013>("Food013", 13);
    RegisterFood<Food020>("Food020", 20);
    RegisterFood<Food021>("Food021", 21);
    RegisterFood<Food022>("Food022", 22);
    RegisterFood<Food030>("Food030", 30);
    RegisterFood<Food031>("Food031", 31);
    RegisterFood<Food032>("Food032", 32);
    RegisterFood<Food100>("Food100", 100);
    RegisterFood<Food101>("Food101", 101);
    RegisterFood<Food102>("Food102", 102);
    RegisterFood<Food103>("Food103", 103);
    Engine::Templates::Register("Coin", &BuildCoin);
    Engine::Templates::Register("BamParticle", &BuildBamParticle);
}

}  // namespace Gulpo
