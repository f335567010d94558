#pragma once

#include <string>
#include <vector>

#include "engine/core/Function.h"

namespace Tessel::Core {

// Marks a class whose class initialiser runs at start-up, before the first scene.
struct IAutoLoadable {};

// A class initialiser: runs its body at most once per run, whoever asks first (start-up or the
// first use of the class).
class ClassInitializer {
public:
    explicit ClassInitializer(Engine::Function<void()> body) : body_(std::move(body)) {}
    void EnsureRan() {
        if (!ran_) {
            ran_ = true;
            body_();
        }
    }
    bool ran() const { return ran_; }
    // Lets the body run again (tests that start over with a fresh world).
    void Rearm() { ran_ = false; }

private:
    Engine::Function<void()> body_;
    bool ran_ = false;
};

// Runs the class initialisers of the auto-loadable classes, in the order they were registered.
class AutoLoader {
public:
    struct Entry {
        std::string className;
        ClassInitializer* initializer;
    };

    static void Register(std::string className, ClassInitializer& initializer);
    // An exception from an initialiser ends the pass there; the engine's start-up hook logs it,
    // and the classes after it are initialised only when first used.
    static void LoadAutoLoadableObjects();
    // Registers the framework's auto-loadable classes (ScriptableManager, PoolsManager,
    // ApplicationManagerLoader, TweenManager, in this order) and hooks LoadAutoLoadableObjects
    // into the engine, to run before the first scene loads.
    static void Install();
    static const std::vector<Entry>& entries();
    // Forgets what ran (tests).
    static void RearmAll();
};

}  // namespace Tessel::Core
