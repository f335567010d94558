#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Collider;
struct Collision;
class World;

// A named node of the scene: active flag, layer, one transform and a list of components it owns.
// Objects are created in the current world, which owns them; `Destroy` removes one at the end
// of the frame.
class GameObject {
public:
    // A new active root object with a plain Transform.
    static GameObject* Create(std::string name = "GameObject");
    // A new active root object whose transform is a `T` (a RectTransform for UI objects).
    template <typename T>
    static GameObject* CreateWith(std::string name) {
        return CreateWithTransform(std::move(name), std::make_unique<T>());
    }
    // Deferred to the end of the frame; the object and its children get OnDisable and OnDestroy.
    static void Destroy(GameObject* object);
    // Keeps a root object (and its children) when another scene is loaded.
    static void DontDestroyOnLoad(GameObject* object);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: the hooks of the whole subtree run inside this call.
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    Transform* transform() const { return transform_; }
    bool isDestroyed() const { return destroyPending_; }
    bool survivesSceneLoad() const { return dontDestroyOnLoad_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
    }

    // Depth-first from this object; inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (int i = 0; i < transform_->childCount(); ++i) {
            if (T* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(
                    includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    // Appends to `out` in depth-first hierarchy order, without allocating when `out` has room.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        GetComponents(out);
        for (int i = 0; i < transform_->childCount(); ++i) {
            transform_->GetChild(i)->gameObject()->GetComponentsInChildren(out, includeInactive);
        }
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent()) {
            if (T* found = t->gameObject()->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Physics reports a contact to every active behaviour of this object.
    void SendCollisionEnter(const Collision& collision);
    void SendTriggerEnter(Collider& other);

private:
    friend class Behaviour;
    friend class Transform;
    friend class World;

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* CreateWithTransform(std::string name, std::unique_ptr<Transform> transform);

    void Attach(std::unique_ptr<Component> component);
    void OnHierarchyChanged(bool wasActiveInHierarchy);
    void RefreshActiveInHierarchy();
    void RunActivation();
    void RunDeactivation();
    int RootIndex() const;
    void SetRootIndex(int index);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    bool isRoot_ = true;
    bool pendingActivation_ = false;
    int layer_ = 0;
    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine
