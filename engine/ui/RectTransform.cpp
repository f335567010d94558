/*
 * Lays out a UI rectangle against its parent's and passes size changes down the hierarchy. The
 * layout setters go through ChangeLayout, which restores the anchored position and, if the
 * rectangle changed, has the children follow. Each child does the same for its own children, so a
 * branch ends where a rectangle stays equal. Rectangles are computed on demand, so the old one is
 * handed down for children to work out their former offsets.
 */
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

Rect RectTransform::RectOf(const Transform* transform) {
    auto* rectTransform = dynamic_cast<const RectTransform*>(transform);
    return rectTransform ? rectTransform->rect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // A 200 by 100 parent, anchors (0, 0) and (1, 1) and a size delta of (-20, -10) give 180 by
    // 90; a centred pivot then puts the bottom-left corner at (-90, -45).
    Vector2 size = Vector2::Scale(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 anchor = Lerp(anchorMin_, anchorMax_, pivot_);
    return parentRect.min() + Vector2::Scale(parentRect.size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = localPosition();
    return Vector2{local.x, local.y} - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 anchoredPosition) {
    SetLocalXY(AnchorReference(ParentRect()) + anchoredPosition);
}

void RectTransform::SetLocalXY(Vector2 xy) {
    SetLocalPosition({xy.x, xy.y, localPosition().z});
}

template <typename Change>
void RectTransform::ChangeLayout(Change change) {
    Rect parentRect = ParentRect();
    // Must be read before the change, as it is derived from the anchors and pivot about to be
    // replaced.
    Vector2 kept = anchoredPosition();
    Rect previousRect = RectIn(parentRect);
    change();
    SetLocalXY(AnchorReference(parentRect) + kept);
    // A new pivot shifts the rectangle's corner even at the same size, so children follow then
    // too.
    if (RectIn(parentRect) != previousRect) {
        ChildrenFollow(previousRect);
    }
}

void RectTransform::ChildrenFollow(const Rect& previousRect) {
    Rect current = rect();
    for (int i = 0; i < childCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) {
            child->FollowParentRect(previousRect, current);
        }
    }
}

void RectTransform::FollowParentRect(const Rect& previousParentRect, const Rect& parentRect) {
    Vector3 local = localPosition();
    // The parent already has its new rectangle, so anchoredPosition() would give the wrong offset
    // here.
    Vector2 kept = Vector2{local.x, local.y} - AnchorReference(previousParentRect);
    SetLocalXY(AnchorReference(parentRect) + kept);
    Rect previousRect = RectIn(previousParentRect);
    if (RectIn(parentRect) != previousRect) {
        ChildrenFollow(previousRect);
    }
}

void RectTransform::OnParentChanged(Transform* previousParent, bool worldPositionStays) {
    // A null or plain previous parent yields the empty rectangle.
    Rect previousParentRect = RectOf(previousParent);
    if (!worldPositionStays) {
        // Local values are kept, and for a UI element that means its anchored position.
        FollowParentRect(previousParentRect, ParentRect());
        return;
    }
    // The local position is left alone here; only stretched anchors can alter the size, which the
    // children must follow.
    Rect previousRect = RectIn(previousParentRect);
    if (rect() != previousRect) {
        ChildrenFollow(previousRect);
    }
}

void RectTransform::SetAnchorMin(Vector2 anchorMin) {
    ChangeLayout([&] { anchorMin_ = anchorMin; });
}

void RectTransform::SetAnchorMax(Vector2 anchorMax) {
    ChangeLayout([&] { anchorMax_ = anchorMax; });
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    ChangeLayout([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
    });
}

void RectTransform::SetPivot(Vector2 pivot) {
    ChangeLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    ChangeLayout([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    Matrix4x4 toWorld = localToWorldMatrix();
    for (Vector3& corner : corners) {
        corner = toWorld.MultiplyPoint(corner);
    }
}

}  // namespace Engine
