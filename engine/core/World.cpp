/*
 * Owns the game objects of one world, brings their behaviours up and down, and runs the frame.
 * Step advances the clock, then runs pending Starts, fixed steps, Update, routines and LateUpdate,
 * with the systems of each phase in between, and destroys queued objects last. Hooks may create,
 * stop or destroy things while a list is being walked, so the frame loops go by index, and removed
 * entries are nulled or flagged until a later point compacts the list. Worlds nest, and the newest
 * one is current.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"

namespace Engine {

namespace {

World* current = nullptr;
std::uint64_t nextWorldId = 1;

constexpr std::size_t kReservedRoutines = 256;
constexpr std::size_t kReservedBehaviours = 1024;

}  // namespace

// Each world remembers the one before it and puts it back when destroyed, so worlds must end in
// the reverse order of their making. Ids start at 1, which leaves 0 free to mean no world. The
// reserves are starting capacities, not limits.
World::World() : previous_(current), id_(nextWorldId++) {
    current = this;
    Random::InitState(0);
    routines_.reserve(kReservedRoutines);
    behaviours_.reserve(kReservedBehaviours);
    startQueue_.reserve(kReservedBehaviours);
    pendingDestroy_.reserve(64);
}

World::~World() {
    // Runs while this world is still current, so OnDisable and OnDestroy hooks can call
    // World::Current().
    Clear();
    current = previous_;
}

World& World::Current() {
    if (!current) {
        throw std::logic_error("no engine world exists");
    }
    return *current;
}

World* World::TryCurrent() {
    return current;
}

// --- objects -------------------------------------------------------------------------------

GameObject* World::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->world_ = this;
    objects_.push_back(std::move(object));
    roots_.push_back(raw);
    return raw;
}

void World::RegisterBehaviour(Behaviour* behaviour) {
    behaviours_.push_back(behaviour);
}

// Awake runs once, even for a disabled component on an active object; OnEnable runs on each change
// from off to on. Each flag is set before its hook, so a hook that leads back here does not run
// twice.
void World::BringUp(Behaviour* b) {
    if (!b->gameObject()->activeInHierarchy()) {
        return;
    }
    if (!b->awoken_) {
        b->awoken_ = true;
        detail::Guard([b] { b->Awake(); });
    }
    if (b->gameObject()->activeInHierarchy() && b->enabled_ && !b->enabledState_) {
        b->enabledState_ = true;
        // Enabling, disabling and enabling again before the first Start queues two entries;
        // RunStarts skips the second because started_ is set by then.
        if (!b->started_) {
            b->gameObject()->world_->startQueue_.push_back(b);
        }
        detail::Guard([b] { b->OnEnable(); });
    }
}

void World::BringDown(Behaviour* b) {
    if (b->enabledState_) {
        b->enabledState_ = false;
        detail::Guard([b] { b->OnDisable(); });
    }
}

void World::MarkPendingActivation(GameObject* object) {
    if (!object->pendingActivation_) {
        object->pendingActivation_ = true;
        pendingActivation_.push_back(object);
    }
}

World::BuildScope::BuildScope() : world_(World::Current()) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Only the outermost scope activates: a template copied inside a scene build takes the depth
    // from 1 to 2 and back, and its hooks wait for the scene's scope to end.
    if (--world_.buildDepth_ == 0) {
        world_.FinishBuild();
    }
}

// Every root that holds a touched object is walked once, roots in their order, so the hooks
// run in hierarchy order whatever order the objects were made in.
void World::FinishBuild() {
    std::vector<GameObject*> touchedRoots;
    for (GameObject* object : pendingActivation_) {
        object->pendingActivation_ = false;
        GameObject* root = object->transform()->root()->gameObject();
        if (std::find(touchedRoots.begin(), touchedRoots.end(), root) == touchedRoots.end()) {
            touchedRoots.push_back(root);
        }
    }
    pendingActivation_.clear();
    std::vector<GameObject*> ordered;
    for (GameObject* root : roots_) {
        if (std::find(touchedRoots.begin(), touchedRoots.end(), root) != touchedRoots.end()) {
            ordered.push_back(root);
        }
    }
    for (GameObject* root : ordered) {
        root->RunActivation();
    }
}

// Works in passes over the whole subtree: collect, unlink, mark inactive, disable, OnDestroy,
// free. Freeing comes last so that the hooks can still reach the rest of the tree.
void World::DestroyNow(GameObject* object) {
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{object->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        t->gameObject()->destroyPending_ = true;
        // Pushed in reverse so the first child is popped first; a root with A (holding A1) and B
        // is listed as root, A, A1, B.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    if (Transform* parent = object->transform()->parent()) {
        std::erase(parent->children_, object->transform());
        object->transform()->parent_ = nullptr;
    } else {
        std::erase(roots_, object);
    }
    object->isRoot_ = false;

    for (GameObject* o : subtree) {
        // The whole subtree is inactive before the first OnDisable, so BringUp turns away any part
        // that a hook tries to enable.
        o->activeInHierarchy_ = false;
    }
    for (GameObject* o : subtree) {
        o->RunDeactivation();
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
            if (b && b->awoken_) {
                detail::Guard([b] { b->OnDestroy(); });
            }
        }
    }
    for (GameObject* o : subtree) {
        EraseObject(o);
    }
}

// Takes the object's pointers out of the world's lists before freeing it. Behaviour entries are
// nulled, not erased, because a loop over them by index may be in progress.
void World::EraseObject(GameObject* object) {
    for (const auto& component : object->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
            StopRoutinesOf(b);
            std::replace(startQueue_.begin(), startQueue_.end(), b,
                         static_cast<Behaviour*>(nullptr));
            auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
            if (it != behaviours_.end()) {
                *it = nullptr;
                behavioursRemoved_ = true;
            }
        }
    }
    // A child queued along with its parent goes down in the parent's subtree, and must not be
    // destroyed a second time from the queue.
    std::erase(pendingDestroy_, object);
    std::erase(pendingActivation_, object);
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [object](const auto& o) { return o.get() == object; });
    if (it != objects_.end()) {
        objects_.erase(it);
    }
}

void World::ProcessDestroyed() {
    while (!pendingDestroy_.empty()) {
        GameObject* object = pendingDestroy_.front();
        pendingDestroy_.erase(pendingDestroy_.begin());
        DestroyNow(object);
    }
    if (behavioursRemoved_) {
        std::erase(behaviours_, nullptr);
        behavioursRemoved_ = false;
    }
}

void World::Clear() {
    pendingDestroy_.clear();
    while (!roots_.empty()) {
        DestroyNow(roots_.front());
    }
    // Objects detached from every root cannot exist, but be safe about leftovers.
    objects_.clear();
    std::erase(behaviours_, nullptr);
    behavioursRemoved_ = false;
}

void World::DestroySceneObjects() {
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_) {
        if (!root->dontDestroyOnLoad_) {
            doomed.push_back(root);
        }
    }
    for (GameObject* root : doomed) {
        DestroyNow(root);
    }
}

// --- frame ---------------------------------------------------------------------------------

void World::Step(float unscaledDeltaTime) {
    stepping_ = true;
    Clock& c = clock_;
    // A 0.5 s frame under the default cap of 1/3 s at time scale 0.5 gives a deltaTime of about
    // 0.167. unscaledTime adds the capped step too, so it lags real time after a long frame.
    c.unscaledDeltaTime = std::clamp(unscaledDeltaTime, 0.0f, c.maximumDeltaTime);
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    ++c.frameCount;

    RunStarts();
    RunSystems(FramePhase::Input);
    RunFixedSteps();

    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enabledState_ && b->started_) {
            detail::Guard([b] { b->Update(); });
        }
    }
    StepRoutines();
    RunSystems(FramePhase::Update);

    count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enabledState_ && b->started_) {
            detail::Guard([b] { b->LateUpdate(); });
        }
    }
    RunSystems(FramePhase::LateUpdate);
    RunSystems(FramePhase::Render);

    ProcessDestroyed();
    stepping_ = false;
}

// Only behaviours enabled since the last frame wait here; one disabled again before its turn is
// queued anew when it is next enabled.
void World::RunStarts() {
    // The size is read each turn, so a behaviour enabled by another's Start gets its own Start in
    // this frame.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (b && b->enabledState_ && !b->started_) {
            b->started_ = true;
            detail::Guard([b] { b->Start(); });
        }
    }
    startQueue_.clear();
}

void World::RunFixedSteps() {
    Clock& c = clock_;
    // Time left over carries to the next frame: 0.05 s at a step of 0.02 runs two steps and keeps
    // 0.01, and a further 0.05 then runs three.
    c.fixedAccumulator += c.deltaTime;
    // The tolerance keeps 0.02 + 0.02 + ... in floats from losing a step to rounding.
    const double step = c.fixedDeltaTime;
    while (step > 0.0 && c.fixedAccumulator + 1e-6 >= step) {
        c.fixedAccumulator -= step;
        c.fixedTime += step;
        // Fixed code reads deltaTime as the fixed step, so the frame's value is put aside and
        // restored before Update runs.
        float frameDelta = c.deltaTime;
        c.deltaTime = c.fixedDeltaTime;
        c.inFixedTimeStep = true;
        std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->enabledState_ && b->started_) {
                detail::Guard([b] { b->FixedUpdate(); });
            }
        }
        RunSystems(FramePhase::FixedStep);
        c.inFixedTimeStep = false;
        c.deltaTime = frameDelta;
    }
}

SystemHandle World::AddSystem(FramePhase phase, Function<void()> system, int order) {
    auto entry = std::make_unique<System>();
    entry->handle = {nextSystemId_++};
    entry->phase = phase;
    entry->order = order;
    entry->run = std::move(system);
    SystemHandle handle = entry->handle;
    if (runningSystems_ > 0) {
        // Inserting would move the entry being run: append now, sort when the run is over.
        systems_.push_back(std::move(entry));
        systemsUnsorted_ = true;
        return handle;
    }
    // upper_bound puts a new system after those of equal order, keeping the order they were added:
    // into 0, 0, 5 a new 0 goes third.
    auto after = std::upper_bound(systems_.begin(), systems_.end(), order,
                                  [](int o, const auto& s) { return o < s->order; });
    systems_.insert(after, std::move(entry));
    return handle;
}

void World::RemoveSystem(SystemHandle handle) {
    for (auto& s : systems_) {
        if (s->handle.id == handle.id) {
            // Only flagged here, since the system may be removing itself and its function must
            // outlive the call.
            s->removed = true;
            systemsRemoved_ = true;
        }
    }
    if (runningSystems_ == 0 && systemsRemoved_) {
        std::erase_if(systems_, [](const auto& s) { return s->removed; });
        systemsRemoved_ = false;
    }
}

void World::RunSystems(FramePhase phase) {
    ++runningSystems_;
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        System* s = systems_[i].get();
        if (s->phase == phase && !s->removed) {
            detail::Guard([s] { s->run(); });
        }
    }
    if (--runningSystems_ > 0) {
        return;
    }
    if (systemsRemoved_) {
        std::erase_if(systems_, [](const auto& s) { return s->removed; });
        systemsRemoved_ = false;
    }
    if (systemsUnsorted_) {
        std::stable_sort(systems_.begin(), systems_.end(),
                         [](const auto& a, const auto& b) { return a->order < b->order; });
        systemsUnsorted_ = false;
    }
}

// --- routines ------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Error("a routine cannot start on the inactive object \"" +
                   owner->gameObject()->name() + "\"");
        return {};
    }
    RoutineHandle handle{nextRoutineId_++};
    // The first step runs at once, before a slot exists. A routine that ends there, or throws,
    // takes no slot, yet its handle is still returned.
    bool more = false;
    detail::Guard([&] { more = routine(); });
    if (more && owner->gameObject()->activeInHierarchy()) {
        // The stored frame keeps StepRoutines from running a second step in the same frame:
        // started in Update of frame 7, it next runs in frame 8.
        routines_.push_back({owner, handle, clock_.frameCount, std::move(routine)});
    }
    return handle;
}

// Stopping only clears the owner; the slot stays until the end of StepRoutines, so indexes hold
// while a step is running.
void World::StopRoutine(RoutineHandle handle) {
    for (RoutineSlot& slot : routines_) {
        if (slot.handle == handle) {
            slot.owner = nullptr;
        }
    }
}

void World::StopRoutinesOf(const Behaviour* owner) {
    for (RoutineSlot& slot : routines_) {
        if (slot.owner == owner) {
            slot.owner = nullptr;
        }
    }
}

// A step may start or stop routines, which can move the slots: the step is moved out of its
// slot while it runs and moved back, by handle, when it asks to go on.
void World::StepRoutines() {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = routines_[i];
        if (!slot.owner || slot.startFrame == clock_.frameCount) {
            continue;
        }
        RoutineHandle handle = slot.handle;
        Routine step = std::move(slot.step);
        bool more = false;
        detail::Guard([&] { more = step(); });
        // Looked up again because the step may have grown the vector and left the earlier
        // reference dangling. A cleared owner means the routine was stopped during its own step,
        // so it is not put back.
        RoutineSlot& after = routines_[i];
        if (after.owner && after.handle == handle) {
            if (more) {
                after.step = std::move(step);
            } else {
                after.owner = nullptr;
            }
        }
    }
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.owner == nullptr; });
}

// --- application ---------------------------------------------------------------------------

template <typename Hook>
void World::ForEachActiveBehaviour(Hook hook) {
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // started_ is not checked, unlike in the frame loops, so these hooks can arrive before
        // Start.
        if (b && b->enabledState_) {
            detail::Guard([&] { hook(b); });
        }
    }
}

void World::SendApplicationFocus(bool hasFocus) {
    ForEachActiveBehaviour([hasFocus](Behaviour* b) { b->OnApplicationFocus(hasFocus); });
}

void World::SendApplicationPause(bool paused) {
    ForEachActiveBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

}  // namespace Engine
