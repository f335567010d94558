#include "framework/core/PoolsManager.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Random.h"
#include "engine/core/TypeName.h"
#include "framework/core/ScriptableManager.h"

namespace Tessel::Core {

namespace {

// "Gulpo::Coin" -> "Coin".
std::string SimpleName(std::type_index type) {
    std::string name = Engine::TypeName(type.name());
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The pooled component of an instance: the component of exactly the pool's class.
PoolableElement* ElementOf(Engine::GameObject* object, std::type_index type) {
    for (const auto& c : object->components()) {
        const Engine::Component& component = *c;
        if (std::type_index(typeid(component)) == type) {
            return static_cast<PoolableElement*>(c.get());
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::unique_ptr<PoolsManager::Pool>>& PoolsManager::pools() {
    static std::vector<std::unique_ptr<Pool>> all;
    return all;
}

ClassInitializer& PoolsManager::initializer() {
    static ClassInitializer init(&PoolsManager::CreatePools);
    return init;
}

void PoolsManager::CreatePools() {
    pools().clear();
    for (Engine::Template* prefab : Engine::Templates::FindAll<PoolableElement>()) {
        Engine::GameObject* prototype = prefab->prototype();
        auto* component = prototype->GetComponent<PoolableElement>();
        std::type_index type = typeid(*component);
        auto it = std::find_if(pools().begin(), pools().end(),
                               [type](const auto& p) { return p->type == type; });
        if (it == pools().end()) {
            pools().push_back(std::make_unique<Pool>(type));
            it = pools().end() - 1;
        }
        (*it)->AddElementPrefab(prefab, component);
    }
}

PoolsManager::Pool& PoolsManager::PoolOf(std::type_index type) {
    initializer().EnsureRan();
    for (const auto& p : pools()) {
        if (p->type == type) {
            return *p;
        }
    }
    throw KeyNotFoundException("The given key '" + SimpleName(type) +
                               "' was not present in the dictionary.");
}

PoolableElement* PoolsManager::RetrieveElement(std::type_index type, PreCreate preCreate) {
    return PoolOf(type).RetrieveElement(std::move(preCreate));
}

void PoolsManager::ReturnElement(PoolableElement* element) {
    PoolOf(typeid(*element)).ReturnElement(element);
}

void PoolsManager::ReturnAllElements() {
    initializer().EnsureRan();
    for (std::size_t i = 0; i < pools().size(); ++i) {
        pools()[i]->ReturnAllElements();
    }
}

// --- Pool ----------------------------------------------------------------------------------

PoolsManager::Pool::Pool(std::type_index type_) : type(type_) {
    holder = Engine::GameObject::Create("pool." + SimpleName(type));
    Engine::GameObject::DontDestroyOnLoad(holder);
}

void PoolsManager::Pool::AddElementPrefab(Engine::Template* prefab, PoolableElement* prototype) {
    isReturnToPoolWithAllElements = prototype->IsReturnToPoolWithAllElements();
    elementPrefabs.push_back(prefab);
}

PoolableElement* PoolsManager::Pool::RetrieveElement(PreCreate preCreate) {
    PoolableElement* element = inactiveElements.empty() ? Instantiate() : GetFromInactiveElements();
    RetrieveElementActions(element, preCreate);
    Validate();
    return element;
}

// Every element of the pool is listed exactly once: out or waiting, never both, never twice.
void PoolsManager::Pool::Validate() const {
#if GULPO_CHECKS_ON
    for (const auto* list : {&activeElements, &inactiveElements}) {
        for (PoolableElement* e : *list) {
            std::size_t listed = static_cast<std::size_t>(
                std::count(activeElements.begin(), activeElements.end(), e) +
                std::count(inactiveElements.begin(), inactiveElements.end(), e));
            GULPO_CHECK(listed == 1, "a pooled element is listed more than once");
        }
    }
#endif
}

PoolableElement* PoolsManager::Pool::GetFromInactiveElements() {
    int index = Engine::Random::Range(0, static_cast<int>(inactiveElements.size()));
    PoolableElement* element = inactiveElements[static_cast<std::size_t>(index)];
    inactiveElements.erase(inactiveElements.begin() + index);
    return element;
}

PoolableElement* PoolsManager::Pool::Instantiate() {
    int index = Engine::Random::Range(0, static_cast<int>(elementPrefabs.size()));
    Engine::GameObject* clone = elementPrefabs[static_cast<std::size_t>(index)]->Instantiate();
    Engine::GameObject::DontDestroyOnLoad(clone);
    clone->transform()->SetParent(holder->transform(), true);
    clone->SetActive(false);
    return ElementOf(clone, type);
}

void PoolsManager::Pool::RetrieveElementActions(PoolableElement* element,
                                                const PreCreate& preCreate) {
    if (preCreate) {
        preCreate(element);
    }
    activeElements.push_back(element);
    element->gameObject()->SetActive(true);
    element->Subscribe();
    element->OnRetrieved();
}

// The element leaves the list of those out before its hooks run, so that a hook which returns
// it again (or another element that returns it) finds it already coming back. One that is not
// out is left as it is: listed twice as waiting, it would be handed out twice.
void PoolsManager::Pool::ReturnElement(PoolableElement* element) {
    auto it = std::find(activeElements.begin(), activeElements.end(), element);
    if (it == activeElements.end()) {
        return;
    }
    activeElements.erase(it);
    ReturnElementActions(element);
    inactiveElements.push_back(element);
    Validate();
}

void PoolsManager::Pool::ReturnElementActions(PoolableElement* element) {
    element->Unsubscribe();
    element->OnReturned();
    element->gameObject()->SetActive(false);
    element->transform()->SetParent(holder->transform(), true);
}

void PoolsManager::Pool::ReturnAllElements() {
    if (!isReturnToPoolWithAllElements) {
        return;
    }
    // One at a time from the front, as ReturnElement does: a return hook may return other
    // elements of this pool, which leave the list under the walk. Those out at the call come
    // back in the order they were taken.
    for (std::size_t left = activeElements.size(); left > 0 && !activeElements.empty(); --left) {
        PoolableElement* element = activeElements.front();
        activeElements.erase(activeElements.begin());
        ReturnElementActions(element);
        inactiveElements.push_back(element);
    }
    Validate();
}

void PoolsManager::Pool::DestroyElements() {
    for (PoolableElement* e : activeElements) {
        Engine::GameObject::Destroy(e->gameObject());
    }
    for (PoolableElement* e : inactiveElements) {
        Engine::GameObject::Destroy(e->gameObject());
    }
    activeElements.clear();
    inactiveElements.clear();
}

}  // namespace Tessel::Core
