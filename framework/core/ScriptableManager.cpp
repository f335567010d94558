/*
 * Builds a map from exact class to settings asset and answers typed lookups from it. Find has the
 * initializer ensure that Create ran before it touches the map, so a lookup does not depend on
 * another caller having come first. A missing class or a failed build ends in an exception, not in
 * null.
 */
#include "framework/core/ScriptableManager.h"

#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/TypeName.h"

namespace Tessel::Core {

namespace {

struct Registry {
    std::unordered_map<std::type_index, const AutoLoadableScriptable*> scriptables;
    // A creation that failed leaves the registry unusable, as a failed class initialiser would.
    bool broken = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

ClassInitializer& ScriptableManager::initializer() {
    static ClassInitializer init(&ScriptableManager::Create);
    return init;
}

void ScriptableManager::RegisterAssetClasses() {
    Engine::Resources::RegisterClass<AutoLoadableScriptable>("AutoLoadableScriptable");
}

void ScriptableManager::Create() {
    Registry& r = registry();
    r.scriptables.clear();
    // Raised before the load and lowered only after the last asset, so an exception anywhere
    // between leaves it set. Entries added before a duplicate stay in the map, but Find refuses to
    // serve them.
    r.broken = true;
    for (const AutoLoadableScriptable* asset :
         Engine::Resources::LoadAll<AutoLoadableScriptable>("")) {
        std::type_index exact = typeid(*asset);
        if (!r.scriptables.emplace(exact, asset).second) {
            throw DuplicateKeyException("An item with the same key has already been added. Key: " +
                                        Engine::TypeName(exact.name()));
        }
    }
    r.broken = false;
}

const AutoLoadableScriptable* ScriptableManager::Find(std::type_index type) {
    initializer().EnsureRan();
    Registry& r = registry();
    if (r.broken) {
        throw std::logic_error("The type initializer for 'ScriptableManager' threw an exception.");
    }
    auto it = r.scriptables.find(type);
    if (it == r.scriptables.end()) {
        throw KeyNotFoundException("The given key '" + Engine::TypeName(type.name()) +
                                   "' was not present in the dictionary.");
    }
    return it->second;
}

}  // namespace Tessel::Core
