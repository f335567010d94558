#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Routine.h"

namespace Engine {

class Behaviour;
class GameObject;

// Where a module's per-frame work runs within one frame (see World::Step).
enum class FramePhase {
    Input,       // pointer input and the UI event system, first in the frame
    FixedStep,   // after FixedUpdate in every fixed step: physics, then fixed-update tweens
    Update,      // after Update and the routines: tweens of the normal update
    LateUpdate,  // after LateUpdate: tweens of the late update
    Render,      // last: the host draws the frame
};

struct SystemHandle {
    std::uint32_t id = 0;
};

// The scene's objects, the frame loop and the clock. One world is current at a time (the one
// made last); the static APIs (Time, GameObject::Create, SceneManager, ...) act on it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    // Runs one frame of `unscaledDeltaTime` seconds, in this order: pending Start calls; Input
    // systems; as many fixed steps as the scaled time accumulated (each: FixedUpdate, FixedStep
    // systems); Update; routines; Update systems; LateUpdate; LateUpdate systems; Render
    // systems; then the objects destroyed during the frame are removed.
    void Step(float unscaledDeltaTime);

    // Registers per-frame work of a module. Within a phase, systems run by ascending `order`,
    // then in the order added (physics keeps 0 so that fixed-update tweens, at a higher order,
    // see the bodies after the step).
    SystemHandle AddSystem(FramePhase phase, Function<void()> system, int order = 0);
    void RemoveSystem(SystemHandle handle);

    // What the window or browser reports; headless tests call these directly.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);

    // Destroys every object now (OnDisable, OnDestroy); the world stays usable.
    void Clear();
    // Destroys every root object not marked to survive scene loads, now.
    void DestroySceneObjects();

    const std::vector<GameObject*>& roots() const { return roots_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    bool isStepping() const { return stepping_; }
    // Unique for the process's lifetime, also when a later world reuses this one's memory.
    std::uint64_t id() const { return id_; }

    // While a build scope is open, new objects and components get no hooks; when the outermost
    // scope closes, every object touched inside it gets its Awake and OnEnable in hierarchy
    // order. Scenes and templates are built inside one, so that a component's Awake can find
    // the components added after it.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };
    bool isBuilding() const { return buildDepth_ > 0; }

    struct Clock {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double fixedAccumulator = 0.0;
        int frameCount = 0;
        bool inFixedTimeStep = false;
    };
    Clock& clock() { return clock_; }

private:
    friend class GameObject;
    friend class Behaviour;

    struct System {
        SystemHandle handle;
        FramePhase phase;
        int order = 0;
        bool removed = false;
        Function<void()> run;
    };
    struct RoutineSlot {
        Behaviour* owner = nullptr;
        RoutineHandle handle;
        int startFrame = 0;
        Routine step;
    };

    static void BringUp(Behaviour* behaviour);
    static void BringDown(Behaviour* behaviour);
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void RegisterBehaviour(Behaviour* behaviour);
    void MarkPendingActivation(GameObject* object);
    void FinishBuild();
    void DestroyNow(GameObject* object);
    void EraseObject(GameObject* object);
    void ProcessDestroyed();
    void RunStarts();
    void RunSystems(FramePhase phase);
    void RunFixedSteps();
    void StepRoutines();
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Behaviour* owner);
    template <typename Hook>
    void ForEachActiveBehaviour(Hook hook);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> startQueue_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> pendingActivation_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<RoutineSlot> routines_;
    std::uint32_t nextSystemId_ = 1;
    std::uint32_t nextRoutineId_ = 1;
    int buildDepth_ = 0;
    bool stepping_ = false;
    bool behavioursRemoved_ = false;
    bool systemsRemoved_ = false;
    bool systemsUnsorted_ = false;
    int runningSystems_ = 0;
    Clock clock_;
    World* previous_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace Engine
