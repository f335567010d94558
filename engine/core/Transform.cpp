/*
 * Works out world placement from parent-relative values on each request and edits the object tree.
 * Nothing is cached: reads recurse up to the root, and the world setters convert into the parent's
 * space before storing. A child's parent pointer and its entry in the parent's child list must
 * agree, so SetParent changes both. Order among parentless transforms is left to the GameObject.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    Quaternion world = q.normalized();
    // World rotation is parent times local, so the parent's inverse goes on the left; a world yaw
    // of 90 degrees under a parent yawed 30 stores 60.
    localRotation_ =
        parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint(p);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Moving under a descendant would close a loop, and the walks up the parents would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) {
        return;
    }
    // Read before relinking, because these are computed through the old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    Transform* previousParent = parent_;

    if (parent_) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent of 2 stores 3; a parent scale near zero cannot be
        // divided out, so the world value is stored unchanged.
        auto safeDivide = [](float a, float b) { return std::abs(b) < 1e-9f ? a : a / b; };
        localScale_ = {safeDivide(worldScale.x, parentScale.x),
                       safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)};
    }
    OnParentChanged(previousParent, worldPositionStays);
    gameObject()->OnHierarchyChanged(wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        return gameObject()->RootIndex();
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject()->SetRootIndex(index);
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The index counts the siblings left after the removal: moving A to 1 in A, B, C gives B, A,
    // C.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    // Without a slash, find returns npos and head is the whole path. The first child with a
    // matching name is followed, and a later namesake is not tried when the rest of the path fails
    // there.
    std::string_view head = path.substr(0, path.find('/'));
    for (Transform* child : children_) {
        if (child->gameObject()->name() == head) {
            return head.size() == path.size() ? child : child->Find(path.substr(head.size() + 1));
        }
    }
    return nullptr;
}

}  // namespace Engine
