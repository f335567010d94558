/*
 * Builds tweens in the shared runtime's slots and returns handles to them. The factories for
 * values, angles and texts differ only in what they pack into the value access; they meet in one
 * helper that allocates a slot, sets its duration and stores the access. A factory that takes a
 * getter leaves the start to be read later, while one given a start value passes no getter and
 * marks the start as explicit. The remaining calls forward to the same runtime, which holds all
 * the state, so nothing is kept here.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/tween/TweenRuntime.h"

namespace Engine {

namespace {

using detail::Runtime;

// Fills a freshly allocated slot and returns it by reference. The reference stays good even if the
// pools grow later, because slots live in chunks that never move.
template <typename Access>
detail::Slot& MakeTweener(Access access, float duration, bool explicitStart) {
    Runtime& runtime = Runtime::Get();
    detail::Slot& s = runtime.slot(runtime.Allocate(detail::TweenKind::Tweener));
    // Goes through SetDuration so that the duration and its inverse agree: 0.5 stores 0.5 and 2,
    // while -1 stores 0 and 0, a zero-length tween.
    detail::SetDuration(s, duration);
    s.explicitStart = explicitStart;
    // The exact type of `access` picks the union member and the valueKind tag, so an EulerAccess
    // must arrive as itself and not as its Vector3 base.
    detail::EmplaceValue(s, std::move(access));
    return s;
}

// `start` counts only with `explicitStart`; otherwise it is a placeholder until the getter is
// read.
template <typename T>
Tween MakeValueTween(Function<T()> getter, Function<void(T)> setter, T start, T end, float duration,
                     bool explicitStart) {
    // Aggregate initialisation follows the field order of ValueAccess, setter first and getter
    // last, not this function's parameter order.
    detail::ValueAccess<T> access{std::move(setter), start, end, std::move(getter)};
    return Runtime::Get().HandleOf(MakeTweener(std::move(access), duration, explicitStart));
}

Tween MakeEulerTween(Function<Vector3()> getter, Function<void(Vector3)> setter, Vector3 start,
                     Vector3 end, float duration, bool explicitStart) {
    detail::EulerAccess access;
    access.getter = std::move(getter);
    access.setter = std::move(setter);
    access.start = start;
    // The requested angles go to `target`, not `end`: the end depends on the start, which may not
    // be known yet.
    access.target = end;
    return Runtime::Get().HandleOf(MakeTweener(std::move(access), duration, explicitStart));
}

Tween MakeTextTween(Function<std::string()> getter, Function<void(const std::string&)> setter,
                    std::string_view start, std::string_view end, float duration,
                    bool explicitStart) {
    detail::Slot& s = MakeTweener(detail::TextAccess{std::move(setter), std::move(getter)},
                                  duration, explicitStart);
    // The characters are copied into the slot's own strings, so the caller's views need to last
    // only for this call.
    s.cold->textStart.assign(start);
    s.cold->textEnd.assign(end);
    return Runtime::Get().HandleOf(s);
}

}  // namespace

void Tweens::Init(const TweenSettings& settings) {
    Runtime::Get().Init(settings);
}

const TweenSettings& Tweens::settings() {
    // A reference to the runtime's own settings, not a snapshot: a later Init shows through it.
    return Runtime::Get().settings();
}

Tween Tweens::To(Function<float()> getter, Function<void(float)> setter, float endValue,
                 float duration) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), {}, endValue, duration,
                                 false);
}

Tween Tweens::To(Function<Vector2()> getter, Function<void(Vector2)> setter, Vector2 endValue,
                 float duration) {
    return MakeValueTween<Vector2>(std::move(getter), std::move(setter), {}, endValue, duration,
                                   false);
}

Tween Tweens::To(Function<Vector3()> getter, Function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
    return MakeValueTween<Vector3>(std::move(getter), std::move(setter), {}, endValue, duration,
                                   false);
}

Tween Tweens::To(Function<Quaternion()> getter, Function<void(Quaternion)> setter,
                 Quaternion endValue, float duration) {
    return MakeValueTween<Quaternion>(std::move(getter), std::move(setter), {}, endValue, duration,
                                      false);
}

Tween Tweens::To(Function<Color()> getter, Function<void(Color)> setter, Color endValue,
                 float duration) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), {}, endValue, duration,
                                 false);
}

Tween Tweens::ToEuler(Function<Vector3()> getter, Function<void(Vector3)> setter, Vector3 endAngles,
                      float duration) {
    return MakeEulerTween(std::move(getter), std::move(setter), {}, endAngles, duration, false);
}

Tween Tweens::ToText(Function<std::string()> getter, Function<void(const std::string&)> setter,
                     std::string_view endText, float duration) {
    return MakeTextTween(std::move(getter), std::move(setter), {}, endText, duration, false);
}

Tween Tweens::FromTo(float startValue, float endValue, float duration,
                     Function<void(float)> setter) {
    // The type is spelled out because T cannot be deduced from a null getter.
    return MakeValueTween<float>(nullptr, std::move(setter), startValue, endValue, duration, true);
}

Tween Tweens::FromTo(Vector2 startValue, Vector2 endValue, float duration,
                     Function<void(Vector2)> setter) {
    return MakeValueTween<Vector2>(nullptr, std::move(setter), startValue, endValue, duration,
                                   true);
}

Tween Tweens::FromTo(Vector3 startValue, Vector3 endValue, float duration,
                     Function<void(Vector3)> setter) {
    return MakeValueTween<Vector3>(nullptr, std::move(setter), startValue, endValue, duration,
                                   true);
}

Tween Tweens::FromTo(Quaternion startValue, Quaternion endValue, float duration,
                     Function<void(Quaternion)> setter) {
    return MakeValueTween<Quaternion>(nullptr, std::move(setter), startValue, endValue, duration,
                                      true);
}

Tween Tweens::FromTo(Color startValue, Color endValue, float duration,
                     Function<void(Color)> setter) {
    return MakeValueTween<Color>(nullptr, std::move(setter), startValue, endValue, duration, true);
}

Tween Tweens::FromToEuler(Vector3 startAngles, Vector3 endAngles, float duration,
                          Function<void(Vector3)> setter) {
    // The end is still taken the shortest way from the given start: 0 to 350 on an axis turns to
    // -10.
    return MakeEulerTween(nullptr, std::move(setter), startAngles, endAngles, duration, true);
}

Tween Tweens::FromToText(std::string_view startText, std::string_view endText, float duration,
                         Function<void(const std::string&)> setter) {
    return MakeTextTween(nullptr, std::move(setter), startText, endText, duration, true);
}

Sequence Tweens::NewSequence() {
    Runtime& runtime = Runtime::Get();
    // The slot gets no value access or duration here; a new sequence has no steps until they are
    // appended.
    return runtime.SequenceOf(runtime.Allocate(detail::TweenKind::Sequence));
}

void Tweens::PauseAll() {
    Runtime::Get().PauseAll(true);
}
void Tweens::PlayAll() {
    Runtime::Get().PauseAll(false);
}
void Tweens::SetHeld(bool held) {
    Runtime::Get().SetHeld(held);
}
bool Tweens::held() {
    return Runtime::Get().held();
}
void Tweens::KillAll(bool complete) {
    Runtime::Get().KillAll(complete);
}

void Tweens::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    // Both deltas are passed on because the choice between them is made per tween: at half speed a
    // caller would give 0.01 and 0.02.
    Runtime::Get().ManualUpdate(deltaTime, unscaledDeltaTime);
}

int Tweens::ActiveCount() {
    // Reads a counter the runtime keeps, so asking costs no walk over the slots.
    return Runtime::Get().activeCount();
}

}  // namespace Engine
