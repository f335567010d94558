#pragma once

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace Engine {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle; the pivot is a fraction of this one.
// anchoredPosition is the pivot's offset from the anchor point (the anchors blended by the pivot
// when they are apart), and sizeDelta is what the rectangle adds to the span of its anchors.
//
// The local position of the Transform is the single stored truth for where the pivot is, so
// moving the object through the Transform API and through the anchored position agree. When the
// anchors, the pivot, the size, the parent's rectangle or the parent itself change, the local
// position is moved so that the anchored position stays what it was, as UI designers expect.
// A RectTransform whose parent is not one lays out against an empty rectangle at the origin.
class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchorMin);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchorMax);
    // Both anchors at once, e.g. ({0, 0}, {1, 1}) to stretch over the parent.
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 anchoredPosition);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 sizeDelta);

    // The rectangle in local space, relative to the pivot. Only stretched anchors make it
    // depend on the parent's rectangle, which spares the walk up the hierarchy otherwise.
    Rect rect() const { return RectIn(anchorMin_ == anchorMax_ ? Rect{} : ParentRect()); }
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

protected:
    void OnParentChanged(Transform* previousParent, bool worldPositionStays) override;

private:
    static Rect RectOf(const Transform* transform);
    Rect ParentRect() const { return RectOf(parent()); }
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void SetLocalXY(Vector2 xy);
    template <typename Change>
    void ChangeLayout(Change change);
    void ChildrenFollow(const Rect& previousRect);
    void FollowParentRect(const Rect& previousParentRect, const Rect& parentRect);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace Engine
