#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace Engine {

// Something drawn with one material. Materials are shared between renderers until a renderer
// asks for `material()`: then it makes its own copy, once, and draws with that from then on, so
// `sharedMaterial()` also returns the copy, as in the common engines; the material it was shared
// from, and every other renderer using it, stay as they were.
class Renderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // What the renderer draws with; null when none was given.
    Material* sharedMaterial() const { return material_.get(); }
    // Drops this renderer's own copy, if it made one.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy, made from the shared material on the first call (from a
    // default material when there is none).
    Material* material();
    bool hasInstancedMaterial() const { return instanced_; }

private:
    std::shared_ptr<Material> material_;
    bool instanced_ = false;
    bool enabled_ = true;
};

}  // namespace Engine
