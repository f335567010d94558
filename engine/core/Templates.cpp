/*
 * Stores named templates and builds object trees from them. One list owns each Template and a
 * second holds plain pointers to the same ones for lookups, so both must change together. Each
 * Instantiate call runs the builder anew, while prototype() caches its result for the current
 * world.
 */
#include "engine/core/Templates.h"

#include <memory>
#include <stdexcept>

#include "engine/core/World.h"

namespace Engine {

namespace {

std::vector<std::unique_ptr<Template>>& storage() {
    static std::vector<std::unique_ptr<Template>> templates;
    return templates;
}

std::vector<Template*>& views() {
    static std::vector<Template*> all;
    return all;
}

}  // namespace

Template::Template(std::string name, Builder builder)
    : name_(std::move(name)), builder_(std::move(builder)) {}

GameObject* Template::prototype() {
    World& world = World::Current();
    // The id check rejects a pointer cached for another world, whose objects may be gone.
    if (prototype_ && prototypeWorld_ == world.id()) {
        return prototype_;
    }
    // Held open until the return, so SetActive(false) comes before the activation pass and Awake
    // does not run.
    World::BuildScope scope;
    prototype_ = builder_();
    if (!prototype_) {
        throw std::logic_error("template \"" + name_ + "\" built no object");
    }
    prototype_->SetName(name_);
    prototype_->SetActive(false);
    GameObject::DontDestroyOnLoad(prototype_);
    prototypeWorld_ = world.id();
    return prototype_;
}

GameObject* Template::Instantiate() {
    GameObject* root = nullptr;
    {
        // Closed before the return, so the copy's hooks have run by then unless an outer scope is
        // open.
        World::BuildScope scope;
        root = builder_();
        if (!root) {
            throw std::logic_error("template \"" + name_ + "\" built no object");
        }
        root->SetName(name_);
    }
    return root;
}

Template& Templates::Register(std::string name, Template::Builder builder) {
    for (auto& t : storage()) {
        // Assigning into the entry keeps its address valid for earlier callers and drops the
        // cached prototype.
        if (t->name() == name) {
            *t = Template(std::move(name), std::move(builder));
            return *t;
        }
    }
    storage().push_back(std::make_unique<Template>(std::move(name), std::move(builder)));
    views().push_back(storage().back().get());
    return *storage().back();
}

Template* Templates::Find(std::string_view name) {
    for (Template* t : views()) {
        if (t->name() == name) {
            return t;
        }
    }
    return nullptr;
}

const std::vector<Template*>& Templates::All() {
    return views();
}

void Templates::Reset() {
    views().clear();
    storage().clear();
}

}  // namespace Engine
