#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"

namespace Engine {

namespace {

enum class PointerAction : std::uint8_t { Down, Move, Up };

struct QueuedPointerEvent {
    PointerAction action;
    Vector2 position;
};

// More than a frame's worth even for a fast finger; moves in a row are merged first anyway.
constexpr int kQueueCapacity = 256;
constexpr int kReservedCanvases = 16;
constexpr int kReservedGraphics = 1024;
constexpr int kReservedDepth = 64;

// The UI state of the current world. Targets are kept as transforms and only used after they
// are found again on the pressed graphic's chain of parents: the pressed graphic is dropped
// as soon as it is disabled or its object deactivated or destroyed, so nothing here can point
// at an object that no longer exists.
struct UiContext {
    std::uint64_t worldId = 0;
    std::vector<Canvas*> canvases;   // by sortingOrder, then by the order they were enabled
    std::vector<Graphic*> graphics;  // every enabled graphic of the world, in no order
    std::vector<Transform*> chainA;  // scratch for comparing drawing order
    std::vector<Transform*> chainB;
    std::array<QueuedPointerEvent, kQueueCapacity> queue{};
    int queued = 0;
    bool overflowReported = false;

    PointerEventData data;
    Graphic* pressGraphic = nullptr;
    Transform* pressTarget = nullptr;
    Transform* clickTarget = nullptr;
    Transform* dragTarget = nullptr;
    bool pressed = false;
    Vector2 position;
    int downFrame = -1;
    int upFrame = -1;
    float dragThreshold = 10.0f;
};

UiContext& State() {
    static UiContext context;
    return context;
}

void Dispatch(std::uint64_t worldId);

// The context if it belongs to the current world, without taking it over.
UiContext* Bound() {
    World* world = World::TryCurrent();
    UiContext& context = State();
    return world && world->id() == context.worldId ? &context : nullptr;
}

// The context for the current world, reset and hooked into its frame the first time.
UiContext* Bind() {
    World* world = World::TryCurrent();
    if (!world) {
        return nullptr;
    }
    UiContext& context = State();
    if (context.worldId != world->id()) {
        float threshold = context.dragThreshold;
        context = UiContext{};
        context.dragThreshold = threshold;
        context.worldId = world->id();
        context.canvases.reserve(kReservedCanvases);
        context.graphics.reserve(kReservedGraphics);
        context.chainA.reserve(kReservedDepth);
        context.chainB.reserve(kReservedDepth);
        std::uint64_t id = world->id();
        world->AddSystem(FramePhase::Input, [id] { Dispatch(id); });
    }
    return &context;
}

// --- finding targets -----------------------------------------------------------------------

bool Receives(Component* component) {
    GameObject* object = component->gameObject();
    if (!object->activeInHierarchy() || object->isDestroyed()) {
        return false;
    }
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    return !behaviour || behaviour->isActiveAndEnabled();
}

template <typename Handler>
bool HasHandler(const GameObject* object) {
    for (const auto& component : object->components()) {
        if (dynamic_cast<Handler*>(component.get()) && Receives(component.get())) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with a handler of this kind.
template <typename Handler>
Transform* FindHandler(Graphic* graphic) {
    for (Transform* t = graphic ? graphic->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<Handler>(t->gameObject())) {
            return t;
        }
    }
    return nullptr;
}

// Handlers may add components or (de)activate objects; indices keep the walk valid, and each
// call is guarded so that one throwing handler does not end the frame.
template <typename Handler, typename Call>
void Execute(Transform* target, Call call) {
    if (!target) {
        return;
    }
    GameObject* object = target->gameObject();
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component* component = object->components()[i].get();
        auto* handler = dynamic_cast<Handler*>(component);
        if (handler && Receives(component)) {
            detail::Guard([&] { call(*handler); });
        }
    }
}

// The top-most canvas at or above `graphic`, whose order places the graphic among canvases.
Canvas* RootCanvasOf(const Graphic* graphic) {
    Canvas* root = nullptr;
    for (Transform* t = graphic->transform(); t; t = t->parent()) {
        if (Canvas* canvas = t->gameObject()->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

int CanvasRank(const UiContext& context, const Canvas* canvas) {
    auto it = std::find(context.canvases.begin(), context.canvases.end(), canvas);
    return it == context.canvases.end() ? -1 : static_cast<int>(it - context.canvases.begin());
}

void ChainFromRoot(Transform* t, std::vector<Transform*>& chain) {
    chain.clear();
    for (; t; t = t->parent()) {
        chain.push_back(t);
    }
    std::reverse(chain.begin(), chain.end());
}

// Within one canvas a parent draws before its children and earlier siblings before later ones.
bool DrawnAfter(UiContext& context, Transform* a, Transform* b) {
    ChainFromRoot(a, context.chainA);
    ChainFromRoot(b, context.chainB);
    const auto& pa = context.chainA;
    const auto& pb = context.chainB;
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) {
        ++i;
    }
    if (i == pa.size()) {
        return false;  // a is b or an ancestor of b
    }
    if (i == pb.size()) {
        return true;
    }
    return pa[i]->GetSiblingIndex() > pb[i]->GetSiblingIndex();
}

// Tests every enabled graphic and orders only the few that are hit, so a screen full of
// graphics costs one rectangle test each.
Graphic* RaycastAll(UiContext& context, Vector2 screenPosition) {
    Graphic* best = nullptr;
    int bestRank = -1;
    for (Graphic* graphic : context.graphics) {
        if (!graphic->raycastTarget() || !graphic->Raycast(screenPosition)) {
            continue;
        }
        int rank = CanvasRank(context, RootCanvasOf(graphic));
        if (rank < 0) {
            continue;  // not on an enabled canvas: not drawn, not hit
        }
        if (!best || rank > bestRank ||
            (rank == bestRank && DrawnAfter(context, graphic->transform(), best->transform()))) {
            best = graphic;
            bestRank = rank;
        }
    }
    return best;
}

// --- the press, drag and release of the one pointer ----------------------------------------

// A target found at the press, if it still sits on the pressed graphic's chain.
Transform* Live(const UiContext& context, Transform* target) {
    if (!context.pressGraphic || !target) {
        return nullptr;
    }
    for (Transform* t = context.pressGraphic->transform(); t; t = t->parent()) {
        if (t == target) {
            return t;
        }
    }
    return nullptr;
}

GameObject* ObjectOf(Transform* t) {
    return t ? t->gameObject() : nullptr;
}

void Prepare(UiContext& context, Graphic* hit) {
    PointerEventData& data = context.data;
    context.pressTarget = Live(context, context.pressTarget);
    context.clickTarget = Live(context, context.clickTarget);
    context.dragTarget = Live(context, context.dragTarget);
    data.pointerPress = ObjectOf(context.pressTarget);
    data.pointerDrag = ObjectOf(context.dragTarget);
    data.rawPointerPress = context.pressGraphic ? context.pressGraphic->gameObject() : nullptr;
    data.pointerCurrentRaycast = hit;
    data.position = context.position;
}

void Release(UiContext& context);

void Press(UiContext& context, Vector2 position) {
    if (context.pressed) {
        Release(context);
    }
    context.pressed = true;
    context.downFrame = Time::frameCount();
    context.position = position;
    Graphic* hit = RaycastAll(context, position);
    context.pressGraphic = hit;
    context.pressTarget = FindHandler<IPointerDownHandler>(hit);
    Transform* pressHandler = context.pressTarget;
    if (!context.pressTarget) {
        context.pressTarget = FindHandler<IPointerClickHandler>(hit);
    }
    context.clickTarget = FindHandler<IPointerClickHandler>(hit);
    context.dragTarget = FindHandler<IDragHandler>(hit);

    PointerEventData& data = context.data;
    data.delta = Vector2::zero();
    data.pressPosition = position;
    data.dragging = false;
    data.eligibleForClick = true;
    Prepare(context, hit);
    Execute<IPointerDownHandler>(pressHandler,
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(context.data); });
}

void Move(UiContext& context, Vector2 position) {
    PointerEventData& data = context.data;
    data.delta = position - context.position;
    context.position = position;
    if (!context.pressed || data.delta == Vector2::zero()) {
        return;
    }
    Prepare(context, nullptr);
    if (!context.dragTarget) {
        return;
    }
    if (!data.dragging) {
        float moved = Vector2::Distance(position, data.pressPosition);
        if (moved < context.dragThreshold) {
            return;
        }
        Execute<IBeginDragHandler>(context.dragTarget,
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(context.data); });
        data.dragging = true;
    }
    // A drag that belongs to another object (a scrolling panel under a button) takes the press
    // away: the button is released and will not see a click.
    if (context.pressTarget && context.pressTarget != context.dragTarget) {
        Execute<IPointerUpHandler>(context.pressTarget,
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(context.data); });
        context.pressTarget = nullptr;
        data.pointerPress = nullptr;
        data.eligibleForClick = false;
    }
    Prepare(context, nullptr);
    Execute<IDragHandler>(context.dragTarget, [&](IDragHandler& h) { h.OnDrag(context.data); });
}

void Release(UiContext& context) {
    PointerEventData& data = context.data;
    Graphic* hit = RaycastAll(context, context.position);
    Prepare(context, hit);
    Transform* pressTarget = context.pressTarget;
    Transform* clickTarget = context.clickTarget;
    Transform* dragTarget = data.dragging ? context.dragTarget : nullptr;
    bool click = data.eligibleForClick && clickTarget &&
                 FindHandler<IPointerClickHandler>(hit) == clickTarget;

    Execute<IPointerUpHandler>(pressTarget,
                               [&](IPointerUpHandler& h) { h.OnPointerUp(context.data); });
    if (click) {
        Prepare(context, hit);
        Execute<IPointerClickHandler>(Live(context, clickTarget), [&](IPointerClickHandler& h) {
            h.OnPointerClick(context.data);
        });
    }
    if (dragTarget) {
        Prepare(context, hit);
        Execute<IEndDragHandler>(Live(context, dragTarget),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(context.data); });
    }
    context.pressed = false;
    context.upFrame = Time::frameCount();
    context.pressGraphic = nullptr;
    context.pressTarget = context.clickTarget = context.dragTarget = nullptr;
    data.pointerPress = data.rawPointerPress = data.pointerDrag = nullptr;
    data.pointerCurrentRaycast = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

void Handle(UiContext& context, const QueuedPointerEvent& event) {
    switch (event.action) {
        case PointerAction::Down:
            Press(context, event.position);
            break;
        case PointerAction::Move:
            Move(context, event.position);
            break;
        case PointerAction::Up:
            if (!context.pressed) {
                context.position = event.position;
                break;
            }
            // A release away from the last move drags there first.
            Move(context, event.position);
            Release(context);
            break;
    }
}

void Dispatch(std::uint64_t worldId) {
    UiContext* context = Bound();
    if (!context || context->worldId != worldId) {
        return;
    }
    for (Canvas* canvas : context->canvases) {
        canvas->Refresh();
    }
    // A handler may queue more input; it is handled in this same pass. A press keeps the
    // pointer down for at least one frame: a release queued behind it, and everything after,
    // waits for the next frame, or code that polls the button would never see a quick tap.
    int handled = 0;
    for (; handled < context->queued; ++handled) {
        const QueuedPointerEvent& event = context->queue[handled];
        if (event.action == PointerAction::Up && context->downFrame == Time::frameCount()) {
            break;
        }
        Handle(*context, event);
    }
    std::copy(context->queue.begin() + handled, context->queue.begin() + context->queued,
              context->queue.begin());
    context->queued -= handled;
}

void Enqueue(PointerAction action, Vector2 position) {
    UiContext* context = Bind();
    if (!context) {
        return;
    }
    if (action == PointerAction::Move && context->queued > 0 &&
        context->queue[context->queued - 1].action == PointerAction::Move) {
        context->queue[context->queued - 1].position = position;
        return;
    }
    if (context->queued == kQueueCapacity) {
        if (!context->overflowReported) {
            Log::Warning(
                "pointer input: more events in one frame than the queue holds; the rest "
                "of this frame's events are dropped");
            context->overflowReported = true;
        }
        return;
    }
    context->queue[context->queued++] = {action, position};
}

}  // namespace

// --- public API ----------------------------------------------------------------------------

void Input::PointerDown(Vector2 screenPosition) {
    Enqueue(PointerAction::Down, screenPosition);
}
void Input::PointerMove(Vector2 screenPosition) {
    Enqueue(PointerAction::Move, screenPosition);
}
void Input::PointerUp(Vector2 screenPosition) {
    Enqueue(PointerAction::Up, screenPosition);
}

bool Input::GetMouseButton(int button) {
    const UiContext* context = Bound();
    return button == 0 && context && context->pressed;
}

bool Input::GetMouseButtonDown(int button) {
    const UiContext* context = Bound();
    return button == 0 && context && context->downFrame == Time::frameCount();
}

bool Input::GetMouseButtonUp(int button) {
    const UiContext* context = Bound();
    return button == 0 && context && context->upFrame == Time::frameCount();
}

Vector2 Input::mousePosition() {
    const UiContext* context = Bound();
    return context ? context->position : Vector2::zero();
}

Graphic* EventSystem::Raycast(Vector2 screenPosition) {
    UiContext* context = Bound();
    return context ? RaycastAll(*context, screenPosition) : nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
    UiContext* context = Bound();
    return context && RaycastAll(*context, context->position) != nullptr;
}

float EventSystem::pixelDragThreshold() {
    return State().dragThreshold;
}

