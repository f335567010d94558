#include "game/scene/GameScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/ui/UI.h"
#include "framework/core/AutoLoader.h"
#include "framework/core/Base.h"
#include "framework/core/InputManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TargetFrameRate.h"
#include "framework/ui/Touchpad.h"
#include "game/art/Meshes.h"
#include "game/art/Palette.h"
#include "game/art/Textures.h"
#include "game/character/Character.h"
#include "game/character/CharacterEyes.h"
#include "game/character/PlayerManager.h"
#include "game/presentation/AnalyticsManagerKestrel.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/MainCameraSettings.h"
#include "game/presentation/ParticlesManager.h"
#include "game/presentation/PivotCamera.h"
#include "game/presentation/PushWindowStrip.h"
#include "game/presentation/PusherLock.h"
#include "game/presentation/ShopAppearance.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Conveyor.h"
#include "game/rules/DailyGift.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/LooksSettings.h"
#include "game/rules/ProgressManager.h"
#include "game/rules/Pusher.h"
#include "game/rules/PusherAnimation.h"
#include "game/rules/ScoreManager.h"
#include "game/rules/Weigher.h"
#include "game/scene/CanvasLayout.h"
#include "game/scene/Templates.h"
#include "game/ui/Coins.h"

namespace Gulpo {

using Engine::Color;
using Engine::GameObject;
using Engine::Material;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Where things stand. The belt's path is its own length long, so a food item covers
// conveyorLength units from the start to the end.
constexpr Vector3 kSeat{0.0f, 0.45f, 0.3f};
constexpr Vector3 kBeltPosition{0.0f, 0.8f, -1.3f};
constexpr float kBeltLength = 10.0f;
constexpr float kBeltWidth = 0.9f;
// The food rides on top of the belt, its centre one radius above it.
constexpr float kPathHeight = 0.2f;
constexpr Vector3 kPusherPosition{0.0f, 0.8f, -2.0f};
constexpr Vector3 kWeigherPosition{2.6f, 0.0f, 0.3f};
constexpr float kWeigherPlatformHeight = 0.2f;
constexpr float kArrowTop = 2.0f;

// Along the path, in order: the eyes pick the item up, its push window opens in front of the
// pusher, the window closes, and the eyes let go as it counts as passed.
constexpr struct {
    const char* name;
    double percent;
} kTriggers[] = {
    {"EyesStartTrack", 0.2},
    {"PushWindowOpen", 0.45},
    {"PushWindowClose", 0.55},
    {"EyesStopTrack", 0.8},
};

constexpr float kTurnTime = 0.8f;
constexpr float kVomitLeanTime = 0.5f;

// The models carry their colours per vertex; the props share one white material.
std::shared_ptr<Material> Flat(const char* name, Color color) {
    auto material = std::make_shared<Material>(name);
    material->SetColor(color);
    return material;
}

const std::shared_ptr<Material>& Props() {
    static const std::shared_ptr<Material> material = Flat("Props", Color::white());
    return material;
}

GameObject* Child(GameObject* parent, const char* name, Vector3 localPosition = Vector3::zero()) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

Engine::MeshRenderer* AddModel(GameObject* object, std::shared_ptr<Engine::Mesh> mesh,
                               std::shared_ptr<Material> material) {
    object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

Engine::SkinnedMeshRenderer* AddSkinned(GameObject* object, std::shared_ptr<Engine::Mesh> mesh,
                                        std::shared_ptr<Material> material) {
    auto* renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// "isVomiting" leans the character forward and back while it is set; "turn" hops it from its
// seat onto the weigher, where it stands facing the camera. Keys are in the character's parent
// space, which is the world.
std::shared_ptr<const Engine::AnimatorController> CharacterController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        using Engine::AnimatedProperty;
        using Engine::AnimatorConditionMode;
        auto lean = std::make_shared<Engine::AnimationClip>("Vomit", true);
        lean->SetCurve(
            "Model", AnimatedProperty::LocalEulerAngles,
            {{0.0f, {0, 0, 0}}, {kVomitLeanTime * 0.5f, {18, 0, 0}}, {kVomitLeanTime, {0, 0, 0}}});
        auto turn = std::make_shared<Engine::AnimationClip>("Turn");
        const Vector3 onWeigher = kWeigherPosition + Vector3{0, kWeigherPlatformHeight, 0};
        turn->SetCurve("", AnimatedProperty::LocalPosition,
                       {{0.0f, kSeat},
                        {kTurnTime * 0.5f, (kSeat + onWeigher) * 0.5f + Vector3{0, 0.5f, 0}},
                        {kTurnTime, onWeigher}});
        // It lands turned round, facing the camera that has swung behind the seat.
        turn->SetCurve(
            "", AnimatedProperty::LocalEulerAngles,
            {{0.0f, {0, 180, 0}}, {kTurnTime * 0.5f, {0, 90, 0}}, {kTurnTime, {0, 0, 0}}});

        auto built = std::make_shared<Engine::AnimatorController>();
        built->AddParameter("isVomiting", Engine::AnimatorControllerParameterType::Bool);
        built->AddParameter("turn", Engine::AnimatorControllerParameterType::Trigger);
        Engine::AnimatorState* sit = built->AddState("Sit");
        Engine::AnimatorState* vomit = built->AddState("Vomit", lean);
        Engine::AnimatorState* weigh = built->AddState("Turn", turn);
        sit->AddTransition(vomit).AddCondition(AnimatorConditionMode::If, "isVomiting");
        vomit->AddTransition(sit).AddCondition(AnimatorConditionMode::IfNot, "isVomiting");
        Engine::AnimatorStateTransition& toWeigher = built->AddAnyStateTransition(weigh);
        toWeigher.AddCondition(AnimatorConditionMode::If, "turn");
        toWeigher.canTransitionToSelf = false;
        return built;
    }();
    return controller;
}

// A full-screen surface at the bottom of the UI canvas: a tap anywhere on the play area is a
// press. It is made before the input manager, so the manager sees a press in the frame it lands.
GameObject* BuildInput() {
    const int ui = Engine::LayerMask::NameToLayer("UI");
    GameObject* canvasObject = GameObject::CreateWith<Engine::RectTransform>("Canvas");
    canvasObject->SetLayer(ui);
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    GameObject* surface = GameObject::CreateWith<Engine::RectTransform>("InputSurface");
    surface->SetLayer(ui);
    auto* rect = static_cast<Engine::RectTransform*>(surface->transform());
    rect->SetParent(canvas->rectTransform(), false);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    surface->AddComponent<Engine::Image>()->SetColor(Color::clear());
    surface->AddComponent<Tessel::UI::Touchpad>();
    return canvasObject;
}

void BuildManagers() {
    GameObject::Create("TargetFrameRate")->AddComponent<Tessel::Core::TargetFrameRate>();
    GameObject::Create("InputManager")->AddComponent<Tessel::Core::InputManager>();
    // Before the levels manager: closing the world destroys objects in the order they were made,
    // and the game manager's last act counts a won level with the levels manager.
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
    GameObject::Create("FoodManager")->AddComponent<FoodManager>();
    GameObject::Create("CoinsManager")->AddComponent<CoinsManager>();
    GameObject::Create("DailyGift")->AddComponent<DailyGift>();
    GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
    GameObject::Create("ProgressManager")->AddComponent<ProgressManager>();
}

// Returns the floor's model, which a room theme repaints.
Engine::MeshFilter* BuildStage() {
    constexpr Engine::Vector2 kFloorSize{14, 12};
    GameObject* floor = GameObject::Create("Floor");
    GameObject* floorModel = Child(floor, "Model");
    AddModel(floorModel, Meshes::Floor(kFloorSize), Props());
    auto* ground = floor->AddComponent<Engine::BoxCollider>();
    ground->SetCenter({0, -0.05f, 0});
    ground->SetSize({kFloorSize.x, 0.1f, kFloorSize.y});

    // High over the camera's left shoulder, so the faces towards it are lit.
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler({50, 30, 0}));
    sun->AddComponent<Engine::Light>()->intensity = 1.0f;

    GameObject* stool = GameObject::Create("Stool");
    stool->transform()->SetPosition({kSeat.x, 0, kSeat.z});
    AddModel(Child(stool, "Model"), Meshes::Stool(kSeat.y), Props());
    return floorModel->GetComponent<Engine::MeshFilter>();
}

// Returns the belt's renderer, whose texture a room theme repaints.
Engine::MeshRenderer* BuildConveyor() {
    GameObject* object = GameObject::Create("Conveyor");
    object->transform()->SetPosition(kBeltPosition);
    GameObject* belt = Child(object, "Belt");
    auto beltMaterial = Flat("Belt", Color::white());
    beltMaterial->SetTexture(Material::kMainTex, Textures::Belt());
    Engine::MeshRenderer* beltRenderer =
        AddModel(belt, Meshes::Belt(kBeltLength, kBeltWidth, 0.1f), beltMaterial);
    AddModel(Child(object, "Frame"), Meshes::BeltFrame(kBeltLength, kBeltWidth, kBeltPosition.y),
             Props());
    auto* beltCollider = belt->AddComponent<Engine::BoxCollider>();
    beltCollider->SetCenter({0, -0.05f, 0});
    beltCollider->SetSize({kBeltLength, 0.1f, kBeltWidth});

    auto* path = Child(object, "Path")->AddComponent<Engine::Spline>();
    const float half = kBeltLength * 0.5f;
    path->SetPoints({{half, kPathHeight, 0},
                     {half * 0.5f, kPathHeight, 0},
                     {0, kPathHeight, 0},
                     {-half * 0.5f, kPathHeight, 0},
                     {-half, kPathHeight, 0}});
    for (const auto& trigger : kTriggers) {
        path->AddTrigger(trigger.name, trigger.percent);
    }

    auto* conveyor = object->AddComponent<Conveyor>();
    conveyor->conveyorBeltRenderer = beltRenderer;
    conveyor->spline = path;

    // Just over the belt's top, under the food riding on it.
    GameObject* stripObject = Child(object, "PushWindowStrip", {0, 0.002f, 0});
    std::shared_ptr<Material> stripMaterial = Flat("PushWindowStrip", PushWindowStrip::kDim);
    AddModel(stripObject, Meshes::PushWindowStrip(kBeltWidth), stripMaterial);
    auto* strip = stripObject->AddComponent<PushWindowStrip>();
    strip->spline = path;
    strip->material = stripMaterial.get();
    return beltRenderer;
}

