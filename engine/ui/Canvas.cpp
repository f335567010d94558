/*
 * Fits a root canvas to the screen through its own RectTransform and keeps its place in the event
 * system's sorted list while enabled. Refresh does the fitting and returns early while the screen
 * size matches the cached one, so setters that change the reference zero that cache first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

// The list is sorted on insertion, so a new order needs removal and reinsertion. The canvas lands
// after those of equal order, even if its own order did not change.
void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    if (isActiveAndEnabled()) {
        detail::UnregisterCanvas(this);
        detail::RegisterCanvas(this);
    }
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = resolution;
    screenWidth_ = screenHeight_ = 0;
    Refresh();
}

void Canvas::SetLandscapeReferenceResolution(Vector2 resolution) {
    landscapeReferenceResolution_ = resolution;
    screenWidth_ = screenHeight_ = 0;
    Refresh();
}

void Canvas::Refresh() {
    RectTransform* rect = rectTransform();
    const int width = Screen::width();
    const int height = Screen::height();
    if (!rect || !isRootCanvas() || (width == screenWidth_ && height == screenHeight_)) {
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A square screen keeps the ordinary reference.
    landscape_ = landscapeReferenceResolution_.x > 0.0f && landscapeReferenceResolution_.y > 0.0f &&
                 width > height;
    const Vector2 reference = landscape_ ? landscapeReferenceResolution_ : referenceResolution_;
    // A 1080x1920 reference on a 1920x1080 screen gives min(1.78, 0.5625) = 0.5625, and so a
    // canvas about 3413x1920 units in size.
    scaleFactor_ = std::min(w / reference.x, h / reference.y);
    rect->SetAnchors(Vector2::zero(), Vector2::zero());
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
    rect->SetLocalScale({scaleFactor_, scaleFactor_, 1.0f});
    rect->SetRotation(Quaternion::identity());
    rect->SetPosition({w * 0.5f, h * 0.5f, 0.0f});
}

void Canvas::Awake() {
    if (!rectTransform()) {
        Log::Error("Canvas on '" + gameObject()->name() +
                   "' has a plain Transform; make its object with "
                   "GameObject::CreateWith<RectTransform>");
    }
}

void Canvas::OnEnable() {
    // Forces a new fit even at an unchanged screen size, since the parent or rectangle may have
    // changed while disabled.
    screenWidth_ = screenHeight_ = 0;
    Refresh();
    detail::RegisterCanvas(this);
}

void Canvas::OnDisable() {
    detail::UnregisterCanvas(this);
}

}  // namespace Engine
