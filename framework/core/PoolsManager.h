#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "framework/core/AutoLoader.h"
#include "framework/core/PoolableElement.h"

namespace Tessel::Core {

// One pool per pooled class, built at start-up from every template whose root carries a
// PoolableElement. Pools grow when nothing waits and never shrink; instances survive scene loads.
class PoolsManager final : public IAutoLoadable {
public:
    // Room for a typed callback wrapped by RetrieveElement<T>, so that neither allocates.
    using PreCreate = Engine::Function<void(PoolableElement*), 96>;

    static ClassInitializer& initializer();

    // Takes an element out: a waiting one at random, else a new copy of a random template.
    // `preCreate` sees it still inactive, before it is listed, activated and subscribed.
    template <typename T>
    static T* RetrieveElement(Engine::Function<void(T*)> preCreate = nullptr) {
        PreCreate typed;
        if (preCreate) {
            typed = [preCreate = std::move(preCreate)](PoolableElement* e) {
                preCreate(static_cast<T*>(e));
            };
        }
        return static_cast<T*>(RetrieveElement(typeid(T), std::move(typed)));
    }
    static PoolableElement* RetrieveElement(std::type_index type, PreCreate preCreate = nullptr);

    // Puts the element back into the pool of its exact class.
    static void ReturnElement(PoolableElement* element);
    static void ReturnAllElements();
    template <typename T>
    static void ReturnElements() {
        PoolOf(typeid(T)).ReturnAllElements();
    }
    // A copy of the elements of T that are out, in the order they were taken.
    template <typename T>
    static std::vector<T*> GetActiveElements() {
        std::vector<T*> out;
        for (PoolableElement* e : PoolOf(typeid(T)).activeElements) {
            out.push_back(static_cast<T*>(e));
        }
        return out;
    }
    // Destroys every instance of T's pool, out or waiting; the templates stay.
    template <typename T>
    static void DestroyElements() {
        PoolOf(typeid(T)).DestroyElements();
    }

private:
    class Pool {
    public:
        explicit Pool(std::type_index type);
        void AddElementPrefab(Engine::Template* prefab, PoolableElement* prototype);
        PoolableElement* RetrieveElement(PreCreate preCreate);
        void ReturnElement(PoolableElement* element);
        void ReturnAllElements();
        void DestroyElements();

        std::type_index type;
        std::vector<Engine::Template*> elementPrefabs;
        std::vector<PoolableElement*> activeElements;
        std::vector<PoolableElement*> inactiveElements;
        bool isReturnToPoolWithAllElements = true;
        Engine::GameObject* holder = nullptr;

    private:
        PoolableElement* Instantiate();
        PoolableElement* GetFromInactiveElements();
        void RetrieveElementActions(PoolableElement* element, const PreCreate& preCreate);
        void ReturnElementActions(PoolableElement* element);
        void Validate() const;
    };

    static void CreatePools();
    static Pool& PoolOf(std::type_index type);
    static std::vector<std::unique_ptr<Pool>>& pools();
};

}  // namespace Tessel::Core
