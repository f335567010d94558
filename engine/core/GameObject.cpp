/*
 * Creates game objects, keeps their active flags in step with the hierarchy and runs hooks when
 * those flags change. SetActive and OnHierarchyChanged follow one pattern: refresh the flags of
 * the whole subtree first, then run activation or deactivation only if this object's state in the
 * hierarchy flipped. While the world is building, activation is only marked as pending, but
 * deactivation still runs at once. The root list and the destroy queue belong to World and are
 * edited here directly. The searches at the end back Component's lookup templates.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), transform_(transform.get()) {
    // The transform is also the first component, so it is owned and searched like the others while
    // transform_ merely points at it.
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return CreateWithTransform(std::move(name), std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name,
                                            std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), std::move(transform)));
    // The world takes ownership; the caller gets a plain pointer that it must not delete.
    return World::Current().Adopt(std::move(object));
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) {
        return;
    }
    // The whole subtree is flagged at once, but only its top is queued. After destroying A, a call
    // for its child B returns early, as B is already flagged.
    std::vector<Transform*> stack{object->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->destroyPending_ = true;
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
    object->world_->pendingDestroy_.push_back(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (object) {
        // The flag goes on the topmost ancestor, so passing a child keeps its entire tree.
        object->transform_->root()->gameObject()->dontDestroyOnLoad_ = true;
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    // Under an inactive parent activeInHierarchy_ stays false whatever activeSelf_ becomes, so
    // neither branch below runs. The new activeSelf_ counts once the parent is active.
    RefreshActiveInHierarchy();
    if (wasActive && !activeInHierarchy_) {
        RunDeactivation();
    } else if (!wasActive && activeInHierarchy_) {
        if (world_->isBuilding()) {
            world_->MarkPendingActivation(this);
        } else {
            RunActivation();
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer and the list entry come before BringUp, so hooks run from there can already
    // use gameObject() and find this component.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    if (!behaviour) {
        return;
    }
    world_->RegisterBehaviour(behaviour);
    if (world_->isBuilding()) {
        world_->MarkPendingActivation(this);
    } else {
        World::BringUp(behaviour);
    }
}

// Takes the active state from before the move, to compare with the refreshed one. Moving from one
// parent to another leaves the root list alone; an object that loses its parent becomes the last
// root.
void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
    bool hasParent = transform_->parent() != nullptr;
    if (hasParent && isRoot_) {
        std::erase(world_->roots_, this);
        isRoot_ = false;
    } else if (!hasParent && !isRoot_) {
        world_->roots_.push_back(this);
        isRoot_ = true;
    }
    RefreshActiveInHierarchy();
    if (wasActiveInHierarchy && !activeInHierarchy_) {
        RunDeactivation();
    } else if (!wasActiveInHierarchy && activeInHierarchy_) {
        if (world_->isBuilding()) {
            world_->MarkPendingActivation(this);
        } else {
            RunActivation();
        }
    }
}

// Goes from the top down, because each child reads its parent's fresh flag. It runs no hooks, so
// the subtree is consistent before the first one sees it.
void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    for (Transform* child : transform_->children_) {
        child->gameObject()->RefreshActiveInHierarchy();
    }
}

// Hooks may add components, reparent or deactivate objects: every step re-reads the lists and
// re-checks the state instead of trusting what it saw before.
void GameObject::RunActivation() {
    // Stops at a child that is switched off itself, or that an earlier hook in this walk has
    // switched off, and so skips its subtree.
    if (!activeInHierarchy_) {
        return;
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get())) {
            World::BringUp(behaviour);
        }
    }
    for (std::size_t i = 0; i < transform_->children_.size(); ++i) {
        transform_->children_[i]->gameObject()->RunActivation();
    }
}

void GameObject::RunDeactivation() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get())) {
            // Routines are stopped for disabled behaviours as well, since disabling a component
            // alone leaves its routines running.
            world_->StopRoutinesOf(behaviour);
            World::BringDown(behaviour);
        }
    }
    for (std::size_t i = 0; i < transform_->children_.size(); ++i) {
        GameObject* child = transform_->children_[i]->gameObject();
        // A hook may have made the child active again during this walk; it must then not be
        // brought down.
        if (!child->activeInHierarchy_) {
            child->RunDeactivation();
        }
    }
}

// For an object that is not a root this gives the length of the list, not -1.
int GameObject::RootIndex() const {
    auto it = std::find(world_->roots_.begin(), world_->roots_.end(), this);
    return static_cast<int>(it - world_->roots_.begin());
}

void GameObject::SetRootIndex(int index) {
    auto& roots = world_->roots_;
    std::erase(roots, this);
    // The object is already out of the list, so the index counts among the others. With roots A,
    // B, C, moving A to 5 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

void GameObject::SendCollisionEnter(const Collision& collision) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        // Read afresh for each component, so a behaviour that an earlier hook disabled gets no
        // call.
        if (b && b->enabledState_) {
            detail::Guard([&] { b->OnCollisionEnter(collision); });
        }
    }
}

void GameObject::SendTriggerEnter(Collider& other) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (b && b->enabledState_) {
            detail::Guard([&] { b->OnTriggerEnter(other); });
        }
    }
}

namespace detail {

Component* FindComponent(const GameObject* object, ComponentMatch match) {
    for (const auto& c : object->components()) {
        if (match(c.get())) {
            return c.get();
        }
    }
    return nullptr;
}

Component* FindComponentInChildren(const GameObject* object, ComponentMatch match,
                                   bool includeInactive) {
    // An inactive object has no active descendants, so the whole branch can be skipped.
    if (!includeInactive && !object->activeInHierarchy()) {
        return nullptr;
    }
    if (Component* c = FindComponent(object, match)) {
        return c;
    }
    Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        if (Component* c =
                FindComponentInChildren(t->GetChild(i)->gameObject(), match, includeInactive)) {
            return c;
        }
    }
    return nullptr;
}

// Adds to `out` without clearing it, parents before their children.
void FindComponentsInChildren(const GameObject* object, ComponentMatch match, bool includeInactive,
                              std::vector<Component*>& out) {
    if (!includeInactive && !object->activeInHierarchy()) {
        return;
    }
    for (const auto& c : object->components()) {
        if (match(c.get())) {
            out.push_back(c.get());
        }
    }
    Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        FindComponentsInChildren(t->GetChild(i)->gameObject(), match, includeInactive, out);
    }
}

// Starts with the object itself and ignores active flags, so an inactive ancestor can match.
Component* FindComponentInParent(const GameObject* object, ComponentMatch match) {
    for (Transform* t = object->transform(); t; t = t->parent()) {
        if (Component* c = FindComponent(t->gameObject(), match)) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace detail

}  // namespace Engine
