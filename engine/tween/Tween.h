#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Function.h"
#include "engine/tween/Ease.h"

namespace Engine {

// Which of the frame's passes advances a tween (see World::Step). Manual tweens advance only
// through Tweens::ManualUpdate.
enum class UpdateType : std::uint8_t { Normal, Late, Fixed, Manual };

class Tween;
class Sequence;

namespace detail {

struct Runtime;

// The operations every tween handle offers. A handle is a slot index and a generation: once the
// tween is killed its slot is reused under a new generation, so an old handle turns into a
// harmless no-op whose IsActive() is false.
template <typename Self>
class TweenOps {
public:
    // Exact, case-sensitive; empty for a dead tween.
    Self SetId(std::string_view id) const;
    Self SetEase(Ease ease) const;
    // Plays the tween `loops` times (-1: forever), each loop restarting from its start.
    Self SetLoops(int loops) const;
    Self SetUpdate(UpdateType type) const;
    Self SetUpdate(UpdateType type, bool timeScaleIndependent) const;
    // Time-scale independent tweens advance on unscaled real time.
    Self SetUpdate(bool timeScaleIndependent) const;
    Self OnComplete(Function<void()> callback) const;
    // Runs once when the tween dies, however it dies: auto-kill at completion, Kill, KillAll.
    Self OnKill(Function<void()> callback) const;

    // Pause, Play, Complete and Kill act on tweens that are not inside a sequence; a tween
    // inside a sequence follows its sequence.
    void Pause() const;
    void Play() const;
    // Brings the tween to its end (a sequence runs its remaining callbacks on the way), runs
    // its on-complete callback and kills it. Tweens that loop forever have no end: no effect.
    void Complete() const;
    // Stops the tween where it is (or, when `complete`, at its end; one that loops forever just
    // stops); the on-kill callback runs before Kill returns, also from inside a tween callback.
    void Kill(bool complete = false) const;

    bool IsActive() const;
    // Active, not paused, and (inside a sequence) its outermost sequence not paused either.
    bool IsPlaying() const;
    // Valid until the id is set again or the tween dies.
    std::string_view id() const;

    friend bool operator==(const TweenOps& a, const TweenOps& b) = default;

protected:
    TweenOps() = default;
    TweenOps(std::uint32_t index, std::uint32_t generation)
        : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;

    friend class Engine::Tween;
    friend class Engine::Sequence;
    friend struct Runtime;
};

}  // namespace detail

// A handle to a tweener or a sequence. Default-constructed handles refer to nothing.
class Tween : public detail::TweenOps<Tween> {
public:
    Tween() = default;

private:
    using TweenOps::TweenOps;
    friend struct detail::Runtime;
    friend class Sequence;
};

}  // namespace Engine
