/*
 * Gives a component short calls for its object's transform, physics and colour, and builds tweens
 * and sequences on the same accessors. An axis setter reads the whole vector, swaps one component
 * and writes it back, and many tweens go through those getters and setters at each step. The tween
 * factories return an unregistered tween; it comes under this component's control once it is
 * passed to Sequence, which records the result in the shared list that the pause, resume and kill
 * methods walk. That list shrinks as sequences die, so the killing loops go by index from the end.
 * Colour calls without a property ID prefer the UI graphic and fall back to the renderer's
 * material.
 */
#include "framework/core/Base.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/CustomFadeAll.h"
#include "framework/core/Extensions.h"
#include "framework/core/PauseState.h"

namespace Tessel::Core {

using Engine::Tweens;
using Engine::Vector2;
using Engine::Vector3;

// The function-local static resolves the name on the first call and keeps the ID, so the shader
// system is not asked while globals are still being initialised, and later calls cost no name
// lookup.
int Base::TesselMainColorPropertyID() {
    static const int id = Engine::Shader::PropertyToID("_Color");
    return id;
}

int Base::TesselMainTexturePropertyID() {
    static const int id = Engine::Shader::PropertyToID("_MainTex");
    return id;
}

// --- components ----------------------------------------------------------------------------

Engine::Collider* Base::GetCollider() {
    return GetComponent<Engine::Collider>();
}
Engine::BoxCollider* Base::GetBoxCollider() {
    return GetComponent<Engine::BoxCollider>();
}
Engine::SphereCollider* Base::GetSphereCollider() {
    return GetComponent<Engine::SphereCollider>();
}
Engine::CapsuleCollider* Base::GetCapsuleCollider() {
    return GetComponent<Engine::CapsuleCollider>();
}
// Needs a collider on the object: the result of the lookup is used directly.
void Base::SetColliderTrigger(bool isTrigger) {
    GetCollider()->SetTrigger(isTrigger);
}

// Every anchored-position and rectangle call ends here, so a missing RectTransform shows up as an
// exception naming the object instead of a null access. The type thrown is a plain
// std::logic_error, which is also the base of the NotImplementedException from the colour methods;
// one handler for std::logic_error covers both.
Engine::RectTransform* Base::RequireRect() {
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    if (!rect) {
        throw std::logic_error("\"" + gameObject()->name() + "\" has no layout rectangle");
    }
    return rect;
}

Vector2 Base::GetAnchoredPosition() {
    return RequireRect()->anchoredPosition();
}
float Base::GetAnchoredPositionX() {
    return GetAnchoredPosition().x;
}
float Base::GetAnchoredPositionY() {
    return GetAnchoredPosition().y;
}
void Base::SetAnchoredPosition(Vector2 position) {
    RequireRect()->SetAnchoredPosition(position);
}
// Read, replace one component, write back: from (10, 20), x = 5 gives (5, 20). Both halves use the
// virtual whole-vector calls, so a subclass that overrides SetAnchoredPosition sees the
// single-axis changes too.
void Base::SetAnchoredPositionX(float x) {
    SetAnchoredPosition(NewSetX(GetAnchoredPosition(), x));
}
void Base::SetAnchoredPositionY(float y) {
    SetAnchoredPosition(NewSetY(GetAnchoredPosition(), y));
}
Vector2 Base::GetRectSize() {
    return RequireRect()->sizeDelta();
}
void Base::SetRectSize(Vector2 size) {
    RequireRect()->SetSizeDelta(size);
}
float Base::GetRectHeight() {
    return GetRectSize().y;
}
// Keeps the width, since the size is read in full first and only y is replaced.
void Base::SetRectHeight(float height) {
    SetRectSize(NewSetY(GetRectSize(), height));
}
float Base::GetRectWidth() {
    return GetRectSize().x;
}
void Base::SetRectWidth(float width) {
    SetRectSize(NewSetX(GetRectSize(), width));
}

Engine::Rigidbody* Base::GetRigidbody() {
    return GetComponent<Engine::Rigidbody>();
}
// Needs a rigid body on the object, as does the collision detection setter below; neither tests
// the lookup.
void Base::SetRigidbodyKinematic(bool isKinematic) {
    GetRigidbody()->SetKinematic(isKinematic);
}
void Base::SetRigidbodyCollisionDetection(Engine::CollisionDetectionMode mode) {
    GetRigidbody()->SetCollisionDetectionMode(mode);
}

void Base::SetParent(Engine::Transform* parent) {
    transform()->SetParent(parent, true);
}
void Base::Unparent() {
    transform()->SetParent(nullptr);
}
void Base::SetSiblingIndex(int index) {
    transform()->SetSiblingIndex(index);
}

// --- transform -----------------------------------------------------------------------------

Vector3 Base::GetPosition() {
    return transform()->position();
}
float Base::GetPositionX() {
    return GetPosition().x;
}
float Base::GetPositionY() {
    return GetPosition().y;
}
float Base::GetPositionZ() {
    return GetPosition().z;
}
Vector3 Base::GetLocalPosition() {
    return transform()->localPosition();
}
float Base::GetLocalPositionX() {
    return GetLocalPosition().x;
}
float Base::GetLocalPositionY() {
    return GetLocalPosition().y;
}
float Base::GetLocalPositionZ() {
    return GetLocalPosition().z;
}
Engine::Quaternion Base::GetRotation() {
    return transform()->rotation();
}
Engine::Quaternion Base::GetLocalRotation() {
    return transform()->localRotation();
}
Vector3 Base::GetEulerRotation() {
    return transform()->eulerAngles();
}
Vector3 Base::GetLocalEulerRotation() {
    return transform()->localEulerAngles();
}
float Base::GetRotationX() {
    return GetEulerRotation().x;
}
float Base::GetRotationY() {
    return GetEulerRotation().y;
}
float Base::GetRotationZ() {
    return GetEulerRotation().z;
}
float Base::GetLocalRotationX() {
    return GetLocalEulerRotation().x;
}
float Base::GetLocalRotationY() {
    return GetLocalEulerRotation().y;
}
float Base::GetLocalRotationZ() {
    return GetLocalEulerRotation().z;
}
Vector3 Base::GetScale() {
    return transform()->localScale();
}
float Base::GetScaleX() {
    return GetScale().x;
}
float Base::GetScaleY() {
    return GetScale().y;
}
float Base::GetScaleZ() {
    return GetScale().z;
}

void Base::SetPosition(Vector3 position) {
    transform()->SetPosition(position);
}
// The other two axes are read again on every call, so changes made to them in the meantime
// survive. The axis setters for local position, rotation and scale follow the same pattern.
void Base::SetPositionX(float x) {
    SetPosition(NewSetX(GetPosition(), x));
}
void Base::SetPositionY(float y) {
    SetPosition(NewSetY(GetPosition(), y));
}
void Base::SetPositionZ(float z) {
    SetPosition(NewSetZ(GetPosition(), z));
}
void Base::SetLocalPosition(Vector3 localPosition) {
    transform()->SetLocalPosition(localPosition);
}
void Base::SetLocalPositionX(float x) {
    SetLocalPosition(NewSetX(GetLocalPosition(), x));
}
void Base::SetLocalPositionY(float y) {
    SetLocalPosition(NewSetY(GetLocalPosition(), y));
}
void Base::SetLocalPositionZ(float z) {
    SetLocalPosition(NewSetZ(GetLocalPosition(), z));
}
void Base::SetRotation(Engine::Quaternion rotation) {
    transform()->SetRotation(rotation);
}
void Base::SetRotation(Vector3 eulerAngles) {
    transform()->SetEulerAngles(eulerAngles);
}
void Base::SetLocalRotation(Engine::Quaternion rotation) {
    transform()->SetLocalRotation(rotation);
}
void Base::SetLocalRotation(Vector3 eulerAngles) {
    transform()->SetLocalEulerAngles(eulerAngles);
}
// NewSetX yields a Vector3, which selects the Euler overload of SetRotation, not the quaternion
// one. The value is therefore in the units of GetEulerRotation and replaces that angle; it is not
// added to it.
void Base::SetRotationX(float x) {
    SetRotation(NewSetX(GetEulerRotation(), x));
}
void Base::SetRotationY(float y) {
    SetRotation(NewSetY(GetEulerRotation(), y));
}
void Base::SetRotationZ(float z) {
    SetRotation(NewSetZ(GetEulerRotation(), z));
}
void Base::SetLocalRotationX(float x) {
    SetLocalRotation(NewSetX(GetLocalEulerRotation(), x));
}
void Base::SetLocalRotationY(float y) {
    SetLocalRotation(NewSetY(GetLocalEulerRotation(), y));
}
void Base::SetLocalRotationZ(float z) {
    SetLocalRotation(NewSetZ(GetLocalEulerRotation(), z));
}
void Base::SetScale(Vector3 scale) {
    transform()->SetLocalScale(scale);
}
void Base::SetScale(float scale) {
    SetScale(Vector3(scale, scale, scale));
}
void Base::SetScale(float x, float y, float z) {
    SetScale(Vector3(x, y, z));
}
void Base::SetScaleX(float x) {
    SetScale(NewSetX(GetScale(), x));
}
void Base::SetScaleY(float y) {
    SetScale(NewSetY(GetScale(), y));
}
void Base::SetScaleZ(float z) {
    SetScale(NewSetZ(GetScale(), z));
}

// --- sequence registry ---------------------------------------------------------------------

Base::~Base() {
    // By now the subclass part is gone and virtual calls would reach only Base's versions, so this
    // uses the private walk directly. It must finish before the list is destroyed, because each
    // on-kill callback erases from that list through the captured this.
    KillRegistered(false);
}

void Base::OnDisable() {
    // Goes through the virtual method, so a subclass that overrides KillSequences also has its
    // version run on disable.
    KillSequences(false);
}

void Base::OnDestroy() {
    subscriptions.Clear();
}

// Every entry is alive: the on-kill callback that Sequence installs takes a sequence out of the
// list as it dies, whoever kills it.
void Base::ValidateSequences() const {
#if GULPO_CHECKS_ON
    // Counting every entry against the whole list is quadratic in the number of sequences; the
    // cost is paid only in builds with GULPO_CHECKS_ON.
    for (const Engine::Sequence& s : sequences) {
        GULPO_CHECK(s.IsActive(), "a dead sequence is still registered");
        GULPO_CHECK(std::count(sequences.begin(), sequences.end(), s) == 1,
                    "a sequence is registered twice");
    }
#endif
}

// Appends the tweens one after another, so steps passed together run in turn; effects that should
// overlap need separate calls, as in FadeAll. The returned handle is the same one that is
// registered, and the caller can give it an id afterwards to address it by name. Inside this class
// the bare name Sequence means this method, hence the Engine:: qualifier on the type.
Engine::Sequence Base::Sequence(std::initializer_list<Engine::Tween> tweens) {
    ValidateSequences();
    Engine::Sequence sequence = Tweens::NewSequence();
    // The layer is read once, when the sequence is built; moving the object to another layer later
    // does not change the update mode of sequences it already has.
    if (gameObject()->layer() == Engine::LayerMask::NameToLayer("UI")) {
        sequence.SetUpdate(true);
    }
    for (const Engine::Tween& tween : tweens) {
        sequence.Append(tween);
    }
    // The callback captures a copy of the handle and removes whichever entry equals it, not a
    // stored index, since indices shift whenever another sequence dies. It also captures this, so
    // the sequence must not outlive the component.
    sequence.OnKill([this, sequence] { std::erase(sequences, sequence); });
    sequences.push_back(sequence);
    return sequence;
}

void Base::PauseSequence(std::string_view id) {
    // Ids need not be unique: the loop does not stop at the first match, so all sequences sharing
    // the id are paused. An empty id is refused before the comparison and selects nothing.
    for (const Engine::Sequence& s : sequences) {
        if (!id.empty() && s.id() == id) {
            s.Pause();
        }
    }
}

void Base::PauseSequences() {
    for (const Engine::Sequence& s : sequences) {
        s.Pause();
    }
}

void Base::ResumeSequence(std::string_view id) {
    // Matches the same way as PauseSequence, so a pause by id is undone for the whole group that
    // shares it.
    for (const Engine::Sequence& s : sequences) {
        if (!id.empty() && s.id() == id) {
            s.Play();
        }
    }
}

void Base::ResumeSequences() {
    for (const Engine::Sequence& s : sequences) {
        s.Play();
    }
}

// From the end, so that the entries still to visit keep their indices while entries go.
void Base::KillSequence(std::string_view id, bool complete) {
    ValidateSequences();
    for (std::size_t i = sequences.size(); i-- > 0;) {
        // Killing one sequence can run callbacks that kill others, which may leave the index past
        // the end. With three entries, if killing the last also removes the other two, indices 1
        // and 0 are skipped here instead of being read.
        if (i >= sequences.size()) {
            continue;
        }
        // A copy, not a reference: the erase below would invalidate a reference into the vector
        // before Kill is called on it.
        Engine::Sequence s = sequences[i];
        if (!id.empty() && s.id() == id) {
            // Leaves the registry before it is killed, so a callback that runs during the kill no
            // longer finds this entry through ContainsSequence, and can start a successor under
            // the same id. The on-kill callback then finds nothing left to erase, which is
            // harmless to the list.
            sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
            s.Kill(complete);
        }
    }
}

void Base::KillSequences(bool complete) {
    ValidateSequences();
    KillRegistered(complete);
}

// A completion callback may start a new sequence of this component while the walk runs; that
// one stays registered. Entries whose kill did not take them out go too.
void Base::KillRegistered(bool complete) {
    for (std::size_t i = sequences.size(); i-- > 0;) {
        // The size is read again at each step because the on-kill callbacks shrink the list during
        // the walk. For entries a, b, c the indices go 2, 1, 0, and the removal of c does not move
        // a or b.
        if (i < sequences.size()) {
            Engine::Sequence s = sequences[i];
            s.Kill(complete);
        }
    }
    // Filters on activity instead of clearing the list, so that a live sequence started by a
    // callback keeps its entry and can still be paused or killed later.
    std::erase_if(sequences, [](const Engine::Sequence& s) { return !s.IsActive(); });
}

bool Base::ContainsSequence(std::string_view id) {
    return !id.empty() && std::any_of(sequences.begin(), sequences.end(),
                                      [id](const Engine::Sequence& s) { return s.id() == id; });
}

// Answers whether anything is registered, not whether anything moves: pausing does not touch the
// list, so a component with only paused sequences still returns true.
bool Base::IsAnySequenceRunning() {
    ValidateSequences();
    return !sequences.empty();
}

// The interval is itself a small sequence made without the registry. KillSequences reaches it only
// through a registered sequence it was appended to, so pass it to Sequence; the same holds for
// OnFinish.
Engine::Tween Base::Delay(float delay) {
    return Tweens::NewSequence().AppendInterval(delay);
}

Engine::Tween Base::OnFinish(Engine::Function<void()> tweenCallback) {
    return Tweens::NewSequence().AppendCallback(std::move(tweenCallback));
}

// --- tweens --------------------------------------------------------------------------------

Engine::Tween Base::Move(Vector3 endValue, float duration) {
    // The accessors capture this, so the tween must not run after the component is gone. Passing
    // it to Sequence ensures that, as the destructor kills what is registered.
    return Tweens::To([this] { return GetPosition(); }, [this](Vector3 v) { SetPosition(v); },
                      endValue, duration);
}
// Each step sets only x and takes y and z as they are at that moment, so MoveX and MoveY can run
// side by side in separate sequences, whereas Move writes all three axes.
Engine::Tween Base::MoveX(float endValue, float duration) {
    return Tweens::To([this] { return GetPositionX(); }, [this](float v) { SetPositionX(v); },
                      endValue, duration);
}
Engine::Tween Base::MoveY(float endValue, float duration) {
    return Tweens::To([this] { return GetPositionY(); }, [this](float v) { SetPositionY(v); },
                      endValue, duration);
}
Engine::Tween Base::MoveZ(float endValue, float duration) {
    return Tweens::To([this] { return GetPositionZ(); }, [this](float v) { SetPositionZ(v); },
                      endValue, duration);
}
Engine::Tween Base::MoveLocal(Vector3 endValue, float duration) {
    return Tweens::To([this] { return GetLocalPosition(); },
                      [this](Vector3 v) { SetLocalPosition(v); }, endValue, duration);
}
Engine::Tween Base::MoveLocalX(float endValue, float duration) {
    return Tweens::To([this] { return GetLocalPositionX(); },
                      [this](float v) { SetLocalPositionX(v); }, endValue, duration);
}
Engine::Tween Base::MoveLocalY(float endValue, float duration) {
    return Tweens::To([this] { return GetLocalPositionY(); },
                      [this](float v) { SetLocalPositionY(v); }, endValue, duration);
}
Engine::Tween Base::MoveLocalZ(float endValue, float duration) {
    return Tweens::To([this] { return GetLocalPositionZ(); },
                      [this](float v) { SetLocalPositionZ(v); }, endValue, duration);
}
Engine::Tween Base::MoveAnchored(Vector2 endValue, float duration) {
    // Resolved now and captured, so a non-UI object throws when the tween is built, not during its
    // first step.
    Engine::RectTransform* rect = RequireRect();
    return Tweens::To([rect] { return rect->anchoredPosition(); },
                      [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, endValue, duration);
}
Engine::Tween Base::MoveAnchoredX(float endValue, float duration) {
    // Called only for its exception: the accessors below would otherwise throw from inside a
    // running tween.
    RequireRect();
    return Tweens::To([this] { return GetAnchoredPositionX(); },
                      [this](float v) { SetAnchoredPositionX(v); }, endValue, duration);
}
Engine::Tween Base::MoveAnchoredY(float endValue, float duration) {
    RequireRect();
    return Tweens::To([this] { return GetAnchoredPositionY(); },
                      [this](float v) { SetAnchoredPositionY(v); }, endValue, duration);
}

Engine::Tween Base::Rotate(Engine::Quaternion endValue, float duration) {
    return Tweens::To([this] { return GetRotation(); },
                      [this](Engine::Quaternion q) { SetRotation(q); }, endValue, duration);
}
// Takes Euler angles and goes through ToEuler, while the quaternion overload interpolates with the
// general To; the argument type alone decides which is used.
Engine::Tween Base::Rotate(Vector3 endValue, float duration) {
    return Tweens::ToEuler([this] { return GetEulerRotation(); },
                           [this](Vector3 e) { SetRotation(e); }, endValue, duration);
}
// Unlike MoveX, this tweens all three angles. The other two end values are fixed when the tween is
// built: at (10, 20, 30), RotateX(90) heads for (90, 20, 30), even if y has changed by the time it
// starts. RotateY, RotateZ and the local variants work alike.
Engine::Tween Base::RotateX(float endValue, float duration) {
    return Rotate(NewSetX(GetEulerRotation(), endValue), duration);
}
Engine::Tween Base::RotateY(float endValue, float duration) {
    return Rotate(NewSetY(GetEulerRotation(), endValue), duration);
}
Engine::Tween Base::RotateZ(float endValue, float duration) {
    return Rotate(NewSetZ(GetEulerRotation(), endValue), duration);
}
Engine::Tween Base::RotateLocal(Engine::Quaternion endValue, float duration) {
    return Tweens::To([this] { return GetLocalRotation(); },
                      [this](Engine::Quaternion q) { SetLocalRotation(q); }, endValue, duration);
}
Engine::Tween Base::RotateLocal(Vector3 endValue, float duration) {
    return Tweens::ToEuler([this] { return GetLocalEulerRotation(); },
                           [this](Vector3 e) { SetLocalRotation(e); }, endValue, duration);
}
Engine::Tween Base::RotateLocalX(float endValue, float duration) {
    return RotateLocal(NewSetX(GetLocalEulerRotation(), endValue), duration);
}
Engine::Tween Base::RotateLocalY(float endValue, float duration) {
    return RotateLocal(NewSetY(GetLocalEulerRotation(), endValue), duration);
}
Engine::Tween Base::RotateLocalZ(float endValue, float duration) {
    return RotateLocal(NewSetZ(GetLocalEulerRotation(), endValue), duration);
}

Engine::Tween Base::Scale(Vector3 endValue, float duration) {
    return Tweens::To([this] { return GetScale(); }, [this](Vector3 v) { SetScale(v); }, endValue,
                      duration);
}
Engine::Tween Base::Scale(float endValue, float duration) {
    return Scale(Vector3(endValue, endValue, endValue), duration);
}
// Tweens one axis through SetScaleX, so the others stay free for tweens of their own; Scale drives
// all three together.
Engine::Tween Base::ScaleX(float endValue, float duration) {
    return Tweens::To([this] { return GetScaleX(); }, [this](float v) { SetScaleX(v); }, endValue,
                      duration);
}
Engine::Tween Base::ScaleY(float endValue, float duration) {
    return Tweens::To([this] { return GetScaleY(); }, [this](float v) { SetScaleY(v); }, endValue,
                      duration);
}
Engine::Tween Base::ScaleZ(float endValue, float duration) {
    return Tweens::To([this] { return GetScaleZ(); }, [this](float v) { SetScaleZ(v); }, endValue,
                      duration);
}

Engine::Tween Base::DoRectHeight(float endValue, float duration) {
    Engine::RectTransform* rect = RequireRect();
    // The width in the end value is the one at build time, and each step writes the full size.
    // From (200, 50), DoRectHeight(80) heads for (200, 80), so a width change made while it runs
    // is overwritten. DoRectWidth mirrors this with the height.
    Vector2 end(rect->sizeDelta().x, endValue);
    return Tweens::To([rect] { return rect->sizeDelta(); },
                      [rect](Vector2 v) { rect->SetSizeDelta(v); }, end, duration);
}
Engine::Tween Base::DoRectWidth(float endValue, float duration) {
    Engine::RectTransform* rect = RequireRect();
    Vector2 end(endValue, rect->sizeDelta().y);
    return Tweens::To([rect] { return rect->sizeDelta(); },
                      [rect](Vector2 v) { rect->SetSizeDelta(v); }, end, duration);
}

// --- colour --------------------------------------------------------------------------------

Engine::Graphic* Base::FindGraphic() {
    // May return null; callers take that as the cue to try the renderer.
    return GetComponent<Engine::Graphic>();
}

// Used by the overloads that take a property ID. These never look at a UI graphic, so on an object
// with only a graphic they throw.
Engine::Renderer* Base::RequireRenderer() {
    auto* renderer = GetComponent<Engine::Renderer>();
    if (!renderer) {
        throw NotImplementedException("\"" + gameObject()->name() + "\" has no renderer");
    }
    return renderer;
}

namespace {

// Re-reads the colour at each step and replaces only its alpha, so a change to red, green or blue
// during the fade is kept.
Engine::Tween FadeGraphic(Engine::Graphic* g, float endValue, float duration) {
    return Tweens::To([g] { return g->color().a; },
                      [g](float a) { g->SetColor(NewSetAlpha(g->color(), a)); }, endValue,
                      duration);
}

}  // namespace

Engine::Tween Base::Fade(float endValue, float duration) {
    if (Engine::Graphic* g = FindGraphic()) {
        return FadeGraphic(g, endValue, duration);
    }
    // Tested here, although RequireRenderer would throw as well, so that the error names the
    // operation and mentions both kinds of component it accepts. The other colour methods without
    // a property ID do the same.
    if (GetComponent<Engine::Renderer>()) {
        return Fade(endValue, duration, TesselMainColorPropertyID());
    }
    throw NotImplementedException("Fade needs a UI graphic or a renderer on \"" +
                                  gameObject()->name() + "\"");
}

Engine::Tween Base::Fade(float endValue, float duration, int propertyID) {
    // The material is fetched once and held by the tween. If the renderer is given another
    // material meanwhile, the tween goes on writing to the one captured here.
    Engine::Material* m = RequireRenderer()->material();
    return Tweens::To([m, propertyID] { return m->GetColor(propertyID).a; },
                      [m, propertyID](float a) {
                          m->SetColor(propertyID, NewSetAlpha(m->GetColor(propertyID), a));
                      },
                      endValue, duration);
}

// Drives all four channels, alpha included, so running it together with Fade on the same target
// makes both write the alpha.
Engine::Tween Base::Color(Engine::Color endValue, float duration) {
    if (Engine::Graphic* g = FindGraphic()) {
        return Tweens::To([g] { return g->color(); }, [g](Engine::Color c) { g->SetColor(c); },
                          endValue, duration);
    }
    if (GetComponent<Engine::Renderer>()) {
        return Color(endValue, duration, TesselMainColorPropertyID());
    }
    throw NotImplementedException("Color needs a UI graphic or a renderer on \"" +
                                  gameObject()->name() + "\"");
}

Engine::Tween Base::Color(Engine::Color endValue, float duration, int propertyID) {
    Engine::Material* m = RequireRenderer()->material();
    return Tweens::To([m, propertyID] { return m->GetColor(propertyID); },
                      [m, propertyID](Engine::Color c) { m->SetColor(propertyID, c); }, endValue,
                      duration);
}

// Gathers the graphics first, then starts one sequence for each so that they fade together. Every
// one of them is registered, so KillSequences stops the whole fade.
void Base::FadeAll(float endValue, float duration, Engine::Ease ease,
                   Engine::Function<void()> onFinish) {
    std::vector<Engine::Graphic*> graphics;
    for (Engine::Text* text : GetComponentsInChildren<Engine::Text>()) {
        graphics.push_back(text);
    }
    for (Engine::Image* image : GetComponentsInChildren<Engine::Image>()) {
        graphics.push_back(image);
    }
    for (Engine::Graphic* g : graphics) {
        // A CustomFadeAll on the graphic's own object replaces the target for that graphic alone:
        // with endValue 1 and a fade of 0.6 it ends at 0.6 while its siblings reach 1.
        auto* custom = g->gameObject()->GetComponent<CustomFadeAll>();
        float target = custom ? custom->fade : endValue;
        Sequence({FadeGraphic(g, target, duration).SetEase(ease)});
    }
    // Waits in a sequence of its own, independent of the graphics found, which is why the callback
    // also comes when there are none. Being registered, it dies with the fades if the component is
    // disabled before the time is up, and onFinish is then not called. The default null function
    // is tested when the step runs.
    Sequence({Delay(duration), OnFinish([onFinish = std::move(onFinish)] {
                  if (onFinish) {
                      onFinish();
                  }
              })});
}

float Base::GetFade() {
    if (Engine::Graphic* g = FindGraphic()) {
        return g->color().a;
    }
    if (GetComponent<Engine::Renderer>()) {
        return GetFade(TesselMainColorPropertyID());
    }
    throw NotImplementedException("GetFade needs a UI graphic or a renderer on \"" +
                                  gameObject()->name() + "\"");
}

float Base::GetFade(int propertyID) {
    return GetColor(propertyID).a;
}

void Base::SetFade(float fade) {
    if (Engine::Graphic* g = FindGraphic()) {
        g->SetColor(NewSetAlpha(g->color(), fade));
        return;
    }
    if (GetComponent<Engine::Renderer>()) {
        SetFade(fade, TesselMainColorPropertyID());
        return;
    }
    throw NotImplementedException("SetFade needs a UI graphic or a renderer on \"" +
                                  gameObject()->name() + "\"");
}

// Keeps red, green and blue: (1, 0.5, 0, 1) with a fade of 0.25 becomes (1, 0.5, 0, 0.25).
void Base::SetFade(float fade, int propertyID) {
    SetColor(NewSetAlpha(GetColor(propertyID), fade), propertyID);
}

Engine::Color Base::GetColor() {
    if (Engine::Graphic* g = FindGraphic()) {
        return g->color();
    }
    if (GetComponent<Engine::Renderer>()) {
        return GetColor(TesselMainColorPropertyID());
    }
    throw NotImplementedException("GetColor needs a UI graphic or a renderer on \"" +
                                  gameObject()->name() + "\"");
}

Engine::Color Base::GetColor(int propertyID) {
    // Asks the renderer for its material on every call, unlike the tweens, which hold on to the
    // one they started with.
    return RequireRenderer()->material()->GetColor(propertyID);
}

void Base::SetColor(Engine::Color color) {
    if (Engine::Graphic* g = FindGraphic()) {
        g->SetColor(color);
        return;
    }
    if (GetComponent<Engine::Renderer>()) {
        SetColor(color, TesselMainColorPropertyID());
        return;
    }
    throw NotImplementedException("SetColor needs a UI graphic or a renderer on \"" +
                                  gameObject()->name() + "\"");
}

void Base::SetColor(Engine::Color color, int propertyID) {
    RequireRenderer()->material()->SetColor(propertyID, color);
}

// Immediate counterpart of FadeAll, but with the same alpha for every graphic: CustomFadeAll is
// not consulted. Running fades are not stopped and will write over the value at their next step.
void Base::SetFadeAll(float value) {
    for (Engine::Text* text : GetComponentsInChildren<Engine::Text>()) {
        text->SetColor(NewSetAlpha(text->color(), value));
    }
    for (Engine::Image* image : GetComponentsInChildren<Engine::Image>()) {
        image->SetColor(NewSetAlpha(image->color(), value));
    }
}

// --- activation and delayed actions --------------------------------------------------------

void Base::Activate() {
    gameObject()->SetActive(true);
}
void Base::Deactivate() {
    gameObject()->SetActive(false);
}

// Real time that passes while the game is paused is not counted either: a screen's show or hide
// waits under "Tap to continue" as its tweens do.
Engine::RoutineHandle Base::DelayAction(float delay, Engine::Function<void()> action,
                                        bool timeIndependent) {
    float remaining = delay;
    // The lambda is mutable because it counts down its own copy of the remaining time between
    // steps. Returning true asks for another step, false ends the routine.
    return StartRoutine([remaining, timeIndependent, action = std::move(action)]() mutable {
        // Zero still counts as waiting, so the action runs one step after the time is used up.
        // With a delay of 0.05 and steps of 0.02 the remainder goes 0.03, 0.01, -0.01, and the
        // fourth step acts; with a delay of 0 the first step only subtracts and the second acts.
        if (remaining >= 0.0f) {
            // Scaled time needs no pause test of its own here; on real time a paused step
            // subtracts nothing but still returns true, so the wait resumes where it stopped.
            if (!timeIndependent) {
                remaining -= Engine::Time::deltaTime();
            } else if (!PauseState::IsPaused()) {
                remaining -= Engine::Time::unscaledDeltaTime();
            }
            return true;
        }
        // Called without a null test, so pass a callable action.
        action();
        return false;
    });
}

}  // namespace Tessel::Core