CharacterEyes* BuildEye(GameObject* head, const char* name, float x, Engine::Transform* target) {
    GameObject* eye = Child(head, name, {x, 0.1f, 0.33f});
    AddModel(eye, Meshes::Eye(), Props());
    AddModel(Child(eye, "Pupil", {0, 0, 0.055f}), Meshes::Pupil(), Props());
    auto* eyes = eye->AddComponent<CharacterEyes>();
    eyes->eye = eye->transform();
    eyes->defaultLookAtTarget = target;
    return eyes;
}

// The character's local +Z is its front; turned 180 degrees it faces the camera and the belt.
Character* BuildCharacter() {
    GameObject* eyesTarget = GameObject::Create("EyesDefaultTarget");
    eyesTarget->transform()->SetPosition({0.0f, 1.6f, -4.0f});

    GameObject* root = GameObject::Create("Character");
    root->transform()->SetPositionAndRotation(kSeat, Quaternion::Euler({0, 180, 0}));
    auto material = Flat("Character", Color::white());
    material->SetFloat(Character::GetVomitingTextureImpact(), 0.0f);

    GameObject* model = Child(root, "Model");
    GameObject* body = Child(model, "Body");
    Engine::SkinnedMeshRenderer* bodyRenderer = AddSkinned(body, Meshes::CharacterBody(), material);
    auto* bodyCollider = body->AddComponent<Engine::CapsuleCollider>();
    bodyCollider->SetCenter({0, 0.55f, 0});
    bodyCollider->SetRadius(0.45f);
    bodyCollider->SetHeight(1.1f);
    GameObject* stomach = Child(body, "StomachPoint", {0, 0.6f, 0.3f});

    GameObject* head = Child(model, "Head", {0, 1.5f, 0});
    Engine::SkinnedMeshRenderer* headRenderer = AddSkinned(head, Meshes::CharacterHead(), material);
    auto* headCollider = head->AddComponent<Engine::SphereCollider>();
    headCollider->SetRadius(0.4f);
    GameObject* mouth = Child(head, "Mouth", Meshes::kHeadMouthPosition);
    Engine::SkinnedMeshRenderer* mouthRenderer =
        AddSkinned(mouth, Meshes::CharacterMouth(), material);
    BuildEye(head, "EyeLeft", -0.16f, eyesTarget->transform());
    BuildEye(head, "EyeRight", 0.16f, eyesTarget->transform());

    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetController(CharacterController());
    auto* character = root->AddComponent<Character>();
    character->stomachPoint = stomach->transform();
    character->characterMaterial = material.get();
    character->animator = animator;
    character->head = head->transform();
    character->body = body->transform();
    character->headRenderer = headRenderer;
    character->mouseRenderer = mouthRenderer;
    character->bodyRenderer = bodyRenderer;

    GameObject::Create("PlayerManager")->AddComponent<PlayerManager>()->player = character;
    return character;
}

