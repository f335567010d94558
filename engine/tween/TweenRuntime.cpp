#include "engine/tween/TweenRuntime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TextReveal.h"

namespace Engine::detail {

namespace {

// Most sequences of the game are a handful of steps; longer ones grow their slot once.
constexpr std::size_t kReservedSteps = 8;
constexpr std::size_t kMinimumGrowth = 16;

std::size_t KindIndex(TweenKind kind) {
    return kind == TweenKind::Tweener ? 0 : 1;
}
std::size_t ListIndex(UpdateType type) {
    return static_cast<std::size_t>(type);
}

constexpr int kNoFrame = -1;

int CurrentFrame() {
    World* world = World::TryCurrent();
    return world ? world->clock().frameCount : 0;
}

template <typename T>
T Interpolate(const T& a, const T& b, float t) {
    return T::LerpUnclamped(a, b, t);
}
float Interpolate(float a, float b, float t) {
    return a + (b - a) * t;
}
Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}

Vector3 ShortestEnd(Vector3 start, Vector3 target) {
    return {start.x + Mathf::DeltaAngle(start.x, target.x),
            start.y + Mathf::DeltaAngle(start.y, target.y),
            start.z + Mathf::DeltaAngle(start.z, target.z)};
}

}  // namespace

Slot::~Slot() {
    ClearValue(*this);
}

void ClearValue(Slot& s) {
    VisitValue(s, [](auto& access) { std::destroy_at(&access); });
    s.valueKind = ValueKind::None;
}

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

Runtime::BusyScope::~BusyScope() {
    if (--runtime_.busy_ == 0) {
        runtime_.Flush();
    }
}

// --- pools ---------------------------------------------------------------------------------

void Runtime::Init(const TweenSettings& settings) {
    settings_ = settings;
    initialised_ = true;
    const std::size_t wanted[2] = {
        static_cast<std::size_t>(std::max(settings.tweenCapacity, 1)),
        static_cast<std::size_t>(std::max(settings.sequenceCapacity, 1))};
    std::size_t have[2] = {0, 0};
    for (const auto& s : slots_) {
        ++have[KindIndex(s->kind)];
    }
    for (TweenKind kind : {TweenKind::Tweener, TweenKind::Sequence}) {
        std::size_t k = KindIndex(kind);
        if (wanted[k] > have[k]) {
            Grow(kind, wanted[k] - have[k]);
        }
    }
    Attach();
}

void Runtime::Grow(TweenKind kind, std::size_t count) {
    chunks_.push_back(std::make_unique<Slot[]>(count));
    coldChunks_.push_back(std::make_unique<SlotCold[]>(count));
    Slot* chunk = chunks_.back().get();
    SlotCold* coldChunk = coldChunks_.back().get();
    slots_.reserve(slots_.size() + count);
    auto& freeList = free_[KindIndex(kind)];
    freeList.reserve(freeList.size() + count);
    // Handed out lowest index first, so that a steady set of tweens walks memory in order.
    for (std::size_t i = count; i-- > 0;) {
        freeList.push_back(static_cast<std::uint32_t>(slots_.size() + i));
    }
    for (std::size_t i = 0; i < count; ++i) {
        Slot& s = chunk[i];
        s.index = static_cast<std::uint32_t>(slots_.size());
        s.kind = kind;
        s.cold = &coldChunk[i];
        if (kind == TweenKind::Sequence) {
            s.cold->steps.reserve(kReservedSteps);
        }
        slots_.push_back(&s);
    }
    pendingFree_.reserve(slots_.size());
    for (auto& list : roots_) {
        list.reserve(slots_.size() * 2);
    }
}

