/*
 * Adds tweens, pauses and callbacks to a sequence whose steps live in the tween runtime, reached
 * through the handle's index and generation. Each call first checks that the sequence may still
 * change, then builds one step and hands it to the runtime. A refused call logs an error and
 * leaves the sequence as it was. Either way the same handle comes back, so calls can be chained.
 */
#include "engine/tween/Sequence.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenRuntime.h"

namespace Engine {

namespace {

// A sequence takes steps only until it first plays and only while it is not itself a step: its
// layout is fixed from then on.
detail::Slot* Editable(std::uint32_t index, std::uint32_t generation, const char* operation) {
    detail::Slot* s = detail::Runtime::Get().Resolve(index, generation);
    // The null test must stay first, since the later tests read through the slot.
    const char* problem = !s           ? "the sequence is not active"
                          : s->started ? "the sequence has already started"
                          : s->cold->parent != detail::kNoParent
                              ? "the sequence is inside another one"
                              : nullptr;
    if (problem) {
        Log::Error(std::string("Sequence::") + operation + " ignored: " + problem);
        return nullptr;
    }
    return s;
}

}  // namespace

Sequence Sequence::Append(Tween tween) const {
    if (!Editable(index_, generation_, "Append")) {
        return *this;
    }
    detail::Slot* child = detail::Runtime::Get().Resolve(tween.index_, tween.generation_);
    // A sequence converts to a Tween with its own index, so appending it to itself arrives here
    // and is caught by comparing indices.
    const char* problem = !child                   ? "the tween is not active"
                          : tween.index_ == index_ ? "a sequence cannot contain itself"
                          : child->cold->parent != detail::kNoParent
                              ? "the tween is already in a sequence"
                          : child->started ? "the tween has already started"
                                           : nullptr;
    if (problem) {
        Log::Error(std::string("Sequence::Append ignored: ") + problem);
        return *this;
    }
    detail::Step step;
    step.kind = detail::Step::Kind::Tween;
    // The step refers to the child by slot index alone, without the generation.
    step.child = tween.index_;
    detail::Runtime::Get().Append(index_, std::move(step));
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (Editable(index_, generation_, "AppendInterval")) {
        detail::Step step;
        step.kind = detail::Step::Kind::Interval;
        // Negative lengths become 0, and so does NaN, because its comparison is false.
        step.duration = seconds > 0.0f ? seconds : 0.0f;
        detail::Runtime::Get().Append(index_, std::move(step));
    }
    return *this;
}

Sequence Sequence::AppendCallback(Function<void()> callback) const {
    if (Editable(index_, generation_, "AppendCallback")) {
        detail::Step step;
        step.kind = detail::Step::Kind::Callback;
        step.callback = std::move(callback);
        detail::Runtime::Get().Append(index_, std::move(step));
    }
    return *this;
}

}  // namespace Engine