// Turned to face the camera, so the arm's stroke (-90 degrees about its local X) lays it
// across the belt towards the character.
void BuildPusher() {
    constexpr float kPivotHeight = 0.05f;
    GameObject* root = GameObject::Create("Pusher");
    root->transform()->SetPositionAndRotation(kPusherPosition, Quaternion::Euler({0, 180, 0}));
    // Its own material, which greys while the pusher is locked.
    std::shared_ptr<Material> material = Flat("Pusher", Color::white());
    AddModel(Child(root, "Stand", {0, -kPusherPosition.y, 0}),
             Meshes::PusherStand(kPusherPosition.y + kPivotHeight), material);

    GameObject* arm = Child(root, "Arm", {0, kPivotHeight, 0});
    AddModel(Child(arm, "Model"), Meshes::PusherArm(0.8f), material);

    GameObject* gear = Child(root, "Gear", {0.27f, kPivotHeight - 0.3f, 0});
    AddModel(Child(gear, "Wheel"), Meshes::PusherGear(0.22f), material);
    root->AddComponent<PusherLock>()->material = material.get();

    auto* animation = root->AddComponent<PusherAnimation>();
    animation->pusherModel = arm->AddComponent<Tessel::Core::Base>();
    animation->pusherGearModel = gear->AddComponent<Tessel::Core::Base>();
    root->AddComponent<Pusher>()->pusherAnimation = animation;
}

// The scale stands on the seat's side of the platform, facing the camera once it has swung
// behind the seat; the arrow climbs beside it from 0 to kArrowTop (multiplier 10). All of it is
// on a stand that is hidden in play and pops up as the character turns to it.
void BuildWeigher() {
    constexpr float kPlatformSize = 1.3f;
    constexpr float kScaleX = -1.2f;
    constexpr float kScaleWidth = 0.34f;
    GameObject* root = GameObject::Create("Weigher");
    root->transform()->SetPosition(kWeigherPosition);
    GameObject* stand = Child(root, "Stand");
    AddModel(Child(stand, "Platform"),
             Meshes::WeigherPlatform(kPlatformSize, kWeigherPlatformHeight), Props());
    AddModel(Child(stand, "Post", {kScaleX, 0, 0}),
             Meshes::Box({0.12f, kWeigherPlatformHeight * 2.0f, 0.12f}, Palette::kSteel), Props());

    GameObject* scale = Child(stand, "Coefficient", {kScaleX, kWeigherPlatformHeight, 0});
    AddModel(Child(scale, "Board"), Meshes::WeigherScale(kArrowTop, kScaleWidth), Props());
    // The weigher sets the arrow's local Y, so it hangs from a rail at the scale's foot.
    GameObject* rail = Child(stand, "ArrowRail",
                             {kScaleX + kScaleWidth * 0.5f + 0.06f, kWeigherPlatformHeight, 0.08f});
    GameObject* arrow = Child(rail, "Arrow");
    AddModel(Child(arrow, "Pointer"), Meshes::WeigherArrow(), Props());

    auto* weigher = root->AddComponent<Weigher>();
    weigher->arrow = arrow->AddComponent<Tessel::Core::Base>();
    weigher->coefficient = scale->AddComponent<Tessel::Core::Base>();
    weigher->stand = stand->AddComponent<Tessel::Core::Base>();
    weigher->endPositionY = kArrowTop;
}