std::uint32_t Runtime::Allocate(TweenKind kind) {
    if (!initialised_) {
        Init(settings_);
    }
    Attach();
    auto& freeList = free_[KindIndex(kind)];
    if (freeList.empty()) {
        std::size_t count = 0;
        for (const auto& s : slots_) {
            count += s->kind == kind ? 1 : 0;
        }
        Log::Warning(std::string("tween pool full: growing the ") +
                     (kind == TweenKind::Tweener ? "tweens" : "sequences") + " beyond " +
                     std::to_string(count) + "; raise the capacity given to Tweens::Init");
        Grow(kind, std::max(count, kMinimumGrowth));
    }
    std::uint32_t index = freeList.back();
    freeList.pop_back();
    Slot& s = slot(index);
    GULPO_CHECK(!s.alive, "a tween slot on the free list is still alive");
    s.alive = true;
    s.playing = true;
    s.started = false;
    s.completed = false;
    s.explicitStart = false;
    s.independent = settings_.defaultTimeScaleIndependent;
    s.updateType = settings_.defaultUpdateType;
    // Sequences keep their time linear unless told otherwise: an eased default would move
    // every callback of a Delay-and-callback sequence.
    s.ease = kind == TweenKind::Tweener ? settings_.defaultEase : Ease::Linear;
    s.loops = 1;
    s.completedLoops = 0;
    s.createdFrame = CurrentFrame();
    s.cold->parent = kNoParent;
    SetDuration(s, 0.0f);
    s.position = 0.0f;
    ++activeCount_;
    AddToRoots(index);
    return index;
}

void Runtime::AddToRoots(std::uint32_t index) {
    Slot& s = slot(index);
    s.ticket = nextTicket_++;
    if (nextTicket_ == 0) {
        nextTicket_ = 1;
    }
    roots_[ListIndex(s.updateType)].push_back({index, s.ticket});
}

Slot* Runtime::Resolve(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots_.size()) {
        return nullptr;
    }
    Slot& s = slot(index);
    return s.alive && s.generation == generation ? &s : nullptr;
}

Slot* Runtime::ResolveRoot(std::uint32_t index, std::uint32_t generation) {
    Slot* s = Resolve(index, generation);
    return s && s->cold->parent == kNoParent ? s : nullptr;
}

// Drops what the slot holds (callbacks and their captures) but keeps the strings' and the
// steps' capacity for the next tween.
void Runtime::Clear(Slot& s) {
    s.cold->steps.clear();
    ClearValue(s);
    s.cold->onComplete = nullptr;
    s.cold->onKill = nullptr;
    s.cold->id.clear();
    s.cold->textStart.clear();
    s.cold->textEnd.clear();
    s.cold->textShown.clear();
}

// Only between operations (busy_ is 0): a callback may still run from a slot killed inside one.
void Runtime::Release(std::uint32_t index) {
    Slot& s = slot(index);
    GULPO_CHECK(!s.alive && busy_ == 0, "a tween slot released while it may still run");
    GULPO_CHECK(std::find(free_[KindIndex(s.kind)].begin(), free_[KindIndex(s.kind)].end(),
                          index) == free_[KindIndex(s.kind)].end(),
                "a tween slot released twice");
    for (Step& step : s.cold->steps) {
        if (step.kind == Step::Kind::Tween) {
            Release(step.child);
        }
    }
    Clear(s);
    free_[KindIndex(s.kind)].push_back(index);
}

void Runtime::Flush() {
    for (std::uint32_t index : pendingFree_) {
        Release(index);
    }
    pendingFree_.clear();
    if (rootsDirty_) {
        for (auto& list : roots_) {
            std::erase_if(list, [this](RootEntry e) { return slot(e.index).ticket != e.ticket; });
        }
        rootsDirty_ = false;
    }
}

// --- the world -----------------------------------------------------------------------------

