#pragma once

#include "engine/tween/Tween.h"

namespace Engine {

// Plays its steps one after another. Steps are added before the sequence first plays (the frame
// it was made in) and not once it is itself a step of another sequence. A tweener step reads its
// start value when the sequence reaches it; a callback at time t runs in the frame in which the
// sequence's time reaches t, in step order, so a callback at the end runs before the sequence
// completes. Sequences ease linearly unless given another ease, which then bends the time of
// the whole sequence.
class Sequence : public detail::TweenOps<Sequence> {
public:
    Sequence() = default;

    // `tween` becomes a step: it must be fresh (not started, not in a sequence). A tween that
    // loops forever plays once inside a sequence.
    Sequence Append(Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(Function<void()> callback) const;

    operator Tween() const { return Tween(index_, generation_); }

private:
    using TweenOps::TweenOps;
    friend struct detail::Runtime;
};

}  // namespace Engine
