#pragma once

// The machinery behind the tween handles: pools, the frame passes and the rules of playing.
// Internal to the tween module.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"

namespace Engine::detail {

enum class TweenKind : std::uint8_t { Tweener, Sequence };

template <typename T>
struct ValueAccess {
    Function<T()> getter;
    Function<void(T)> setter;
    T start{};
    T end{};
};

// The end is worked out from the start when the tween starts: each axis the shortest way.
struct EulerAccess : ValueAccess<Vector3> {
    Vector3 target{};
};

// The texts themselves live in the slot, whose strings keep their capacity between tweens.
struct TextAccess {
    Function<std::string()> getter;
    Function<void(const std::string&)> setter;
};

using ValuePlugin =
    std::variant<std::monostate, ValueAccess<float>, ValueAccess<Vector2>, ValueAccess<Vector3>,
                 ValueAccess<Quaternion>, ValueAccess<Color>, EulerAccess, TextAccess>;

struct Step {
    enum class Kind : std::uint8_t { Tween, Interval, Callback };
    Kind kind = Kind::Interval;
    bool reached = false;  // a callback ran in the current loop
    float start = 0.0f;
    float duration = 0.0f;
    std::uint32_t child = 0;
    Function<void()> callback;
};

constexpr std::uint32_t kNoParent = UINT32_MAX;

struct Slot {
    std::uint32_t index = 0;  // its own place in the pool
    std::uint32_t generation = 1;
    // Matches the slot's entry in a root list; 0 while in none (dead, or inside a sequence).
    std::uint32_t ticket = 0;
    TweenKind kind = TweenKind::Tweener;
    bool alive = false;
    bool playing = true;
    bool started = false;
    bool completed = false;
    bool explicitStart = false;
    bool independent = false;
    UpdateType updateType = UpdateType::Normal;
    Ease ease = Ease::Linear;
    int loops = 1;
    int completedLoops = 0;
    int createdFrame = 0;
    std::uint32_t parent = kNoParent;
    float duration = 0.0f;
    float position = 0.0f;  // time within the current loop
    std::string id;
    Function<void()> onComplete;
    Function<void()> onKill;
    ValuePlugin value;
    std::string textStart;
    std::string textEnd;
    std::string textShown;
    int textLength = 0;
    std::vector<Step> steps;
};

struct Runtime {
    static Runtime& Get();

    void Init(const TweenSettings& settings);
    const TweenSettings& settings() const { return settings_; }

    // A fresh root tween of `kind`, playing, with the defaults; attaches to the current world.
    std::uint32_t Allocate(TweenKind kind);
    Slot& slot(std::uint32_t index) { return *slots_[index]; }
    Slot* Resolve(std::uint32_t index, std::uint32_t generation);
    Slot* ResolveRoot(std::uint32_t index, std::uint32_t generation);
    Tween HandleOf(const Slot& s) { return Tween(s.index, s.generation); }
    Sequence SequenceOf(std::uint32_t index) { return Sequence(index, slot(index).generation); }

    void SetUpdate(std::uint32_t index, UpdateType type, bool independent);
    void Append(std::uint32_t sequence, Step step);
    void Kill(std::uint32_t index, bool complete);
    void Complete(std::uint32_t index);
    void PauseAll(bool pause);
    void KillAll(bool complete);
    void ManualUpdate(float deltaTime, float unscaledDeltaTime);
    int activeCount() const { return activeCount_; }

  private:
    struct RootEntry {
        std::uint32_t index;
        std::uint32_t ticket;
    };
    // Slots killed while tween code runs keep their storage (a callback may be running from it)
    // until the outermost operation ends; then they go back to the pools.
    class BusyScope {
      public:
        explicit BusyScope(Runtime& runtime) : runtime_(runtime) { ++runtime_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

      private:
        Runtime& runtime_;
    };

    void Attach();
    void DropAll();
    void Grow(TweenKind kind, std::size_t count);
    void AddToRoots(std::uint32_t index);
    void RunPass(UpdateType type, float deltaTime, float unscaledDeltaTime, int frame);
    void RunFramePass(const World::Clock& clock, UpdateType type);
    bool AdvanceBy(std::uint32_t index, float delta);
    bool AdvanceTo(std::uint32_t index, float total);
    bool RenderLoop(std::uint32_t index, float time);
    bool RenderSteps(Slot& sequence, float time, bool atEnd);
    bool StartTweener(Slot& s);
    bool Apply(Slot& s, float progress);
    void Layout(Slot& sequence);
    void Restart(Slot& sequence);
    bool CompleteNow(std::uint32_t index);
    void KillTree(std::uint32_t index);
    void MarkDead(std::uint32_t index);
    void RunOnKill(std::uint32_t index);
    void Clear(Slot& s);
    void Release(std::uint32_t index);
    void Flush();
    int LoopsInside(const Slot& s) const;

    TweenSettings settings_;
    bool initialised_ = false;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::array<std::vector<std::uint32_t>, 2> free_;
    std::array<std::vector<RootEntry>, 4> roots_;
    std::vector<std::uint32_t> pendingFree_;
    std::uint32_t nextTicket_ = 1;
    std::uint64_t worldId_ = 0;
    int busy_ = 0;
    int activeCount_ = 0;
    bool rootsDirty_ = false;
};

}  // namespace Engine::detail