// The library follows the current world. A world made after it (a test's fresh world) takes it
// over: the previous world's tweens are dropped, and the passes registered for an earlier
// attachment, should their world step again or become current again, do nothing.
void Runtime::Attach() {
    World* world = World::TryCurrent();
    std::uint64_t id = world ? world->id() : 0;
    if (id == worldId_ || busy_ > 0) {
        return;
    }
    DropAll();
    worldId_ = id;
    const std::uint32_t attachment = ++attachment_;
    if (!world) {
        return;
    }
    const std::pair<FramePhase, UpdateType> passes[] = {{FramePhase::FixedStep, UpdateType::Fixed},
                                                        {FramePhase::Update, UpdateType::Normal},
                                                        {FramePhase::LateUpdate, UpdateType::Late}};
    // After the physics step in a fixed step, and after the other systems of the other phases.
    constexpr int kAfterPhysics = 10;
    // Not a structured binding: clang 14 (the browser build's compiler) cannot capture one.
    for (const auto& pass : passes) {
        UpdateType type = pass.second;
        world->AddSystem(
            pass.first,
            [this, world, attachment, type] {
                if (attachment_ == attachment) {
                    RunFramePass(world->clock(), type);
                }
            },
            kAfterPhysics);
    }
}

void Runtime::DropAll() {
    for (auto& s : slots_) {
        if (s->alive) {
            s->alive = false;
            ++s->generation;
            s->ticket = 0;
        }
    }
    pendingFree_.clear();
    for (auto& list : roots_) {
        list.clear();
    }
    for (auto& list : free_) {
        list.clear();
    }
    for (std::uint32_t i = static_cast<std::uint32_t>(slots_.size()); i-- > 0;) {
        Clear(slot(i));
        free_[KindIndex(slot(i).kind)].push_back(i);
    }
    activeCount_ = 0;
    rootsDirty_ = false;
    held_ = false;
}

// --- passes --------------------------------------------------------------------------------

void Runtime::RunFramePass(const World::Clock& clock, UpdateType type) {
    float unscaled = clock.unscaledDeltaTime;
    if (type == UpdateType::Fixed) {
        // A fixed step stands for fixedDeltaTime of game time, that is this much real time.
        unscaled = clock.timeScale > 0.0f ? clock.fixedDeltaTime / clock.timeScale : 0.0f;
    }
    RunPass(type, clock.deltaTime, unscaled, clock.frameCount);
}

void Runtime::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    Attach();
    RunPass(UpdateType::Manual, deltaTime, unscaledDeltaTime, kNoFrame);
}

// Tweens added during the pass wait for the next one: `count` is taken before the walk. Tweens
// made during `frame` wait too. Kills during the walk only turn entries stale (the ticket no
// longer matches); Flush drops them.
void Runtime::RunPass(UpdateType type, float deltaTime, float unscaledDeltaTime, int frame) {
    if (activeCount_ == 0 || held_) {
        return;
    }
    BusyScope busy(*this);
    auto& list = roots_[ListIndex(type)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        RootEntry entry = list[i];
        Slot& s = slot(entry.index);
        if (s.ticket != entry.ticket || !s.playing || s.createdFrame == frame) {
            continue;
        }
        float delta = s.independent ? unscaledDeltaTime : deltaTime;
        if (s.kind == TweenKind::Tweener && s.started && s.position + delta < s.duration) {
            // Steady play of a tweener, by far the common case: no start, no loop end.
            s.position = std::max(0.0f, s.position + delta);
            Apply(s, EaseValue(s.ease, s.position * s.inverseDuration));
            continue;
        }
        if (AdvanceBy(s, delta) && s.completed) {
            KillTree(entry.index);
        }
    }
}

// --- playing -------------------------------------------------------------------------------

// Inside a sequence a tween that loops forever would hold the sequence forever: it plays once.
int Runtime::LoopsInside(const Slot& s) const {
    if (s.cold->parent != kNoParent && s.loops < 0) {
        return 1;
    }
    return s.loops;
}

// Moves the tween `delta` seconds on, through as many loop ends as that crosses; false when the
// tween died on the way. Loops of zero length pass one per call, so a zero-length tween that
// loops forever cannot hang the frame.
bool Runtime::AdvanceBy(Slot& s, float delta) {
    if (!s.started) {
        s.started = true;
        if (s.kind == TweenKind::Sequence && s.cold->parent == kNoParent) {
            Layout(s);
        }
        if (s.kind == TweenKind::Tweener && !StartTweener(s)) {
            return false;
        }
    }
    s.position = std::max(0.0f, s.position + delta);
    if (s.position < s.duration) {
        return RenderLoop(s, s.position);
    }
    const int loops = LoopsInside(s);
    while (s.position >= s.duration) {
        if (!RenderLoop(s, s.duration)) {
            return false;
        }
        ++s.completedLoops;
        if (loops >= 0 && s.completedLoops >= loops) {
            s.completed = true;
            s.position = s.duration;
            detail::Guard([&s] {
                if (s.cold->onComplete) {
                    s.cold->onComplete();
                }
            });
            return s.alive;
        }
        s.position -= s.duration;
        Restart(s);
        if (s.duration <= 0.0f) {
            return true;
        }
    }
    return RenderLoop(s, s.position);
}

// Brings a tween inside a sequence to `total` seconds of its whole run (all its loops).
bool Runtime::AdvanceTo(Slot& s, float total) {
    float done = static_cast<float>(s.completedLoops) * s.duration + s.position;
    return AdvanceBy(s, total - done);
}

bool Runtime::RenderLoop(Slot& s, float time) {
    bool atEnd = time >= s.duration;
    if (s.kind == TweenKind::Tweener) {
        return Apply(s, atEnd ? 1.0f : EaseValue(s.ease, time * s.inverseDuration));
    }
    float eased = atEnd ? s.duration : s.duration * EaseValue(s.ease, time * s.inverseDuration);
    return RenderSteps(s, eased, atEnd);
}

// Steps are visited in order up to the first one not reached yet. At the end of a loop every
// step is brought to its end, whatever rounding the sum of their durations gathered.
bool Runtime::RenderSteps(Slot& sequence, float time, bool atEnd) {
    for (Step& step : sequence.cold->steps) {
        if (!atEnd && step.start > time) {
            break;
        }
        if (step.kind == Step::Kind::Callback && !step.reached) {
            step.reached = true;
            detail::Guard([&step] {
                if (step.callback) {
                    step.callback();
                }
            });
        } else if (step.kind == Step::Kind::Tween && !slot(step.child).completed) {
            float local =
                atEnd ? step.duration : std::clamp(time - step.start, 0.0f, step.duration);
            AdvanceTo(slot(step.child), local);
        }
        if (!sequence.alive) {
            return false;
        }
    }
    return true;
}

void Runtime::Layout(Slot& sequence) {
    float time = 0.0f;
    for (Step& step : sequence.cold->steps) {
        step.start = time;
        if (step.kind == Step::Kind::Tween) {
            Slot& child = slot(step.child);
            if (child.kind == TweenKind::Sequence) {
                Layout(child);
            }
            step.duration = child.duration * static_cast<float>(std::max(LoopsInside(child), 1));
        }
        time += step.duration;
    }
    SetDuration(sequence, time);
}

void Runtime::Restart(Slot& sequence) {
    for (Step& step : sequence.cold->steps) {
        step.reached = false;
        if (step.kind == Step::Kind::Tween) {
            Slot& child = slot(step.child);
            child.completedLoops = 0;
            child.position = 0.0f;
            child.completed = false;
            Restart(child);
        }
    }
}

bool Runtime::StartTweener(Slot& s) {
    VisitValue(s, [&s](auto& access) {
        using Access = std::decay_t<decltype(access)>;
        if constexpr (std::is_same_v<Access, TextAccess>) {
            if (!s.explicitStart && access.getter) {
                detail::Guard([&] { s.cold->textStart = access.getter(); });
            }
            s.cold->textLength =
                std::max(VisibleLength(s.cold->textStart), VisibleLength(s.cold->textEnd));
            s.cold->textShown.reserve(s.cold->textStart.size() + s.cold->textEnd.size());
        } else {
            if (!s.explicitStart && access.getter) {
                detail::Guard([&] { access.start = access.getter(); });
            }
            if constexpr (std::is_same_v<Access, EulerAccess>) {
                access.end = ShortestEnd(access.start, access.target);
            }
        }
    });
    return s.alive;
}