void EventSystem::SetPixelDragThreshold(float pixels) {
    State().dragThreshold = pixels;
}

namespace detail {

void RegisterCanvas(Canvas* canvas) {
    UiContext* context = Bind();
    if (!context) {
        return;
    }
    auto& canvases = context->canvases;
    auto at = std::upper_bound(
        canvases.begin(), canvases.end(), canvas->sortingOrder(),
        [](int order, const Canvas* other) { return order < other->sortingOrder(); });
    canvases.insert(at, canvas);
}

void UnregisterCanvas(const Canvas* canvas) {
    if (UiContext* context = Bound()) {
        std::erase(context->canvases, canvas);
    }
}

void RegisterGraphic(Graphic* graphic) {
    if (UiContext* context = Bind()) {
        context->graphics.push_back(graphic);
    }
}

void UnregisterGraphic(const Graphic* graphic) {
    UiContext* context = Bound();
    if (!context) {
        return;
    }
    auto& graphics = context->graphics;
    if (auto it = std::find(graphics.begin(), graphics.end(), graphic); it != graphics.end()) {
        *it = graphics.back();
        graphics.pop_back();
    }
    if (context->pressGraphic == graphic) {
        context->pressGraphic = nullptr;
        context->pressTarget = context->clickTarget = context->dragTarget = nullptr;
        context->data.pointerPress = context->data.rawPointerPress = nullptr;
        context->data.pointerDrag = nullptr;
    }
    if (context->data.pointerCurrentRaycast == graphic) {
        context->data.pointerCurrentRaycast = nullptr;
    }
}

}  // namespace detail

}  // namespace Engine