// The pivot stands at the character's seat, so the swing on a won level circles the camera
// around the character.
constexpr float kPivotSwingTime = 1.2f;
// The camera's poses are framed for a 9:16 portrait phone; taller phones keep their width.
constexpr float kPosesAspect = 9.0f / 16.0f;

Engine::Camera* BuildCamera() {
    GameObject* pivotObject = GameObject::Create("CameraPivot");
    pivotObject->transform()->SetPosition({kSeat.x, 0.0f, kSeat.z});
    auto* pivot = pivotObject->AddComponent<PivotCamera>();
    pivot->time = kPivotSwingTime;
    pivot->ease = Engine::Ease::InOutSine;
    GameObject* cameraObject = Child(pivotObject, "MainCamera");
    auto* view = cameraObject->AddComponent<Engine::Camera>();
    view->backgroundColor = Palette::kSky;
    auto* camera = cameraObject->AddComponent<MainCamera>();
    camera->fitAspect = kPosesAspect;
    const auto poses = Engine::Resources::LoadAll<MainCameraSettings>();
    if (poses.empty()) {
        Engine::Log::Error("GameScene: no MainCameraSettings among the assets");
    } else {
        camera->settings = poses.front();
    }
    return view;
}

struct EffectLook {
    const char* name;
    Color from;
    Color to;
    float speed;
    float gravity;
};

// Sparkles and hearts burst up for healthy food; a dull puff sinks for junk.
constexpr EffectLook kHealthyEffects[] = {
    {"HealthySparkles", Color{1.0f, 0.95f, 0.5f, 1.0f}, Color{0.55f, 0.9f, 0.4f, 1.0f}, 2.5f,
     -0.2f},
    {"HealthyStars", Color{0.6f, 1.0f, 0.6f, 1.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f}, 1.8f, -0.1f},
    {"HealthyHearts", Color{1.0f, 0.45f, 0.55f, 1.0f}, Color{1.0f, 0.7f, 0.75f, 1.0f}, 1.5f,
     -0.15f},
};
constexpr EffectLook kJunkEffects[] = {
    {"JunkSmoke", Color{0.45f, 0.4f, 0.35f, 1.0f}, Color{0.3f, 0.28f, 0.25f, 1.0f}, 1.0f, 0.4f},
    {"JunkDrops", Color{0.55f, 0.6f, 0.2f, 1.0f}, Color{0.4f, 0.45f, 0.15f, 1.0f}, 1.6f, 1.0f},
};

Engine::ParticleSystem* BuildEffect(GameObject* parent, const EffectLook& look) {
    auto* particles = Child(parent, look.name)->AddComponent<Engine::ParticleSystem>();
    particles->main.duration = 0.5f;
    particles->main.loop = false;
    particles->main.playOnAwake = false;
    particles->main.startLifetime = {0.4f, 0.7f};
    particles->main.startSpeed = {look.speed * 0.6f, look.speed};
    particles->main.startSize = {0.06f, 0.12f};
    particles->main.startColor = {look.from, look.to};
    particles->main.gravityModifier = look.gravity;
    particles->main.maxParticles = 24;
    particles->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, 16}};
    particles->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
    particles->shape.radius = 0.15f;
    return particles;
}

// The effects play in front of the mouth, where the food goes in.
void BuildEffects() {
    GameObject* root = GameObject::Create("EatingParticles");
    root->transform()->SetPosition(kSeat + Vector3{0.0f, 1.4f, -0.45f});
    auto* manager = root->AddComponent<ParticlesManager>();
    for (const EffectLook& look : kHealthyEffects) {
        manager->healthyParticles.push_back(BuildEffect(root, look));
    }
    for (const EffectLook& look : kJunkEffects) {
        manager->junkParticles.push_back(BuildEffect(root, look));
    }
}