// The setter call is guarded here rather than through detail::Guard so that the compiler keeps
// the whole per-frame path of a tweener in one function.
bool Runtime::Apply(Slot& s, float progress) {
    try {
        VisitValue(s, [&s, progress](auto& access) {
            using Access = std::decay_t<decltype(access)>;
            if constexpr (std::is_same_v<Access, TextAccess>) {
                int count = static_cast<int>(
                    std::lround(progress * static_cast<float>(s.cold->textLength)));
                RevealText(s.cold->textShown, s.cold->textStart, s.cold->textEnd, count);
                access.setter(s.cold->textShown);
            } else {
                access.setter(Interpolate(access.start, access.end, progress));
            }
        });
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("unknown exception escaped a tween setter");
    }
    return s.alive;
}

// --- control -------------------------------------------------------------------------------

void Runtime::SetUpdate(std::uint32_t index, UpdateType type, bool independent) {
    Slot& s = slot(index);
    s.independent = independent;
    if (s.updateType == type) {
        return;
    }
    s.updateType = type;
    if (s.cold->parent == kNoParent) {
        rootsDirty_ = true;
        AddToRoots(index);
    }
}

void Runtime::Append(std::uint32_t sequence, Step step) {
    Slot& s = slot(sequence);
    if (step.kind == Step::Kind::Tween) {
        Slot& child = slot(step.child);
        child.cold->parent = sequence;
        child.ticket = 0;
        rootsDirty_ = true;
    }
    s.cold->steps.push_back(std::move(step));
}

bool Runtime::CompleteNow(std::uint32_t index) {
    Slot& s = slot(index);
    if (s.loops < 0) {
        return false;
    }
    while (s.alive && !s.completed) {
        if (!AdvanceBy(s, s.duration - s.position)) {
            return true;
        }
    }
    KillTree(index);
    return true;
}

void Runtime::Complete(std::uint32_t index) {
    BusyScope busy(*this);
    CompleteNow(index);
}

void Runtime::Kill(std::uint32_t index, bool complete) {
    BusyScope busy(*this);
    if (complete && CompleteNow(index)) {
        return;
    }
    KillTree(index);
}

// The whole tree is marked dead before any on-kill callback runs, so that a callback finds every
// part of it inactive and a kill from inside one is a no-op. Storage waits for Flush.
void Runtime::KillTree(std::uint32_t index) {
    if (!slot(index).alive) {
        return;
    }
    MarkDead(index);
    if (slot(index).cold->parent == kNoParent) {
        pendingFree_.push_back(index);
    }
    RunOnKill(index);
}

void Runtime::MarkDead(std::uint32_t index) {
    Slot& s = slot(index);
    s.alive = false;
    if (++s.generation == 0) {
        s.generation = 1;
    }
    if (s.ticket != 0) {
        s.ticket = 0;
        rootsDirty_ = true;
    }
    --activeCount_;
    for (Step& step : s.cold->steps) {
        if (step.kind == Step::Kind::Tween) {
            MarkDead(step.child);
        }
    }
}

// The sequence's own callback first, then its steps', in step order.
void Runtime::RunOnKill(std::uint32_t index) {
    Slot& s = slot(index);
    detail::Guard([&s] {
        if (s.cold->onKill) {
            s.cold->onKill();
        }
    });
    for (Step& step : s.cold->steps) {
        if (step.kind == Step::Kind::Tween) {
            RunOnKill(step.child);
        }
    }
}

void Runtime::PauseAll(bool pause) {
    Attach();
    for (auto& list : roots_) {
        for (RootEntry entry : list) {
            Slot& s = slot(entry.index);
            if (s.ticket == entry.ticket) {
                s.playing = !pause;
            }
        }
    }
}

void Runtime::SetHeld(bool held) {
    Attach();
    held_ = held;
}

void Runtime::KillAll(bool complete) {
    Attach();
    BusyScope busy(*this);
    for (auto& list : roots_) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            RootEntry entry = list[i];
            if (slot(entry.index).ticket == entry.ticket) {
                Kill(entry.index, complete);
            }
        }
    }
}

}  // namespace Engine::detail
