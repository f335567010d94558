/*
 * Turns calls on a tween handle into changes to its pool slot, looking the slot up afresh in the
 * shared Runtime each time. Setters and queries accept any live tween, while Pause, Play, Complete
 * and Kill need one without a parent. A failed lookup skips the change, and setters still return
 * the handle, so chains keep working.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenRuntime.h"

namespace Engine::detail {

namespace {

Slot* Find(std::uint32_t index, std::uint32_t generation) {
    return Runtime::Get().Resolve(index, generation);
}

Slot* FindRoot(std::uint32_t index, std::uint32_t generation) {
    return Runtime::Get().ResolveRoot(index, generation);
}

}  // namespace

template <typename Self>
Self TweenOps<Self>::SetId(std::string_view id) const {
    if (Slot* s = Find(index_, generation_)) {
        s->cold->id.assign(id);
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self TweenOps<Self>::SetEase(Ease ease) const {
    if (Slot* s = Find(index_, generation_)) {
        s->ease = ease;
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self TweenOps<Self>::SetLoops(int loops) const {
    if (Slot* s = Find(index_, generation_)) {
        // Zero becomes one play and any negative count becomes -1: 0 gives 1, -5 gives -1, 3 stays
        // 3.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self TweenOps<Self>::SetUpdate(UpdateType type) const {
    if (Slot* s = Find(index_, generation_)) {
        // Root tweens are listed by update type, so the runtime must move the entry; the current
        // time-scale choice is passed back unchanged.
        Runtime::Get().SetUpdate(index_, type, s->independent);
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self TweenOps<Self>::SetUpdate(UpdateType type, bool timeScaleIndependent) const {
    if (Find(index_, generation_)) {
        Runtime::Get().SetUpdate(index_, type, timeScaleIndependent);
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self TweenOps<Self>::SetUpdate(bool timeScaleIndependent) const {
    if (Slot* s = Find(index_, generation_)) {
        // A plain write is enough here, since this flag does not decide which root list holds the
        // tween.
        s->independent = timeScaleIndependent;
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self TweenOps<Self>::OnComplete(Function<void()> callback) const {
    if (Slot* s = Find(index_, generation_)) {
        // Replaces any earlier callback. It runs after the last loop, not after each one.
        s->cold->onComplete = std::move(callback);
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self TweenOps<Self>::OnKill(Function<void()> callback) const {
    if (Slot* s = Find(index_, generation_)) {
        s->cold->onKill = std::move(callback);
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
void TweenOps<Self>::Pause() const {
    if (Slot* s = FindRoot(index_, generation_)) {
        // The root entry and position stay, so Play resumes from the same point.
        s->playing = false;
    }
}

template <typename Self>
void TweenOps<Self>::Play() const {
    if (Slot* s = FindRoot(index_, generation_)) {
        s->playing = true;
    }
}

template <typename Self>
void TweenOps<Self>::Complete() const {
    if (FindRoot(index_, generation_)) {
        Runtime::Get().Complete(index_);
    }
}

template <typename Self>
void TweenOps<Self>::Kill(bool complete) const {
    if (FindRoot(index_, generation_)) {
        Runtime::Get().Kill(index_, complete);
    }
}

template <typename Self>
bool TweenOps<Self>::IsActive() const {
    return Find(index_, generation_) != nullptr;
}

template <typename Self>
bool TweenOps<Self>::IsPlaying() const {
    Runtime& runtime = Runtime::Get();
    Slot* s = Find(index_, generation_);
    // Climbs to the outermost sequence and reads only its flag; a nested tween's own flag is
    // ignored.
    while (s && s->cold->parent != kNoParent) {
        s = &runtime.slot(s->cold->parent);
    }
    return s && s->playing;
}

template <typename Self>
std::string_view TweenOps<Self>::id() const {
    Slot* s = Find(index_, generation_);
    return s ? std::string_view(s->cold->id) : std::string_view();
}

// The member templates are defined in this source file, so both handle types must be instantiated
// here for other files to link.
template class TweenOps<Tween>;
template class TweenOps<Sequence>;

}  // namespace Engine::detail