// The hat sits on the head's crown, on the head's own transform, so it grows with the head.
void BuildAppearance(Character* character, Engine::MeshFilter* floor, Engine::MeshRenderer* belt,
                     Engine::Camera* camera) {
    constexpr float kHeadTop = 0.36f;
    GameObject* hat = Child(character->head->gameObject(), "Hat", {0.0f, kHeadTop, 0.0f});
    AddModel(hat, nullptr, Props());
    auto* appearance = GameObject::Create("ShopAppearance")->AddComponent<ShopAppearance>();
    appearance->bodyRenderer = character->bodyRenderer;
    appearance->headRenderer = character->headRenderer;
    appearance->hat = hat->GetComponent<Engine::MeshFilter>();
    appearance->floor = floor;
    appearance->belt = belt;
    appearance->camera = camera;
}

void BuildServices() {
    GameObject::Create("VibrationManager")->AddComponent<VibrationManager>();
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    GameObject::Create("AnalyticsManagerKestrel")->AddComponent<AnalyticsManagerKestrel>();
}

}  // namespace

namespace {

// What the steps of the build hand on to the ones after.
struct GameplayParts {
    GameObject* canvas = nullptr;
    Engine::MeshFilter* floor = nullptr;
    Engine::MeshRenderer* belt = nullptr;
    Character* character = nullptr;
};

std::vector<Engine::SceneManager::Builder> GameplaySteps() {
    auto parts = std::make_shared<GameplayParts>();
    std::vector<Engine::SceneManager::Builder> steps;
    steps.emplace_back([parts] {
        parts->canvas = BuildInput();
        BuildManagers();
        parts->floor = BuildStage();
        parts->belt = BuildConveyor();
    });
    steps.emplace_back([parts] { parts->character = BuildCharacter(); });
    steps.emplace_back([parts] {
        BuildPusher();
        BuildWeigher();
        Engine::Camera* camera = BuildCamera();
        BuildEffects();
        BuildServices();
        BuildAppearance(parts->character, parts->floor, parts->belt, camera);
    });
    steps.emplace_back([parts] {
        CanvasLayout::BuildScreens(parts->canvas);
        // A meal's coin shows where the character eats it.
        parts->canvas->GetComponentInChildren<UI::Coins>(true)->mealPoint =
            parts->character->stomachPoint;
    });
    return steps;
}

}  // namespace

void GameScene::BuildGameplay() {
    for (Engine::SceneManager::Builder& step : GameplaySteps()) {
        step();
    }
}

void GameScene::Register() {
    Engine::SceneManager::Register(Name, GameplaySteps());
}

void RegisterAllAssetClasses() {
    Tessel::Core::ScriptableManager::RegisterAssetClasses();
    RegisterGameAssetClasses();
    RegisterPresentationAssetClasses();
    // What the scene cannot be built without, checked by the load itself: a host finds out
    // before it touches the data folder. GameSettings brings at least one Level.
    Engine::Resources::RequireExactlyOne<GameSettings>();
    Engine::Resources::RequireExactlyOne<PlayerSetting>();
    Engine::Resources::RequireExactlyOne<MainCameraSettings>();
    Engine::Resources::RequireExactlyOne<LooksSettings>();
}

std::unique_ptr<Engine::SceneManager::SteppedLoad> StartGameInSteps() {
    Tessel::Core::AutoLoader::Install();
    RegisterGameTemplates();
    CanvasLayout::RegisterTemplates();
    GameScene::Register();
    return std::make_unique<Engine::SceneManager::SteppedLoad>(GameScene::Name);
}

void StartGame() {
    std::unique_ptr<Engine::SceneManager::SteppedLoad> load = StartGameInSteps();
    while (load->Step()) {
    }
}

void BootGame(const std::filesystem::path& assets) {
    RegisterAllAssetClasses();
    Engine::Resources::LoadFolder(assets);
    StartGame();
}

}  // namespace Gulpo
