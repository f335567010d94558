/*
 * Gives a component a back pointer to its game object and typed lookups through the hierarchy
 * around it. A lookup template passes a function that tests for `T` to a plain search function in
 * detail, then casts what comes back to `T`. The walk itself thus needs no template, and
 * GameObject can stay a mere declaration here.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Transform;

namespace detail {

// Component lookups without GameObject's definition, so that any component header can use them.
using ComponentMatch = bool (*)(const Component*);
// `T` need not derive from Component: an interface that a component also implements can be
// searched for too.
template <typename T>
bool Matches(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}
Component* FindComponent(const GameObject* object, ComponentMatch match);
Component* FindComponentInChildren(const GameObject* object, ComponentMatch match,
                                   bool includeInactive);
void FindComponentsInChildren(const GameObject* object, ComponentMatch match, bool includeInactive,
                              std::vector<Component*>& out);
Component* FindComponentInParent(const GameObject* object, ComponentMatch match);

}  // namespace detail

// Something that sits on a game object and is owned by it.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    template <typename T>
    T* GetComponent() const {
        // The search returns a plain Component, and only a dynamic_cast can reach a `T` that is a
        // separate base of the same object.
        return dynamic_cast<T*>(detail::FindComponent(gameObject_, &detail::Matches<T>));
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return dynamic_cast<T*>(
            detail::FindComponentInChildren(gameObject_, &detail::Matches<T>, includeInactive));
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> found;
        detail::FindComponentsInChildren(gameObject_, &detail::Matches<T>, includeInactive, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) {
            out.push_back(dynamic_cast<T*>(c));
        }
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        return dynamic_cast<T*>(detail::FindComponentInParent(gameObject_, &detail::Matches<T>));
    }

private:
    friend class GameObject;
    // Set when a game object takes the component in, so it is still null inside the component's
    // constructor, where lookups cannot be used yet.
    GameObject* gameObject_ = nullptr;
};

}  // namespace Engine
