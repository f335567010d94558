#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "framework/core/AutoLoader.h"

namespace Tessel::Core {

// The base of every settings asset that the registry hands out by class.
class AutoLoadableScriptable : public Engine::Asset {};

// A lookup for a class that has no entry (or a second entry for one class).
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
class DuplicateKeyException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Loads every AutoLoadableScriptable asset once, at start-up, keyed by its exact class.
class ScriptableManager final : public IAutoLoadable {
public:
    static ClassInitializer& initializer();
    // Makes AutoLoadableScriptable known to the asset store, before the assets load.
    static void RegisterAssetClasses();

    // The one loaded asset whose exact class is T; no search over base or derived classes.
    template <typename T>
    static const T* GetSettingsAsset() {
        return static_cast<const T*>(Find(typeid(T)));
    }

private:
    static const AutoLoadableScriptable* Find(std::type_index type);
    static void Create();
};

}  // namespace Tessel::Core
