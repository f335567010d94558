#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/GameObject.h"

namespace Engine {

// A template (prefab): a builder that makes a fresh copy of an object tree. Its own instance,
// the prototype, is built once per world, inactive and kept across scene loads, so that code
// can read its components and settings without bringing it to life.
class Template {
public:
    using Builder = Function<GameObject*()>;

    Template(std::string name, Builder builder);

    const std::string& name() const { return name_; }
    GameObject* prototype();
    // A new copy, named like the template; its hooks run as its own active flags say.
    GameObject* Instantiate();

private:
    std::string name_;
    Builder builder_;
    GameObject* prototype_ = nullptr;
    std::uint64_t prototypeWorld_ = 0;
};

class Templates {
public:
    // Templates are found in the order they were registered; a name registered again replaces
    // the builder.
    static Template& Register(std::string name, Template::Builder builder);
    static Template* Find(std::string_view name);
    static const std::vector<Template*>& All();

    // Every template whose root object carries a component that is a `T`.
    template <typename T>
    static std::vector<Template*> FindAll() {
        std::vector<Template*> found;
        for (Template* t : All()) {
            if (t->prototype()->GetComponent<T>()) {
                found.push_back(t);
            }
        }
        return found;
    }

    static void Reset();
};

}  // namespace Engine
