/*
 * Gives a renderer its own material on first request: the current one is copied, or a default
 * made, and later calls return that same copy until SetSharedMaterial replaces it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

namespace Engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    instanced_ = false;
}

Material* Renderer::material() {
    if (!instanced_) {
        auto copy = material_ ? std::make_shared<Material>(*material_)
                              : std::make_shared<Material>("Default-Material");
        copy->SetName(copy->name() + " (Instance)");
        material_ = std::move(copy);
        instanced_ = true;
    }
    return material_.get();
}

}  // namespace Engine
