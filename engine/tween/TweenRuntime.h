#pragma once

// The machinery behind the tween handles: pools, the frame passes and the rules of playing.
// Internal to the tween module.

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"

namespace Engine::detail {

enum class TweenKind : std::uint8_t { Tweener, Sequence };

constexpr std::uint32_t kNoParent = UINT32_MAX;

enum class ValueKind : std::uint8_t {
    None,
    Float,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Euler,
    Text
};

// The setter leads: it is what every frame touches, next to the slot's other hot fields.
template <typename T>
struct ValueAccess {
    Function<void(T)> setter;
    T start{};
    T end{};
    Function<T()> getter;
};

// The end is worked out from the start when the tween starts: each axis the shortest way.
struct EulerAccess : ValueAccess<Vector3> {
    Vector3 target{};
};

// The texts themselves live in the slot, whose strings keep their capacity between tweens.
struct TextAccess {
    Function<void(const std::string&)> setter;
    Function<std::string()> getter;
};

// Tagged by Slot::valueKind; a std::variant would keep its tag behind the largest alternative,
// a cache line away from the rest of what a frame reads.
union ValueStorage {
    ValueStorage() {}
    ~ValueStorage() {}
    ValueAccess<float> asFloat;
    ValueAccess<Vector2> asVector2;
    ValueAccess<Vector3> asVector3;
    ValueAccess<Quaternion> asQuaternion;
    ValueAccess<Color> asColor;
    EulerAccess asEuler;
    TextAccess asText;
};

struct Step {
    enum class Kind : std::uint8_t { Tween, Interval, Callback };
    Kind kind = Kind::Interval;
    bool reached = false;  // a callback ran in the current loop
    float start = 0.0f;
    float duration = 0.0f;
    std::uint32_t child = 0;
    Function<void()> callback;
};

// What a frame of steady play does not read, kept apart so that the slots stay dense.
struct SlotCold {
    std::uint32_t parent = kNoParent;
    Function<void()> onComplete;
    Function<void()> onKill;
    std::string id;
    std::string textStart;
    std::string textEnd;
    std::string textShown;
    int textLength = 0;
    std::vector<Step> steps;
};

// What a frame reads comes first; a float tweener's frame stays within its first two cache lines.
struct Slot {
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot();

    std::uint32_t index = 0;  // its own place in the pool
    std::uint32_t generation = 1;
    // Matches the slot's entry in a root list; 0 while in none (dead, or inside a sequence).
    std::uint32_t ticket = 0;
    TweenKind kind = TweenKind::Tweener;
    ValueKind valueKind = ValueKind::None;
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
    float duration = 0.0f;
    float inverseDuration = 0.0f;  // 0 for a zero-length tween
    float position = 0.0f;         // time within the current loop
    ValueStorage value;
    SlotCold* cold = nullptr;
};

inline void SetDuration(Slot& s, float duration) {
    s.duration = duration > 0.0f ? duration : 0.0f;
    s.inverseDuration = s.duration > 0.0f ? 1.0f / s.duration : 0.0f;
}

// Calls `visit` with the slot's value access, whatever its type; nothing for a sequence.
template <typename Visitor>
void VisitValue(Slot& s, Visitor&& visit) {
    switch (s.valueKind) {
        case ValueKind::Float:
            visit(s.value.asFloat);
            break;
        case ValueKind::Vector2:
            visit(s.value.asVector2);
            break;
        case ValueKind::Vector3:
            visit(s.value.asVector3);
            break;
        case ValueKind::Quaternion:
            visit(s.value.asQuaternion);
            break;
        case ValueKind::Color:
            visit(s.value.asColor);
            break;
        case ValueKind::Euler:
            visit(s.value.asEuler);
            break;
        case ValueKind::Text:
            visit(s.value.asText);
            break;
        case ValueKind::None:
            break;
    }
}

void ClearValue(Slot& s);

template <typename Access>
void EmplaceValue(Slot& s, Access&& access) {
    using A = std::decay_t<Access>;
    ClearValue(s);
    if constexpr (std::is_same_v<A, ValueAccess<float>>) {
        new (&s.value.asFloat) A(std::forward<Access>(access));
        s.valueKind = ValueKind::Float;
    } else if constexpr (std::is_same_v<A, ValueAccess<Vector2>>) {
        new (&s.value.asVector2) A(std::forward<Access>(access));
        s.valueKind = ValueKind::Vector2;
    } else if constexpr (std::is_same_v<A, ValueAccess<Vector3>>) {
        new (&s.value.asVector3) A(std::forward<Access>(access));
        s.valueKind = ValueKind::Vector3;
    } else if constexpr (std::is_same_v<A, ValueAccess<Quaternion>>) {
        new (&s.value.asQuaternion) A(std::forward<Access>(access));
        s.valueKind = ValueKind::Quaternion;
    } else if constexpr (std::is_same_v<A, ValueAccess<Color>>) {
        new (&s.value.asColor) A(std::forward<Access>(access));
        s.valueKind = ValueKind::Color;
    } else if constexpr (std::is_same_v<A, EulerAccess>) {
        new (&s.value.asEuler) A(std::forward<Access>(access));
        s.valueKind = ValueKind::Euler;
    } else {
        static_assert(std::is_same_v<A, TextAccess>);
        new (&s.value.asText) A(std::forward<Access>(access));
        s.valueKind = ValueKind::Text;
    }
}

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
    void SetHeld(bool held);
    bool held() const { return held_; }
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
    bool AdvanceBy(Slot& s, float delta);
    bool AdvanceTo(Slot& s, float total);
    bool RenderLoop(Slot& s, float time);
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
    // Slots live in chunks that never move, so references stay valid while the pools grow.
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<std::unique_ptr<SlotCold[]>> coldChunks_;
    std::vector<Slot*> slots_;
    std::array<std::vector<std::uint32_t>, 2> free_;
    std::array<std::vector<RootEntry>, 4> roots_;
    std::vector<std::uint32_t> pendingFree_;
    std::uint32_t nextTicket_ = 1;
    std::uint64_t worldId_ = 0;
    std::uint32_t attachment_ = 0;
    int busy_ = 0;
    int activeCount_ = 0;
    bool rootsDirty_ = false;
    bool held_ = false;
};

}  // namespace Engine::detail
