#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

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
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace Engine
